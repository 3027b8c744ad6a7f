#pragma once
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The persistent key-value store: 32-bit integers and strings, read with a default.
// Stored as a small JSON object ({"Coins": 500, "LastRewardTime": "..."}), written atomically:
// temporary file, flush, fsync, rename, fsync of the folder. A file that cannot be read is
// set aside under a new name and reported on standard error; the store starts empty.
class PrefStore {
public:
    // An empty path keeps the values in memory only.
    explicit PrefStore(std::string path = {});

    int getInt(std::string_view key, int def = 0) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;
    bool hasKey(std::string_view key) const;
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);

    // Write the file now. False (with lastError()) when it could not be written.
    bool save();
    // Save when a value changed since the last save (called at the end of every frame,
    // at pause and at quit).
    void saveIfChanged();
    bool changed() const { return changed_; }

    std::vector<std::string> keys() const;
    const std::string& path() const { return path_; }
    const std::string& lastError() const { return lastError_; }
    // Where a damaged file was moved at load, or empty.
    const std::string& setAside() const { return setAside_; }
    // Everything as one JSON object.
    std::string toJson() const;

private:
    using Value = std::variant<int, std::string>;
    void load();

    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    bool changed_ = false;
    std::string lastError_;
    std::string setAside_;
};

}  // namespace engine
