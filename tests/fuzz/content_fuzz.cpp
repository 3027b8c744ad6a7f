// Any bytes as a content file: loading it as a template, a scene and a record gives the
// object or a list of errors, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "game/core/global_info.h"

namespace {

namespace fs = std::filesystem;

// One content folder for the whole run, the fuzzed file rewritten for each input.
fs::path contentFolder() {
    fs::path dir = fs::temp_directory_path() / ("cp_content_fuzz_" + std::to_string(getpid()));
    fs::create_directories(dir / "templates");
    fs::create_directories(dir / "scenes");
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = contentFolder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* rel : {"templates/fuzz.json", "scenes/fuzz.json", "scenes/build.json"}) {
        std::ofstream(dir / rel, std::ios::binary) << bytes;
    }
    engine::Engine eng{engine::Engine::Config{dir.string(), {}}};
    app::registerEverything(eng);
    std::string error;
    if (auto t = eng.content().loadTemplate("templates/fuzz.json", error))
        eng.instantiate(*t);
    else if (error.empty())
        __builtin_trap();
    error.clear();
    if (!eng.content().sceneByName("fuzz", error) && error.empty()) __builtin_trap();
    std::vector<std::string> errors;
    game::GlobalInfo record;
    if (!eng.content().loadRecord("templates/fuzz.json", record, errors) && errors.empty()) __builtin_trap();
    return 0;
}
