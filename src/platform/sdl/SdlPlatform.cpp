#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "common/CodeManager.h"
#include "engine/Runtime.h"
#include "platform/sdl/SdlBackground.h"

namespace orbalune::platform {

struct SdlPlatform::Impl {
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    bool quit = false;
    int framesDrawn = 0;
    std::optional<SdlBackground> background{std::in_place};

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    Impl(Impl&&) = delete;
    Impl& operator=(Impl&&) = delete;
    ~Impl() {
        background.reset();  // its texture belongs to the renderer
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

    int width = options.width;
    int height = options.height;
    FitToDisplay(width, height);
    impl->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (impl->window == nullptr) {
        error = SdlError("cannot open a window");
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, 180, 320);

    impl->renderer =
        SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (impl->renderer == nullptr) {
        // No GPU (a virtual display, a remote session): software drawing still works.
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (impl->renderer == nullptr) {
        error = SdlError("cannot draw in the window");
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0) {
        impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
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

int SdlPlatform::Run(engine::Runtime& runtime, const SdlRunOptions& options) {
    const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double refresh = 1.0 / 60.0;
    Uint64 last = SDL_GetPerformanceCounter();
    while (!impl_->quit && (!options.maxFrames || impl_->framesDrawn < *options.maxFrames)) {
        PumpEvents();
        if (impl_->quit) {
            break;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        runtime.RunRealTime(static_cast<double>(now - last) / frequency);
        last = now;

        Draw();
        SDL_RenderPresent(impl_->renderer);
        ++impl_->framesDrawn;

        if (!impl_->vsync) {
            // Without vsync, wait out the rest of the refresh instead of spinning.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < refresh) {
                SDL_Delay(static_cast<Uint32>((refresh - spent) * 1000.0));
            }
        }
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
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                impl_->quit = true;
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                    impl_->quit = true;
                }
                break;
            default:
                break;
        }
    }
}

void SdlPlatform::Draw() {
    impl_->background->Draw(impl_->renderer, PixelWidth(), PixelHeight());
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
    Draw();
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
    } else if (SDL_SaveBMP(surface, file.string().c_str()) != 0) {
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
