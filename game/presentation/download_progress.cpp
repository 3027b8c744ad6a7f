/*
 * Each update compares the input with the cached copy and writes the output only on a difference,
 * so an output set elsewhere stands until the input moves.
 */
#include "game/presentation/download_progress.h"

namespace game {

void DownloadProgress::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, downloadProgressInput);
    CP_FIELD(v, cachedDownloadProgressInput);
    CP_FIELD(v, downloadProgrssOutput);
}

void DownloadProgress::start() {
    downloadProgrssOutput = 0;
}

void DownloadProgress::update() {
    if (downloadProgressInput == cachedDownloadProgressInput) return;
    cachedDownloadProgressInput = downloadProgressInput;
    downloadProgrssOutput = downloadProgressInput;
}

}  // namespace game
