/*
 * Turns requests for text at a pixel size into SDL textures that are kept and shared. A request is
 * rounded to a stepped size and written out as a string key, which finds a kept line or has the
 * shaper render a surface for a new one. Faded copies are later cut from the pixels stored beside
 * the texture. A frame counter stamps each line asked for, and the end of a frame lets stale ones
 * go, so a line pointer must be asked for again each frame and after a language change.
 */
#include "platform/sdl/SdlText.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace orbalune::platform {

namespace {

constexpr std::uint64_t kKeepFrames = 180;  // three seconds unused and a line goes
// Checked at the end of a frame only, so a single frame may go past it.
constexpr std::size_t kMaxLines = 1500;
constexpr int kMaxPixels = 256;

// Sizes are made in steps so a label that grows as it pops does not make a line per frame.
int StepPixels(float pixels) {
    const int p = std::clamp(static_cast<int>(std::lround(pixels)), 4, kMaxPixels);
    if (p <= 24) {
        return p;
    }
    // Integer division rounds down to an even size: 33 gives 32. Above 64 the step is 4, so 70
    // gives 68.
    if (p <= 64) {
        return p / 2 * 2;
    }
    return p / 4 * 4;
}

// Only the horizontal part matters to the shaper; the vertical part is dropped here.
TextAlign Align(engine::TextAlignment a) {
    switch (a) {
        case engine::TextAlignment::UpperLeft:
        case engine::TextAlignment::MiddleLeft:
        case engine::TextAlignment::LowerLeft:
            return TextAlign::Left;
        case engine::TextAlignment::UpperRight:
        case engine::TextAlignment::MiddleRight:
        case engine::TextAlignment::LowerRight:
            return TextAlign::Right;
        default:
            return TextAlign::Center;
    }
}

TextColor Bytes(const engine::Color& c) {
    const auto b = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {b(c.r), b(c.g), b(c.b), 255};
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer) : renderer_(renderer) {
    ready_ = shaper_.Open();
    if (!ready_) {
        ORB_WARN("no font found (install fonts-noto-core): text is not drawn");
    }
}

SdlText::~SdlText() {
    ReleaseAll();
}

// The line keys do not hold the language, so lines of the old one must go or they would be found
// again.
void SdlText::SetLanguage(int number) {
    if (number == shaper_.language()) {
        return;
    }
    shaper_.SetLanguage(number);
    measure_.Changed();
    ReleaseAll();
}

SdlText::Line* SdlText::Get(std::string_view role, std::string_view text, float pixels,
                            float outlinePixels, float wrapPixels, engine::TextAlignment alignment,
                            const engine::Color& fill, const engine::Color& outlineColour) {
    if (!ready_ || text.empty() || pixels < 1.0f) {
        return nullptr;
    }
    const int made = StepPixels(pixels);
    // The texture is stretched by this when drawn, so outline and wrap width are divided by it
    // first. Asked for 70 pixels, the text is made at 68; a wrap width of 200 then becomes 194.
    const float scale = pixels / static_cast<float>(made);
    const int outline = std::clamp(static_cast<int>(std::lround(outlinePixels / scale)), 0, 32);
    const int wrap = wrapPixels > 0.0f ? static_cast<int>(wrapPixels / scale) : 0;
    const TextAlign align = Align(alignment);

    const TextColor fillBytes = outline > 0 ? Bytes(fill) : TextColor{};
    const TextColor ringBytes = Bytes(outlineColour);
    key_.clear();
    key_ += role;
    key_ += ',';
    key_ += std::to_string(made);
    key_ += ',';
    key_ += std::to_string(outline);
    key_ += ',';
    key_ += std::to_string(wrap);
    key_ += ',';
    key_ += std::to_string(static_cast<int>(align));
    // Plain text is tinted when drawn, so its colours stay out of the key and differently tinted
    // draws share one line.
    if (outline > 0) {
        for (const std::uint8_t b :
             {fillBytes.r, fillBytes.g, fillBytes.b, ringBytes.r, ringBytes.g, ringBytes.b}) {
            key_ += ',';
            key_ += std::to_string(b);
        }
    }
    key_ += '|';
    key_ += text;
    if (const auto it = lines_.find(key_); it != lines_.end()) {
        it->second.lastUsed = frame_;
        // Sizes 32 and 33 share one made size, so the scale follows the latest request; read it
        // before asking for the same line again.
        it->second.scale = scale;
        return &it->second;
    }

    const SurfacePtr picture =
        shaper_.RenderSurface(text, role, made, fillBytes, align, outline, ringBytes, wrap);
    if (!picture) {
        return nullptr;
    }
    Line line;
    line.texture = SDL_CreateTextureFromSurface(renderer_, picture.get());
    line.width = picture->w;
    line.height = picture->h;
    if (line.texture == nullptr) {
        return nullptr;
    }
    // Faded needs the alpha in the top byte. If this conversion fails the line still draws, but
    // has no faded copies.
    line.pixels = SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    line.coloured = outline > 0;
    line.scale = scale;
    line.lastUsed = frame_;
    return &lines_.emplace(key_, line).first->second;
}

void SdlText::ReleaseAll() {
    for (auto& [key, line] : lines_) {
        Release(line);
    }
    lines_.clear();
}

void SdlText::Release(Line& line) {
    if (line.texture != nullptr) {
        SDL_DestroyTexture(line.texture);
    }
    for (SDL_Texture* t : line.faded) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
    }
    if (line.pixels != nullptr) {
        SDL_FreeSurface(line.pixels);
    }
    line = {};
}

SDL_Texture* SdlText::Faded(Line& line, int level) {
    if (level < 1 || level >= 16 || line.pixels == nullptr) {
        return nullptr;
    }
    // A reference to the slot, so the texture made below is kept; after a failure it stays null
    // and the next call tries again.
    SDL_Texture*& t = line.faded[static_cast<std::size_t>(level)];
    if (t != nullptr) {
        return t;
    }
    SDL_Surface* copy = SDL_DuplicateSurface(line.pixels);
    if (copy == nullptr) {
        return nullptr;
    }
    // NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic): rows of an SDL surface
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(copy->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * copy->pitch);
        for (int x = 0; x < copy->w; ++x) {
            // Only alpha shrinks, as blending uses straight colour: alpha 200 at level 4 becomes
            // 50.
            const std::uint32_t a = (row[x] >> 24U) * static_cast<std::uint32_t>(level) / 16U;
            row[x] = (row[x] & 0xFFFFFFU) | a << 24U;
        }
    }
    // NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    t = SDL_CreateTextureFromSurface(renderer_, copy);
    SDL_FreeSurface(copy);
    if (t != nullptr) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    return t;
}

void SdlText::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0 && lines_.size() <= kMaxLines) {
        return;
    }
    // Over the limit, lines idle for more than two frames go at once. The counter has already
    // moved on, so a line used in the frame just ended has an age of 1 and stays.
    const std::uint64_t keep = lines_.size() > kMaxLines ? 2 : kKeepFrames;
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame_ - it->second.lastUsed > keep) {
            Release(it->second);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace orbalune::platform
