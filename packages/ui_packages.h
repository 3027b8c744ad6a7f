#pragma once

namespace engine {
class TypeRegistry;
}

namespace packages {

// The menu packages' types and operations: slide-in animation, daily-reward calendar.
void registerUiPackageTypes(engine::TypeRegistry& t);

}  // namespace packages
