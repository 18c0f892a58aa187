/*
 * Makes shrunken copies of atlas pictures on demand and keeps each as a texture until it goes
 * unused for long enough. Get looks up a key packed from the picture's place, target size and fade
 * level; on a miss it locks the source pixels, averages them into a scratch buffer, fades them if
 * asked and uploads the result. EndFrame advances the frame count that Get stamps on entries, and
 * that count decides what is dropped. The cache owns the textures, so a pointer from Get can
 * dangle after Clear or EndFrame.
 */
#include "platform/sdl/SdlPictureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/SpriteAtlas.h"

namespace orbalune::platform {

namespace {

constexpr std::uint64_t kKeepFrames = 240;
constexpr int kMaxSide = 512;

// Key: page, the picture's top-left corner in the page and the size drawn.
std::uint64_t KeyOf(int page, int x, int y, int width, int height, int level) {
    // The fields take 6, 13, 13, 10, 10 and 5 bits and do not overlap. Keys stay distinct for
    // pages up to 63 and corners up to 8191; Get's limits of 512 pixels and level 16 fit their
    // fields.
    return static_cast<std::uint64_t>(page & 0x3F) << 51U |
           static_cast<std::uint64_t>(x & 0x1FFF) << 38U |
           static_cast<std::uint64_t>(y & 0x1FFF) << 25U |
           static_cast<std::uint64_t>(width & 0x3FF) << 15U |
           static_cast<std::uint64_t>(height & 0x3FF) << 5U |
           static_cast<std::uint64_t>(level & 0x1F);
}

// Area average of premultiplied colour: every source pixel counts by how much of it each
// target pixel covers, so thin outlines and highlights survive the shrink.
void Shrink(const IPagePixels::View& page, int sx, int sy, int sw, int sh, int width, int height,
            std::vector<std::uint32_t>& out) {
    out.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0U);
    // Source pixels per target pixel, at least 1 as Get refuses to enlarge. Shrinking 3 pixels to
    // 2 gives 1.5: the first target takes pixel 0 whole and half of pixel 1, the second the other
    // half and pixel 2.
    const float fx = static_cast<float>(sw) / static_cast<float>(width);
    const float fy = static_cast<float>(sh) / static_cast<float>(height);
    const std::uint8_t* base = page.pixels;
    // NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic): rows of an SDL surface
    for (int ty = 0; ty < height; ++ty) {
        const float y0 = static_cast<float>(ty) * fy;
        const float y1 = y0 + fy;
        for (int tx = 0; tx < width; ++tx) {
            const float x0 = static_cast<float>(tx) * fx;
            const float x1 = x0 + fx;
            float a = 0.0f;
            float r = 0.0f;
            float g = 0.0f;
            float b = 0.0f;
            float area = 0.0f;
            // The test against sh, like the one against sw below, stops a rounded-up edge from
            // reading past the picture.
            for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)) && y < sh; ++y) {
                const float wy =
                    std::min(y1, static_cast<float>(y + 1)) - std::max(y0, static_cast<float>(y));
                // The pitch is in bytes, so the row is found on the byte pointer before the cast
                // to pixels.
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    base + static_cast<std::ptrdiff_t>(sy + y) * page.pitch);
                for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)) && x < sw;
                     ++x) {
                    const float wx = std::min(x1, static_cast<float>(x + 1)) -
                                     std::max(x0, static_cast<float>(x));
                    const float w = wx * wy;
                    const std::uint32_t p = row[sx + x];
                    // Weighting colour by alpha keeps the hidden colour of transparent pixels out
                    // of the edges.
                    const auto pa = static_cast<float>(p >> 24U) * w;
                    a += pa;
                    r += static_cast<float>((p >> 16U) & 0xFFU) * pa;
                    g += static_cast<float>((p >> 8U) & 0xFFU) * pa;
                    b += static_cast<float>(p & 0xFFU) * pa;
                    area += w;
                }
            }
            std::uint32_t pixel = 0;
            // Dividing colour by the summed alpha makes it straight again, while alpha is divided
            // by the area. An opaque red and a transparent pixel averaged evenly give alpha 128
            // and red still 255.
            if (a > 0.0f && area > 0.0f) {
                const auto ch = [a](float v) {
                    return static_cast<std::uint32_t>(std::clamp(std::lround(v / a), 0L, 255L));
                };
                const auto alpha =
                    static_cast<std::uint32_t>(std::clamp(std::lround(a / area), 0L, 255L));
                pixel = alpha << 24U | ch(r) << 16U | ch(g) << 8U | ch(b);
            }
            out[static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(tx)] = pixel;
        }
    }
    // NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)
}

}  // namespace

// Must run while the renderer still exists, since destroying an SDL renderer frees its textures
// too.
SdlPictureCache::~SdlPictureCache() {
    Clear();
}

void SdlPictureCache::Clear() {
    for (auto& [key, entry] : entries_) {
        if (entry.texture != nullptr) {
            SDL_DestroyTexture(entry.texture);
        }
    }
    entries_.clear();
}

SDL_Texture* SdlPictureCache::Get(const engine::AtlasSprite& picture, int width, int height,
                                  int alphaLevel) {
    const int w = picture.w;
    const int h = picture.h;
    // Checked before the key is built, because its masks would fold negative or oversized values
    // onto other entries; a zero size would also divide by zero in Shrink.
    if (alphaLevel < 1 || alphaLevel > kOpaque || picture.page < 0 || width <= 0 || height <= 0 ||
        width > kMaxSide || height > kMaxSide || width > w || height > h || picture.x < 0 ||
        picture.y < 0) {
        return nullptr;
    }
    const std::uint64_t key = KeyOf(picture.page, picture.x, picture.y, width, height, alphaLevel);
    if (const auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        // May be a stored nullptr from a failed texture creation, which is then not tried again
        // while the entry lives.
        return it->second.texture;
    }
    IPagePixels::View pixels;
    // A failed lock is not stored, so the next call tries again.
    if (!pages_.Lock(picture, pixels)) {
        return nullptr;
    }
    if (w > pixels.width || h > pixels.height) {
        pages_.Unlock(picture);
        return nullptr;
    }
    Shrink(pixels, 0, 0, w, h, width, height, scratch_);
    pages_.Unlock(picture);
    if (alphaLevel < kOpaque) {
        for (std::uint32_t& p : scratch_) {
            // Only alpha is scaled, as the colour is straight: 255 at level 8 becomes 255 * 8 / 16
            // = 127.
            const std::uint32_t a = (p >> 24U) * static_cast<std::uint32_t>(alphaLevel) / kOpaque;
            p = (p & 0xFFFFFFU) | a << 24U;
        }
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, width, height);
    if (t != nullptr) {
        SDL_UpdateTexture(t, nullptr, scratch_.data(), width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    entries_.emplace(key, Entry{t, frame_});
    return t;
}

void SdlPictureCache::EndFrame() {
    ++frame_;
    // Sweeping only every 60th frame means an unused copy goes 241 to 300 frames after its last
    // use: one last used at 300 is 240 old at 540 and stays, then goes at 600.
    if (frame_ % 60 != 0) {
        return;
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture != nullptr) {
                SDL_DestroyTexture(it->second.texture);
            }
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace orbalune::platform
