#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/CodeManager.h"

namespace orbalune::engine {
class Runtime;
}

namespace orbalune::platform {

struct SdlWindowOptions {
    std::string title = "Orbalune";
    // Logical size: portrait 9:16, the game's reference canvas. Shrunk to fit a small display.
    int width = 540;
    int height = 960;
};

struct SdlRunOptions {
    std::optional<int> maxFrames;                  // quit after this many drawn frames
    std::optional<std::filesystem::path> capture;  // save the final picture as BMP
};

// The desktop window: owns SDL, the window and its renderer, and pumps frames: events, the fixed
// 60 Hz logic frames that became due, then one drawing per display refresh. SDL stays inside
// this folder; callers see only this interface.
class SdlPlatform {
public:
    ORB_LOG_CLASS(SdlPlatform);

    struct Impl;
    struct Passkey {
    private:
        friend class SdlPlatform;
        Passkey() = default;
    };

    // Opens the window; nullptr with a readable reason when there is no display to open it on.
    static std::unique_ptr<SdlPlatform> Open(const SdlWindowOptions& options, std::string& error);

    SdlPlatform(Passkey key, std::unique_ptr<Impl> impl);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    SdlPlatform(SdlPlatform&&) = delete;
    SdlPlatform& operator=(SdlPlatform&&) = delete;

    // Runs until the window closes, Escape is pressed or maxFrames frames were drawn. Returns the
    // program's exit code.
    int Run(engine::Runtime& runtime, const SdlRunOptions& options);

    void RequestQuit();
    [[nodiscard]] bool QuitRequested() const;
    [[nodiscard]] int FramesDrawn() const;
    // Drawable size in pixels (larger than the window's size on high-DPI screens).
    [[nodiscard]] int PixelWidth() const;
    [[nodiscard]] int PixelHeight() const;

    // Draws the current picture without showing it and writes it as a BMP file.
    bool Capture(const std::filesystem::path& file, std::string& error);

private:
    void PumpEvents();
    void Draw();

    std::unique_ptr<Impl> impl_;
};

}  // namespace orbalune::platform
