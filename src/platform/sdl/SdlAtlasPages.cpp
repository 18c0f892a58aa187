#include "platform/sdl/SdlAtlasPages.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

namespace orbalune::platform {

namespace {

// Rows decoded in one step: a few milliseconds, so a frame that needs a page the worker is on
// waits no longer than that.
constexpr int kRowsPerStep = 64;
// Pixels packed in one step, so a stop waits for little.
constexpr long kPackPixelsPerStep = 512L * 1024L;

}  // namespace

// One page: opened on its first step, then decoded kRowsPerStep rows a step straight into the
// ARGB8888 surface (libpng turns RGBA into the bytes B, G, R, A, which is ARGB8888 in memory).
class SdlAtlasPages::Page : public engine::StepTask {
public:
    ORB_LOG_CLASS(SdlAtlasPages);

    Page(std::filesystem::path file, bool missing, std::vector<const engine::AtlasSprite*> pictures)
        : file_(std::move(file)), pictures_(std::move(pictures)) {
        failed.store(missing);
        packedPictures.resize(pictures_.size());
    }
    ~Page() override {
        ClosePng();
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    Page(Page&&) = delete;
    Page& operator=(Page&&) = delete;

    Result Step() override {
        if (failed.load()) {
            return {rows_, true};
        }
        if (rows_ >= height_ && surface != nullptr) {
            return PackStep();
        }
        if (png_ == nullptr && surface == nullptr && !OpenPng()) {
            // Not a plain PNG: SDL_image reads it whole.
            return ReadWhole();
        }
        const int to = std::min(height_, rows_ + kRowsPerStep);
        if (!ReadRows(rows_, to)) {
            Fail(error_.empty() ? std::string("cannot decode") : error_);
            return {rows_, true};
        }
        rows_ = to;
        if (rows_ >= height_) {
            ClosePng();
            return {rows_, pictures_.empty()};
        }
        return {rows_, false};
    }

    // Deflates the next pictures of the decoded page; finished (and packed) after the last.
    Result PackStep() {
        long budget = kPackPixelsPerStep;
        while (packedCount_ < pictures_.size() && budget > 0) {
            const engine::AtlasSprite& s = *pictures_[packedCount_];
            if (s.w > 0 && s.h > 0 && s.w <= 16384 && s.h <= 16384) {
                CopyFramed(*surface, s, framed_);
                const int w = s.w + 2 * kFrame;
                packedPictures[packedCount_] =
                    PackedPixels::Pack(reinterpret_cast<const std::uint8_t*>(framed_.data()), w * 4,
                                       w, s.h + 2 * kFrame);
            }
            budget -= static_cast<long>(s.w) * s.h;
            ++packedCount_;
        }
        if (packedCount_ < pictures_.size()) {
            return {rows_, false};
        }
        framed_.clear();
        framed_.shrink_to_fit();
        // Release: the packed pictures are complete for a thread that sees the flag.
        packed.store(true, std::memory_order_release);
        return {rows_, true};
    }

    [[nodiscard]] const std::vector<const engine::AtlasSprite*>& Pictures() const {
        return pictures_;
    }

    // Written by the step that makes it, before its progress is published; freed only by
    // Release, on the drawing thread, once the page is finished.
    SDL_Surface* surface = nullptr;
    std::atomic<bool> failed{false};
    // Set once every picture of the page is in packedPictures (in the order of Pictures()).
    std::atomic<bool> packed{false};
    std::vector<PackedPixels> packedPictures;

private:
    static void OnError(png_structp png, png_const_charp message) {
        auto* self = static_cast<Page*>(png_get_error_ptr(png));
        self->error_ = message != nullptr ? message : "error";
        png_longjmp(png, 1);
    }
    static void OnWarning(png_structp /*png*/, png_const_charp /*message*/) {}
    // libpng reads the file's bytes from memory.
    static void OnRead(png_structp png, png_bytep out, png_size_t count) {
        auto* self = static_cast<Page*>(png_get_io_ptr(png));
        if (count > self->bytes_.size() - self->read_) {
            png_error(png, "the file ends early");
        }
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): a place in the bytes
        std::memcpy(out, self->bytes_.data() + self->read_, count);
        self->read_ += count;
    }

    void Fail(const std::string& why) {
        failed.store(true);
        ORB_WARN("cannot load " + file_.string() + ": " + why);
    }

