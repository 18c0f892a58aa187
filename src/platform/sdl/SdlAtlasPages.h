#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "common/CodeManager.h"
#include "engine/BackgroundLoader.h"
#include "engine/SpriteAtlas.h"

struct SDL_Surface;

namespace orbalune::platform {

// The pixels of the atlas pages (ARGB8888), decoded off the critical path: a worker thread
// decodes the pages in order from the start, and a frame that needs rows the worker has not
// reached decodes them itself, only as far down the page as its pictures lie. The first frame
// so waits for the top of one page, not for every page. PNG pages are read row by row with
// libpng; any other picture file is read whole by SDL_image.
class SdlAtlasPages {
public:
    ORB_LOG_CLASS(SdlAtlasPages);

    SdlAtlasPages() = default;
    ~SdlAtlasPages();
    SdlAtlasPages(const SdlAtlasPages&) = delete;
    SdlAtlasPages& operator=(const SdlAtlasPages&) = delete;
    SdlAtlasPages(SdlAtlasPages&&) = delete;
    SdlAtlasPages& operator=(SdlAtlasPages&&) = delete;

    // Lets go of the old pages and starts on these; background: with the worker thread.
    void Load(const std::vector<engine::AtlasPage>& pages, bool background = true);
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
    // Pages decoded so far that gave pixels.
    [[nodiscard]] int Loaded() const;

private:
    class Page;

    std::vector<Page*> pages_;  // owned by loader_
    std::unique_ptr<engine::BackgroundLoader> loader_;
};

}  // namespace orbalune::platform
