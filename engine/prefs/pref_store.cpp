#include "engine/prefs/pref_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

PrefStore::PrefStore(std::string path) : path_(std::move(path)) { load(); }

void PrefStore::load() {
    if (path_.empty()) return;
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    std::ifstream in(path_, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    std::string problem;
    nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) problem = "it is not a JSON object";
    std::map<std::string, Value, std::less<>> loaded;
    if (problem.empty()) {
        for (auto& [k, v] : j.items()) {
            // Large unsigned values would wrap when read as signed.
            if (v.is_number_integer() &&
                !(v.is_number_unsigned() && v.get<unsigned long long>() > std::numeric_limits<int>::max()) &&
                v.get<long long>() >= std::numeric_limits<int>::min() &&
                v.get<long long>() <= std::numeric_limits<int>::max()) {
                loaded[k] = static_cast<int>(v.get<long long>());
            } else if (v.is_string()) {
                loaded[k] = v.get<std::string>();
            } else {
                problem = "the value of \"" + k + "\" is neither a 32-bit integer nor a text";
                break;
            }
        }
    }
    if (problem.empty()) {
        values_ = std::move(loaded);
        return;
    }
    // Keep the damaged file for whoever wants to look at it; never overwrite an earlier one.
    std::string aside;
    for (int n = 1; n < 1000; ++n) {
        aside = path_ + ".damaged-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(path_, aside, ec);
    setAside_ = ec ? std::string{} : aside;
    std::fprintf(stderr, "citypatrol: the preference file %s could not be read (%s); %s; starting from defaults\n",
                 path_.c_str(), problem.c_str(),
                 setAside_.empty() ? "it could not be moved aside" : ("it was kept as " + setAside_).c_str());
}

int PrefStore::getInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return def;
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(def);
}

bool PrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == Value(value)) return;
    values_.insert_or_assign(std::string(key), value);
    changed_ = true;
}

void PrefStore::setString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == Value(std::string(value))) return;
    values_.insert_or_assign(std::string(key), std::string(value));
    changed_ = true;
}

void PrefStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changed_ = true;
}

std::vector<std::string> PrefStore::keys() const {
    std::vector<std::string> out;
    for (auto& [k, _] : values_) out.push_back(k);
    return out;
}

std::string PrefStore::toJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int>(&v))
            j[k] = *i;
        else
            j[k] = std::get<std::string>(v);
    }
    return j.dump();
}

bool PrefStore::save() {
    if (path_.empty()) {
        changed_ = false;
        return true;
    }
    const fs::path target(path_);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path_ + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        lastError_ = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = writeAll(fd, toJson() + "\n") && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path_.c_str()) != 0) {
        lastError_ = "cannot write " + path_ + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    lastError_.clear();
    changed_ = false;
    return true;
}

void PrefStore::saveIfChanged() {
    if (changed_) save();
}

}  // namespace engine
