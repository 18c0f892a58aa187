#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/CodeManager.h"
#include "engine/BackgroundLoader.h"
#include "engine/SpriteAtlas.h"
#include "platform/sdl/PackedPixels.h"

struct SDL_Surface;

namespace orbalune::platform {

// The pixels of the atlas pages (ARGB8888), decoded off the critical path: a worker thread
// decodes the pages in order from the start, and a frame that needs rows the worker has not
// reached decodes them itself, only as far down the page as its pictures lie. The first frame
// so waits for the top of one page, not for every page. PNG pages are read row by row with
// libpng; any other picture file is read whole by SDL_image. Packing (the window): once a page
// is decoded, the worker deflates each of its pictures, and the page's pixels can go; a picture
// is then inflated on its own when it is drawn.
class SdlAtlasPages {
public:
    ORB_LOG_CLASS(SdlAtlasPages);

    SdlAtlasPages() = default;
    ~SdlAtlasPages();
    SdlAtlasPages(const SdlAtlasPages&) = delete;
    SdlAtlasPages& operator=(const SdlAtlasPages&) = delete;
    SdlAtlasPages(SdlAtlasPages&&) = delete;
    SdlAtlasPages& operator=(SdlAtlasPages&&) = delete;

    // Around a picture held on its own, the page's pixels this far out: what scaled and turned
    // copies sample past the picture's edges, as they did in the page.
    static constexpr int kFrame = 2;
    // The picture and its frame ((w + 2 kFrame) x (h + 2 kFrame) pixels) from a page whose rows
    // are decoded that far; clear where the frame leaves the page.
    static void CopyFramed(const SDL_Surface& page, const engine::AtlasSprite& picture,
                           std::vector<std::uint32_t>& out);

    // Lets go of the old pages and starts on these; background: with the worker thread. With
    // pictures, each decoded page's pictures among them are packed after it.
    void Load(const std::vector<engine::AtlasPage>& pages, bool background = true,
              const std::vector<const engine::AtlasSprite*>& pictures = {});
    void Clear();

    // The page's pixels with at least rows [0, rows) decoded, or nullptr when the page cannot
    // give them (no file, a broken one). Rows below Rows' answer stay as they are.
    SDL_Surface* Rows(int page, int rows);
    // The whole page, or nullptr.
    SDL_Surface* Whole(int page);
    // False once a page is known to be unreadable (a missing file is known at Load).
    [[nodiscard]] bool Usable(int page) const;
    // Lets go of a decoded page's pixels once a copy of them lives elsewhere (the software
    // renderer's own texture); Rows and Whole give nullptr for it from then on.
    void Release(int page);
    // Every page decoded, on this thread where the worker has not got there.
    void FinishAll();
    [[nodiscard]] std::size_t Count() const { return pages_.size(); }
    // Every picture of the page is packed.
    [[nodiscard]] bool Packed(int page) const;
    // The picture deflated, once its page is packed; nullptr before, or when it was not asked
    // for at Load.
    [[nodiscard]] const PackedPixels* PackedPicture(const engine::AtlasSprite& picture) const;
    // Lets go of the decoded pixels of every packed page; true when one went. Drawing thread.
    bool DropPacked();
    // Pages decoded so far that gave pixels.
    [[nodiscard]] int Loaded() const;

private:
    class Page;

    std::vector<Page*> pages_;  // owned by loader_
    std::unique_ptr<engine::BackgroundLoader> loader_;
    // A packed picture's place in its page's list.
    std::unordered_map<const engine::AtlasSprite*, std::size_t> slotOf_;
};

}  // namespace orbalune::platform
