#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/CodeManager.h"
#include "engine/SpriteAtlas.h"
#include "engine/render/RenderList.h"
#include "platform/sdl/SdlAtlasPages.h"
#include "platform/sdl/SdlPictureCache.h"
#include "platform/sdl/SdlText.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;

namespace orbalune::platform {

// Paints a RenderList: atlas pictures through SDL_RenderCopyEx (tint by colour and alpha
// modulation, turn, flip), solid boxes, soft dots for particles, and text through SdlText. A
// key the atlas lacks is drawn as a tinted disc, so a missing picture never hides a bubble.
class SdlRenderer : private IPagePixels {
public:
    ORB_LOG_CLASS(SdlRenderer);

    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    SdlRenderer(SdlRenderer&&) = delete;
    SdlRenderer& operator=(SdlRenderer&&) = delete;

    // Reads the atlas manifest and starts decoding its pages in the background (a frame that
    // needs a page first decodes what it needs itself). False (logged) when there is no atlas;
    // drawing still works with placeholders.
    bool LoadAtlas(const std::filesystem::path& manifest);
    // Waits until every page is decoded.
    void FinishLoading() { pages_.FinishAll(); }

    // What the render list needs to size pictures.
    [[nodiscard]] const engine::PictureLookup& Pictures() const { return lookup_; }
    [[nodiscard]] const engine::SpriteAtlas& Atlas() const { return atlas_; }

    // Paints the commands over the current target of pixelHeight rows.
    // only: paints just the commands that reach this screen area (pixels, y up); the caller
    // clips to it.
    void Draw(const engine::RenderList& list, int pixelHeight, const engine::Rect* only = nullptr);

    [[nodiscard]] SdlText& Text() { return text_; }

    // Pictures too large for the shrunk copies (the backgrounds) are scaled once by SDL itself
    // and kept at the size drawn, instead of scaled again on every frame: a window that
    // repaints part of itself then pays for that part only.
    void KeepLargeScaled(bool keep) { keepLargeScaled_ = keep; }
    // The window: atlas pages are packed picture by picture once decoded (set before
    // LoadAtlas), and a picture is held decoded only while it is drawn.
    void PackPictures(bool pack) { pack_ = pack; }

    // Pictures held decoded now (own pixels or a texture of their own), and their bytes.
    [[nodiscard]] std::size_t HeldPictures() const { return sources_.size(); }
    [[nodiscard]] std::size_t HeldBytes() const;

private:
    // A picture's own copies: its pixels inflated from the packed page, and a texture of the
    // whole picture for the draws the shrunk copies cannot give (turned, cut, enlarged, large).
    struct Source {
        SDL_Surface* pixels = nullptr;
        SDL_Texture* texture = nullptr;
        // Software renderer: the texture (streaming, so it can be read) is the only copy.
        bool textureOnly = false;
        std::uint64_t lastUsed = 0;
    };
    // Large pictures scaled by SDL, by picture and size drawn; the least lately used go.
    struct Scaled {
        const engine::AtlasSprite* picture = nullptr;
        int width = 0;
        int height = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };

    void DrawSprite(const engine::DrawCommand& c, int pixelHeight);
    void DrawBox(const engine::DrawCommand& c, SDL_Texture* texture, int pixelHeight);
    void DrawText(const engine::DrawCommand& c, int pixelHeight);
    void ReleasePages();
    // The picture's pixels for shrunk copies: its own, inflated from its packed page when it
    // has none yet, or where its page holds them.
    bool Lock(const engine::AtlasSprite& picture, View& view) override;
    void Unlock(const engine::AtlasSprite& picture) override;
    // Whether the picture can be drawn now.
    bool PictureReady(const engine::AtlasSprite& picture);
    // The whole picture as a texture, made the first time a draw needs it (turned, cut, drawn
    // larger than its art or too large to shrink): most pictures are drawn from their shrunk
    // copies, and one nobody turns costs no texture.
    SDL_Texture* PictureTexture(const engine::AtlasSprite& picture);
    void ReleaseSource(Source& source);
    // Marks the picture drawn this frame, painted or not, so its copies are kept.
    void Touch(const engine::AtlasSprite& picture);
    // Lets go of the copies of pictures not drawn for a while.
    void ReleaseUnused();
    SDL_Texture* LargeScaled(const engine::AtlasSprite& picture, int width, int height);
    void ReleaseScaled();

    SDL_Renderer* renderer_;
    // SDL's software renderer fades while copying on a slow path: faded pictures are drawn
    // from copies faded ahead of time, in sixteenths.
    bool software_ = false;
    bool pack_ = false;
    engine::SpriteAtlas atlas_;
    SdlAtlasPages pages_;
    std::unordered_map<const engine::AtlasSprite*, Source> sources_;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* dot_ = nullptr;   // soft-edged disc: sparks
    SDL_Texture* disc_ = nullptr;  // crisp disc: placeholders
    engine::PictureLookup lookup_;
    SdlPictureCache sized_;
    SdlText text_;
    bool keepLargeScaled_ = false;
    std::vector<Scaled> scaled_;
    std::uint64_t frame_ = 1;
};

}  // namespace orbalune::platform
