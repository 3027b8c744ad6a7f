#pragma once

namespace engine {
class TypeRegistry;
}

namespace packages {

// Every package's behaviours: each package registers its own in <package>/<package>_types.cpp.
void registerPackageTypes(engine::TypeRegistry& t);

}  // namespace packages
