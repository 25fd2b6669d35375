#pragma once
// Plays the clip of its key in the current language, once, on request (bound to a button in
// the scene, for example).

#include <string>

#include "KeyEntries.h"
#include "platform/engine/core/Component.h"

namespace TelvarEngine::Localization {

class LocalizedAudio : public engine::Component {
public:
    std::string key;  ///< used as given, blanks included
    AudioClip clip;   ///< the clip of the last Play()

    void Play();
};

}  // namespace TelvarEngine::Localization
