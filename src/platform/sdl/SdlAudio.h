#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "common/CodeManager.h"
#include "engine/services/IAudio.h"

#include <SDL_mixer.h>

namespace orbalune::platform {

// Sound through SDL_mixer: effects and music tracks by name from one folder of sound files
// ("<name>.wav", or .ogg), each loaded the first time it is played and kept. Effects overlap on
// the mixer's channels; one track plays at a time. Without a sound device it stays silent and
// says so once. Names are plain words; a name that could point elsewhere is refused.
class SdlAudio final : public engine::IAudio {
public:
    ORB_LOG_CLASS(SdlAudio);

    explicit SdlAudio(std::filesystem::path folder);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    SdlAudio(SdlAudio&&) = delete;
    SdlAudio& operator=(SdlAudio&&) = delete;

    [[nodiscard]] bool Open() const { return open_; }

    void PlayEffect(std::string_view clip, float volume) override;
    void PlayMusic(std::string_view track, bool loop) override;
    void StopMusic() override;
    void SetEffectsMuted(bool muted) override;
    void SetMusicMuted(bool muted) override;
    void SetEffectsVolume(float volume) override;
    void SetMusicVolume(float volume) override;

    // A name that stays inside the folder: letters, digits, '_' and '-'.
    static bool SafeName(std::string_view name);

private:
    [[nodiscard]] std::filesystem::path FileFor(std::string_view name) const;
    Mix_Chunk* Effect(std::string_view clip);
    void ApplyMusicVolume() const;
    void Missing(std::string_view name);

    std::filesystem::path folder_;
    bool open_ = false;
    bool startedSubsystem_ = false;
    std::map<std::string, Mix_Chunk*, std::less<>> effects_;
    Mix_Music* music_ = nullptr;
    std::string musicName_;
    bool effectsMuted_ = false;
    bool musicMuted_ = false;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace orbalune::platform
