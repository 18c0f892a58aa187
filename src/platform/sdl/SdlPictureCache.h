#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace orbalune::platform {

// Pictures shrunk ahead of time to the pixel sizes they are drawn at, each its own small
// texture. A picture drawn smaller than its art is then a plain one-to-one copy: sharp (an area
// filter, not a sampled stretch) and, on the software renderer, several times cheaper. Sizes
// not drawn for a while are let go.
class SdlPictureCache {
public:
    explicit SdlPictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlPictureCache();
    SdlPictureCache(const SdlPictureCache&) = delete;
    SdlPictureCache& operator=(const SdlPictureCache&) = delete;
    SdlPictureCache(SdlPictureCache&&) = delete;
    SdlPictureCache& operator=(SdlPictureCache&&) = delete;

    // Takes the pixels of the atlas pages (ARGB8888), one per page; nullptr for a page that
    // could not be read.
    void SetPages(std::vector<SDL_Surface*> pages);
    void Clear();
    // The pixels of a page, or nullptr.
    [[nodiscard]] SDL_Surface* Page(int page) const {
        return page >= 0 && static_cast<std::size_t>(page) < pages_.size()
                   ? pages_[static_cast<std::size_t>(page)]
                   : nullptr;
    }

    static constexpr int kOpaque = 16;  // alpha levels: 1 to 16 sixteenths

    // The picture at (x, y, w, h) of a page shrunk to width x height, or nullptr when it
    // cannot be made (then draw from the page). Below kOpaque the copy is faded to that many
    // sixteenths, for renderers where fading while copying is the slow path.
    SDL_Texture* Get(int page, int x, int y, int w, int h, int width, int height,
                     int alphaLevel = kOpaque);
    void EndFrame();

    [[nodiscard]] std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    std::vector<SDL_Surface*> pages_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<std::uint32_t> scratch_;
    std::uint64_t frame_ = 1;
};

}  // namespace orbalune::platform
