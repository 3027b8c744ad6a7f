/*
 * Keeps the preferences in memory as a sorted map and mirrors them to one JSON file. The
 * constructor loads the file once and settles the mode, which later decides whether a save writes,
 * does nothing or fails. Reads are answered from the map alone; setters change the map and raise
 * changed_, and the file is written later by save, saveIfChanged or saveAtQuit, always as a whole.
 * PrefFile does the disk work and holds the lock, while parsePrefs turns bytes into values.
 */
#include "engine/prefs/pref_store.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/utf8.h"
#include "engine/prefs/pref_file.h"
#include "engine/prefs/pref_parse.h"

namespace engine {

namespace {

constexpr double kFirstRetry = 1;  // seconds after a failed save
constexpr double kLastRetry = 60;  // the back-off stops growing here

void report(const std::string& line) {
    std::fprintf(stderr, "citypatrol: %s\n", line.c_str());
}

// Keys and texts as the file can hold them.
std::string asStored(std::string_view text) {
    return isValidUtf8(text) ? std::string(text) : validUtf8(text);
}

}  // namespace

// With an empty path file_ stays null and the mode stays Memory. That is why writeFile, which uses
// file_ unchecked, may only be reached in Saving mode.
PrefStore::PrefStore(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    file_ = std::make_unique<PrefFile>(path_);
    load();
}

// Defined here because PrefFile is incomplete in the header. Destroying file_ releases the lock;
// nothing is saved here, so saveAtQuit has to run before.
PrefStore::~PrefStore() = default;

std::string PrefStore::target() const {
    return file_ ? file_->target() : std::string();
}

void PrefStore::load() {
    PrefFile::Opened o = file_->open();
    const std::string name = "the preference store " + file_->target();
    switch (o.status) {
        case PrefFile::Status::Unusable:
            mode_ = Mode::Unusable;
            problem_ = name + " " + o.problem;
            report(problem_ + "; nothing was changed");
            return;
        case PrefFile::Status::Unreadable:
            mode_ = Mode::NotSaving;
            problem_ = name + " " + o.problem;
            report(problem_ + "; starting from defaults and not saving to it");
            return;
        case PrefFile::Status::Absent:
        case PrefFile::Status::Read:
            break;
    }
    // Saving is assumed, then withdrawn when the lock was not obtained. Loading goes on either
    // way, so a copy that cannot save still starts with the stored values.
    mode_ = Mode::Saving;
    if (o.heldElsewhere) {
        mode_ = Mode::NotSaving;
        problem_ = "another copy of the game is using " + name;
        report(problem_ + "; this copy runs without saving");
    } else if (!o.locked) {
        // Without the lock a second copy could not tell this one is running: neither saves.
        mode_ = Mode::NotSaving;
        problem_ = name + " cannot be locked: " + o.lockProblem;
        report(problem_ + "; this copy runs without saving");
    }
    // Returns with changed_ still false, so no file is made until a value is set.
    if (o.status == PrefFile::Status::Absent) return;

    ParsedPrefs p;
    if (o.tooBig) {
        p.readable = false;
        p.problem = "it is larger than " + std::to_string(PrefFile::kMaxBytes >> 20) + " MB";
    } else {
        p = parsePrefs(o.bytes);
    }
    // Only the copy that saves may move the file; the other one leaves it as it found it.
    const bool mayMove = mode_ == Mode::Saving;
    std::string error;
    if (!p.readable) {
        // For a file over the size limit o.bytes is empty, so setAside can then move it only by a
        // hard link and has no copy to fall back on.
        if (mayMove) setAside_ = file_->setAside(o.bytes, error);
        report(name + " could not be read (" + p.problem + "); " +
               (setAside_.empty()
                    ? (mayMove ? "it could not be moved aside (" + error + ")" : "it was left as it is")
                    : "it was kept as " + setAside_) +
               "; starting from defaults");
        // The original is still in its place: a save would replace it with the defaults.
        if (mayMove && setAside_.empty()) notSavingOverOriginal(name, error);
        return;
    }
    values_ = std::move(p.values);
    for (const auto& d : p.dropped)
        report(name + ": " + d + ", not a whole number of 32 bits or a text; it was dropped");
    if (p.textRepaired) report(name + ": bytes that are not UTF-8 were replaced");
    // An intact file leaves changed_ false and is not rewritten merely for having been loaded.
    if (p.dropped.empty() && !p.textRepaired) return;
    if (!mayMove) return;
    // A copy, not a move: the original stays under its own name until the next save replaces it in
    // one step.
    setAside_ = file_->keepCopy(o.bytes, error);
    report(name + ": kept " + std::to_string(values_.size()) + " good entr" +
           (values_.size() == 1 ? "y" : "ies") + "; " +
           (setAside_.empty() ? "no copy of the original could be kept (" + error + ")"
                              : "the original was kept as " + setAside_));
    // Rewriting the file without the bad entries would lose them for good.
    if (setAside_.empty()) {
        notSavingOverOriginal(name, error);
        return;
    }
    // What was kept is written back without the bad entries at the next save.
    changed_ = true;
}

void PrefStore::notSavingOverOriginal(const std::string& name, const std::string& error) {
    mode_ = Mode::NotSaving;
    problem_ = "no copy of " + name + " could be kept (" + error + ")";
    report("the file is left as it was; this run plays on in memory without saving");
}

PrefValues::const_iterator PrefStore::find(std::string_view key) const {
    // Repairs the key as asStored does, so a key set with bad bytes is found again under its
    // repaired form.
    return isValidUtf8(key) ? values_.find(key) : values_.find(validUtf8(key));
}

int PrefStore::getInt(std::string_view key, int def) const {
    auto it = find(key);
    if (it == values_.end()) return def;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    // An entry of the other type reads as the default, although hasKey is true for it.
    return def;
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
    auto it = find(key);
    if (it == values_.end()) return std::string(def);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(def);
}

bool PrefStore::hasKey(std::string_view key) const {
    return find(key) != values_.end();
}

void PrefStore::setInt(std::string_view key, int value) {
    std::string k = asStored(key);
    auto it = values_.find(k);
    // The variant compares type as well as value: 5 over a stored 5 changes nothing, 5 over the
    // text "5" does.
    if (it != values_.end() && it->second == PrefValue(value)) return;
    values_.insert_or_assign(std::move(k), value);
    changed_ = true;
}

void PrefStore::setString(std::string_view key, std::string_view value) {
    std::string k = asStored(key);
    PrefValue v(asStored(value));
    auto it = values_.find(k);
    if (it != values_.end() && it->second == v) return;
    values_.insert_or_assign(std::move(k), std::move(v));
    changed_ = true;
}

void PrefStore::deleteKey(std::string_view key) {
    auto it = find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changed_ = true;
}

std::vector<std::string> PrefStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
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
    // Compact output with UTF-8 left unescaped; the replace handler keeps dump from throwing on
    // invalid bytes.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool PrefStore::writeFile(std::string& error) {
    return file_->replace(toJson() + "\n", error);
}

