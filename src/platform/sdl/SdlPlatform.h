#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/CodeManager.h"
#include "engine/ScreenFit.h"

struct SDL_Rect;

namespace orbalune::engine {
class IAudio;
class InputRouter;
class Node;
class Runtime;
class SceneManager;
struct Rect;
}  // namespace orbalune::engine

namespace orbalune::platform {

struct SdlWindowOptions {
    std::string title = "Orbalune";
    // Logical size: portrait 9:16, the game's reference canvas. Shrunk to fit a small display.
    int width = 540;
    int height = 960;
    // Shrink the window to fit a smaller display; off for pictures of an exact size.
    bool fitToDisplay = true;
    // The smallest window the player may make (0: none, for pictures of an exact size).
    int minWidth = 0;
    int minHeight = 0;
    // Paint the sky on another thread while the rest starts up. Off for the screenshot
    // commands: their frames run on the real clock, so a quicker first frame would move the
    // moment their pictures show.
    bool prepareBackground = true;
};

struct SdlRunOptions {
    std::optional<int> maxFrames;                  // quit after this many drawn frames
    std::optional<std::filesystem::path> capture;  // save the final picture (.bmp or .png)
    // Log what each frame cost (logic, listing, painting) when the run ends.
    bool reportFrameTimes = false;
    // Called after each frame is shown (or found unchanged); may RequestQuit.
    std::function<void()> afterFrame;
};

class SdlRenderer;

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

    // What the window shows and feeds: every loaded scene is drawn each frame, and the mouse,
    // wheel, keys, focus changes and resizes go to the router and the scenes. Without a router
    // Escape closes the window; with one it is the back key and the game decides.
    void Attach(engine::SceneManager* scenes, engine::InputRouter* router);
    // Also draws a tree that a scene object owns outside the scene manager, after the scenes.
    void AddRoot(const engine::Node* root);
    // Stops drawing such a tree (before its owner destroys it).
    void RemoveRoot(const engine::Node* root);
    // Reads the art (atlas.txt and its pages) and the sounds from the built assets folder.
    void LoadAssets(const std::filesystem::path& assetDir);
    // Effects and music; silent when there is no sound device.
    [[nodiscard]] engine::IAudio& Audio();
    [[nodiscard]] SdlRenderer& Renderer();

    // Runs until the window closes, a quit is requested or maxFrames frames were drawn. Logic
    // frames run at a fixed 60 Hz; drawing waits for the display's refresh, or sleeps out the
    // rest of a 60 Hz frame where there is no vsync; an idle screen sleeps a few frames at a
    // time, woken at once by input. Returns the program's exit code.
    int Run(engine::Runtime& runtime, const SdlRunOptions& options);

    void RequestQuit();
    [[nodiscard]] bool QuitRequested() const;
    [[nodiscard]] int FramesDrawn() const;
    // The window's size in points; the drawable follows at the next frame.
    void SetWindowSize(int width, int height);
    void WindowSize(int& width, int& height) const;
    // The shapes the scenes' screen may take; a window of another shape shows the screen as
    // large as fits, centred, the backdrop around it (any shape: the whole window).
    void SetScreenShape(engine::ScreenShape shape);
    // Where the screen sits in the drawable now.
    [[nodiscard]] const engine::ScreenFit& Fit() const;
    // Drawable size in pixels (larger than the window's size on high-DPI screens).
    [[nodiscard]] int PixelWidth() const;
    [[nodiscard]] int PixelHeight() const;

    // Draws the current picture without showing it and writes it to a file: PNG for a name
    // ending in .png, BMP otherwise.
    bool Capture(const std::filesystem::path& file, std::string& error);

private:
    void PumpEvents();
    // Lists what the scenes show now, then paints the sky and the list.
    void BuildList(double seconds);
    // Paints the last frame's list; only: just what reaches this area (the caller clips to it).
    void Paint(const engine::Rect* only = nullptr);
    // Paints what changed since the last painted frame; the area painted (renderer pixels, top
    // down), nothing when nothing on screen changed.
    std::optional<SDL_Rect> PaintChanged();
    // Shows the frame: on the software renderer only the area painted.
    void Present(const SDL_Rect& area);

    std::unique_ptr<Impl> impl_;
};

}  // namespace orbalune::platform
