/*
 * Paints a night sky in software and shows it as one texture stretched over the target. Render
 * builds the picture in floating point, sky first, then moon and stars on top, and quantises it to
 * ARGB at the end. Prepare can run Render ahead on another thread; Rebuild collects that result or
 * paints the sky itself. Draw decides when a rebuild is due, and keeps showing the old texture
 * while the size is still changing.
 */
#include "platform/sdl/SdlBackground.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "common/CodeManager.h"

namespace orbalune::platform {

namespace {

// Channels run from 0 to 255 but stay fractional until Render rounds them, so faint light can add
// up in steps smaller than one level.
struct Rgb {
    float r = 0;
    float g = 0;
    float b = 0;
};

constexpr Rgb kNavy{11.0F, 16.0F, 48.0F};    // #0B1030 at the top
constexpr Rgb kViolet{58.0F, 28.0F, 92.0F};  // #3A1C5C at the bottom
constexpr Rgb kMoonlight{232.0F, 226.0F, 255.0F};
constexpr float kReferenceWidth = 540.0F;  // sizes below are in reference pixels
constexpr int kStarCount = 240;

// A small integer hash: stable star positions and dither without a generator's state.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Keeps 24 bits of the hash, which a float holds exactly, and divides by 2^24, so the result lies
// in [0, 1) and never reaches 1.
float Unit(std::uint32_t seed) {
    return static_cast<float>(Hash(seed) & 0xFFFFFFU) / 16777216.0F;
}

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Canvas {
    int width;
    int height;
    std::vector<Rgb> pixels;

    // Adds light (screen-like: bright light stays below white after quantising).
    void Add(int x, int y, Rgb light, float amount) {
        // Painters may run over the edges, as stars near the border do; pixels outside the canvas
        // are skipped here.
        if (x < 0 || y < 0 || x >= width || y >= height || amount <= 0.0F) {
            return;
        }
        Rgb& p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)];
        // Moves the channel a fraction of the way to the light, so it cannot overshoot it: 11 lit
        // by 232 at 0.5 becomes 121.5.
        p.r += (light.r - p.r) * std::min(amount, 1.0F);
        p.g += (light.g - p.g) * std::min(amount, 1.0F);
        p.b += (light.b - p.b) * std::min(amount, 1.0F);
    }
};

void PaintSky(Canvas& canvas) {
    // At least 1, so a picture one row high does not divide by zero.
    const float denom = static_cast<float>(std::max(canvas.height - 1, 1));
    for (int y = 0; y < canvas.height; ++y) {
        const float t = static_cast<float>(y) / denom;
        // The smoothstep curve flattens the gradient at both ends: a quarter of the way down, t =
        // 0.25 gives a blend of about 0.16.
        const Rgb row = Mix(kNavy, kViolet, t * t * (3.0F - 2.0F * t));
        std::fill_n(canvas.pixels.begin() + static_cast<std::ptrdiff_t>(y) * canvas.width,
                    canvas.width, row);
    }
}

// A hazy moon up and to the right, inside a wide, faint halo.
void PaintMoon(Canvas& canvas, float scale) {
    const float cx = static_cast<float>(canvas.width) * 0.70F;
    const float cy = static_cast<float>(canvas.height) * 0.085F;
    const float disc = 26.0F * scale;
    const float halo = 210.0F * scale;
    const int top = 0;
    // Rows further down are skipped: at 1.6 halo radii the glow has fallen to about 0.0004, less
    // than a tenth of a colour level.
    const int bottom = std::min(canvas.height, static_cast<int>(cy + halo * 1.6F));
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const float dx = static_cast<float>(x) - cx;
            const float dy = static_cast<float>(y) - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float glow = 0.22F * std::exp(-(d / halo) * (d / halo) * 2.5F);
            // Softens the rim over 7 reference pixels: at scale 1 the disc adds nothing at
            // distance 26 and is full from 19 inward.
            const float edge = std::clamp((disc - d) / (7.0F * scale), 0.0F, 1.0F);
            canvas.Add(x, y, kMoonlight, glow + 0.45F * edge);
        }
    }
}

// Small soft dots, fewer and fainter toward the bottom.
void PaintStars(Canvas& canvas, float scale) {
    for (int i = 0; i < kStarCount; ++i) {
        // Each star owns four consecutive seeds, for x, y, brightness and radius, so no two stars
        // share a value.
        const auto seed = static_cast<std::uint32_t>(i) * 4U;
        const float u = Unit(seed);
        const float v = Unit(seed + 1U);
        const float depth = 1.0F - 0.75F * v;
        // Squaring the random value makes most stars faint; the brightest stay under 0.68.
        const float brightness = (0.18F + 0.5F * Unit(seed + 2U) * Unit(seed + 2U)) * depth;
        const float radius = (0.6F + 1.1F * Unit(seed + 3U)) * scale;
        const float sx = u * static_cast<float>(canvas.width);
        const float sy = v * static_cast<float>(canvas.height);
        // Two radii out the dot has faded to exp(-4), about 2 percent of its centre, so the square
        // can end there without a visible edge.
        const int reach = static_cast<int>(std::ceil(radius * 2.0F));
        for (int y = static_cast<int>(sy) - reach; y <= static_cast<int>(sy) + reach; ++y) {
            for (int x = static_cast<int>(sx) - reach; x <= static_cast<int>(sx) + reach; ++x) {
                const float dx = (static_cast<float>(x) + 0.5F - sx) / radius;
                const float dy = (static_cast<float>(y) + 0.5F - sy) / radius;
                canvas.Add(x, y, kMoonlight, brightness * std::exp(-(dx * dx + dy * dy)));
            }
        }
    }
}

}  // namespace

