#pragma once

#include "engine/services/IAudio.h"

namespace orbalune::engine {

// Silence, for the headless game and commands.
class NullAudio final : public IAudio {
public:
    void PlayEffect(std::string_view /*clip*/, float /*volume*/) override {}
    void PlayMusic(std::string_view /*track*/, bool /*loop*/) override {}
    void StopMusic() override {}
    void SetEffectsMuted(bool /*muted*/) override {}
    void SetMusicMuted(bool /*muted*/) override {}
    void SetEffectsVolume(float /*volume*/) override {}
    void SetMusicVolume(float /*volume*/) override {}
};

}  // namespace orbalune::engine
