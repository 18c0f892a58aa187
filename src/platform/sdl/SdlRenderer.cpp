/*
 * Paints a render list through an SDL renderer and keeps the textures that painting needs. Draw
 * walks the commands in order and sends sprites, boxes and text to their own routines; a sprite is
 * taken from the cheapest copy that fits: one cached at its exact size, a large scaled one, or its
 * own framed texture. Pixels come from the atlas pages through Lock and PictureTexture, which
 * leave what they unpack or upload in sources_, keyed by the sprite's address inside atlas_. Those
 * keys are why everything held must be released before another atlas is loaded. The frame counter
 * advances at the end of each Draw, and copies not touched for long enough are freed there.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "engine/render/DamageTracker.h"

namespace orbalune::platform {

namespace {

constexpr int kDiscSize = 64;
constexpr int kMargin = SdlAtlasPages::kFrame;

// Clamps before scaling, so a colour outside 0 to 1 saturates instead of wrapping in the Uint8;
// 0.5 gives 127.5, which rounds to 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// SDL keeps these modulations on the texture until they are set again, so a shared texture has to
// be tinted before each copy or it shows the previous command's colour.
void Tint(SDL_Texture* texture, const engine::Color& c) {
    SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(texture, Byte(c.a));
}

// A white disc with an edge that fades over `soft` of its radius (0: a one-pixel smooth edge).
SDL_Texture* MakeDisc(SDL_Renderer* renderer, float soft) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kDiscSize, kDiscSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
        return nullptr;
    }
    const float r = kDiscSize * 0.5f;
    // NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic): rows of an SDL surface
    for (int y = 0; y < kDiscSize; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < kDiscSize; ++x) {
            // Distance from the pixel's centre, hence the half pixel, to the disc's centre at 32,
            // 32.
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            float a = 0.0f;
            if (soft > 0.0f) {
                // A soft edge falls off with the square of the distance to the rim: with soft 1, a
                // pixel 16 from the centre gets 0.5, squared 0.25, so alpha 64.
                a = std::clamp((r - d) / (soft * r), 0.0f, 1.0f);
                a *= a;
            } else {
                // Full up to one pixel inside the rim, then linear: at distance 31.5 of 32 the
                // alpha is 0.5.
                a = std::clamp(r - d, 0.0f, 1.0f);
            }
            // The colour stays white even where alpha is 0, so filtering a stretched disc does not
            // pull dark pixels into its edge.
            row[x] = static_cast<std::uint32_t>(std::lround(a * 255.0f)) << 24U | 0xFFFFFFU;
        }
    }
    // NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t != nullptr) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    return t;
}

SDL_Texture* MakeWhite(SDL_Renderer* renderer) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    if (t != nullptr) {
        std::array<std::uint32_t, 16> pixels{};
        pixels.fill(0xFFFFFFFFU);
        // The pitch is in bytes: 4 pixels of 4 bytes make 16.
        SDL_UpdateTexture(t, nullptr, pixels.data(), 16);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    return t;
}

// The command's box in SDL's space (y down) and the turn SDL wants (clockwise).
SDL_FRect Dest(const engine::DrawCommand& c, int pixelHeight) {
    // SDL wants the top left corner measured from the top. In a drawable 960 high, a box 40 high
    // centred at y 900 starts at 960 - 900 - 20 = 40.
    return {c.center.x - c.size.x * 0.5f,
            static_cast<float>(pixelHeight) - c.center.y - c.size.y * 0.5f, c.size.x, c.size.y};
}

int Flip(bool x, bool y) {
    return (x ? SDL_FLIP_HORIZONTAL : 0) | (y ? SDL_FLIP_VERTICAL : 0);
}

void Copy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst,
          float rotation, bool flipX, bool flipY) {
    if (rotation == 0.0f && !flipX && !flipY) {
        SDL_RenderCopyF(r, t, src, &dst);  // the plain blit is the software renderer's fast path
    } else {
        // Commands turn counter-clockwise in degrees and SDL clockwise, so the angle is negated.
        // The null centre makes SDL turn the box about its own middle, which matches the command's
        // centre.
        SDL_RenderCopyExF(r, t, src, &dst, -static_cast<double>(rotation), nullptr,
                          static_cast<SDL_RendererFlip>(Flip(flipX, flipY)));
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      white_(MakeWhite(renderer)),
      dot_(MakeDisc(renderer, 1.0f)),
      disc_(MakeDisc(renderer, 0.0f)),
      sized_(renderer, *this),
      text_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr &&
                std::string_view(info.name) == "software";
    // Gives a picture's size and pivot by key. An unknown key and a page that cannot be used both
    // give nothing, so the caller cannot tell them apart. The function captures this, so it must
    // not be called after the renderer object is gone.
    lookup_ = [this](std::string_view key) -> std::optional<engine::PictureInfo> {
        const engine::AtlasSprite* s = atlas_.Find(key);
        if (s == nullptr || !pages_.Usable(s->page)) {
            return std::nullopt;
        }
        return engine::PictureInfo{{static_cast<float>(s->w), static_cast<float>(s->h)},
                                   {s->pivotX, s->pivotY}};
    };
}

// The SDL renderer itself is not destroyed here. It has to outlive this object, because destroying
// an SDL renderer also frees its textures, which would then be freed twice.
SdlRenderer::~SdlRenderer() {
    ReleasePages();
    for (SDL_Texture* t : {white_, dot_, disc_}) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
    }
}

// Drops everything derived from the current atlas: sized and scaled copies, sources and pages.
// LoadAtlas runs it before atlas_ is refilled, since the entries point at the old sprites.
void SdlRenderer::ReleasePages() {
    sized_.Clear();
    ReleaseScaled();
    for (auto& [picture, source] : sources_) {
        ReleaseSource(source);
    }
    sources_.clear();
    pages_.Clear();
}

// Clears each pointer it frees, so a second call does nothing. The map entry itself stays; callers
// erase it.
void SdlRenderer::ReleaseSource(Source& source) {
    if (source.texture != nullptr) {
        SDL_DestroyTexture(source.texture);
        source.texture = nullptr;
    }
    if (source.pixels != nullptr) {
        SDL_FreeSurface(source.pixels);
        source.pixels = nullptr;
    }
    source.textureOnly = false;
}

// Counts the framed pictures in sources_ at 4 bytes a pixel, twice where both a surface and a
// texture are held. Sized and scaled copies, text and pages are not included.
std::size_t SdlRenderer::HeldBytes() const {
    std::size_t bytes = 0;
    for (const auto& [picture, source] : sources_) {
        const auto framed = static_cast<std::size_t>(picture->w + 2 * kMargin) *
                            static_cast<std::size_t>(picture->h + 2 * kMargin) * 4U;
        bytes +=
            (source.pixels != nullptr ? framed : 0U) + (source.texture != nullptr ? framed : 0U);
    }
    return bytes;
}

// Gives read access to a picture's pixels without its frame, trying in order the texture that
// holds the only copy, the unpacked surface, the page's packing and the decoded page. The view
// only borrows: it ends when its source is released, and a successful Lock must be paired with
// Unlock before the texture is drawn.
bool SdlRenderer::Lock(const engine::AtlasSprite& picture, View& view) {
    const auto it = sources_.find(&picture);
    if (it != sources_.end() && it->second.textureOnly) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(it->second.texture, nullptr, &pixels, &pitch) != 0) {
            return false;
        }
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): inside the margin
        view = {static_cast<const std::uint8_t*>(pixels) + kMargin * pitch + kMargin * 4, pitch,
                picture.w, picture.h};
        return true;
    }
    // Own pixels are framed: the picture lies kMargin in.
    const auto inside = [&picture](const SDL_Surface* own) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): inside the frame
        return View{
            static_cast<const std::uint8_t*>(own->pixels) + kMargin * own->pitch + kMargin * 4,
            own->pitch, picture.w, picture.h};
    };
    if (it != sources_.end() && it->second.pixels != nullptr) {
        view = inside(it->second.pixels);
        return true;
    }
    if (const PackedPixels* packed = pages_.PackedPicture(picture)) {
        SDL_Surface* own = SDL_CreateRGBSurfaceWithFormat(0, packed->Width(), packed->Height(), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
        // SDL_FreeSurface accepts null, so one branch serves both a failed allocation and a failed
        // unpack.
        if (own == nullptr ||
            !packed->Unpack(static_cast<std::uint8_t*>(own->pixels), own->pitch)) {
            ORB_WARN("cannot unpack a picture of page " + std::to_string(picture.page));
            SDL_FreeSurface(own);
            return false;
        }
        // The unpacked surface is kept, so the next Lock finds it without inflating again.
        // Stamping it with the current frame keeps it through the coming sweeps.
        Source& source = sources_[&picture];
        source.pixels = own;
        source.lastUsed = frame_;
        view = inside(own);
        return true;
    }
    // Only the rows down to the picture's foot need to be decoded.
    const SDL_Surface* page = pages_.Rows(picture.page, picture.y + picture.h);
    // A rectangle that leaves the page is refused, because the view would point outside the
    // surface's pixels.
    if (page == nullptr || picture.x < 0 || picture.y < 0 || picture.x + picture.w > page->w ||
        picture.y + picture.h > page->h) {
        return false;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): the picture's corner
    view = {static_cast<const std::uint8_t*>(page->pixels) +
                static_cast<std::ptrdiff_t>(picture.y) * page->pitch +
                static_cast<std::ptrdiff_t>(picture.x) * 4,
            page->pitch, picture.w, picture.h};
    return true;
}

// Only a picture held solely as a texture has an SDL lock to give back; for the other sources this
// does nothing.
void SdlRenderer::Unlock(const engine::AtlasSprite& picture) {
    const auto it = sources_.find(&picture);
    if (it != sources_.end() && it->second.textureOnly) {
        SDL_UnlockTexture(it->second.texture);
    }
}

// True when the pixels are held, packed, or decoded down to the picture's foot. DrawSprite shows
// the placeholder until then.
bool SdlRenderer::PictureReady(const engine::AtlasSprite& picture) {
    if (sources_.contains(&picture) || pages_.Packed(picture.page)) {
        return true;
    }
    return pages_.Rows(picture.page, picture.y + picture.h) != nullptr;
}

// Marks a picture's source and its scaled copies of every size as used now, which keeps
// ReleaseUnused from freeing them.
void SdlRenderer::Touch(const engine::AtlasSprite& picture) {
    if (const auto it = sources_.find(&picture); it != sources_.end()) {
        it->second.lastUsed = frame_;
    }
    for (Scaled& e : scaled_) {
        if (e.picture == &picture) {
            e.lastUsed = frame_;
        }
    }
}

// Runs once per Draw but sweeps only on every 30th frame, so a copy goes 121 to 150 frames after
// its last use. One last used in frame 10 survives the sweep at 120 (age 110) and is freed at 150
// (age 140).
void SdlRenderer::ReleaseUnused() {
    // About two seconds of frames drawn.
    constexpr std::uint64_t kKeepFrames = 120;
    ++frame_;
    if (frame_ % 30 != 0) {
        return;
    }
    // Remembered so that memory is handed back to the system only when the sweep really freed
    // something.
    const std::size_t before = sources_.size() + scaled_.size();
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            ReleaseSource(it->second);
            it = sources_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(scaled_, [this](const Scaled& e) {
        if (frame_ - e.lastUsed <= kKeepFrames) {
            return false;
        }
        // Erasing the entry does not free the texture, so it is destroyed here, while the entry is
        // still intact.
        SDL_DestroyTexture(e.texture);
        return true;
    });
#if defined(__GLIBC__)
    if (pack_ && sources_.size() + scaled_.size() < before) {
        // The pictures of a screen left behind (the title's, a closed window's) and whatever
        // else was freed with them go back to the system.
        malloc_trim(0);
    }
#endif
}

// Returns false when the manifest cannot be loaded or lists no pages; in both cases the old
// pictures are already gone.
bool SdlRenderer::LoadAtlas(const std::filesystem::path& manifest) {
    ReleasePages();
    if (!atlas_.Load(manifest)) {
        ORB_WARN("no atlas at " + manifest.string() + ": pictures are drawn as placeholders");
        return false;
    }
    std::vector<const engine::AtlasSprite*> pictures;
    // The list stays empty unless packing is on.
    if (pack_) {
        for (const std::string& key : atlas_.Keys()) {
            pictures.push_back(atlas_.Find(key));
        }
    }
    pages_.Load(atlas_.Pages(), true, pictures);
    ORB_LOG(std::to_string(atlas_.Size()) + " pictures on " +
            std::to_string(atlas_.Pages().size()) + " pages from " + manifest.string() +
            ", decoded in the background" + (pack_ ? ", packed picture by picture" : ""));
    return !atlas_.Pages().empty();
}

// Returns the picture's own texture with its frame, making it on first use. The texture belongs to
// sources_, so callers must not destroy it. A hit does not refresh lastUsed; DrawSprite does that
// through Touch.
SDL_Texture* SdlRenderer::PictureTexture(const engine::AtlasSprite& picture) {
    if (const auto it = sources_.find(&picture);
        it != sources_.end() && it->second.texture != nullptr) {
        return it->second.texture;
    }
    if (pages_.PackedPicture(picture) != nullptr) {
        // The view is not needed, only the surface Lock leaves in sources_. No Unlock follows
        // because this point is reached only without a texture, so Lock cannot have locked one.
        View view;
        if (!Lock(picture, view)) {  // inflates the framed picture
            return nullptr;
        }
    }
    const void* pixels = nullptr;
    int pitch = 0;
    std::vector<std::uint32_t> framed;
    if (const auto it = sources_.find(&picture);
        it != sources_.end() && it->second.pixels != nullptr) {
        pixels = it->second.pixels->pixels;
        pitch = it->second.pixels->pitch;
    } else if (const SDL_Surface* page =
                   pages_.Rows(picture.page, picture.y + picture.h + kMargin)) {
        // The page holds many pictures side by side, so this one is copied out with its frame into
        // tightly packed rows; the pitch is therefore the framed width times 4.
        SdlAtlasPages::CopyFramed(*page, picture, framed);
        pixels = framed.data();
        pitch = (picture.w + 2 * kMargin) * 4;
    } else {
        return nullptr;
    }
    const int tw = picture.w + 2 * kMargin;
    const int th = picture.h + 2 * kMargin;
    // Lock reads a software texture back through SDL_LockTexture, which works only on streaming
    // textures. Elsewhere the pixels are uploaded once and a static one will do.
    SDL_Texture* t = SDL_CreateTexture(
        renderer_, SDL_PIXELFORMAT_ARGB8888,
        software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, tw, th);
    if (t != nullptr && SDL_UpdateTexture(t, nullptr, pixels, pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (t == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    Source& source = sources_[&picture];
    source.texture = t;
    source.lastUsed = frame_;
    if (software_) {
        // The software renderer's texture is pixels in memory the shrunk copies can read back:
        // the picture is then held once instead of twice.
        source.textureOnly = true;
        // The surface may go only now: the upload above read from it.
        if (source.pixels != nullptr) {
            SDL_FreeSurface(source.pixels);
            source.pixels = nullptr;
        }
    }
    return t;
}

// With an area given, commands whose paint bounds miss it are skipped; without one, the whole list
// is painted. Later commands cover earlier ones, so the list's order is the stacking order.
void SdlRenderer::Draw(const engine::RenderList& list, int pixelHeight, const engine::Rect* only) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (pages_.DropPacked()) {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
    for (const engine::DrawCommand& c : list.commands()) {
        if (only != nullptr && !engine::Overlap(*only, engine::DamageTracker::PaintBounds(c))) {
            // Still on the screen: its copies are kept.
            if (c.kind == engine::DrawKind::Sprite && !c.pictureMissing) {
                if (const engine::AtlasSprite* s = atlas_.Find(c.pictureKey)) {
                    Touch(*s);
                }
            }
            continue;
        }
        switch (c.kind) {
            case engine::DrawKind::Sprite:
                DrawSprite(c, pixelHeight);
                break;
            case engine::DrawKind::Rect:
                DrawBox(c, white_, pixelHeight);
                break;
            case engine::DrawKind::Particle:
                DrawBox(c, dot_, pixelHeight);
                break;
            case engine::DrawKind::Text:
                DrawText(c, pixelHeight);
                break;
        }
    }
    // Ageing comes after the loop, when what this frame used has been marked. A copy touched above
    // is only one frame old when ReleaseUnused looks at it.
    text_.EndFrame();
    sized_.EndFrame();
    ReleaseUnused();
}

// The whole texture is stretched over the box, which is how one small white square or disc serves
// every size. If the texture could not be made, the box is left out.
void SdlRenderer::DrawBox(const engine::DrawCommand& c, SDL_Texture* texture, int pixelHeight) {
    if (texture == nullptr) {
        return;
    }
    Tint(texture, c.color);
    Copy(renderer_, texture, nullptr, Dest(c, pixelHeight), c.rotation, false, false);
}

void SdlRenderer::DrawSprite(const engine::DrawCommand& c, int pixelHeight) {
    const engine::AtlasSprite* s = c.pictureMissing ? nullptr : atlas_.Find(c.pictureKey);
    if (s != nullptr) {
        Touch(*s);
    }
    if (s == nullptr || !PictureReady(*s)) {
        // Placeholder: a disc in the tint, slightly inset so neighbours stay apart.
        engine::DrawCommand p = c;
        // The centre is kept, so a sprite 100 wide becomes a disc 92 wide with 4 free on each
        // side.
        p.size = c.size * 0.92f;
        DrawBox(p, disc_, pixelHeight);
        return;
    }
    // In the picture's own texture.
    const SDL_Rect src{
        kMargin + static_cast<int>(std::lround(c.source.x * static_cast<float>(s->w))),
        kMargin + static_cast<int>(std::lround(c.source.y * static_cast<float>(s->h))),
        std::max(1, static_cast<int>(std::lround(c.source.width * static_cast<float>(s->w)))),
        std::max(1, static_cast<int>(std::lround(c.source.height * static_cast<float>(s->h))))};
    const SDL_FRect dest = Dest(c, pixelHeight);
    // The copies made ahead hold the complete, unturned picture, so a cropped or turned sprite has
    // to use the picture's own texture.
    const bool whole = c.source.x == 0.0f && c.source.y == 0.0f && c.source.width == 1.0f &&
                       c.source.height == 1.0f;
    if (whole && c.rotation == 0.0f) {
        // Drawn smaller than its art: a copy shrunk once, placed on whole pixels.
        const int w = static_cast<int>(std::lround(dest.w));
        const int h = static_cast<int>(std::lround(dest.h));
        // A faded white tint on the software renderer: a copy faded ahead of time.
        const bool preFade = software_ && c.color.a < 1.0f && c.color.r == 1.0f &&
                             c.color.g == 1.0f && c.color.b == 1.0f;
        const int level = preFade
                              ? static_cast<int>(std::lround(c.color.a * SdlPictureCache::kOpaque))
                              : SdlPictureCache::kOpaque;
        // So faint that it rounds to the lowest level: nothing would be visible.
        if (level <= 0) {
            return;
        }
        if (SDL_Texture* sized = sized_.Get(*s, w, h, level)) {
            // Half the width lost or gained by rounding is added back, so the picture stays
            // centred: at x 10.2 and width 50.4 the copy is 50 wide, and 10.2 + 0.2 rounds to 10.
            const SDL_FRect snapped{std::round(dest.x + 0.5f * (dest.w - static_cast<float>(w))),
                                    std::round(dest.y + 0.5f * (dest.h - static_cast<float>(h))),
                                    static_cast<float>(w), static_cast<float>(h)};
            engine::Color tint = c.color;
            // The fade is already in the copy's pixels; applying alpha again would fade it twice.
            if (preFade) {
                tint.a = 1.0f;
            }
            Tint(sized, tint);
            Copy(renderer_, sized, nullptr, snapped, 0.0f, c.flipX, c.flipY);
            return;
        }
    }
    // Reached when the cache above gave no copy. The size is cut to whole pixels and the corner
    // floored, so the scaled copy is placed one to one.
    if (whole && c.rotation == 0.0f && keepLargeScaled_) {
        const int w = static_cast<int>(dest.w);
        const int h = static_cast<int>(dest.h);
        if (SDL_Texture* scaled = LargeScaled(*s, w, h)) {
            Tint(scaled, c.color);
            const SDL_FRect placed{std::floor(dest.x), std::floor(dest.y), static_cast<float>(w),
                                   static_cast<float>(h)};
            Copy(renderer_, scaled, nullptr, placed, 0.0f, c.flipX, c.flipY);
            return;
        }
    }
    SDL_Texture* own = PictureTexture(*s);
    if (own == nullptr) {
        return;
    }
    Tint(own, c.color);
    Copy(renderer_, own, &src, dest, c.rotation, c.flipX, c.flipY);
}

// Returns a copy scaled to exactly this size, or null, in which case DrawSprite draws from the
// picture's own texture. The copy belongs to scaled_.
SDL_Texture* SdlRenderer::LargeScaled(const engine::AtlasSprite& picture, int width, int height) {
    constexpr std::size_t kMaxKept = 6;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        return nullptr;
    }
    for (Scaled& e : scaled_) {
        if (e.picture == &picture && e.width == width && e.height == height) {
            e.lastUsed = frame_;
            return e.texture;
        }
    }
    SDL_Texture* source = PictureTexture(picture);
    if (source == nullptr) {
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, width, height);
    if (t == nullptr) {
        return nullptr;
    }
    // Scaled by the same code a direct copy uses, its alpha kept for blending later.
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    bool ok = SDL_SetRenderTarget(renderer_, t) == 0;
    if (ok) {
        // Without blending, colour and alpha are written as they are instead of being mixed with
        // what the new target holds. Blending is put back afterwards because ordinary draws use
        // the same texture.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        // The source still carries the tint of its last draw, which would otherwise be baked into
        // the copy.
        Tint(source, engine::Color::White());
        const SDL_Rect whole{kMargin, kMargin, picture.w, picture.h};
        ok = SDL_RenderCopy(renderer_, source, &whole, nullptr) == 0;
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
        // Restored even when the copy failed, or the rest of the frame would be painted into this
        // texture.
        SDL_SetRenderTarget(renderer_, before);
    }
    if (!ok) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // At six copies the one unused for longest makes room, so resizing the window cannot pile up a
    // copy for each size passed through.
    if (scaled_.size() >= kMaxKept) {
        const auto oldest = std::min_element(
            scaled_.begin(), scaled_.end(),
            [](const Scaled& a, const Scaled& b) { return a.lastUsed < b.lastUsed; });
        SDL_DestroyTexture(oldest->texture);
        scaled_.erase(oldest);
    }
    scaled_.push_back({&picture, width, height, t, frame_});
    if (pack_) {
        // The picture at its own size (a whole background) is needed again only for another
        // size, when the window changes: it is inflated from its page's packing then.
        if (const auto it = sources_.find(&picture); it != sources_.end()) {
            ReleaseSource(it->second);
            sources_.erase(it);
        }
    }
    return t;
}

void SdlRenderer::ReleaseScaled() {
    for (const Scaled& e : scaled_) {
        SDL_DestroyTexture(e.texture);
    }
    scaled_.clear();
}

void SdlRenderer::DrawText(const engine::DrawCommand& c, int pixelHeight) {
    SdlText::Line* line = text_.Get(c.fontRole, c.text, c.fontPixels, c.outlinePixels,
                                    c.size.x > 0.0f && !c.fitted ? c.size.x : 0.0f, c.alignment,
                                    c.color, c.outlineColor);
    if (line == nullptr) {
        return;
    }
    // Within a few percent of the size it was made at, text is drawn one to one: crisp, and
    // the software renderer's cheap copy.
    const bool exact = std::fabs(line->scale - 1.0f) < 0.05f && c.rotation == 0.0f;
    const float scale = exact ? 1.0f : line->scale;
    const float w = static_cast<float>(line->width) * scale;
    const float h = static_cast<float>(line->height) * scale;
    // Where the text's centre sits in its box, in the box's own (unturned, y up) frame.
    const auto a = static_cast<int>(c.alignment);
    // The alignment's value counts row by row in threes: 5 gives column 2 and row 1, right and
    // middle.
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    float dx = 0.0f;
    float dy = 0.0f;
    if (column == 0) {
        // For a box 200 wide and text 80 wide the offset is -100 + 40 = -60, which puts the left
        // edges together. A centred column or row keeps offset 0.
        dx = -0.5f * c.size.x + 0.5f * w;
    } else if (column == 2) {
        dx = 0.5f * c.size.x - 0.5f * w;
    }
    if (row == 0) {
        dy = 0.5f * c.size.y - 0.5f * h;
    } else if (row == 2) {
        dy = -0.5f * c.size.y + 0.5f * h;
    }
    // The offset has to turn with the box: at 90 degrees, (-60, 0) becomes (0, -60), so the text's
    // start ends up below the centre.
    const float rad = c.rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    engine::DrawCommand placed = c;
    placed.center = {c.center.x + dx * cs - dy * sn, c.center.y + dx * sn + dy * cs};
    placed.size = {w, h};
    SDL_FRect dest = Dest(placed, pixelHeight);
    // On whole pixels each texel lands on one pixel; a fractional corner would blur or shift the
    // glyphs.
    if (exact) {
        dest.x = std::round(dest.x);
        dest.y = std::round(dest.y);
    }
    SDL_Texture* texture = line->texture;
    // A line not coloured in its pixels takes its colour from the tint, so only a white one can
    // use a faded copy without losing its colour.
    const bool white = c.color.r == 1.0f && c.color.g == 1.0f && c.color.b == 1.0f;
    if (software_ && c.color.a < 1.0f && (line->coloured || white)) {
        // Fading while copying is the software renderer's slow path: a copy faded ahead.
        const auto level = static_cast<int>(std::lround(c.color.a * 16.0f));
        // Fades go in sixteenths: alpha 0.3 gives 4.8, so level 5, while anything under 1/32
        // rounds to 0 and is not drawn.
        if (level <= 0) {
            return;
        }
        // If no faded copy can be had, the line's own texture is drawn with alpha modulation.
        if (SDL_Texture* faded = text_.Faded(*line, level)) {
            texture = faded;
        }
    }
    const bool faded = texture != line->texture;
    // Coloured lines and faded copies must not be multiplied by the text colour again, so the
    // modulation is reset to white. A faded copy also gets full alpha, since its fade is in the
    // pixels.
    if (line->coloured || faded) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, faded ? 255 : Byte(c.color.a));
    } else {
        Tint(texture, c.color);
    }
    Copy(renderer_, texture, nullptr, dest, c.rotation, false, false);
}

}  // namespace orbalune::platform