    // Opens the file and reads its header. False when it is not an 8-bit RGB or RGBA PNG
    // without interlacing (every page the atlas packer writes is one).
    bool OpenPng() {
        std::ifstream in(file_, std::ios::binary);
        if (!in) {
            return false;
        }
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
        constexpr std::size_t kSignature = 8;
        if (bytes_.size() < kSignature ||
            png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes_.data()), 0, kSignature) != 0) {
            ClosePng();
            return false;
        }
        read_ = kSignature;
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &OnError, &OnWarning);
        info_ = png_ != nullptr ? png_create_info_struct(png_) : nullptr;
        if (info_ == nullptr || !ReadHeader()) {
            ClosePng();
            return false;
        }
        surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr) {
            ClosePng();
            return false;
        }
        return true;
    }

    // libpng reports errors by a long jump back here: nothing with a destructor lives in this
    // frame or in ReadRows.
    bool ReadHeader() {
        if (setjmp(png_jmpbuf(png_)) != 0) {
            return false;
        }
        png_set_read_fn(png_, this, &OnRead);
        png_set_sig_bytes(png_, 8);
        png_read_info(png_, info_);
        const png_byte depth = png_get_bit_depth(png_, info_);
        const png_byte colour = png_get_color_type(png_, info_);
        if (depth != 8 || png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE ||
            (colour != PNG_COLOR_TYPE_RGBA && colour != PNG_COLOR_TYPE_RGB) ||
            png_get_valid(png_, info_, PNG_INFO_tRNS) != 0) {
            return false;
        }
        if (colour == PNG_COLOR_TYPE_RGB) {
            png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
        }
        png_set_bgr(png_);
        png_read_update_info(png_, info_);
        width_ = static_cast<int>(png_get_image_width(png_, info_));
        height_ = static_cast<int>(png_get_image_height(png_, info_));
        return width_ > 0 && height_ > 0 && width_ <= 16384 && height_ <= 16384;
    }

    bool ReadRows(int from, int to) {
        if (setjmp(png_jmpbuf(png_)) != 0) {
            return false;
        }
        auto* base = static_cast<png_bytep>(surface->pixels);
        for (int y = from; y < to; ++y) {
            // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): rows of a surface
            png_read_row(png_, base + static_cast<std::ptrdiff_t>(y) * surface->pitch, nullptr);
        }
        return true;
    }

    Result ReadWhole() {
        SDL_Surface* read = IMG_Load(file_.string().c_str());
        SDL_Surface* pixels =
            read != nullptr ? SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (read != nullptr) {
            SDL_FreeSurface(read);
        }
        if (pixels == nullptr) {
            Fail(IMG_GetError());
            return {0, true};
        }
        surface = pixels;
        rows_ = pixels->h;
        return {rows_, true};
    }

    void ClosePng() {
        if (png_ != nullptr) {
            png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr);
            png_ = nullptr;
            info_ = nullptr;
        }
        bytes_.clear();
        bytes_.shrink_to_fit();
        read_ = 0;
    }

    std::filesystem::path file_;
    std::vector<char> bytes_;  // the file, while it is decoded
    std::size_t read_ = 0;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::string error_;
    int width_ = 0;
    int height_ = 0;
    int rows_ = 0;
    std::vector<const engine::AtlasSprite*> pictures_;  // to pack, in the atlas's keeping
    std::size_t packedCount_ = 0;
    std::vector<std::uint32_t> framed_;
};

void SdlAtlasPages::CopyFramed(const SDL_Surface& page, const engine::AtlasSprite& picture,
                               std::vector<std::uint32_t>& out) {
    const int w = picture.w + 2 * kFrame;
    const int h = picture.h + 2 * kFrame;
    out.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0U);
    const int x0 = std::max(0, picture.x - kFrame);
    const int x1 = std::min(page.w, picture.x + picture.w + kFrame);
    const int y0 = std::max(0, picture.y - kFrame);
    const int y1 = std::min(page.h, picture.y + picture.h + kFrame);
    if (x0 >= x1) {
        return;
    }
    const auto* base = static_cast<const std::uint8_t*>(page.pixels);
    for (int y = y0; y < y1; ++y) {
        // NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic): rows of the page
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            base + static_cast<std::ptrdiff_t>(y) * page.pitch);
        std::copy(row + x0, row + x1,
                  out.begin() + static_cast<std::ptrdiff_t>(y - picture.y + kFrame) * w +
                      (x0 - picture.x + kFrame));
        // NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    }
}

