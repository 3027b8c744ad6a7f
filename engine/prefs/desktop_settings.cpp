#include "engine/prefs/desktop_settings.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

std::string besideStore(const std::string& storePath) {
    if (storePath.empty()) return {};
    return (std::filesystem::path(storePath).parent_path() / DesktopSettings::kFileName).string();
}

}  // namespace

DesktopSettings::DesktopSettings(Engine& e) : Service(e) {
    // Only beside a store this run saves: never a file next to one it cannot use, nor a
    // second writer beside another running copy's.
    const bool saving = e.prefs().mode() == PrefStore::Mode::Saving;
    path_ = !saving                   ? std::string()
            : e.desktopFile().empty() ? besideStore(e.prefs().path())
                                      : e.desktopFile();
    std::error_code ec;
    // Nothing is made in the folder until a setting changes.
    if (!path_.empty() && std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) {
        store_ = std::make_unique<PrefStore>(path_);
        opened_ = true;
    }
    // A settings file that cannot be one never stops the game: it runs on the defaults.
    if (!store_ || !store_->usable()) store_ = std::make_unique<PrefStore>();
    applyVolumes();
}

PrefStore& DesktopSettings::writable() {
    if (opened_ || path_.empty()) return *store_;
    opened_ = true;
    auto file = std::make_unique<PrefStore>(path_);
    if (!file->usable()) return *store_;
    for (const auto& [key, value] : store_->entries()) {
        if (const int* i = std::get_if<int>(&value))
            file->setInt(key, *i);
        else
            file->setString(key, std::get<std::string>(value));
    }
    store_ = std::move(file);
    return *store_;
}

void DesktopSettings::applyVolumes() {
    engine().service<AudioSystem>().setMixVolumes(static_cast<float>(musicVolume()) / 100.f,
                                                  static_cast<float>(soundVolume()) / 100.f);
}

DesktopSettings::~DesktopSettings() = default;

int DesktopSettings::ranged(const char* key, int lo, int hi, int def) const {
    if (!store_->hasKey(key)) return def;
    const int v = store_->getInt(key, def);
    return v >= lo && v <= hi ? v : def;
}

void DesktopSettings::setMusicVolume(int v) {
    writable().setInt(kMusicVolume, std::clamp(v, 0, 100));
    applyVolumes();
}

void DesktopSettings::setSoundVolume(int v) {
    writable().setInt(kSoundVolume, std::clamp(v, 0, 100));
    applyVolumes();
}

void DesktopSettings::setWindowSize(int w, int h) {
    if (w < kMinWindow || h < kMinWindow || w > kMaxWindow || h > kMaxWindow) return;
    PrefStore& s = writable();
    PrefStore::Batch both(s);
    s.setInt(kWindowWidth, w);
    s.setInt(kWindowHeight, h);
}

void DesktopSettings::onEndFrame() {
    store_->saveIfChanged(engine().time().realtimeSinceStartup);
}

}  // namespace engine
