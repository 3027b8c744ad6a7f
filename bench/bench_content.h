#pragma once
// The templates benchmarks build their scenes from. One that cannot be loaded stops the run with
// the loader's message instead of measuring half a scene.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/content/content.h"
#include "engine/core/engine.h"

namespace bench {

inline std::shared_ptr<const engine::Template> loadTemplate(engine::Engine& e, const std::string& path) {
    std::string error;
    auto t = e.content().loadTemplate(path, error);
    if (!t) throw std::runtime_error(error);
    return t;
}

}  // namespace bench
