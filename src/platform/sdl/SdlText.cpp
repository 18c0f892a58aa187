#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

namespace orbalune::platform {

namespace {

constexpr std::uint64_t kKeepFrames = 180;  // three seconds unused and a line goes
constexpr std::size_t kMaxLines = 1500;
constexpr int kMaxPixels = 256;

const std::filesystem::path kNoto = "/usr/share/fonts/truetype/noto";

std::filesystem::path FirstExisting(const std::vector<std::filesystem::path>& files) {
    for (const auto& f : files) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(f, ec)) {
            return f;
        }
    }
    return {};
}

bool IsDisplayRole(std::string_view role) {
    return role == "display" || role == "number" || role == "score" || role == "title";
}

// Sizes are made in steps so a label that grows as it pops does not make a line per frame.
int StepPixels(float pixels) {
    const int p = std::clamp(static_cast<int>(std::lround(pixels)), 4, kMaxPixels);
    if (p <= 24) {
        return p;
    }
    if (p <= 64) {
        return p / 2 * 2;
    }
    return p / 4 * 4;
}

int WrapAlign(engine::TextAlignment a) {
    switch (a) {
        case engine::TextAlignment::UpperLeft:
        case engine::TextAlignment::MiddleLeft:
        case engine::TextAlignment::LowerLeft:
            return TTF_WRAPPED_ALIGN_LEFT;
        case engine::TextAlignment::UpperRight:
        case engine::TextAlignment::MiddleRight:
        case engine::TextAlignment::LowerRight:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_CENTER;
    }
}

SDL_Surface* RenderSurface(TTF_Font* font, const std::string& text, int wrap, SDL_Color colour) {
    return wrap > 0 || text.find('\n') != std::string::npos
               ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), colour,
                                                static_cast<Uint32>(wrap))
               : TTF_RenderUTF8_Blended(font, text.c_str(), colour);
}

SDL_Color Bytes(const engine::Color& c) {
    const auto b = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {b(c.r), b(c.g), b(c.b), 255};
}

}  // namespace

std::vector<std::filesystem::path> SdlText::DisplayFaceCandidates() {
    return {kNoto / "NotoSansDisplay-Bold.ttf", kNoto / "NotoSans-Bold.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
}

std::vector<std::filesystem::path> SdlText::TextFaceCandidates() {
    return {kNoto / "NotoSans-Regular.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

SdlText::SdlText(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_WasInit() == 0) {
        if (TTF_Init() != 0) {
            ORB_WARN(std::string("no text: ") + TTF_GetError());
            return;
        }
        startedTtf_ = true;
    }
    display_.file = FirstExisting(DisplayFaceCandidates());
    text_.file = FirstExisting(TextFaceCandidates());
    if (display_.file.empty()) {
        display_.file = text_.file;
    }
    if (text_.file.empty()) {
        text_.file = display_.file;
    }
    ready_ = !text_.file.empty();
    int major = 0;
    int minor = 0;
    int patch = 0;
    TTF_GetHarfBuzzVersion(&major, &minor, &patch);
    ORB_LOG("text face " + text_.file.string() + ", display face " + display_.file.string() +
            (major > 0 ? ", HarfBuzz " + std::to_string(major) + "." + std::to_string(minor)
                       : std::string(", no HarfBuzz")));
    if (!ready_) {
        ORB_WARN("no font found (install fonts-noto-core): text is not drawn");
    }
}

SdlText::~SdlText() {
    for (auto& [key, line] : lines_) {
        Release(line);
    }
    for (Face* face : {&display_, &text_}) {
        for (auto& [key, font] : face->sizes) {
            TTF_CloseFont(font);
        }
    }
    if (startedTtf_) {
        TTF_Quit();
    }
}

TTF_Font* SdlText::Font(Face& face, int pixels, int outline) {
    const auto key =
        static_cast<std::uint32_t>(pixels) << 16U | static_cast<std::uint32_t>(outline);
    if (const auto it = face.sizes.find(key); it != face.sizes.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(face.file.string().c_str(), pixels);
    if (font == nullptr) {
        ORB_WARN("cannot open " + face.file.string() + ": " + TTF_GetError());
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        TTF_SetFontOutline(font, outline);
    }
    face.sizes.emplace(key, font);  // a failure is remembered too: asked once
    return font;
}

SdlText::Line* SdlText::Get(std::string_view role, std::string_view text, float pixels,
                            float outlinePixels, float wrapPixels, engine::TextAlignment alignment,
                            const engine::Color& fill, const engine::Color& outlineColour) {
    if (!ready_ || text.empty() || pixels < 1.0f) {
        return nullptr;
    }
    const int made = StepPixels(pixels);
    const float scale = pixels / static_cast<float>(made);
    const int outline = std::clamp(static_cast<int>(std::lround(outlinePixels / scale)), 0, 32);
    const int wrap = wrapPixels > 0.0f ? static_cast<int>(wrapPixels / scale) : 0;
    const bool display = IsDisplayRole(role);
    const int align = WrapAlign(alignment);

    const SDL_Color fillBytes = outline > 0 ? Bytes(fill) : SDL_Color{255, 255, 255, 255};
    const SDL_Color ringBytes = Bytes(outlineColour);
    key_.clear();
    key_ += display ? 'd' : 't';
    key_ += std::to_string(made);
    key_ += ',';
    key_ += std::to_string(outline);
    key_ += ',';
    key_ += std::to_string(wrap);
    key_ += ',';
    key_ += std::to_string(align);
    if (outline > 0) {
        for (const Uint8 b :
             {fillBytes.r, fillBytes.g, fillBytes.b, ringBytes.r, ringBytes.g, ringBytes.b}) {
            key_ += ',';
            key_ += std::to_string(b);
        }
    }
    key_ += '|';
    key_ += text;
    if (const auto it = lines_.find(key_); it != lines_.end()) {
        it->second.lastUsed = frame_;
        it->second.scale = scale;
        return &it->second;
    }

    Face& face = display ? display_ : text_;
    TTF_Font* font = Font(face, made, 0);
    if (font == nullptr) {
        return nullptr;
    }
    const std::string content(text);
    TTF_SetFontWrappedAlign(font, align);
    SDL_Surface* picture = RenderSurface(font, content, wrap, fillBytes);
    if (picture == nullptr) {
        return nullptr;
    }
    if (outline > 0) {
        // The outline face draws every glyph grown by the outline; the fill goes on top of it.
        TTF_Font* ringFont = Font(face, made, outline);
        if (ringFont != nullptr) {
            TTF_SetFontWrappedAlign(ringFont, align);
            SDL_Surface* ring =
                RenderSurface(ringFont, content, wrap > 0 ? wrap + 2 * outline : 0, ringBytes);
            if (ring != nullptr) {
                SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
                SDL_Rect at{outline, outline, picture->w, picture->h};
                SDL_BlitSurface(picture, nullptr, ring, &at);
                SDL_FreeSurface(picture);
                picture = ring;
            }
        }
    }
    Line line;
    line.texture = SDL_CreateTextureFromSurface(renderer_, picture);
    line.width = picture->w;
    line.height = picture->h;
    if (line.texture == nullptr) {
        SDL_FreeSurface(picture);
        return nullptr;
    }
    line.pixels = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(picture);
    SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    line.coloured = outline > 0;
    line.scale = scale;
    line.lastUsed = frame_;
    return &lines_.emplace(key_, line).first->second;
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
