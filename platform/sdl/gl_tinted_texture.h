#pragma once
// The fragment stage the 2D passes share: a texture tinted by the vertex colour.
namespace platform {

inline constexpr const char* kTintedTextureFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    fragColour = texture(uTexture, vUv) * vColour;
}
)";

}  // namespace platform
