#pragma once

#include <cstdint>
#include <future>
#include <vector>

#include "common/CodeManager.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace orbalune::platform {

// The night-sky backdrop behind every screen: navy to violet, faint stars and a soft moon glow
// near the top. Rendered once per drawable size into a texture.
class SdlBackground {
public:
    ORB_LOG_CLASS(SdlBackground);

    SdlBackground() = default;
    ~SdlBackground();
    SdlBackground(const SdlBackground&) = delete;
    SdlBackground& operator=(const SdlBackground&) = delete;
    SdlBackground(SdlBackground&&) = delete;
    SdlBackground& operator=(SdlBackground&&) = delete;

    // Fills the whole target; rebuilds the texture when the size changed.
    void Draw(SDL_Renderer* renderer, int pixelWidth, int pixelHeight);
    // Starts painting the sky of this size on another thread, for the first Draw to take: the
    // first frame then does not wait for it.
    void Prepare(int pixelWidth, int pixelHeight);
    // The sky is built for this size: drawing it again gives the same pixels as last time.
    [[nodiscard]] bool Matches(int pixelWidth, int pixelHeight) const {
        return texture_ != nullptr && width_ == pixelWidth && height_ == pixelHeight;
    }

    // The picture as 0xAARRGGBB pixels, row by row from the top.
    static std::vector<std::uint32_t> Render(int width, int height);

private:
    static constexpr int kSettleFrames = 6;

    void Rebuild(SDL_Renderer* renderer, int pixelWidth, int pixelHeight);
    void Release();

    std::future<std::vector<std::uint32_t>> prepared_;
    int preparedWidth_ = 0;
    int preparedHeight_ = 0;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;  // size of the texture's picture
    int height_ = 0;
    int pendingWidth_ = 0;  // size asked for lately, and for how many frames in a row
    int pendingHeight_ = 0;
    int stableFrames_ = 0;
};

}  // namespace orbalune::platform
