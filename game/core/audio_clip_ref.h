#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/core/reflect.h"

namespace game {

using AudioClipRef = engine::Asset<engine::AudioClip>;

}  // namespace game
