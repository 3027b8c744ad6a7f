#pragma once
// Paged scroll views: the scroll bar settles on the page nearest to where the player let go,
// and the centred page is shown larger. `swipe` adds page indicators and a click animation.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Button;
class Scrollbar;
class Text;
}  // namespace engine

namespace game {

// The scroll value of each of `n` pages: page i at i / (n - 1). One page gives d = infinity
// and a position that is not a number, so nothing ever matches it.
std::vector<float> pagePositions(int n, float& d);
// Every page whose window (pos - d/2, pos + d/2), both ends open, holds `scrollPos`.
std::vector<int> pagesAround(const std::vector<float>& pos, float d, float scrollPos);
// x and y a tenth of the way toward `v`; depth 0.
void scaleToward(engine::GameObject& o, float v);

class swipe : public engine::Behaviour {
  public:
    std::vector<engine::Color> colors;
    engine::Ref<engine::GameObject> scrollbar;
    engine::Ref<engine::GameObject> imageContent;
    float scroll_pos = 0;
    std::vector<float> pos;
    bool runIt = false;
    float time = 0;
    engine::Ref<engine::Button> takeTheBtn;
    int btnNumber = 0;
    // Beside the swipe: arrows to the page before and after (hidden at the ends), a hint
    // whose text on page i is pageHints[i], and Page Up/Page Down or the shoulder buttons.
    engine::Ref<engine::GameObject> previousPage;
    engine::Ref<engine::GameObject> nextPage;
    engine::Ref<engine::Text> hint;
    std::vector<std::string> pageHints;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void GecisiDuzenle(float distance, const std::vector<float>& positions, engine::Button* btn);
    void WhichBtnClicked(engine::Button& btn);
    void PreviousPage();
    void NextPage();
    // The page the view shows or is settling on.
    int currentPage() const;

  private:
    engine::Scrollbar* bar() const;
    void showPage(int page);
    void pageKeys();
    void updatePageParts();
    float lastBar_ = -1.f;  // the bar's value as this left it; -1 before the first frame
    bool shoulderWas_[2] = {false, false};
};

class Swipe_Menu : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Scrollbar;
    float scroll_pos = 0;
    std::vector<float> pos;

    void reflect(engine::FieldVisitor& v) override;
    void update() override;

  private:
    float lastBar_ = -1.f;
};

}  // namespace game
