#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/pref_store.h"

namespace engine {

// What a store file holds, entry by entry: every entry that reads as a 32-bit integer or a
// text is kept, every other one is dropped with a note naming its key.
struct ParsedPrefs {
    bool readable = true;  // false: the file as a whole is not a store (see problem)
    std::string problem;   // "it is not JSON (...)", "it is empty", "it holds a list, not an object"
    PrefValues values;
    std::vector<std::string> dropped;  // one phrase per dropped entry: "\"Coins\" holds 1.5"
    bool textRepaired = false;         // bytes that were not UTF-8 were replaced
};

ParsedPrefs parsePrefs(std::string_view bytes);

}  // namespace engine