SdlAtlasPages::~SdlAtlasPages() {
    Clear();
}

void SdlAtlasPages::Clear() {
    loader_.reset();  // stops the worker first: it may be stepping a page
    pages_.clear();
    slotOf_.clear();
}

bool SdlAtlasPages::Packed(int page) const {
    return page >= 0 && static_cast<std::size_t>(page) < pages_.size() &&
           pages_[static_cast<std::size_t>(page)]->packed.load(std::memory_order_acquire);
}

const PackedPixels* SdlAtlasPages::PackedPicture(const engine::AtlasSprite& picture) const {
    const auto it = slotOf_.find(&picture);
    if (it == slotOf_.end() || !Packed(picture.page)) {
        return nullptr;
    }
    const PackedPixels& p =
        pages_[static_cast<std::size_t>(picture.page)]->packedPictures[it->second];
    return p.Empty() ? nullptr : &p;
}

bool SdlAtlasPages::DropPacked() {
    bool dropped = false;
    for (Page* p : pages_) {
        // A packed page is finished: the worker never steps it again.
        if (p->surface != nullptr && p->packed.load(std::memory_order_acquire)) {
            SDL_FreeSurface(p->surface);
            p->surface = nullptr;
            dropped = true;
        }
    }
    return dropped;
}

void SdlAtlasPages::Load(const std::vector<engine::AtlasPage>& pages, bool background,
                         const std::vector<const engine::AtlasSprite*>& pictures) {
    Clear();
    std::vector<std::unique_ptr<engine::StepTask>> tasks;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const engine::AtlasPage& page = pages[index];
        std::vector<const engine::AtlasSprite*> own;
        for (const engine::AtlasSprite* s : pictures) {
            if (s != nullptr && static_cast<std::size_t>(s->page) == index) {
                slotOf_[s] = own.size();
                own.push_back(s);
            }
        }
        std::error_code ec;
        const bool missing = !std::filesystem::is_regular_file(page.file, ec);
        if (missing) {
            ORB_WARN("cannot load " + page.file.string() + ": no such file");
        }
        auto task = std::make_unique<Page>(page.file, missing, std::move(own));
        pages_.push_back(task.get());
        tasks.push_back(std::move(task));
    }
    loader_ = std::make_unique<engine::BackgroundLoader>(std::move(tasks));
    if (background) {
        loader_->StartWorker();
    }
}

SDL_Surface* SdlAtlasPages::Rows(int page, int rows) {
    if (page < 0 || static_cast<std::size_t>(page) >= pages_.size()) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(page);
    Page& p = *pages_[index];
    if (p.failed.load()) {
        return nullptr;
    }
    const int got = loader_->Reach(index, std::max(1, rows));
    if (p.failed.load() || (got < rows && !loader_->Finished(index))) {
        return nullptr;
    }
    return p.surface;
}

SDL_Surface* SdlAtlasPages::Whole(int page) {
    return Rows(page, engine::BackgroundLoader::kAll);
}

bool SdlAtlasPages::Usable(int page) const {
    return page >= 0 && static_cast<std::size_t>(page) < pages_.size() &&
           !pages_[static_cast<std::size_t>(page)]->failed.load();
}

void SdlAtlasPages::Release(int page) {
    if (page < 0 || static_cast<std::size_t>(page) >= pages_.size()) {
        return;
    }
    const auto index = static_cast<std::size_t>(page);
    // A finished page is never stepped again, so the worker no longer touches its pixels.
    if (!loader_->Finished(index)) {
        return;
    }
    Page& p = *pages_[index];
    if (p.surface != nullptr) {
        SDL_FreeSurface(p.surface);
        p.surface = nullptr;
    }
}

void SdlAtlasPages::FinishAll() {
    if (loader_ != nullptr) {
        loader_->FinishAll();
    }
}

int SdlAtlasPages::Loaded() const {
    int loaded = 0;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (loader_->Progress(i) > 0 && !pages_[i]->failed.load()) {
            ++loaded;
        }
    }
    return loaded;
}

}  // namespace orbalune::platform
