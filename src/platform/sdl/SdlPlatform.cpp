#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodeManager.h"
#include "engine/Runtime.h"
#include "engine/input/InputRouter.h"
#include "engine/render/DamageTracker.h"
#include "engine/render/RenderList.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/NullAudio.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlBackground.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"

namespace orbalune::platform {

struct SdlPlatform::Impl {
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    bool quit = false;
    int framesDrawn = 0;
    // A frame whose list matches the last one painted is not painted again (an idle screen
    // then costs little more than its logic), except for a while after the window changed.
    std::uint64_t lastPicture = 0;
    int forcePaint = 1;
    int stillFrames = 0;           // unchanged frames in a row
    int quietFrames = 0;           // frames in a row without input
    int smallFrames = 0;           // frames in a row whose change, if any, was small
    bool eventsThisFrame = false;  // input or window events came in this frame
    std::optional<SdlBackground> background{std::in_place};
    std::optional<SdlRenderer> painter;
    engine::RenderList list;
    // On the software renderer the window keeps its pixels between frames, so a frame repaints
    // only what changed; elsewhere every painted frame is whole.
    bool partialPaint = false;
    engine::DamageTracker damage;
    engine::SceneManager* scenes = nullptr;
    std::vector<const engine::Node*> ownRoots;
    std::vector<const engine::Node*> roots;  // reused each frame
    engine::InputRouter* router = nullptr;
    std::optional<SdlInput> input;
    std::unique_ptr<SdlAudio> audio;
    engine::NullAudio silence;
    std::filesystem::path soundDir;
    FrameStats stats;
    bool imageStarted = false;
    engine::ScreenShape shape;
    engine::ScreenFit fit;
    int minWidth = 0;
    int minHeight = 0;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    Impl(Impl&&) = delete;
    Impl& operator=(Impl&&) = delete;
    ~Impl() {
        background.reset();  // its texture belongs to the renderer
        painter.reset();
        audio.reset();
        if (imageStarted) {
            IMG_Quit();
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        if (sdlStarted) {
            SDL_Quit();
        }
    }
};

namespace {

constexpr int kIdleAfterFrames = 30;
// An idle screen is looked at once every this many 60 Hz frames, sleeping in between; logic
// catches up with the frames it slept through.
constexpr int kIdleStride = 4;
// A calm screen: no input for two seconds and every change small (an idle animation, such as
// a boss breathing): drawn every other frame, woken at once by input or by a larger change.
constexpr int kCalmAfterFrames = 120;
constexpr int kCalmStride = 2;
constexpr int kCalmShare = 8;  // a small change paints at most an eighth of the window

// Keeps 9:16 but fits a display smaller than the reference canvas.
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0 || usable.w <= 0) {
        return;
    }
    const double scale = std::min({1.0, 0.92 * usable.h / static_cast<double>(height),
                                   0.92 * usable.w / static_cast<double>(width)});
    width = std::max(90, static_cast<int>(width * scale));
    height = std::max(160, static_cast<int>(height * scale));
}

// Whether the renderer is OpenGL done by Mesa on the processor (llvmpipe, softpipe).
bool RendersOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::string_view(info.name).find("opengl") == std::string_view::npos) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): a GL entry point by name
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) {
        return false;
    }
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (name == nullptr) {
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(name));
    return text.find("llvmpipe") != std::string_view::npos ||
           text.find("softpipe") != std::string_view::npos ||
           text.find("Software Rasterizer") != std::string_view::npos;
}

// Whether OpenGL here may run on a graphics processor. On Linux that takes a DRM device node
// (or NVIDIA's own); without one Mesa draws OpenGL on the processor, slower than SDL's software
// renderer, and merely trying it maps some 75 MiB of LLVM and costs a quarter of a second.
bool MayHaveGpu() {
#if defined(__linux__)
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidiactl", ec);
#else
    return true;
#endif
}

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Open(const SdlWindowOptions& options,
                                               std::string& error) {
    auto impl = std::make_unique<Impl>();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SdlError("cannot open a window") +
                " (is there a display? set DISPLAY, or run under xvfb-run)";
        return nullptr;
    }
    impl->sdlStarted = true;
    // Game controllers are a bonus: without the subsystem the keyboard and mouse still play.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        ORB_LOG(SdlError("no game controllers"));
    }
    // SDL falls back to an invisible offscreen display when there is no real one; a window
    // nobody sees is only wanted when asked for by name (headless checks).
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view driverName = driver != nullptr ? driver : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if ((driverName == "offscreen" || driverName == "dummy") &&
        (requested == nullptr || driverName != requested)) {
        error = "cannot open a window: no display found (set DISPLAY, or run under xvfb-run)";
        return nullptr;
    }
