// orbalune screenshot --scene editor [--level N]: the level editor drawn headless by the SDL
// renderer into a PNG, once it has started and loaded the level. The data folder is only read:
// nothing is saved.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Command.h"
#include "app/ScreenshotScene.h"

#ifdef ORBALUNE_HAS_SDL
#include "app/WindowEditor.h"
#include "app/WindowHost.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"
#endif

namespace orbalune::app {

#ifdef ORBALUNE_HAS_SDL
int RunEditorScreenshot(const CommandContext& context, int level, const std::filesystem::path& out,
                        int width, int height, int language) {
    if (context.dataDir.empty()) {
        std::fprintf(stderr, "orbalune screenshot: no data folder (use --data DIR)\n");
        return kExitFailure;
    }
    const std::unique_ptr<WindowHost> host =
        WindowHost::OpenForPicture(width, height, true, engine::ScreenShape::Any());
    if (!host) {
        return kExitFailure;
    }
    engine::MemoryPreferenceStore prefs;
    if (language >= 0) {
        prefs.Set(PrefKeys::kIsSetLanguage, true);
        prefs.Set(PrefKeys::kLanguage, language);
    }
    int code = kExitOk;
    {
        WindowEditorSetup setup;
        setup.store = &prefs;
        setup.dataDir = context.dataDir;
        setup.level = level;
        WindowEditor editor(*host, setup);
        // A large grid is built over many frames, and a level of another size than the first
        // grid is loaded again once its grid is rebuilt.
        const EditorManager& m = editor.manager();
        const auto settled = [&m] { return m.started && !m.cellMaker.isLoading && !m.isPopupOn; };
        constexpr int kStartFrames = 6000;
        for (int frame = 0; frame < kStartFrames && !settled(); ++frame) {
            host->runtime().Step();
        }
        if (!settled()) {
            std::fprintf(stderr, "orbalune screenshot: the editor did not start\n");
            code = kExitFailure;
        } else {
            host->runtime().StepFrames(5);
            std::error_code ignored;
            if (out.has_parent_path()) {
                std::filesystem::create_directories(out.parent_path(), ignored);
            }
            platform::SdlRunOptions run;
            run.maxFrames = 2;
            run.capture = out;
            code = host->Run(run);
            if (code != kExitOk || !std::filesystem::exists(out)) {
                std::fprintf(stderr, "orbalune screenshot: cannot write %s\n",
                             out.string().c_str());
                code = kExitFailure;
            }
        }
    }
    CSVReader::isLevelEditor = false;
    if (code == kExitOk) {
        std::printf("{\"scene\":\"editor\",\"level\":%d,\"out\":\"%s\",\"size\":[%d,%d]}\n", level,
                    out.string().c_str(), width, height);
    }
    return code;
}
#else
int RunEditorScreenshot(const CommandContext& /*context*/, int /*level*/,
                        const std::filesystem::path& /*out*/, int /*width*/, int /*height*/,
                        int /*language*/) {
    std::fprintf(stderr, "orbalune screenshot: this build has no renderer (SDL2 was not found)\n");
    return kExitFailure;
}
#endif

}  // namespace orbalune::app
