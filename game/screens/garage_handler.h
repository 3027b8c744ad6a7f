#pragma once
#include <vector>

#include "engine/core/types.h"
#include "game/core/global_info.h"
#include "game/core/popup_screen.h"
#include "game/screens/screen_common.h"

namespace engine {
class Camera;
class Image;
class Text;
class Button;
}  // namespace engine

namespace game {

class camrotate;

// The garage: shows one vehicle at a time with its price and four bars; arrows browse,
// buy spends coins, play takes an owned vehicle into the level.
class GarageHandler : public PopupScreen {
  public:
    engine::Ref<engine::GameObject> Ui_holder;
    std::vector<TemplateRef> Vehicles;
    Pose point;
    std::vector<int> Values;
    engine::Ref<engine::GameObject> Play;
    engine::Ref<engine::GameObject> Buy;
    engine::Ref<engine::GameObject> Owned;  // "OWNED", shown beside the price of an owned vehicle
    engine::Ref<engine::GameObject> Shop;
    engine::Ref<engine::GameObject> leftButton, rightButton;
    engine::Ref<engine::GameObject> TouchPanel;
    engine::Ref<engine::GameObject> SpawnerPos;
    int ID = 0;
    int PackIndex = 0;
    engine::Ref<engine::Text> TotalScore;
    engine::Ref<engine::Text> CarValue;
    engine::Ref<engine::Camera> GargeCam;
    engine::Ref<camrotate> Cam_Script;
    engine::Ref<engine::GameObject> Player;
    std::vector<float> Handlings, Brakes, Powers, Speeds;
    engine::Ref<engine::Image> Handling, Brake, Power, Speed;
    float FillMaxValue = 10;
    float lerpSpeed = 0;

    // The camera's pose outside the garage.
    static constexpr engine::Vec3 kRestPosition{2.55f, 2.39f, 32.f};
    static constexpr engine::Vec3 kRestEuler{6.5f, 0.2f, 0.f};

    void reflect(engine::FieldVisitor& v) override;
    // A negative price is refused with the content.
    void checkContent(const engine::ContentCheck& c) const;
    void start() override;
    void update() override;
    void onDisable() override;

    void NextCar();
    void PrevCar();
    void SelectCar();
    void BuyCar();
    void StartGamePlay();
    void GoToLevelSelection();
    void onPOinterDown();
    void onPointerUp();
    void show_stat(float handling, float power, float speed, float brake);

  private:
    void showModel();
    void removeModel();
    void ownershipButtons();
    void showPrice();
    bool owned(int id) const;
    void setInteractable(const engine::Ref<engine::GameObject>& arrow, bool on);
};

}  // namespace game
