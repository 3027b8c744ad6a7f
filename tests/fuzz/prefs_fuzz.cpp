// Any bytes as a store file: parsing gives a store or a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/prefs/pref_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::ParsedPrefs parsed =
        engine::parsePrefs(std::string_view(reinterpret_cast<const char*>(data), size));
    // A file refused as a whole always says why.
    if (!parsed.readable && parsed.problem.empty()) __builtin_trap();
    return 0;
}
