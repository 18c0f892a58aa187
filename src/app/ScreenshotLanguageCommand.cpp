// orbalune screenshot --scene language: one sample line per language, drawn by the game's text
// shaper into a PNG, with the count of missing glyphs per language printed as JSON.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/Command.h"
#include "app/LevelChoice.h"
#include "app/ScreenshotScene.h"
#include "app/WindowModule.h"
#include "engine/scene/Node.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "level/CSVReader.h"
#include "ui/FontTable.h"
#include "ui/LanguageManager.h"

#ifdef ORBALUNE_HAS_SDL
#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/SdlTextShaper.h"
#endif

namespace orbalune::app {

namespace {

// The consent text, the longest of the table.
constexpr int kLongRow = 195;

constexpr const char* kUsage =
    "usage: orbalune screenshot --scene "
    "title|main|mission:N|setting|languages|achievements|quit|language\n"
    "                           |daily_bonus|daily_bonus_reward|spinner|spinner_reward\n"
    "                           |free_coin|free_coin_reward|reward_box|lucky_wheel\n"
    "                           |lucky_wheel_reward|sponsored|sale|sale_running|rate\n"
    "                           |rate_thanks|opinion\n"
    "                           |tutorial:KEY (an unknown KEY lists the keys)\n"
    "                           --out FILE.png [--size WxH] [--map-level N] [--language L]\n"
    "                           [--data DIR]   (L: 0 to 17 or a tag such as ko, ar, th)\n"
    "       orbalune screenshot --scene editor [--level N] --out FILE.png [--size WxH]\n"
    "                           [--language L] [--data DIR]   (default size 1600x900)\n"
    "       orbalune screenshot (--level N | --level-file FILE) [--after SCRIPT] --out FILE.png\n"
    "                           [--size WxH] [--language L] [--data DIR]\n"
    "SCRIPT is a `sim` script (orbalune sim --help) of at most 1000000 frames in all; FILE and\n"
    "SCRIPT may hold at most 16 MiB each.\n";

// The defaults are those of the language scene; the other scenes pass their own size when --size
// is missing.
struct Size {
    int width = 1200;
    int height = 1400;
};

// Reads WIDTHxHEIGHT, split at the first x. Each half must be a number that fills its side
// completely, and both limits are allowed values: "720x1280" and "64x8192" pass, while "720x",
// "720x1280x2" and "32x32" give no size. A failed half cannot leak a default from Size, because
// the whole result is then empty.
std::optional<Size> ParseSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    Size size;
    const auto w = std::from_chars(text.data(), text.data() + x, size.width);
    const auto h = std::from_chars(text.data() + x + 1, text.data() + text.size(), size.height);
    if (w.ec != std::errc() || w.ptr != text.data() + x || h.ec != std::errc() ||
        h.ptr != text.data() + text.size() || size.width < 64 || size.height < 64 ||
        size.width > 8192 || size.height > 8192) {
        return std::nullopt;
    }
    return size;
}

// Replaces the first occurrence only; a text without the mark comes back unchanged, so a
// translation that lacks it still yields a line.
std::string Replace(std::string text, std::string_view mark, std::string_view value) {
    if (const std::size_t at = text.find(mark); at != std::string::npos) {
        text.replace(at, mark.size(), value);
    }
    return text;
}

#ifdef ORBALUNE_HAS_SDL
// Works in three rounds: it collects the texts of every language, finds one letter size that suits
// all of them, then draws, measures and reports each language in its own row. Missing glyphs fail
// the run only at the very end, so the picture and the report are there to look at.
int RunLanguageScene(const CommandContext& context, const std::filesystem::path& out, Size size) {
    if (context.dataDir.empty()) {
        std::fprintf(stderr, "orbalune screenshot: no data folder (use --data DIR)\n");
        return kExitFailure;
    }
    // A static setting: it is in place before the manager initializes, and it keeps this value
    // after the function returns.
    CSVReader::resourcesFolder = context.dataDir;
    // The loop below switches the language for every row, and a store in memory keeps those
    // switches out of the player's profile. It is declared before the node that holds the manager,
    // so it is destroyed after it and the pointer stays valid.
    engine::MemoryPreferenceStore prefs;
    engine::Node holder("LanguageManager");
    auto& manager = holder.AddComponent<LanguageManager>();
    manager.preferenceStore = &prefs;
    manager.Initialize();

    platform::SdlTextShaper shaper;
    if (!shaper.Open()) {
        std::fprintf(stderr, "orbalune screenshot: no fonts (run scripts/setup.sh)\n");
        return kExitFailure;
    }
    platform::SurfacePtr canvas(
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!canvas) {
        std::fprintf(stderr, "orbalune screenshot: %s\n", SDL_GetError());
        return kExitFailure;
    }
    SDL_FillRect(canvas.get(), nullptr, SDL_MapRGBA(canvas->format, 24, 28, 48, 255));

    // The extra row is split into half a row above the first line and about half below the last.
    // At 1400 high with 18 languages a row is 1400 / 19 = 73, so rows start at 36, 109, 182 and so
    // on, and the last ends at 1350.
    const int rowHeight = size.height / (LanguageManager::kLanguageCount + 1);
    const int labelWidth = size.width / 8;
    const int margin = size.width / 40;
    // What is left for the sample: at 1200 wide the label takes 150 and the two margins 30 each,
    // which leaves 990.
    const int room = size.width - labelWidth - 2 * margin;

    // The language's own words with digits and a Latin name in them: the bidi split, the marks
    // of Thai and Devanagari and the joins of Arabic all show here.
    std::vector<std::string> samples;
    std::vector<std::string> longTexts;
    // GetString answers in the language set last, so all texts are copied out here, one language
    // at a time. The later loops use only the copies and the shaper's own language.
    for (int num = 0; num < LanguageManager::kLanguageCount; ++num) {
        manager.LanguageSet(num);
        longTexts.push_back(manager.GetString(kLongRow));
        samples.push_back(manager.GetString(StringRow::kLevel) + " 12 · " +
                          Replace(manager.GetString(StringRow::kFreeCoinOffer), "{0}", "10") +
                          " · " + manager.GetString(0) + " · " +
                          manager.GetString(StringRow::kDailyMissionFirst));
    }
    // Measuring, drawing and wrapping all take the role from here. If they differed, the width
    // measured for a line would not be the width drawn.
    auto roleOf = [](int num) {
        return num == LanguageManager::kThai ? FontTable::kThaiRole : FontTable::kBodyRole;
    };
    // One size for every line, as large as the widest line allows.
    int pixels = std::max(10, rowHeight * 9 / 20);
    float widest = 1.0f;
    for (int num = 0; num < LanguageManager::kLanguageCount; ++num) {
        shaper.SetLanguage(num);
        widest = std::max(
            widest,
            shaper.ShapeLine(samples[static_cast<std::size_t>(num)], roleOf(num), pixels).width);
    }
    // Width grows roughly in step with the letter size, so one scaling is enough: 32 pixels with a
    // widest line of 1980 in a room of 990 becomes 16. The size never goes below 8, so in a very
    // narrow picture a line can still be wider than the room.
    if (widest > static_cast<float>(room)) {
        pixels = std::max(
            8, static_cast<int>(static_cast<float>(pixels) * static_cast<float>(room) / widest));
    }

    nlohmann::json languages = nlohmann::json::array();
    int missingTotal = 0;
    for (int num = 0; num < LanguageManager::kLanguageCount; ++num) {
        shaper.SetLanguage(num);
        const std::string& sample = samples[static_cast<std::size_t>(num)];
        const std::string_view role = roleOf(num);
        // Shaped separately from the drawing below, with the same text, role and size, to get the
        // glyph list and the missing count for the report.
        const platform::ShapedLine shaped = shaper.ShapeLine(sample, role, pixels);
        const bool rtl = FontTable::Language(num).rightToLeft;

        const int top = rowHeight / 2 + num * rowHeight;
        shaper.SetLanguage(LanguageManager::kEnglish);  // the label is English, left to right
        platform::SurfacePtr label = shaper.RenderSurface(
            std::to_string(num) + " " + std::string(FontTable::Language(num).tag), "body",
            std::max(8, rowHeight / 3), {150, 160, 190, 255});
        // A label or line that could not be rendered leaves its place in the picture blank; the
        // language still gets its entry in the report.
        if (label) {
            SDL_Rect at{margin, top + (rowHeight - label->h) / 2, label->w, label->h};
            SDL_BlitSurface(label.get(), nullptr, canvas.get(), &at);
        }
        // The label switched the shaper to English. The sample, the face names and the wrapping
        // below all need the row's own language back.
        shaper.SetLanguage(num);
        platform::SurfacePtr line = shaper.RenderSurface(
            sample, role, pixels, {255, 255, 255, 255},
            rtl ? platform::TextAlign::Right : platform::TextAlign::Left, 2, {10, 12, 30, 255});
        if (line) {
            // Right-to-left lines end at the right margin, the others start after the label. At
            // 1200 wide, a line of 800 starts at 1200 - 30 - 800 = 370 in the first case and at 30
            // + 150 = 180 in the second.
            const int left = rtl ? size.width - margin - line->w : margin + labelWidth;
            SDL_Rect at{left, top + (rowHeight - line->h) / 2, line->w, line->h};
            SDL_BlitSurface(line.get(), nullptr, canvas.get(), &at);
        }

        // A set, so each font face used by the line is named once however many glyphs it supplies.
        std::set<std::string> faces;
        for (const platform::ShapedGlyph& g : shaped.glyphs) {
            faces.insert(shaper.FaceName(g.face));
        }
        // The longest row wrapped to the line's room: every line must fit.
        const std::vector<std::string> wrapped =
            shaper.WrapLines(longTexts[static_cast<std::size_t>(num)], role, pixels, room / 2);
        // Reported beside the limit given to WrapLines, which is half the row's room (495 of 990
        // at the default width), for the reader to compare. A line that is too wide does not
        // change the exit code.
        float wrappedWidest = 0.0f;
        for (const std::string& text : wrapped) {
            wrappedWidest = std::max(wrappedWidest, shaper.ShapeLine(text, role, pixels).width);
        }
        // Counts the sample lines only; glyphs missing from the wrapped long text are not part of
        // the total.
        missingTotal += shaped.missingGlyphs;
        languages.push_back({
            {"number", num},
            {"column", std::string(LanguageManager::oLanguages[static_cast<std::size_t>(num)])},
            {"tag", std::string(FontTable::Language(num).tag)},
            {"text", sample},
            {"glyphs", shaped.glyphs.size()},
            {"notdef", shaped.missingGlyphs},
            {"rightToLeft", shaped.rightToLeft},
            {"faces", faces},
            {"wrap", {{"room", room / 2}, {"lines", wrapped}, {"widest", wrappedWidest}}},
        });
    }
    // Keyed by the family name of each face, so the four scripts give four entries only while
    // their names differ.
    nlohmann::json cjk = nlohmann::json::object();
    for (const FontScript script :
         {FontScript::Korean, FontScript::Japanese, FontScript::ChineseSimplified,
          FontScript::ChineseTraditional}) {
        const FontFace& face = FontTable::Face(script, false);
        cjk[std::string(face.familyName)] = shaper.ResolvedIndex(face);
    }

    // The error code keeps create_directories from throwing and is not looked at: without the
    // folder, saving the PNG fails and reports it.
    std::error_code error;
    if (out.has_parent_path()) {
        std::filesystem::create_directories(out.parent_path(), error);
    }
    if (IMG_SavePNG(canvas.get(), out.string().c_str()) != 0) {
        std::fprintf(stderr, "orbalune screenshot: cannot write %s: %s\n", out.string().c_str(),
                     IMG_GetError());
        return kExitFailure;
    }
    const nlohmann::json report = {
        {"scene", "language"},    {"out", out.string()}, {"size", {size.width, size.height}},
        {"languages", languages}, {"cjkFaceIndex", cjk}, {"notdef", missingTotal},
    };
    // The texts come from data files, and a strict dump throws on bytes that are not UTF-8. With
    // the replace handler such bytes become the replacement character and the report is still
    // printed.
    std::printf("%s\n",
                report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    if (missingTotal > 0) {
        std::fprintf(stderr, "orbalune screenshot: %d glyphs have no face\n", missingTotal);
        return kExitFailure;
    }
    return kExitOk;
}
#endif

}  // namespace

// Reads all options first and then picks the scene, so the order of the options does not matter
// and a repeated one takes its last value. The order of the checks does matter: the editor accepts
// --level, so it is handled before the test that refuses a scene together with a level.
int WindowRunScreenshot(CommandContext& context) {
    std::string scene;
    std::filesystem::path out;
    std::optional<Size> size;
    int mapLevel = 1;
    // Below 0 means that no language was asked for; the value is passed on as it is, and the
    // editor scene then leaves the language preferences unset.
    int language = -1;
    std::optional<int> level;
    std::filesystem::path levelFile;
    std::filesystem::path script;
    for (std::size_t i = 0; i < context.args.size(); ++i) {
        const std::string& arg = context.args[i];
        // An option that stands last has no value, matches none of the branches and is reported as
        // unexpected at the end of the chain.
        const bool hasValue = i + 1 < context.args.size();
        if (arg == "--scene" && hasValue) {
            scene = context.args[++i];
        } else if (arg == "--level" && hasValue) {
            level = ParseLevelNumber(context.args[++i]);
            if (!level) {
                std::fprintf(stderr, "orbalune screenshot: --level wants a level number\n%s",
                             kUsage);
                return kExitUsage;
            }
        } else if (arg == "--level-file" && hasValue) {
            levelFile = context.args[++i];
        } else if (arg == "--after" && hasValue) {
            script = context.args[++i];
        } else if (arg == "--out" && hasValue) {
            out = context.args[++i];
        } else if (arg == "--size" && hasValue) {
            const std::optional<Size> parsed = ParseSize(context.args[++i]);
            if (!parsed) {
                // The index has already moved on to the value, so the message quotes the text that
                // was refused, not the option's name.
                std::fprintf(stderr,
                             "orbalune screenshot: --size wants WxH (64 to 8192), not '%s'\n%s",
                             context.args[i].c_str(), kUsage);
                return kExitUsage;
            }
            size = *parsed;
        } else if (arg == "--language" && hasValue) {
            const std::string_view tag = context.args[++i];
            int number = -1;
            // Text that is wholly a number is taken as the language number, anything else as a
            // locale tag: "11" is 11, while "ko" and "3x" go to LanguageFromLocale. Both results
            // pass the same range check, which also refuses "-1".
            const auto [end, ec] = std::from_chars(tag.data(), tag.data() + tag.size(), number);
            const bool numeric = ec == std::errc() && end == tag.data() + tag.size();
            language = numeric ? number : LanguageManager::LanguageFromLocale(tag);
            if (language < 0 || language >= LanguageManager::kLanguageCount) {
                std::fprintf(stderr, "orbalune screenshot: --language wants 0 to 17 or a tag\n%s",
                             kUsage);
                return kExitUsage;
            }
        } else if (arg == "--map-level" && hasValue) {
            const std::optional<int> parsed = ParseLevelNumber(context.args[++i]);
            mapLevel = parsed.value_or(0);
            if (!parsed) {
                std::fprintf(stderr, "orbalune screenshot: --map-level wants a level number\n%s",
                             kUsage);
                return kExitUsage;
            }
        } else {
            std::fprintf(stderr, "orbalune screenshot: unexpected '%s'\n%s", arg.c_str(), kUsage);
            return kExitUsage;
        }
    }
    // The editor screenshot shows a numbered level from the data folder, so a level file or a
    // script is refused here. Without --level it opens level 1.
    if (scene == "editor") {
        if (out.empty() || !levelFile.empty() || !script.empty()) {
            std::fprintf(stderr, "orbalune screenshot: the editor takes --level N and --out\n%s",
                         kUsage);
            return kExitUsage;
        }
        const Size screen = size.value_or(Size{1600, 900});
        return RunGuarded("screenshot", "the editor", [&] {
            return RunEditorScreenshot(context, level.value_or(1), out, screen.width, screen.height,
                                       language);
        });
    }
    // Either option makes this a picture of a level in play, which has no scene name and is the
    // one kind that accepts a script.
    const bool levelShot = level.has_value() || !levelFile.empty();
    if (levelShot && !scene.empty()) {
        std::fprintf(stderr, "orbalune screenshot: --scene or a level, not both\n%s", kUsage);
        return kExitUsage;
    }
    if (!levelShot && !script.empty()) {
        std::fprintf(stderr, "orbalune screenshot: --after needs --level or --level-file\n%s",
                     kUsage);
        return kExitUsage;
    }
    // A level without --out skips this block. Its scene is empty by now, so the next check answers
    // with the message that --out is needed.
    if (levelShot && !out.empty()) {
        const Size screen = size.value_or(Size{720, 1280});
        LevelShot shot;
        shot.level = level.value_or(1);
        shot.levelFile = levelFile;
        shot.script = script;
        shot.out = out;
        shot.width = screen.width;
        shot.height = screen.height;
        shot.language = language;
        return RunLevelScreenshot(context, shot);
    }
    if (scene.empty() || out.empty()) {
        std::fprintf(stderr, "orbalune screenshot: --scene and --out are needed\n%s", kUsage);
        return kExitUsage;
    }
    // Caught ahead of the general scene test so that the answer can list the valid keys. The 9 is
    // the length of "tutorial:", which leaves only the key in the message.
    if (scene.starts_with("tutorial:") && !ParseTutorialScene(scene)) {
        std::fprintf(stderr, "orbalune screenshot: no tutorial '%s'; the keys: %s\n",
                     scene.substr(9).c_str(), TutorialSceneKeys().c_str());
        return kExitUsage;
    }
    if (IsGameScreenScene(scene)) {
        // The screens stand on the data folder's levels; the level start window on its level.
        const LevelChoice choice{
            context.dataDir.empty() ? std::filesystem::path("data") : context.dataDir,
            ParseMissionScene(scene), std::nullopt, "--scene mission:"};
        // Tested before any drawing starts, so a level that cannot be used ends as a usage error
        // with its reason and no picture is begun.
        if (const std::string problem = choice.Problem(); !problem.empty()) {
            std::fprintf(stderr, "orbalune screenshot: %s\n", problem.c_str());
            return kExitUsage;
        }
        const Size screen = size.value_or(Size{720, 1280});
        return RunGuarded("screenshot", scene, [&] {
            return RunGameScreenScene(context, scene, out, screen.width, screen.height, mapLevel,
                                      language);
        });
    }
    // The editor, the level pictures and the game screens have all returned by now, so "language"
    // is the only name still accepted.
    if (scene != "language") {
        std::fprintf(stderr, "orbalune screenshot: unknown scene '%s'\n%s", scene.c_str(), kUsage);
        return kExitUsage;
    }
#ifdef ORBALUNE_HAS_SDL
    return RunGuarded("screenshot", scene,
                      [&] { return RunLanguageScene(context, out, size.value_or(Size{})); });
#else
    // Reached only after the options have passed every check, so a wrong call gets the same usage
    // error in a build without a renderer.
    std::fprintf(stderr, "orbalune screenshot: this build has no renderer (SDL2 was not found)\n");
    return kExitFailure;
#endif
}

}  // namespace orbalune::app
