#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace game {

class DownloadProgress;

// Shows a DownloadProgress's output as a percentage, and a status line that changes when the
// output is exactly 40, 60, 80 or 100 (and reads "Downloading Resources..." while it is low).
class LoadingSpinner : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> displayPercenet;
    int percentComplete = 0;
    int cachedpercentComplete = 0;
    engine::Ref<DownloadProgress> downnloadProgressScipt;
    engine::Ref<engine::Text> DownloadStatus;

    // The status line at an exact percentage, or null where the line stays as it is.
    static const char* statusAt(int percent);

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void update() override;
};

}  // namespace game