// Writes even when nothing changed and without waiting for the retry time. Inside a batch true
// means only that the save was noted; its later outcome shows in lastError() and saveFailing().
bool PrefStore::save() {
    if (batchDepth_ > 0) {
        pendingSave_ = true;
        return true;
    }
    switch (mode_) {
        case Mode::Memory:
            changed_ = false;
            return true;
        case Mode::NotSaving:
        case Mode::Unusable:
            lastError_ = problem_;
            return false;
        case Mode::Saving:
            break;
    }
    std::string error;
    if (!writeFile(error)) {
        noteFailure(error);
        return false;
    }
    if (failing_) report("progress saved to " + file_->target() + " again");
    failing_ = false;
    retryDelay_ = kFirstRetry;
    changed_ = false;
    lastError_.clear();
    return true;
}

void PrefStore::noteFailure(const std::string& error) {
    lastError_ = error;
    // Reported once per run of failures, not at each retry.
    if (!failing_)
        report("progress could not be saved (" + error +
               "); it is kept in memory and saving will be tried again");
    failing_ = true;
    // now_ is the time last given to saveIfChanged. Failing at 10 s sets the next try to 11 and
    // the delay to 2; failing at 11 sets 13, then 17. After 32 the delay is capped at 60, not 64.
    nextTry_ = now_ + retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2, kLastRetry);
}

void PrefStore::saveIfChanged(double now) {
    now_ = now;
    // changed_ stays set during a batch, so a later call still writes the values.
    if (!changed_ || batchDepth_ > 0) return;
    if (mode_ == Mode::NotSaving || mode_ == Mode::Unusable) return;
    if (failing_ && now < nextTry_) return;
    save();
}

// Ignores both an open batch and the retry delay, since no later try follows. A run that cannot
// save returns false even when nothing changed.
bool PrefStore::saveAtQuit() {
    switch (mode_) {
        case Mode::Memory:
            changed_ = false;
            return true;
        case Mode::NotSaving:
        case Mode::Unusable:
            if (changed_) report("the progress of this run was not saved: " + problem_);
            return false;
        case Mode::Saving:
            break;
    }
    if (!changed_) return true;
    const bool wasFailing = failing_;
    std::string error;
    if (!writeFile(error)) {
        lastError_ = error;
        failing_ = true;
        report("progress could not be saved at quit (" + error + "); the changes of this run are lost");
        return false;
    }
    if (wasFailing) report("progress saved to " + file_->target() + " at quit");
    failing_ = false;
    changed_ = false;
    lastError_.clear();
    return true;
}

PrefStore::Batch::Batch(PrefStore& store) : store_(store) {
    ++store_.batchDepth_;
}

PrefStore::Batch::~Batch() {
    // Only the outermost batch saves, and only if save() was called inside. With setters alone,
    // changed_ leaves the write to the next saveIfChanged.
    if (--store_.batchDepth_ > 0 || !store_.pendingSave_) return;
    store_.pendingSave_ = false;
    store_.save();
}

}  // namespace engine
