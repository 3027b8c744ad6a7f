#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/service.h"
#include "engine/prefs/pref_store.h"

namespace engine {

// What a desktop player sets beyond the game's own stored values: volumes, the window and the
// control bindings. The game's store keeps a fixed set of keys, so these live in a file of
// their own beside it ("desktop.json" in the store's folder, or the file the engine's
// configuration names: the player's config folder), written the same way: atomically,
// after every frame that changed it, and a damaged file keeps its good entries and the
// original as desktop.json.damaged-N. A value that is missing or out of range reads as its
// default. The file is made at the first change; without a store this run saves, the
// settings live in memory.
class DesktopSettings : public Service {
  public:
    static constexpr const char* kFileName = "desktop.json";
    static constexpr const char* kMusicVolume = "musicVolume";  // 0..100
    static constexpr const char* kSoundVolume = "soundVolume";  // 0..100
    static constexpr const char* kFullscreen = "fullscreen";    // 0 or 1
    static constexpr const char* kWindowWidth = "windowWidth";
    static constexpr const char* kWindowHeight = "windowHeight";
    static constexpr const char* kMultisample = "multisample";  // samples a pixel: 0 (off), 2 or 4
    // The bounds of --size: a kept size past them (a hand-edited file) opens the default window.
    static constexpr int kMinWindow = 320, kMaxWindow = 8192;

    explicit DesktopSettings(Engine& e);
    ~DesktopSettings() override;

    int musicVolume() const { return ranged(kMusicVolume, 0, 100, 100); }
    int soundVolume() const { return ranged(kSoundVolume, 0, 100, 100); }
    void setMusicVolume(int v);
    void setSoundVolume(int v);
    bool fullscreen() const { return ranged(kFullscreen, 0, 1, 0) == 1; }
    void setFullscreen(bool on) { writable().setInt(kFullscreen, on ? 1 : 0); }
    // The last windowed size, or 0 x 0 when none was kept.
    // A size with one side out of bounds is no size at all.
    int windowWidth() const { return keptWindow() ? ranged(kWindowWidth, kMinWindow, kMaxWindow, 0) : 0; }
    int windowHeight() const { return keptWindow() ? ranged(kWindowHeight, kMinWindow, kMaxWindow, 0) : 0; }
    void setWindowSize(int w, int h);
    // Smooth edges where the driver offers it: 4 samples a pixel unless set otherwise; a value
    // other than 0, 2 or 4 reads as the default.
    int multisample() const {
        const int n = ranged(kMultisample, 0, 4, 4);
        return n == 0 || n == 2 ? n : 4;
    }
    void setMultisample(int n) { writable().setInt(kMultisample, n == 0 || n == 2 ? n : 4); }

    // Text values (the bindings) by key; `def` when missing.
    std::string text(std::string_view key, std::string_view def = {}) const {
        return store_->getString(key, def);
    }
    bool has(std::string_view key) const { return store_->hasKey(key); }
    void setText(std::string_view key, std::string_view value) { writable().setString(key, value); }
    void remove(std::string_view key) {
        if (store_->hasKey(key)) writable().deleteKey(key);
    }

    void onEndFrame() override;
    // The try at quit (says on standard error when saving fails).
    bool saveAtQuit() { return store_->saveAtQuit(); }
    PrefStore& store() { return *store_; }

  private:
    int ranged(const char* key, int lo, int hi, int def) const;
    bool keptWindow() const {
        return ranged(kWindowWidth, kMinWindow, kMaxWindow, 0) > 0 &&
               ranged(kWindowHeight, kMinWindow, kMaxWindow, 0) > 0;
    }
    // The volumes reach the mixer as they are set, and at start.
    void applyVolumes();
    // The store to change: the file's, opened at the first change when there was none.
    PrefStore& writable();
    std::string path_;     // beside the game's store; empty: memory only
    bool opened_ = false;  // the file is open (or could not be)
    std::unique_ptr<PrefStore> store_;
};

}  // namespace engine
