// orbalune textfit (in the window module, for the fonts): every text in a box on the screens, in
// every language, laid out with the real fonts by the rule the screens draw with; reports the texts
// that do not fit their box at their floor size. Exit 0 when every text fits, 1 when one does not
// (or the screens could not be built), 2 for a bad command line.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Command.h"
#include "app/ScreenshotScene.h"
#include "app/WindowModule.h"
#include "ui/LanguageManager.h"

#include "app/WindowEditor.h"
#include "app/WindowGame.h"
#include "app/WindowHost.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/NullDevice.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/GameScene.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"
#include "platform/sdl/SdlRenderer.h"
#include "ui/MainScreen.h"
#include "ui/TextFitCheck.h"
#include "ui/TitleScene.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

namespace orbalune::app {

namespace {

// Printed to stdout for --help and to stderr after a bad argument. The range 0 to 17 is written
// out here and in the --language message, while the check itself uses kLanguageCount, so the texts
// must change along with that count.
constexpr const char* kUsage =
    "usage: orbalune textfit [--language L]... [--scene NAME]... [--every-scene] [--all]\n"
    "                        [--data DIR]\n"
    "  every text of the screens in its box, in every language (or those given: 0 to 17 or a\n"
    "  tag such as ja, th, ar), with the real fonts. Prints JSON: the texts checked, the\n"
    "  failures (a text that does not fit its box at its floor size), the string rows no\n"
    "  screen shows; --all lists every text. Exit 0 when every text fits, 1 when not.\n"
    "  --scene NAME checks a screen with a window open as `screenshot --scene NAME` shows it\n"
    "  (set up afresh in each language, so texts the window writes are checked too);\n"
    "  (editor: the level editor on level 1); --every-scene checks every such screen, window,\n"
    "  tutorial and the editor, one after another.\n";

// Declared ahead because RunCheck and RunSceneCheck both end in it, and its body stands below
// them.
int PrintReport(const TextFitReport& report, const std::vector<int>& languages, bool all);

// Turns one entry into the object the report prints, with the size and floor asked for beside what
// the fit came to. The language number indexes kEnglishNames with no range test here, so it must
// already be a valid language.
nlohmann::json EntryJson(const TextFitEntry& e) {
    return {
        {"language", LanguageManager::kEnglishNames[static_cast<std::size_t>(e.language)]},
        {"path", e.path},
        {"row", e.row},
        {"text", e.text},
        {"box", {e.box.x, e.box.y}},
        {"size", e.size},
        {"floor", e.floor},
        {"fittedSize", e.fit.size},
        {"lines", e.fit.lines},
        {"width", e.fit.width},
        {"fits", e.fit.fits},
        {"shown", e.fit.text},
    };
}

// Checks the screens with no scene named: one window and one game are set up, and the hooks switch
// the language in place. RunSceneCheck instead sets up a new window for every scene and language.
// An empty language list is handed on as it is, and PrintReport counts it as all languages.
int RunCheck(const CommandContext& context, const std::vector<int>& languages, bool all) {
    engine::MemoryPreferenceStore prefs;
    // These preferences live in memory, so the run leaves the player's own progress and settings
    // alone. The store is declared before the host, so it is destroyed after the host and the game
    // that reads it.
    prefs.Set(PrefKeys::kFirstStart, false);
    prefs.Set(PrefKeys::kCoin, 1250);
    const std::unique_ptr<WindowHost> host = WindowHost::OpenForPicture(720, 1280, true);
    if (!host) {
        return kExitFailure;
    }
    WindowGameSetup setup;
    setup.store = &prefs;
    setup.dataDir = context.dataDir;
    WindowGame& game = host->LoadGame(setup, 0);
    engine::Runtime& runtime = host->runtime();
    // Starting takes a number of frames, so the runtime is stepped until the scene reports it has
    // started. The limit of 600 steps turns a scene that never starts into an error instead of an
    // endless loop.
    for (int frame = 0; frame < 600 && !game.scene().Started(); ++frame) {
        runtime.Step();
    }
    if (!game.scene().Started()) {
        std::fprintf(stderr, "orbalune textfit: the game scene did not start\n");
        return kExitFailure;
    }
    LanguageManager& language = *game.scene().languageManager;
    UIManager& ui = game.scene().uiManager;
    auto* main = host->scenes().persistentScene().FindComponent<MainScreen>();
    platform::SdlText& text = host->platform().Renderer().Text();
    // The check measures with the real fonts, so without them there is no result to report and the
    // run fails.
    if (!text.Ready()) {
        std::fprintf(stderr, "orbalune textfit: no fonts (install fonts-noto-core)\n");
        return kExitFailure;
    }
    TextFitCheck::Hooks hooks;
    // Two objects hold the language: the manager that supplies the strings and the renderer's
    // text, which measures them. Both must change together, or one language's strings would be
    // measured with the other's setting.
    hooks.setLanguage = [&](int n) {
        language.LanguageSet(n);
        text.SetLanguage(n);
    };
    // Brings up to date what the main screen and the windows write themselves. The main screen may
    // not be found and a window may have no refresh function, so both are tested before the call.
    hooks.refresh = [&] {
        if (main != nullptr) {
            main->LevelScrollPosSet();
        }
        for (const auto& window : ui.windows()) {
            if (window->refresh) {
                window->refresh();
            }
        }
    };
    const std::vector<const engine::Node*> roots = {&host->scenes().persistentScene().root(),
                                                    &game.scene().root};
    const TextFitReport report =
        TextFitCheck::Run(roots, language, text.Measure(), hooks, languages);
    return PrintReport(report, languages, all);
}

// Gathers the persistent scene's root and then that of each scene the manager holds, so CheckRoots
// works the same for the game, the title and the editor.
std::vector<const engine::Node*> Roots(WindowHost& host) {
    engine::SceneManager& manager = host.scenes();
    std::vector<const engine::Node*> roots = {&manager.persistentScene().root()};
    for (std::size_t i = 0; i < manager.sceneCount(); ++i) {
        roots.push_back(&manager.sceneAt(i)->root());
    }
    return roots;
}

// Checks the screens already set up in the host, in language n alone. A missing language manager
// or missing fonts give nullopt, which RunSceneCheck turns into a failed run.
std::optional<TextFitReport> CheckRoots(WindowHost& host, const LanguageManager* language, int n) {
    platform::SdlText& text = host.platform().Renderer().Text();
    if (language == nullptr || !text.Ready()) {
        std::fprintf(stderr, "orbalune textfit: no texts or no fonts (install fonts-noto-core)\n");
        return std::nullopt;
    }
    // The hooks are left empty in the call below because the caller has already set the screen up
    // in this language, so nothing has to be switched or refreshed.
    const int only[] = {n};
    return TextFitCheck::Run(Roots(host), *language, text.Measure(), {}, only);
}

// Sets up one named screen from nothing in language n and checks it. Preferences, window and game
// belong to this call, so nothing in them carries over to the next language.
std::optional<TextFitReport> CheckGameScreen(const CommandContext& context,
                                             const std::string& scene, int n) {
    engine::MemoryPreferenceStore prefs;
    // The player's saved state is seeded before the game is set up, since the setup reads it
    // through the store pointer.
    SeedScenePlayer(prefs, scene, 1);
    const std::unique_ptr<WindowHost> host = WindowHost::OpenForPicture(720, 1280, true);
    if (!host) {
        return std::nullopt;
    }
    WindowGameSetup setup;
    setup.store = &prefs;
    setup.dataDir = context.dataDir;
    const engine::NullDevice device(SceneRegion(scene, std::nullopt), "en-US", {720, 1280});
    setup.device = &device;
    if (PrepareGameScreenScene(*host, setup, scene, 1, n, "textfit") != kExitOk) {
        return std::nullopt;
    }
    const LanguageManager* language = nullptr;
    // A named screen may be the game or the title. With no game in the host, the language manager
    // comes from the title scene; with neither, the pointer stays null and CheckRoots refuses it.
    if (WindowGame* game = host->game()) {
        language = game->scene().languageManager;
    } else if (const auto* title = host->scenes().FindComponent<TitleScene>(true)) {
        language = title->languageManager;
    }
    return CheckRoots(*host, language, n);
}

// The level editor on level 1, as `screenshot --scene editor` shows it.
std::optional<TextFitReport> CheckEditor(const CommandContext& context, int n) {
    const std::unique_ptr<WindowHost> host =
        WindowHost::OpenForPicture(1600, 900, true, engine::ScreenShape::Any());
    if (!host) {
        return std::nullopt;
    }
    engine::MemoryPreferenceStore prefs;
    // The language goes into the preferences before the editor is built, with the flag that says
    // one has been set.
    prefs.Set(PrefKeys::kIsSetLanguage, true);
    prefs.Set(PrefKeys::kLanguage, n);
    // Declared outside the block so that it outlives the editor, which is destroyed at the closing
    // brace while the host and the preferences it uses still exist.
    std::optional<TextFitReport> report;
    {
        WindowEditorSetup setup;
        setup.store = &prefs;
        setup.dataDir = context.dataDir;
        WindowEditor editor(*host, setup);
        const EditorManager& m = editor.manager();
        // Waits for two things: the manager has started and the cell maker has finished loading.
        // Checking as soon as the manager starts could measure a screen that is still being
        // filled.
        for (int frame = 0; frame < 6000 && !(m.started && !m.cellMaker.isLoading); ++frame) {
            host->runtime().Step();
        }
        if (m.started) {
            // The renderer's text gets its language separately from the preferences, and five more
            // frames run before the boxes are measured.
            host->platform().Renderer().Text().SetLanguage(n);
            host->runtime().StepFrames(5);
            report = CheckRoots(*host, editor.language(), n);
        }
    }
    // The flag is static and would outlast the editor, so it is cleared for any game screen set up
    // later in the same run. This is also reached when the editor did not start.
    CSVReader::isLevelEditor = false;
    return report;
}

// The scenes given, each set up afresh in each language; the rows no box of any of them shows.
int RunSceneCheck(const CommandContext& context, std::vector<int> languages,
                  const std::vector<std::string>& scenes, bool all) {
    // The loop below needs the numbers themselves, so an empty list is filled here with every
    // language from 0 up.
    if (languages.empty()) {
        for (int n = 0; n < LanguageManager::kLanguageCount; ++n) {
            languages.push_back(n);
        }
    }
    TextFitReport merged;
    std::vector<int> without;
    // Tells "no report yet" apart from an empty row list. Intersecting the first report with the
    // empty starting list would leave no rows at all, whatever the screens show.
    bool first = true;
    const auto merge = [&](const std::string& scene, TextFitReport report) {
        for (TextFitEntry& e : report.entries) {
            // Paths from different scenes can be alike, so each gets its scene's name in front: a
            // path P found in the editor becomes "editor:P".
            e.path = scene + ":" + e.path;
            merged.entries.push_back(std::move(e));
        }
        // Overwritten by each report, not added up, because it counts the string rows and not the
        // texts checked.
        merged.rowCount = report.rowCount;
        // A row counts as shown once any scene's box shows it.
        if (first) {
            without = report.rowsWithoutBox;
            first = false;
            return;
        }
        // Keeps the rows missing from every report so far: {3, 7, 9} and {7, 9, 12} leave {7, 9}.
        // Both lists must be in ascending order for set_intersection, and the output may not
        // overlap its inputs, hence the separate vector.
        std::vector<int> both;
        std::set_intersection(without.begin(), without.end(), report.rowsWithoutBox.begin(),
                              report.rowsWithoutBox.end(), std::back_inserter(both));
        without = std::move(both);
    };
    for (const std::string& scene : scenes) {
        for (const int n : languages) {
            std::optional<TextFitReport> report =
                scene == "editor" ? CheckEditor(context, n) : CheckGameScreen(context, scene, n);
            // One scene that cannot be set up ends the whole run with no JSON printed, so a
            // partial report cannot pass for a full one.
            if (!report) {
                std::fprintf(stderr, "orbalune textfit: scene %s could not be set up\n",
                             scene.c_str());
                return kExitFailure;
            }
            merge(scene, std::move(*report));
        }
    }
    merged.rowsWithoutBox = std::move(without);
    return PrintReport(merged, languages, all);
}

// Prints the JSON and derives the exit code from the failures alone. Rows without a box are listed
// but do not make the run fail.
int PrintReport(const TextFitReport& report, const std::vector<int>& languages, bool all) {
    nlohmann::json failures = nlohmann::json::array();
    for (const TextFitEntry* e : report.Failures()) {
        failures.push_back(EntryJson(*e));
    }
    nlohmann::json out = {
        {"languages",
         languages.empty() ? LanguageManager::kLanguageCount : static_cast<int>(languages.size())},
        {"texts", report.entries.size()},
        {"failureCount", failures.size()},
        {"failures", failures},
        {"rows", report.rowCount},
        {"rowsWithoutBox", report.rowsWithoutBox},
    };
    if (all) {
        nlohmann::json entries = nlohmann::json::array();
        for (const TextFitEntry& e : report.entries) {
            entries.push_back(EntryJson(e));
        }
        out["entries"] = std::move(entries);
    }
    // The indent of -1 puts the report on one line. The replace handler swaps invalid UTF-8 in a
    // text for the replacement character, where the default handler would throw and lose the
    // report.
    std::printf("%s\n", out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return failures.empty() ? kExitOk : kExitFailure;
}

}  // namespace

// Reads all the arguments before anything is opened, so a mistake costs no window. --language and
// --scene may be repeated and add to their lists. Either one given last, without its value, falls
// through to the "unexpected" branch.
int WindowRunTextFit(CommandContext& context) {
    std::vector<int> languages;
    std::vector<std::string> scenes;
    bool all = false;
    for (std::size_t i = 0; i < context.args.size(); ++i) {
        const std::string& arg = context.args[i];
        if (arg == "--language" && i + 1 < context.args.size()) {
            const std::string_view tag = context.args[++i];
            int number = -1;
            const auto [end, ec] = std::from_chars(tag.data(), tag.data() + tag.size(), number);
            // The whole argument must be digits to count as a number: "7" gives 7, while "ja" or
            // "7x" goes to LanguageFromLocale as a tag. "-1" parses as a number and is then
            // refused by the range test, which also protects later lookups by language.
            const bool numeric = ec == std::errc() && end == tag.data() + tag.size();
            number = numeric ? number : LanguageManager::LanguageFromLocale(tag);
            if (number < 0 || number >= LanguageManager::kLanguageCount) {
                std::fprintf(stderr, "orbalune textfit: --language wants 0 to 17 or a tag\n%s",
                             kUsage);
                return kExitUsage;
            }
            languages.push_back(number);
        } else if (arg == "--scene" && i + 1 < context.args.size()) {
            const std::string& scene = context.args[++i];
            if (!IsGameScreenScene(scene) && scene != "editor") {
                std::fprintf(stderr, "orbalune textfit: unknown scene '%s'\n%s", scene.c_str(),
                             kUsage);
                return kExitUsage;
            }
            scenes.push_back(scene);
        } else if (arg == "--every-scene") {
            for (std::string& scene : GameScreenSceneNames()) {
                scenes.push_back(std::move(scene));
            }
            // The editor is not one of the game screens and is set up by its own function, so its
            // name is added by hand here and accepted separately under --scene.
            scenes.emplace_back("editor");
        } else if (arg == "--all") {
            all = true;
        } else if (arg == "--help" || arg == "-h") {
            std::printf("%s", kUsage);
            return kExitOk;
        } else {
            std::fprintf(stderr, "orbalune textfit: unexpected '%s'\n%s", arg.c_str(), kUsage);
            return kExitUsage;
        }
    }
    return RunGuarded("textfit", "the screens", [&] {
        return scenes.empty() ? RunCheck(context, languages, all)
                              : RunSceneCheck(context, languages, scenes, all);
    });
}

}  // namespace orbalune::app
