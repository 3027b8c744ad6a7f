#pragma once
// Reading configuration lists by an index that comes from stored values: never past the end.
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace game {

// The entry at `index`, or null after writing an error naming the list to `log`.
template <class T>
const T* entryAt(const std::vector<T>& list, int index, const char* listName, engine::Log& log) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        log.error(std::string(listName) + " has no entry " + std::to_string(index) + " (it has " +
                  std::to_string(list.size()) + ")");
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}

}  // namespace game
