#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/CodeManager.h"
#include "engine/scene/Color.h"
#include "engine/scene/Visuals.h"
#include "platform/sdl/SdlTextMeasure.h"
#include "platform/sdl/SdlTextShaper.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace orbalune::platform {

// Text through SdlTextShaper, so every language's script draws (bidirectional runs, shaping,
// the language's own faces first). The role picks the face as FontTable says. Rendered lines are
// kept as white textures (tinted when drawn) and reused while they are asked for; lines not
// asked for in a while are let go.
class SdlText {
public:
    ORB_LOG_CLASS(SdlText);

    // A rendered piece of text. Plain text is white, to be tinted; outlined text is made in its
    // colours (fill over outline, one picture) and only its alpha is set when drawn.
    struct Line {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // kept to make faded copies from
        // Faded copies in sixteenths (index 1 to 15), made when first drawn so.
        std::array<SDL_Texture*, 16> faded{};
        bool coloured = false;
        int width = 0;  // pixels of the picture at the size it was made, outline included
        int height = 0;
        float scale = 1.0f;  // drawn size over made size (sizes are made in steps)
        std::uint64_t lastUsed = 0;
    };

    explicit SdlText(SDL_Renderer* renderer);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;
    SdlText(SdlText&&) = delete;
    SdlText& operator=(SdlText&&) = delete;

    [[nodiscard]] bool Ready() const { return ready_; }

    // The line for a text at a pixel size, made on first use; nullptr when it cannot be made.
    // wrapPixels > 0 wraps at that width; lines are aligned within it as asked.
    // fill and outline give the colours of outlined text (their alpha is not used).
    Line* Get(std::string_view role, std::string_view text, float pixels, float outlinePixels,
              float wrapPixels, engine::TextAlignment alignment, const engine::Color& fill,
              const engine::Color& outlineColour);
    // The line faded to level sixteenths (1 to 15), made on first use; nullptr when it cannot be.
    SDL_Texture* Faded(Line& line, int level);
    // Lets go of lines unused for a while; called once per drawn frame.
    void EndFrame();

    // The language whose faces come first (LanguageManager's number); lines made for another
    // language are let go, as their faces may differ.
    void SetLanguage(int number);
    [[nodiscard]] int language() const { return shaper_.language(); }

    [[nodiscard]] std::size_t CachedLines() const { return lines_.size(); }

    // Widths as these lines are drawn, for fitting texts to their boxes.
    [[nodiscard]] engine::ITextMeasure& Measure() { return measure_; }

private:
    void Release(Line& line);
    void ReleaseAll();

    SDL_Renderer* renderer_;
    bool ready_ = false;
    SdlTextShaper shaper_;
    SdlTextMeasure measure_{shaper_};
    std::unordered_map<std::string, Line> lines_;
    std::string key_;  // reused lookup key
    std::uint64_t frame_ = 1;
};

}  // namespace orbalune::platform
