#pragma once
#include <string>

namespace platform {

// Reads the bound framebuffer (width x height from the lower left) and writes it as an RGB
// PNG, top row first. False with `error` when the file cannot be written.
bool writeFramebufferPng(const std::string& path, int width, int height, std::string& error);

}  // namespace platform