// Uses nothing but its arguments, so Prepare can run it on another thread, and the same size
// always gives the same pixels. Sizes below 1 are raised to 1.
std::vector<std::uint32_t> SdlBackground::Render(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    Canvas canvas{
        width, height,
        std::vector<Rgb>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))};
    const float scale = static_cast<float>(width) / kReferenceWidth;
    PaintSky(canvas);
    PaintMoon(canvas, scale);
    PaintStars(canvas, scale);

    // A little noise before quantising keeps the long, dark gradient free of bands.
    std::vector<std::uint32_t> out(canvas.pixels.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Shifts the pixel by -0.5 up to 0.5 of a level before rounding: a value of 47.3 turns
        // into 48 in about three pixels of ten and 47 in the rest, which averages out right. One
        // shift serves all three channels.
        const float dither = Unit(static_cast<std::uint32_t>(i) ^ 0x9E3779B9U) - 0.5F;
        const auto channel = [dither](float value) {
            return static_cast<std::uint32_t>(
                std::lround(std::clamp(value + dither, 0.0F, 255.0F)));
        };
        const Rgb& p = canvas.pixels[i];
        out[i] = 0xFF000000U | (channel(p.r) << 16U) | (channel(p.g) << 8U) | channel(p.b);
    }
    return out;
}

SdlBackground::~SdlBackground() {
    Release();
}

void SdlBackground::Prepare(int pixelWidth, int pixelHeight) {
    // One picture can be waiting at a time; further calls are ignored, whatever their size, until
    // Rebuild has taken it.
    if (prepared_.valid()) {
        return;
    }
    preparedWidth_ = std::max(pixelWidth, 1);
    preparedHeight_ = std::max(pixelHeight, 1);
    prepared_ =
        std::async(std::launch::async, &SdlBackground::Render, preparedWidth_, preparedHeight_);
}

void SdlBackground::Release() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
}

void SdlBackground::Draw(SDL_Renderer* renderer, int pixelWidth, int pixelHeight) {
    pixelWidth = std::max(pixelWidth, 1);
    pixelHeight = std::max(pixelHeight, 1);
    // While the window is being resized the old picture is stretched; the sky is rebuilt once
    // the size has held for a few frames (a full-HD rebuild takes tens of milliseconds).
    if (pixelWidth != pendingWidth_ || pixelHeight != pendingHeight_) {
        pendingWidth_ = pixelWidth;
        pendingHeight_ = pixelHeight;
        stableFrames_ = 0;
    } else if (stableFrames_ < kSettleFrames) {
        ++stableFrames_;
    }
    // Compared with the size of the last rebuild, not with the pending one, so returning to the
    // old size during a resize needs no rebuild.
    const bool sizeChanged = pixelWidth != width_ || pixelHeight != height_;
    // A failed size is not retried every frame; the next resize tries again.
    if (sizeChanged && (texture_ == nullptr || stableFrames_ >= kSettleFrames)) {
        // With no texture yet this happens at once. Otherwise the first frame of a new size sets
        // the count to 0 and six more equal frames bring it to 6, so the seventh rebuilds.
        Rebuild(renderer, pixelWidth, pixelHeight);
    }
    if (texture_ != nullptr) {
        SDL_RenderCopy(renderer, texture_, nullptr, nullptr);
    } else {
        // Without a texture the screen is at least the sky's colour.
        SDL_SetRenderDrawColor(renderer, 11, 16, 48, 255);
        SDL_RenderClear(renderer);
    }
}

void SdlBackground::Rebuild(SDL_Renderer* renderer, int pixelWidth, int pixelHeight) {
    Release();
    // Stored before the texture is created, so that after a failure Draw sees no size change and
    // does not try again each frame.
    width_ = pixelWidth;
    height_ = pixelHeight;
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                 width_, height_);
    if (texture_ == nullptr) {
        ORB_ERROR("no texture of " + std::to_string(width_) + " x " + std::to_string(height_) +
                  ": " + SDL_GetError());
        return;
    }
    std::vector<std::uint32_t> pixels;
    if (prepared_.valid()) {
        // Waits for the thread if it is still painting and leaves the future empty, so Prepare may
        // be used again. A picture of another size is thrown away and painted anew.
        pixels = prepared_.get();
        if (preparedWidth_ != width_ || preparedHeight_ != height_) {
            pixels = Render(width_, height_);
        }
    } else {
        pixels = Render(width_, height_);
    }
    // The pitch is in bytes: a 540 pixel wide picture has rows of 2160.
    SDL_UpdateTexture(texture_, nullptr, pixels.data(),
                      width_ * static_cast<int>(sizeof(std::uint32_t)));
}

}  // namespace orbalune::platform
