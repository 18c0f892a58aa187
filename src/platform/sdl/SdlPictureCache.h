#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace orbalune::engine {
struct AtlasSprite;
}  // namespace orbalune::engine

namespace orbalune::platform {

// Pictures shrunk ahead of time to the pixel sizes they are drawn at, each its own small
// texture. A picture drawn smaller than its art is then a plain one-to-one copy: sharp (an area
// filter, not a sampled stretch) and, on the software renderer, several times cheaper. Sizes
// not drawn for a while are let go.
// Where the cache reads a picture's pixels (ARGB8888) when it makes a copy.
class IPagePixels {
public:
    struct View {
        const std::uint8_t* pixels = nullptr;
        int pitch = 0;
        int width = 0;
        int height = 0;
    };

    IPagePixels() = default;
    virtual ~IPagePixels() = default;
    IPagePixels(const IPagePixels&) = delete;
    IPagePixels& operator=(const IPagePixels&) = delete;
    IPagePixels(IPagePixels&&) = delete;
    IPagePixels& operator=(IPagePixels&&) = delete;

    // The picture's pixels, its top-left corner first; false when there are none.
    virtual bool Lock(const engine::AtlasSprite& picture, View& view) = 0;
    virtual void Unlock(const engine::AtlasSprite& picture) = 0;
};

class SdlPictureCache {
public:
    SdlPictureCache(SDL_Renderer* renderer, IPagePixels& pages)
        : renderer_(renderer), pages_(pages) {}
    ~SdlPictureCache();
    SdlPictureCache(const SdlPictureCache&) = delete;
    SdlPictureCache& operator=(const SdlPictureCache&) = delete;
    SdlPictureCache(SdlPictureCache&&) = delete;
    SdlPictureCache& operator=(SdlPictureCache&&) = delete;

    // Lets go of every shrunk copy (the pages are about to change).
    void Clear();

    static constexpr int kOpaque = 16;  // alpha levels: 1 to 16 sixteenths

    // The picture shrunk to width x height, or nullptr when it cannot be made (then draw it
    // scaled). Below kOpaque the copy is faded to that many sixteenths, for renderers where
    // fading while copying is the slow path.
    SDL_Texture* Get(const engine::AtlasSprite& picture, int width, int height,
                     int alphaLevel = kOpaque);
    void EndFrame();

    [[nodiscard]] std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    IPagePixels& pages_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<std::uint32_t> scratch_;
    std::uint64_t frame_ = 1;
};

}  // namespace orbalune::platform
