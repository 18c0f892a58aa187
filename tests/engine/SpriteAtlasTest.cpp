/*
 * Checks how SpriteAtlas parses its text manifest, and that the art and sounds made by the build
 * match the names the game uses. The parser tests pass a manifest in through a temporary folder or
 * straight from a string, and read the reports back through a LogCapture, which must exist before
 * the call whose messages it collects. The art tests hold the committed key list against the
 * board's tables, then against the built atlas. Built files are looked for beside the binary, and
 * a test whose atlas manifest or sound list is absent skips instead of failing.
 */
#include "engine/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "board/ResourceManager.h"
#include "engine/store/LogCapture.h"
#include "engine/store/TempFolder.h"

namespace {

using orbalune::engine::LogLevel;
using orbalune::engine::SpriteAtlas;
using orbalune::test::LogCapture;
using orbalune::test::TempFolder;

// A sprite record reads key, page, x, y, width, height, pivot x, pivot y. One record ends in CRLF,
// so a carriage return left on the last pivot would show up as a bad line. The keys are not in
// alphabetical order, which lets the Keys() check tell sorted output from file order.
constexpr const char* kFixture =
    "orbalune-atlas 1\n"
    "# two pages\n"
    "page 0 atlas_0.png 256 256\n"
    "page 1 atlas_1.png 128 64\n"
    "\n"
    "sprite bubble_red 0 2 2 120 120 0.5 0.5\r\n"
    "sprite launcher 1 0 0 64 64 0.5 0.85\n"
    "sprite bubble_blue 0 124 2 120 120 0.5 0.5\n";

TEST(SpriteAtlas, ReadsPagesAndSprites) {
    TempFolder dir;
    TempFolder::WriteFile(dir / "atlas.txt", kFixture);
    SpriteAtlas atlas;
    ASSERT_TRUE(atlas.Load(dir / "atlas.txt"));
    ASSERT_EQ(atlas.Pages().size(), 2u);
    // The manifest gives the bare name atlas_1.png; loading from a file joins it to the manifest's
    // own folder.
    EXPECT_EQ(atlas.Pages()[1].file, dir / "atlas_1.png");
    EXPECT_EQ(atlas.Pages()[1].width, 128);
    EXPECT_EQ(atlas.Pages()[1].height, 64);
    EXPECT_EQ(atlas.Size(), 3u);
    EXPECT_EQ(atlas.Keys(), (std::vector<std::string>{"bubble_blue", "bubble_red", "launcher"}));

    const auto* launcher = atlas.Find("launcher");
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->page, 1);
    EXPECT_EQ(launcher->w, 64);
    EXPECT_FLOAT_EQ(launcher->pivotY, 0.85f);
    const auto* blue = atlas.Find("bubble_blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->x, 124);
    EXPECT_EQ(blue->y, 2);
}

TEST(SpriteAtlas, MissingKeyIsReportedOnceWithTheManifest) {
    SpriteAtlas atlas;
    ASSERT_TRUE(atlas.LoadFromText(kFixture, "fixture.txt"));
    LogCapture log;
    EXPECT_EQ(atlas.Find("bubble_gold"), nullptr);
    EXPECT_EQ(atlas.Find("bubble_gold"), nullptr);
    EXPECT_EQ(atlas.Find(""), nullptr);  // an empty key means "no picture", not a fault
    EXPECT_FALSE(atlas.Contains("bubble_gold"));
    // Four lookups above miss, yet one warning is allowed: the repeated Find stays quiet, and
    // neither the empty key nor Contains adds a report.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_NE(log.Find(LogLevel::Warning, {"bubble_gold", "fixture.txt"}), "");
    EXPECT_EQ(atlas.Find("bubble_red")->x, 2);
}

TEST(SpriteAtlas, MissingFileLeavesAnEmptyAtlas) {
    TempFolder dir;
    SpriteAtlas atlas;
    // The atlas is filled first so that the failed Load has something to throw away; without this,
    // stale pages and sprites left in use would go unnoticed.
    ASSERT_TRUE(atlas.LoadFromText(kFixture, "fixture.txt"));
    LogCapture log;
    EXPECT_FALSE(atlas.Load(dir / "nope.txt"));
    EXPECT_TRUE(atlas.Empty());
    EXPECT_TRUE(atlas.Pages().empty());
    EXPECT_NE(log.Find(LogLevel::Error, {"nope.txt"}), "");
    EXPECT_EQ(atlas.Find("bubble_red"), nullptr);
}

TEST(SpriteAtlas, WrongHeaderLeavesAnEmptyAtlas) {
    // In order: no text at all, a blank line and a comment, a record where the header belongs, and
    // a header with version 2 instead of 1.
    for (const char* text : {"", "\n# only a comment\n", "page 0 a.png 1 1\n",
                             "orbalune-atlas 2\nsprite a 0 0 0 1 1 0.5 0.5\n"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        SpriteAtlas atlas;
        EXPECT_FALSE(atlas.LoadFromText(text, "bad.txt"));
        EXPECT_TRUE(atlas.Empty());
        EXPECT_NE(log.Find(LogLevel::Warning, {"bad.txt"}), "");
    }
}

TEST(SpriteAtlas, BadLinesAreSkippedNamingFileAndLine) {
    const std::string text =
        "orbalune-atlas 1\n"                            // 1
        "page 0 atlas_0.png 100 100\n"                  // 2
        "page 2 atlas_2.png 100 100\n"                  // 3: out of order
        "page 1 atlas_1.png 0 100\n"                    // 4: zero width
        "sprite ok 0 0 0 10 10 0.5 0.5\n"               // 5
        "sprite short 0 0 0 10 10\n"                    // 6: fields missing
        "sprite far 0 95 0 10 10 0.5 0.5\n"             // 7: past the page edge
        "sprite nopage 1 0 0 10 10 0.5 0.5\n"           // 8: no such page
        "sprite word 0 0 x 10 10 0.5 0.5\n"             // 9: not a number
        "sprite big 0 0 0 2147483647 10 0.5 0.5\n"      // 10: overflowing size
        "frame ok 0\n"                                  // 11: unknown record
        "sprite ok 0 20 20 10 10 0.5 0.5\n"             // 12: repeated key
        "sprite a b c d e f g h i j k l m n o p q r\n"  // 13: far too many fields
        "sprite neg 0 -1 0 10 10 0.5 0.5\n";            // 14: negative position
    LogCapture log;
    SpriteAtlas atlas;
    // Bad records do not fail the load; each one costs only itself.
    ASSERT_TRUE(atlas.LoadFromText(text, "atlas.txt"));
    EXPECT_EQ(atlas.Keys(), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(atlas.Find("ok")->x, 0);
    EXPECT_EQ(atlas.Pages().size(), 1u);
    for (int line : {3, 4, 6, 7, 8, 9, 10, 11, 13, 14}) {
        EXPECT_NE(log.Find(LogLevel::Warning, {"atlas.txt:" + std::to_string(line) + ":"}), "")
            << "line " << line;
    }
    EXPECT_NE(log.Find(LogLevel::Warning, {"\"ok\"", "more than once"}), "");
}

TEST(SpriteAtlas, ReloadReplacesEverythingAndForgetsReports) {
    SpriteAtlas atlas;
    ASSERT_TRUE(atlas.LoadFromText(kFixture, "first.txt"));
    // This miss marks the key as reported under the first manifest. After the reload the same key
    // must resolve normally, while bubble_red from the old manifest must be gone.
    EXPECT_EQ(atlas.Find("gone"), nullptr);
    ASSERT_TRUE(atlas.LoadFromText(
        "orbalune-atlas 1\npage 0 p.png 8 8\nsprite gone 0 0 0 8 8 0 1\n", "second.txt"));
    EXPECT_EQ(atlas.Size(), 1u);
    EXPECT_EQ(atlas.Find("bubble_red"), nullptr);
    ASSERT_NE(atlas.Find("gone"), nullptr);
    EXPECT_FLOAT_EQ(atlas.Find("gone")->pivotY, 1.0f);
}

// The committed key list is what drawing code relies on: every picture key the board's
// resource tables name must be in it.
std::vector<std::string> CommittedKeys() {
    // A file that cannot be opened gives an empty list rather than an error, so a caller has to
    // check the size before trusting a loop over the keys.
    std::ifstream in(std::filesystem::path(ORBALUNE_SOURCE_DIR) / "assets/art/sprites.txt");
    std::vector<std::string> keys;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        // The first word of a line is the key and the rest is ignored. On a blank line the
        // extraction fails, so key[0] is read only when there is a key.
        if (fields >> key && key[0] != '#') {
            keys.push_back(key);
        }
    }
    return keys;
}

TEST(SpriteAtlasArt, KeyListHoldsEveryBoardPicture) {
    const std::vector<std::string> keys = CommittedKeys();
    ASSERT_GT(keys.size(), 100u);
    const auto listed = [&](const std::string& key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    const orbalune::ResourceManager resources;
    // The names spelled out here and in the numbered loops below do not come from the resource
    // tables, so a new boss, chest or mark colour has to be added here by hand to be covered.
    std::vector<std::string> used = {resources.grayBubbleSprite, "black_hole", "outline"};
    for (const auto* table : {&resources.specialBubbleSprite_0, &resources.specialBubbleSprite_1}) {
        used.insert(used.end(), table->begin(), table->end());
    }
    used.insert(used.end(), resources.ballSprite.begin(), resources.ballSprite.end());
    used.insert(used.end(), resources.duetBubbleSprite.begin(), resources.duetBubbleSprite.end());
    used.insert(used.end(), resources.specialBallSprite.begin(), resources.specialBallSprite.end());
    used.insert(used.end(), resources.specialBubbleSprite_2.begin(),
                resources.specialBubbleSprite_2.end());
    for (const char* colour : {"red", "yellow", "green", "sky", "blue", "pink"}) {
        used.push_back(std::string("mark_") + colour);
    }
    for (int boss = 1; boss <= 20; ++boss) {
        char key[32];
        // Two digits with a leading zero: boss 1 gives boss_01_idle and boss 20 gives
        // boss_20_idle.
        std::snprintf(key, sizeof(key), "boss_%02d_idle", boss);
        used.emplace_back(key);
    }
    for (int chest = 1; chest <= 5; ++chest) {
        char key[32];
        std::snprintf(key, sizeof(key), "treasure_%02d_idle", chest);
        used.emplace_back(key);
    }
    for (const std::string& key : used) {
        EXPECT_TRUE(listed(key)) << key;
    }
}

// The atlas the build made reads without a warning and holds every committed key.
TEST(SpriteAtlasArt, BuiltAtlasHoldsTheCommittedKeys) {
    const std::filesystem::path manifest =
        std::filesystem::path(ORBALUNE_BINARY).parent_path() / "assets" / "atlas.txt";
    if (!std::filesystem::exists(manifest)) {
        GTEST_SKIP() << "no built atlas at " << manifest;
    }
    LogCapture log;
    SpriteAtlas atlas;
    ASSERT_TRUE(atlas.Load(manifest));
    EXPECT_EQ(log.lines.size(), 0u);
    for (const std::string& key : CommittedKeys()) {
        EXPECT_TRUE(atlas.Contains(key)) << key;
    }
    // Together with the loop above, equal sizes mean the atlas has no extra sprites. A key listed
    // twice in the committed file also fails here, since the atlas keeps one sprite per key.
    EXPECT_EQ(atlas.Size(), CommittedKeys().size());
    for (const auto& page : atlas.Pages()) {
        EXPECT_TRUE(std::filesystem::exists(page.file)) << page.file;
    }
}

// An Ogg stream whose first packet is a Vorbis identification header.
bool IsOggVorbis(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // An Ogg page header takes 27 bytes plus one length byte for each segment. The identification
    // packet fits in one segment, so it starts at byte 28, and its type byte and the word vorbis
    // end at byte 34. A file shorter than 36 bytes is rejected by the read below.
    std::array<char, 36> head{};
    if (!in.read(head.data(), head.size())) {
        return false;
    }
    const std::string_view bytes(head.data(), head.size());
    return bytes.substr(0, 4) == "OggS" && bytes.substr(28, 7) == "\x01vorbis";
}

// The sounds the build made: every name the game plays is there, effects are short, music
// loops run 30 to 60 s, nothing is silent or clipped.
TEST(BuiltSounds, EveryNamedSoundIsMade) {
    const std::filesystem::path dir =
        std::filesystem::path(ORBALUNE_BINARY).parent_path() / "assets" / "sound";
    std::ifstream in(dir / "sounds.txt");
    if (!in) {
        GTEST_SKIP() << "no built sounds in " << dir;
    }
    struct Row {
        int channels = 0;
        double seconds = 0;
        double peak = 0;
    };
    std::map<std::string, Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        Row r;
        long long frames = 0;
        // The columns are name, channels, frames, seconds and peak; frames is read just to get
        // past it. A line that does not parse is dropped, so a damaged row surfaces later as a
        // missing name.
        if (line.empty() || line[0] == '#' ||
            !(fields >> name >> r.channels >> frames >> r.seconds >> r.peak)) {
            continue;
        }
        rows[name] = r;
    }
    std::vector<std::string> effects = {
        "bubble", "scroll", "shoot", "star_get", "bubble_rotate", "click",
        "get",    "coin",   "chain", "ice",      "black_hole",    "cloud",
        "glue",   "error",  "clear", "fail",     "boss_attack",   "boss_hit"};
    for (int i = 0; i < 8; ++i) {
        effects.push_back("pop_" + std::to_string(i));
    }
    for (int i = 0; i < 4; ++i) {
        effects.push_back("special_" + std::to_string(i));
    }
    for (int i = 0; i < 3; ++i) {
        effects.push_back("star_" + std::to_string(i));
    }
    for (int i = 0; i < 7; ++i) {
        effects.push_back("bs3_" + std::to_string(i));
    }
    for (const std::string& name : effects) {
        SCOPED_TRACE(name);
        // This must come before rows[name], because operator[] would insert a row of zeros for an
        // unknown name. Being an ASSERT, it ends the whole test at the first missing sound.
        ASSERT_EQ(rows.count(name), 1u);
        EXPECT_TRUE(IsOggVorbis(dir / (name + ".ogg")));
        EXPECT_EQ(rows[name].channels, 1);
        EXPECT_GT(rows[name].seconds, 0.03);
        EXPECT_LT(rows[name].seconds, 2.5);
        EXPECT_LT(rows[name].peak, -0.5);
        EXPECT_GT(rows[name].peak, -20.0);
    }
    for (const char* name : {"music_menu", "music_play", "music_boss"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(rows.count(name), 1u);
        EXPECT_EQ(rows[name].channels, 2);
        EXPECT_GE(rows[name].seconds, 30.0);
        EXPECT_LE(rows[name].seconds, 60.0);
        EXPECT_TRUE(IsOggVorbis(dir / (std::string(name) + ".ogg")));
    }
    // The game's folder holds only what it reads: no WAV beside the Ogg files.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        EXPECT_NE(entry.path().extension(), ".wav") << entry.path();
    }
    // The generator's WAV (kept apart) matches its header: 44 bytes plus 16-bit samples.
    const auto size = std::filesystem::file_size(dir.parent_path() / "sound_wav" / "pop_0.wav");
    // Effects are mono, so a frame is one 2-byte sample: 0.1 s is 4410 samples, or 44 + 8820 =
    // 8864 bytes. Adding 0.5 before the cast rounds to the nearest sample, since a product just
    // under a whole number would otherwise lose one.
    EXPECT_EQ(size, 44u + static_cast<std::uintmax_t>(rows["pop_0"].seconds * 44100.0 + 0.5) * 2u);
}

}  // namespace
