#pragma once
// The entries of a language's tables: texts, sprites (pictures for UI images and sprite
// renderers) and audio clips, each under its key.

#include <memory>
#include <string>

#include "framework/KeyValue.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/render/Texture.h"

namespace TelvarEngine {

using Sprite = std::shared_ptr<engine::Texture>;
using AudioClip = std::shared_ptr<engine::AudioClip>;

using StringKV = KeyValue<std::string>;
using SpriteKV = KeyValue<Sprite>;
using AudioClipKV = KeyValue<AudioClip>;

}  // namespace TelvarEngine
