/*
 * Polls a DownloadProgress each frame and writes its output to one label and a matching message to
 * another. The percentage fields are overwritten from that output on every update, so they hold no
 * progress of their own.
 */
#include "game/presentation/loading_spinner.h"

#include <string>

#include "engine/core/object.h"
#include "engine/ui/graphics.h"
#include "game/presentation/download_progress.h"

namespace game {

void LoadingSpinner::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, displayPercenet);
    CP_FIELD(v, percentComplete);
    CP_FIELD(v, cachedpercentComplete);
    CP_FIELD(v, downnloadProgressScipt);
    CP_FIELD(v, DownloadStatus);
}

const char* LoadingSpinner::statusAt(int percent) {
    switch (percent) {
        case 40:
            return "Extracting Resources...";
        case 60:
            return "Setting Game...";
        case 80:
            return "Getting Garage Ready...";
        case 100:
            return "Checking Resources...";
        default:
            return nullptr;
    }
}

void LoadingSpinner::onEnable() {
    percentComplete = 0;
}

void LoadingSpinner::update() {
    engine::Text* status = DownloadStatus.get();
    // The field still holds last frame's output, so the test below sees that plus one: 18 gives 19
    // and writes the line, 19 gives 20 and does not.
    percentComplete += 1;
    if (percentComplete < 20 && status) status->text = "Downloading Resources...";
    // A spinner without its progress source reads 0.
    const DownloadProgress* progress = downnloadProgressScipt.get();
    const int output = progress ? progress->downloadProgrssOutput : 0;
    if (engine::Text* label = displayPercenet.get()) label->text = std::to_string(output) + "%";
    percentComplete = output;
    cachedpercentComplete = output;
    // Only exact values match, so an output that jumps from 39 to 41 leaves the earlier line
    // standing.
    if (const char* line = statusAt(cachedpercentComplete); line && status) status->text = line;
}

}  // namespace game