#if defined(__GLIBC__)
    // Blocks of a megabyte and more (decoded pages, backgrounds) go back to the system when let
    // go; glibc would otherwise raise this bar after the first large block freed and keep them.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif

    int width = options.width;
    int height = options.height;
    if (options.fitToDisplay) {
        FitToDisplay(width, height);
    }
    impl->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (impl->window == nullptr) {
        error = SdlError("cannot open a window");
        return nullptr;
    }
    if (options.minWidth > 0 && options.minHeight > 0) {
        impl->minWidth = options.minWidth;
        impl->minHeight = options.minHeight;
        // Also grows a window asked for smaller than this.
        SDL_SetWindowMinimumSize(impl->window, options.minWidth, options.minHeight);
    }

    const char* renderDriver = SDL_getenv("SDL_RENDER_DRIVER");
    const bool softwareAsked =
        renderDriver != nullptr && std::string_view(renderDriver) == "software";
    bool glOnCpu = softwareAsked || (renderDriver == nullptr && !MayHaveGpu());
    if (!glOnCpu) {
        impl->renderer = SDL_CreateRenderer(impl->window, -1,
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (impl->renderer != nullptr && renderDriver == nullptr && RendersOnCpu(impl->renderer)) {
            // OpenGL emulated on the processor (a virtual display) draws slower than SDL's own
            // software renderer; a driver asked for by name is kept.
            SDL_DestroyRenderer(impl->renderer);
            impl->renderer = nullptr;
            glOnCpu = true;
        }
    }
    if (impl->renderer == nullptr) {
        if (glOnCpu) {
            // The software renderer then paints the window's own pixels (shared memory on
            // X11); left alone SDL would first open an OpenGL context to see whether a GL
            // texture is faster, which on the processor it never is.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        // No GPU (a virtual display, a remote session): software drawing still works.
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (impl->renderer == nullptr) {
        error = SdlError("cannot draw in the window");
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0) {
        // The software renderer takes the vsync flag but presents at once: pace it ourselves.
        impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                      std::string_view(info.name != nullptr ? info.name : "") != "software";
        // Pictures made without a display (screenshots) are painted whole, as they always were.
        impl->partialPaint =
            std::string_view(info.name != nullptr ? info.name : "") == "software" &&
            driverName != "offscreen" && driverName != "dummy";
    }
    if (options.prepareBackground) {
        int pixelW = 0;
        int pixelH = 0;
        if (SDL_GetRendererOutputSize(impl->renderer, &pixelW, &pixelH) == 0) {
            impl->background->Prepare(pixelW, pixelH);
        }
    }
    impl->imageStarted = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    impl->painter.emplace(impl->renderer);
    // Texts fit their boxes by the widths they are drawn at.
    impl->list.settings.textMeasure = &impl->painter->Text().Measure();
    impl->painter->KeepLargeScaled(impl->partialPaint);
    // A window holds its pictures packed; a picture made without a display keeps whole pages.
    impl->painter->PackPictures(driverName != "offscreen" && driverName != "dummy");
    impl->input.emplace(nullptr, nullptr);
    auto platform = std::make_unique<SdlPlatform>(Passkey{}, std::move(impl));
    ORB_LOG(std::string("window ") + std::to_string(width) + " x " + std::to_string(height) +
            ", drawable " + std::to_string(platform->PixelWidth()) + " x " +
            std::to_string(platform->PixelHeight()) + ", renderer " +
            (info.name != nullptr ? info.name : "?") +
            (platform->impl_->vsync ? ", vsync" : ", paced"));
    return platform;
}

SdlPlatform::SdlPlatform(Passkey /*key*/, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlPlatform::~SdlPlatform() = default;

void SdlPlatform::Attach(engine::SceneManager* scenes, engine::InputRouter* router) {
    impl_->scenes = scenes;
    impl_->router = router;
    impl_->input.emplace(router, scenes);
}

void SdlPlatform::AddRoot(const engine::Node* root) {
    if (root != nullptr) {
        impl_->ownRoots.push_back(root);
    }
}

void SdlPlatform::RemoveRoot(const engine::Node* root) {
    std::erase(impl_->ownRoots, root);
}

void SdlPlatform::LoadAssets(const std::filesystem::path& assetDir) {
    impl_->painter->LoadAtlas(assetDir / "atlas.txt");
    impl_->soundDir = assetDir / "sound";
}

engine::IAudio& SdlPlatform::Audio() {
    if (!impl_->audio) {
        impl_->audio = std::make_unique<SdlAudio>(impl_->soundDir);
    }
    return impl_->audio->Open() ? static_cast<engine::IAudio&>(*impl_->audio) : impl_->silence;
}

SdlRenderer& SdlPlatform::Renderer() {
    return *impl_->painter;
}

int SdlPlatform::Run(engine::Runtime& runtime, const SdlRunOptions& options) {
    const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto period = static_cast<Uint64>(frequency / 60.0);
    const auto seconds = [frequency](Uint64 ticks) {
        return static_cast<double>(ticks) / frequency;
    };
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 deadline = last + period;
    const Uint64 runStart = last;
    const int framesBefore = impl_->framesDrawn;
    impl_->stats.Reset();
    while (!impl_->quit && (!options.maxFrames || impl_->framesDrawn < *options.maxFrames)) {
        PumpEvents();
        if (impl_->quit) {
            break;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        runtime.RunRealTime(seconds(now - last));
        last = now;
        const Uint64 logicDone = SDL_GetPerformanceCounter();

        const double listMs = 1000.0 * [&] {
            const Uint64 t0 = SDL_GetPerformanceCounter();
            BuildList(runtime.time().time());
            return seconds(SDL_GetPerformanceCounter() - t0);
        }();
        const std::uint64_t picture = impl_->list.Fingerprint();
        const bool still = impl_->forcePaint <= 0 && picture == impl_->lastPicture;
        impl_->lastPicture = picture;
        impl_->forcePaint = std::max(0, impl_->forcePaint - 1);
        impl_->stillFrames = still ? impl_->stillFrames + 1 : 0;
        // A screen unchanged for half a second, with no input, sleeps until input comes or a few
        // frames have passed: listing is most of an idle frame's cost, and a change that starts
        // by itself then shows at most kIdleStride - 1 frames late. The logic runs every frame
        // it slept through, so the game's time is the same.
        const bool idle =
            still && impl_->stillFrames >= kIdleAfterFrames && !impl_->eventsThisFrame;
        const Uint64 paintStart = SDL_GetPerformanceCounter();
        std::optional<SDL_Rect> painted;
        if (!still) {
            painted = PaintChanged();
        }
        const Uint64 presentStart = SDL_GetPerformanceCounter();
        if (painted) {
            Present(*painted);
        }
        impl_->quietFrames = impl_->eventsThisFrame ? 0 : impl_->quietFrames + 1;
        const long windowArea = static_cast<long>(PixelWidth()) * PixelHeight();
        const bool small =
            !painted || static_cast<long>(painted->w) * painted->h * kCalmShare <= windowArea;
        impl_->smallFrames = small ? impl_->smallFrames + 1 : 0;
        const bool calm = !still && impl_->quietFrames >= kCalmAfterFrames &&
                          impl_->smallFrames >= kCalmAfterFrames;
        const Uint64 done = SDL_GetPerformanceCounter();
        ++impl_->framesDrawn;
        if (options.afterFrame) {
            options.afterFrame();
        }
        impl_->stats.Add(1000.0 * seconds(logicDone - now), listMs,
                         1000.0 * seconds(presentStart - paintStart),
                         1000.0 * seconds(done - presentStart), still);

        if (impl_->vsync && impl_->framesDrawn - framesBefore == 60 &&
            seconds(done - runStart) < 60.0 * 0.008) {
            // Sixty presents in under half a second: the display does not wait for its refresh
            // (a virtual screen, vsync forced off), so sleep between frames after all.
            impl_->vsync = false;
            ORB_LOG("presents do not wait for the display: frames are paced at 60 Hz");
        }
        if (!impl_->vsync || still || calm) {
            // No vsync, or nothing shown to wait for: sleep out the rest of the 60 Hz frame instead
            // of spinning; a frame that ran late starts the count again rather than rushing to
            // catch up.
            const Uint64 until = idle   ? deadline + (kIdleStride - 1) * period
                                 : calm ? deadline + (kCalmStride - 1) * period
                                        : deadline;
            if (done < until) {
                const auto ms = static_cast<int>(1000.0 * seconds(until - done));
                if (!idle && !calm) {
                    SDL_Delay(static_cast<Uint32>(ms));
                    deadline += period;
                } else if (SDL_WaitEventTimeout(nullptr, ms) != 0) {
                    deadline = SDL_GetPerformanceCounter() + period;  // input: a frame now
                } else {
                    deadline = until + period;
                }
            } else {
                deadline = done + period;
            }
        } else {
            deadline = done + period;
        }
    }
    if (options.reportFrameTimes) {
        ORB_LOG(impl_->stats.Summary() + ", " + std::to_string(impl_->list.stats().commands) +
                " draw commands");
    }
    if (options.capture) {
        std::string error;
        if (!Capture(*options.capture, error)) {
            ORB_ERROR(error);
            return 1;
        }
    }
    return 0;
}

void SdlPlatform::PumpEvents() {
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(impl_->window, &windowW, &windowH);
    const int pixelW = PixelWidth();
    const int pixelH = PixelHeight();
    if (windowW > 0 && windowH > 0) {
        impl_->input->SetScale(static_cast<float>(pixelW) / static_cast<float>(windowW),
                               static_cast<float>(pixelH) / static_cast<float>(windowH));
    }
    impl_->fit = engine::ScreenFit(pixelW, pixelH, impl_->shape);
    impl_->input->SetFit(impl_->fit);
    SDL_Event event;
    impl_->eventsThisFrame = false;
    while (SDL_PollEvent(&event) != 0) {
        impl_->eventsThisFrame = true;
        if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
            event.type == SDL_RENDER_DEVICE_RESET) {
            // Shown again, resized or its pictures lost: paint for a while, as the sky
            // rebuilds once a resize settles.
            impl_->forcePaint = 12;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
            impl_->minWidth > 0 &&
            (event.window.data1 < impl_->minWidth || event.window.data2 < impl_->minHeight)) {
            // Without a window manager nothing holds the minimum: ask for it again. Until the
            // window has grown the screen is drawn smaller, still whole.
            SDL_SetWindowSize(impl_->window, std::max(event.window.data1, impl_->minWidth),
                              std::max(event.window.data2, impl_->minHeight));
        }
        if (event.type == SDL_QUIT) {
            impl_->quit = true;
            continue;
        }
        if (impl_->router == nullptr && event.type == SDL_KEYDOWN &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
            impl_->quit = true;
            continue;
        }
        impl_->input->Handle(event);
    }
}

void SdlPlatform::BuildList(double seconds) {
    const engine::Vec2 screen = impl_->fit.area().Size();
    Impl& m = *impl_;
    if (m.ownRoots.empty()) {
        if (m.scenes != nullptr) {
            m.list.Build(*m.scenes, screen, seconds, m.painter->Pictures());
        }
        return;
    }
    m.roots.clear();
    if (m.scenes != nullptr) {
        for (std::size_t i = 0; i < m.scenes->sceneCount(); ++i) {
            m.roots.push_back(&m.scenes->sceneAt(i)->root());
        }
        m.roots.push_back(&m.scenes->persistentScene().root());
    }
    m.roots.insert(m.roots.end(), m.ownRoots.begin(), m.ownRoots.end());
    m.list.Build(m.roots, screen, seconds, m.painter->Pictures());
}

void SdlPlatform::Paint(const engine::Rect* only) {
    const int pixelH = PixelHeight();
    // The sky fills the whole window, beside the screen too.
    impl_->background->Draw(impl_->renderer, PixelWidth(), pixelH);
    if (impl_->scenes == nullptr && impl_->ownRoots.empty()) {
        return;
    }
    const engine::Rect& area = impl_->fit.area();
    const bool framed = !impl_->fit.fillsWindow();
    if (framed) {
        // The screen's own pixels, nothing of it spilling onto the sky beside it.
        const SDL_Rect view{static_cast<int>(area.x),
                            pixelH - static_cast<int>(area.y) - static_cast<int>(area.height),
                            static_cast<int>(area.width), static_cast<int>(area.height)};
        SDL_RenderSetViewport(impl_->renderer, &view);
        const SDL_Rect clip{0, 0, view.w, view.h};
        SDL_RenderSetClipRect(impl_->renderer, &clip);
    }
    impl_->painter->Draw(impl_->list, static_cast<int>(area.height), only);
    if (framed) {
        SDL_RenderSetClipRect(impl_->renderer, nullptr);
        SDL_RenderSetViewport(impl_->renderer, nullptr);
    }
}

void SdlPlatform::Present(const SDL_Rect& area) {
    Impl& m = *impl_;
    // The software renderer draws into the window's own pixels: only the part painted goes to
    // the screen.
    if (m.partialPaint && SDL_RenderFlush(m.renderer) == 0 &&
        SDL_UpdateWindowSurfaceRects(m.window, &area, 1) == 0) {
        return;
    }
    SDL_RenderPresent(m.renderer);
}

std::optional<SDL_Rect> SdlPlatform::PaintChanged() {
    Impl& m = *impl_;
    const int w = PixelWidth();
    const int h = PixelHeight();
    // A screen framed inside a wider window is painted whole.
    const bool whole =
        !m.partialPaint || m.forcePaint > 0 || !m.background->Matches(w, h) || !m.fit.fillsWindow();
    const std::optional<engine::Rect> area =
        m.damage.Update(m.list.commands(), {static_cast<float>(w), static_cast<float>(h)}, whole);
    if (!area) {
        return std::nullopt;  // what changed lies off the screen
    }
    if (whole) {
        Paint();
        return SDL_Rect{0, 0, w, h};
    }
    // The area in the renderer's pixels, top down, widened to whole pixels.
    const int x0 = static_cast<int>(std::floor(area->x));
    const int x1 = static_cast<int>(std::ceil(area->x + area->width));
    const int top = h - static_cast<int>(std::ceil(area->y + area->height));
    const int bottom = h - static_cast<int>(std::floor(area->y));
    const SDL_Rect clip{x0, top, x1 - x0, bottom - top};
    SDL_RenderSetClipRect(m.renderer, &clip);
    Paint(&*area);
    SDL_RenderSetClipRect(m.renderer, nullptr);
    return clip;
}

void SdlPlatform::RequestQuit() {
    impl_->quit = true;
}

bool SdlPlatform::QuitRequested() const {
    return impl_->quit;
}

int SdlPlatform::FramesDrawn() const {
    return impl_->framesDrawn;
}

void SdlPlatform::SetWindowSize(int width, int height) {
    if (width > 0 && height > 0) {
        SDL_SetWindowSize(impl_->window, width, height);
    }
}

void SdlPlatform::SetScreenShape(engine::ScreenShape shape) {
    impl_->shape = shape;
    impl_->fit = engine::ScreenFit(PixelWidth(), PixelHeight(), shape);
    impl_->input->SetFit(impl_->fit);
    impl_->forcePaint = std::max(impl_->forcePaint, 2);
}

const engine::ScreenFit& SdlPlatform::Fit() const {
    return impl_->fit;
}

void SdlPlatform::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(impl_->window, &width, &height);
}

int SdlPlatform::PixelWidth() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return w;
}

int SdlPlatform::PixelHeight() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return h;
}

bool SdlPlatform::Capture(const std::filesystem::path& file, std::string& error) {
    const int w = PixelWidth();
    const int h = PixelHeight();
    Paint();  // the list of the last frame drawn
    // RGB888 carries no alpha, so the file is a plain 24-bit BMP every viewer reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) {
        error = SdlError("cannot capture the window");
        return false;
    }
    bool ok = SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGB888,
                                   surface->pixels, surface->pitch) == 0;
    if (!ok) {
        error = SdlError("cannot read the window's pixels");
    } else if (const std::string name = file.string();
               (file.extension() == ".png" ? IMG_SavePNG(surface, name.c_str())
                                           : SDL_SaveBMP(surface, name.c_str())) != 0) {
        ok = false;
        error = SdlError(("cannot write '" + file.string() + "'").c_str());
    }
    SDL_FreeSurface(surface);
    if (ok) {
        ORB_LOG("saved " + std::to_string(w) + " x " + std::to_string(h) + " to " + file.string());
    }
    return ok;
}

}  // namespace orbalune::platform
