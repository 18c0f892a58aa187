#pragma once

#include <string>
#include <vector>

#include "engine/services/IAudio.h"

namespace orbalune::engine {

// Remembers what the game asked for, so tests can check sounds and the mute state.
class RecordingAudio final : public IAudio {
public:
    struct Effect {
        std::string clip;
        float volume = 1.0F;
        bool muted = false;  // the effects player was muted when it was asked
    };

    void PlayEffect(std::string_view clip, float volume) override {
        effects.push_back({std::string(clip), volume, effectsMuted});
    }
    void PlayMusic(std::string_view track, bool loop) override {
        music = std::string(track);
        musicLoops = loop;
        musicPlaying = true;
        ++musicStarts;
    }
    void StopMusic() override {
        musicPlaying = false;
        ++musicStops;
    }
    void SetEffectsMuted(bool muted) override { effectsMuted = muted; }
    void SetMusicMuted(bool muted) override { musicMuted = muted; }
    void SetEffectsVolume(float volume) override { effectsVolume = volume; }
    void SetMusicVolume(float volume) override { musicVolume = volume; }

    // The clips asked for, in order.
    [[nodiscard]] std::vector<std::string> Clips() const {
        std::vector<std::string> clips;
        clips.reserve(effects.size());
        for (const Effect& effect : effects) {
            clips.push_back(effect.clip);
        }
        return clips;
    }
    // Forgets what was played; the player state stays.
    void Clear() {
        effects.clear();
        musicStarts = 0;
        musicStops = 0;
    }

    std::vector<Effect> effects;
    std::string music;
    bool musicLoops = false;
    bool musicPlaying = false;
    int musicStarts = 0;
    int musicStops = 0;
    bool effectsMuted = false;
    bool musicMuted = false;
    float effectsVolume = 1.0F;
    float musicVolume = 1.0F;
};

}  // namespace orbalune::engine
