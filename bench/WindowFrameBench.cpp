// Whole frames as the window makes them on SDL's software renderer at 720 x 1280: the game's
// logic, listing, the damage comparison and painting (into a surface in memory, so no display
// is needed). The level map with its bobbing marker, an aiming frame of level 1 and the busiest
// play screen; Arg(1) repaints only what changed, as the window does, Arg(0) every pixel.
// p95_ms is the frame time that 95 % of the frames stay within.

#include <benchmark/benchmark.h>

#ifdef ORBALUNE_BENCH_SDL
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Log.h"
#include "engine/render/DamageTracker.h"
#include "engine/render/RenderList.h"
#include "engine/render/ShowcaseScene.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/GameScene.h"
#include "game/HeadlessGame.h"
#include "platform/sdl/SdlRenderer.h"
#include "ui/UIManager.h"

namespace {

using namespace orbalune;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// The window's painting without a window: a surface, the software renderer over it, the
// painter with the built atlas, and the damage tracking of SdlPlatform.
class FramePainter {
public:
    explicit FramePainter(bool partial) : partial_(partial) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
        renderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_ != nullptr) {
            painter_.emplace(renderer_);
            engine::Log::SetConsoleEnabled(false);
            ok_ = painter_->LoadAtlas(std::filesystem::path(ORBALUNE_ASSET_DIR) / "atlas.txt");
            engine::Log::SetConsoleEnabled(true);
            painter_->FinishLoading();
            painter_->KeepLargeScaled(partial);
        }
    }
    ~FramePainter() {
        painter_.reset();
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        if (surface_ != nullptr) {
            SDL_FreeSurface(surface_);
        }
    }
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;
    FramePainter(FramePainter&&) = delete;
    FramePainter& operator=(FramePainter&&) = delete;

    [[nodiscard]] bool ok() const { return ok_; }

    // Lists the trees and paints what changed (everything when not partial).
    // A frame's logic starts: its time, up to the end of its painting, counts for the p95.
    void StartFrame() { started_ = std::chrono::steady_clock::now(); }

    void Frame(std::span<const engine::Node* const> roots, double seconds) {
        Paint(roots, seconds);
        frameMs_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_)
                .count());
    }

    // Share of the screen painted, summed over frames.
    [[nodiscard]] double painted() const { return painted_; }
    [[nodiscard]] std::size_t commands() const { return list_.commands().size(); }
    // The time of the frame that 95 % of the frames took no longer than, in milliseconds.
    [[nodiscard]] double P95Ms() const {
        if (frameMs_.empty()) {
            return 0.0;
        }
        std::vector<double> sorted = frameMs_;
        const std::size_t at = std::min(sorted.size() - 1, sorted.size() * 95 / 100);
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at),
                         sorted.end());
        return sorted[at];
    }

private:
    void Paint(std::span<const engine::Node* const> roots, double seconds) {
        const engine::Vec2 screen{static_cast<float>(kWidth), static_cast<float>(kHeight)};
        list_.Build(roots, screen, seconds, painter_->Pictures());
        const std::optional<engine::Rect> area =
            damage_.Update(list_.commands(), screen, !partial_);
        if (!area) {
            return;
        }
        painted_ += static_cast<double>(area->width * area->height) / (kWidth * kHeight);
        const SDL_Rect clip{static_cast<int>(std::floor(area->x)),
                            kHeight - static_cast<int>(std::ceil(area->y + area->height)),
                            static_cast<int>(std::ceil(area->width)) + 1,
                            static_cast<int>(std::ceil(area->height)) + 1};
        SDL_RenderSetClipRect(renderer_, &clip);
        SDL_SetRenderDrawColor(renderer_, 11, 16, 48, 255);
        SDL_RenderFillRect(renderer_, nullptr);
        painter_->Draw(list_, kHeight, partial_ ? &*area : nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderFlush(renderer_);
    }

    bool partial_;
    bool ok_ = false;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::optional<platform::SdlRenderer> painter_;
    engine::RenderList list_;
    engine::DamageTracker damage_;
    double painted_ = 0.0;
    std::vector<double> frameMs_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

// The game at the window's size with a camera, as the window's game has.
std::unique_ptr<HeadlessGame> GameAtWindowSize() {
    engine::Log::SetConsoleEnabled(false);
    HeadlessGameOptions options;
    options.dataDir = std::filesystem::path(ORBALUNE_SOURCE_DIR) / "data";
    auto game = std::make_unique<HeadlessGame>(options);
    UIManager& ui = game->scene->uiManager;
    ui.screenSize = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
    ui.ResolutionSet();
    game->scene->camera->AddComponent<engine::Camera>().orthographicSize = ui.defaultCameraSize;
    if (!game->Boot()) {
        game.reset();
    }
    engine::Log::SetConsoleEnabled(true);
    return game;
}

void Report(benchmark::State& state, const FramePainter& painter) {
    state.counters["painted"] =
        benchmark::Counter(painter.painted(), benchmark::Counter::kAvgIterations);
    state.counters["commands"] = static_cast<double>(painter.commands());
    state.counters["p95_ms"] = painter.P95Ms();
}

// A frame of the level map: the marker beside the next level bobs, nothing else moves.
void BM_MapFrame(benchmark::State& state) {
    FramePainter painter(state.range(0) != 0);
    auto game = GameAtWindowSize();
    if (!painter.ok() || !game) {
        state.SkipWithError("no built atlas or the game did not boot");
        return;
    }
    const std::vector<const engine::Node*> roots{&game->scene->root};
    game->Step(120);  // the main screen's windows settle
    for (auto _ : state) {
        painter.StartFrame();
        game->Step();
        painter.Frame(roots, game->runtime.time().time());
    }
    Report(state, painter);
}
BENCHMARK(BM_MapFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A frame of aiming at level 1: the finger moves, the guide and the target follow.
void BM_AimingFrame(benchmark::State& state) {
    FramePainter painter(state.range(0) != 0);
    auto game = GameAtWindowSize();
    if (!painter.ok() || !game || !game->StartLevel(1)) {
        state.SkipWithError("no built atlas or level 1 did not start");
        return;
    }
    game->scene->uiManager.ResolutionSet();
    const std::vector<const engine::Node*> roots{&game->scene->root};
    int frame = 0;
    for (auto _ : state) {
        painter.StartFrame();
        const float dx = std::sin(static_cast<float>(frame++) * 0.05f) * 0.8f;
        game->Aim({dx, 1.0f});
        game->Step();
        painter.Frame(roots, game->runtime.time().time());
    }
    game->Cancel();
    Report(state, painter);
}
BENCHMARK(BM_AimingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The busiest play screen: the full board, 200 falling bubbles, 400 labels and four bursts,
// all moving.
void BM_BusiestPlayScreenFrame(benchmark::State& state) {
    FramePainter painter(state.range(0) != 0);
    if (!painter.ok()) {
        state.SkipWithError("no built atlas");
        return;
    }
    engine::SceneManager scenes;
    scenes.SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    engine::ShowcaseScene showcase(scenes.persistentScene(), engine::ShowcaseOptions{});
    const std::vector<const engine::Node*> roots{&scenes.persistentScene().root()};
    double t = 0.0;
    for (auto _ : state) {
        painter.StartFrame();
        t += 1.0 / 60.0;
        showcase.Animate(t);
        painter.Frame(roots, t);
    }
    Report(state, painter);
}
BENCHMARK(BM_BusiestPlayScreenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
