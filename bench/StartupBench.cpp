// What the start-up spends in-process: the game scene's boot up to the main screen, and, where
// the SDL platform is built, the atlas pages' decoding (what the first frame waits for and what
// the worker does during the splash).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/Log.h"
#include "game/HeadlessGame.h"

#ifdef ORBALUNE_BENCH_SDL
#include <SDL.h>
#include <SDL_image.h>

#include "engine/SpriteAtlas.h"
#include "platform/sdl/SdlAtlasPages.h"
#endif

namespace {

std::filesystem::path DataDir() {
    return std::filesystem::path(ORBALUNE_SOURCE_DIR) / "data";
}

// The game scene from nothing to the main screen: every manager, the screens, both grids and
// the pools, then the frames of the board build. The main screen opens this long after the
// splash at the least.
void BM_GameSceneBootToMain(benchmark::State& state) {
    orbalune::engine::Log::SetConsoleEnabled(false);
    orbalune::HeadlessGameOptions options;
    options.dataDir = DataDir();
    for (auto _ : state) {
        auto game = std::make_unique<orbalune::HeadlessGame>(options);
        const bool booted = game->Boot();
        benchmark::DoNotOptimize(booted);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    orbalune::engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_GameSceneBootToMain)->Unit(benchmark::kMillisecond);

// A headless scene's whole life as each bot run has it: made, booted to the main screen and
// torn down, with the bubbles' pictures (1, as the window and screenshots build it) and
// without (0, as sim and the bot build it).
void BM_HeadlessSceneLife(benchmark::State& state) {
    orbalune::engine::Log::SetConsoleEnabled(false);
    orbalune::HeadlessGameOptions options;
    options.dataDir = DataDir();
    options.pictures = state.range(0) != 0;
    for (auto _ : state) {
        auto game = std::make_unique<orbalune::HeadlessGame>(options);
        const bool booted = game->Boot();
        benchmark::DoNotOptimize(booted);
        game.reset();
    }
    orbalune::engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_HeadlessSceneLife)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

#ifdef ORBALUNE_BENCH_SDL

// The built atlas, or nothing when the art was not built.
bool LoadAtlas(orbalune::engine::SpriteAtlas& atlas, benchmark::State& state) {
    orbalune::engine::Log::SetConsoleEnabled(false);
    const bool ok = atlas.Load(std::filesystem::path(ORBALUNE_ASSET_DIR) / "atlas.txt") &&
                    atlas.Pages().size() > 2;
    orbalune::engine::Log::SetConsoleEnabled(true);
    if (!ok) {
        state.SkipWithError("no built atlas (build the orbalune target first)");
    }
    return ok;
}

// The first frame's wait: the splash's orbs lie in the top rows of page 2.
void BM_AtlasPageTopRows(benchmark::State& state) {
    orbalune::engine::SpriteAtlas atlas;
    if (!LoadAtlas(atlas, state)) {
        return;
    }
    const orbalune::engine::AtlasSprite* orbs = atlas.Find("title_orb");
    const int page = orbs != nullptr ? orbs->page : 2;
    const int rows = orbs != nullptr ? orbs->y + orbs->h : 400;
    for (auto _ : state) {
        orbalune::platform::SdlAtlasPages pages;
        pages.Load(atlas.Pages(), /*background=*/false);
        benchmark::DoNotOptimize(pages.Rows(page, rows));
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_AtlasPageTopRows)->Unit(benchmark::kMillisecond);

// One whole 2048 x 2048 page, row by row into ARGB8888 (range 0), and the way it was read
// before: SDL_image's whole picture, then a conversion to ARGB8888 (range 1).
void BM_AtlasPageWhole(benchmark::State& state) {
    orbalune::engine::SpriteAtlas atlas;
    if (!LoadAtlas(atlas, state)) {
        return;
    }
    const orbalune::engine::AtlasPage& page = atlas.Pages()[2];
    for (auto _ : state) {
        if (state.range(0) == 0) {
            orbalune::platform::SdlAtlasPages pages;
            pages.Load({page}, /*background=*/false);
            benchmark::DoNotOptimize(pages.Whole(0));
        } else {
            SDL_Surface* read = IMG_Load(page.file.string().c_str());
            SDL_Surface* pixels = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
            benchmark::DoNotOptimize(pixels);
            SDL_FreeSurface(pixels);
            SDL_FreeSurface(read);
        }
    }
    state.counters["megapixels"] = page.width * page.height / 1e6;
}
BENCHMARK(BM_AtlasPageWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every page on the worker thread, as during the splash, until the last is done.
void BM_AtlasAllPagesInBackground(benchmark::State& state) {
    orbalune::engine::SpriteAtlas atlas;
    if (!LoadAtlas(atlas, state)) {
        return;
    }
    double megapixels = 0.0;
    for (const auto& page : atlas.Pages()) {
        megapixels += page.width * page.height / 1e6;
    }
    for (auto _ : state) {
        orbalune::platform::SdlAtlasPages pages;
        pages.Load(atlas.Pages());
        pages.FinishAll();
        benchmark::DoNotOptimize(pages.Loaded());
    }
    state.counters["megapixels"] = megapixels;
}
BENCHMARK(BM_AtlasAllPagesInBackground)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

}  // namespace
