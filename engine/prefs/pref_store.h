#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class PrefFile;

using PrefValue = std::variant<int, std::string>;
using PrefValues = std::map<std::string, PrefValue, std::less<>>;

// The persistent key-value store: 32-bit integers and strings, read with a default.
// Stored as a small JSON object ({"Coins": 500, "LastRewardTime": "..."}) in a regular file
// (a link is followed to its target), written atomically: a private temporary file, flush,
// fsync, rename, fsync of the folder. One running copy of the game saves to a store at a
// time (an advisory lock); another copy reads it and runs without saving. Problems are one
// line each on standard error; nothing stops the game but a path that cannot be a store.
class PrefStore {
  public:
    enum class Mode {
        Memory,     // no file: the values live as long as the run
        Saving,     // the file is read and written
        NotSaving,  // read (or not readable) but never written: see problem()
        Unusable,   // the path names something that is not a store (a folder, a device, a FIFO)
    };

    // An empty path keeps the values in memory only.
    explicit PrefStore(std::string path = {});
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int getInt(std::string_view key, int def = 0) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;
    bool hasKey(std::string_view key) const;
    void setInt(std::string_view key, int value);
    // Bytes that are not UTF-8 are replaced (U+FFFD), so what is kept is what the file holds.
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);

    // Write the file now; inside a Batch, when the batch ends. False (with lastError()) when
    // it could not be written or this run does not save.
    bool save();
    // Save when a value changed since the last save (at the end of every frame, at pause).
    // After a failed save the next try waits 1 s, then 2, 4, ... up to a minute of `now`
    // (the engine's real time in seconds).
    void saveIfChanged(double now);
    // The last try, at quit: saves what changed; says on standard error how it went when
    // saving had failed before, fails now, or is off in this run.
    bool saveAtQuit();
    bool changed() const { return changed_; }

    // Holds back every save until it ends, so values written together reach the file in one
    // save and no file state holds one without the other. Nests.
    class Batch {
      public:
        explicit Batch(PrefStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        PrefStore& store_;
    };

    Mode mode() const { return mode_; }
    bool usable() const { return mode_ != Mode::Unusable; }
    // The last save failed (the state is only in memory until a later one works).
    bool saveFailing() const { return failing_; }
    // Why the store is unusable or not saving; empty otherwise.
    const std::string& problem() const { return problem_; }

    std::vector<std::string> keys() const;
    const PrefValues& entries() const { return values_; }
    const std::string& path() const { return path_; }
    // The file written: the path with its links followed.
    std::string target() const;
    const std::string& lastError() const { return lastError_; }
    // Where the original of a damaged file was kept at load, or empty.
    const std::string& setAside() const { return setAside_; }
    // Everything as one JSON object.
    std::string toJson() const;

  private:
    void load();
    PrefValues::const_iterator find(std::string_view key) const;
    void noteFailure(const std::string& error);
    // A damaged file that could not be copied aside stays as it is: the run does not save.
    void notSavingOverOriginal(const std::string& name, const std::string& error);
    bool writeFile(std::string& error);

    std::string path_;
    std::unique_ptr<PrefFile> file_;
    Mode mode_ = Mode::Memory;
    PrefValues values_;
    bool changed_ = false;
    std::string problem_;
    std::string lastError_;
    std::string setAside_;

    int batchDepth_ = 0;
    bool pendingSave_ = false;
    bool failing_ = false;
    double now_ = 0;
    double nextTry_ = 0;
    double retryDelay_ = 1;
};

}  // namespace engine
