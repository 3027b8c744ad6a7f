#pragma once
#include <string>
#include <string_view>

namespace engine {

// `text` with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD.
// Texts from the command line, scripts and stored files pass through here before they reach a
// JSON writer, which refuses ill-formed input.
std::string validUtf8(std::string_view text);
bool isValidUtf8(std::string_view text);

}  // namespace engine
