#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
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

private:
    void DrawSprite(const engine::DrawCommand& c, int pixelHeight);
    void DrawBox(const engine::DrawCommand& c, SDL_Texture* texture, int pixelHeight);
    void DrawText(const engine::DrawCommand& c, int pixelHeight);
    void ReleasePages();
    // The page's pixels for shrunk copies: its decoded surface or, once the software
    // renderer's page texture holds them, that texture's own.
    bool Lock(int page, int rows, View& view) override;
    void Unlock(int page) override;
    [[nodiscard]] std::size_t PageCount() const override { return pageTextures_.size(); }
    // Whether a picture down to this row of its page can be drawn.
    bool PageReady(int page, int rows);
    // The whole page as a texture, made the first time a picture needs it (turned, cut or
    // drawn larger than its art): most pictures are drawn from their shrunk copies, and a page
    // nobody turns costs no second copy. On the software renderer the texture then is the only
    // copy: the decoded surface is let go.
    SDL_Texture* PageTexture(int page);

    SDL_Renderer* renderer_;
    // SDL's software renderer fades while copying on a slow path: faded pictures are drawn
    // from copies faded ahead of time, in sixteenths.
    bool software_ = false;
    engine::SpriteAtlas atlas_;
    SdlAtlasPages pages_;
    std::vector<SDL_Texture*> pageTextures_;
    // Pages whose decoded surface was let go: the texture (streaming, so it can be read) is
    // their only copy. Software renderer only, where a texture is a surface in memory too.
    std::vector<bool> onlyInTexture_;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* dot_ = nullptr;   // soft-edged disc: sparks
    SDL_Texture* disc_ = nullptr;  // crisp disc: placeholders
    engine::PictureLookup lookup_;
    SdlPictureCache sized_;
    SdlText text_;
    // Large pictures scaled by SDL, by page, place and size drawn; the least lately used go.
    struct Scaled {
        std::uint64_t key = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    SDL_Texture* LargeScaled(int page, const SDL_Rect& src, int width, int height);
    void ReleaseScaled();
    bool keepLargeScaled_ = false;
    std::vector<Scaled> scaled_;
    std::uint64_t frame_ = 0;
};

}  // namespace orbalune::platform
