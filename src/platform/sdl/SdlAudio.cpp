/*
 * Plays effects and one music track through SDL_mixer, turning plain names into files in one
 * folder. The constructor opens the mixer, and open_ gates the calls that reach it, so without a
 * device they do nothing. PlayEffect goes through the effects_ cache, PlayMusic replaces the one
 * loaded track, and both share the name check and the once-only warning in Missing. Volumes and
 * mutes are stored even while the mixer is closed.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

namespace orbalune::platform {

namespace {

int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

bool SdlAudio::SafeName(std::string_view name) {
    if (name.empty() || name.size() > 64) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

SdlAudio::SdlAudio(std::filesystem::path folder) : folder_(std::move(folder)) {
    // Audio that is already running is left to whoever started it; startedSubsystem_ records
    // whether the destructor has to shut it down.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            ORB_WARN(std::string("no sound device: ") + SDL_GetError());
            return;
        }
        startedSubsystem_ = true;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        ORB_WARN(std::string("no sound: ") + Mix_GetError());
        return;
    }
    Mix_AllocateChannels(24);
    open_ = true;
    ORB_LOG("sound from " + folder_.string());
}

SdlAudio::~SdlAudio() {
    // Playback stops first, then music and chunks are freed, and only then does the mixer close,
    // since they have to be freed while it is open.
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    if (music_ != nullptr) {
        Mix_FreeMusic(music_);
    }
    for (auto& [name, chunk] : effects_) {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
    if (open_) {
        Mix_CloseAudio();
    }
    if (startedSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::filesystem::path SdlAudio::FileFor(std::string_view name) const {
    // The build installs Ogg Vorbis; WAV serves a build without an encoder.
    std::error_code ec;
    // The .ogg wins when both exist. The error_code overload makes an unreadable path count as
    // absent instead of throwing.
    for (const char* extension : {".ogg", ".wav"}) {
        std::filesystem::path file = folder_ / (std::string(name) + extension);
        if (std::filesystem::is_regular_file(file, ec)) {
            return file;
        }
    }
    return {};
}

void SdlAudio::Missing(std::string_view name) {
    if (reported_.find(name) == reported_.end()) {
        reported_.emplace(name);
        ORB_WARN("no sound '" + std::string(name) + "' in " + folder_.string());
    }
}

Mix_Chunk* SdlAudio::Effect(std::string_view clip) {
    // A stored nullptr is a hit too: it marks a clip that failed before, so the disk is not
    // searched again.
    if (const auto it = effects_.find(clip); it != effects_.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = nullptr;
    const std::filesystem::path file = SafeName(clip) ? FileFor(clip) : std::filesystem::path{};
    if (file.empty()) {
        Missing(clip);
    } else if ((chunk = Mix_LoadWAV(file.string().c_str())) == nullptr) {
        ORB_WARN("cannot read " + file.string() + ": " + Mix_GetError());
    }
    effects_.emplace(std::string(clip), chunk);  // failures too: looked for once
    return chunk;
}

void SdlAudio::PlayEffect(std::string_view clip, float volume) {
    if (!open_ || effectsMuted_) {
        return;
    }
    Mix_Chunk* chunk = Effect(clip);
    if (chunk == nullptr) {
        return;
    }
    // The mixer picks a free channel, or gives -1 when all 24 are busy, and the effect is then
    // dropped. The volume is set on each play because a channel keeps the one from its last
    // effect.
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) {
        Mix_Volume(channel, MixVolume(volume * effectsVolume_));
    }
}

void SdlAudio::PlayMusic(std::string_view track, bool loop) {
    if (!open_) {
        return;
    }
    // The loaded track is reused and starts over. After a failed load music_ is null, so asking
    // for the same name tries the file again.
    if (music_ == nullptr || musicName_ != track) {
        if (music_ != nullptr) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
        musicName_ = track;
        const std::filesystem::path file =
            SafeName(track) ? FileFor(track) : std::filesystem::path{};
        if (file.empty()) {
            Missing(track);
            return;
        }
        music_ = Mix_LoadMUS(file.string().c_str());
        if (music_ == nullptr) {
            ORB_WARN("cannot read " + file.string() + ": " + Mix_GetError());
            return;
        }
    }
    ApplyMusicVolume();
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudio::StopMusic() {
    if (open_) {
        Mix_HaltMusic();
    }
}

void SdlAudio::SetEffectsMuted(bool muted) {
    effectsMuted_ = muted;
    // Muting cuts off effects already sounding; unmuting does not bring them back.
    if (open_ && muted) {
        Mix_HaltChannel(-1);
    }
}

void SdlAudio::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    ApplyMusicVolume();
}

void SdlAudio::SetEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SdlAudio::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyMusicVolume();
}

void SdlAudio::ApplyMusicVolume() const {
    if (open_) {
        Mix_VolumeMusic(musicMuted_ ? 0 : MixVolume(musicVolume_));
    }
}

}  // namespace orbalune::platform
