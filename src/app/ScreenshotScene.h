#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Command.h"

namespace orbalune {
class MainScreen;
class UIManager;
namespace engine {
class MemoryPreferenceStore;
class Runtime;
}  // namespace engine
}  // namespace orbalune

namespace orbalune::app {

class WindowGame;
class WindowHost;
struct WindowGameSetup;

// A level number (1 or more) written in plain decimal, or nothing.
std::optional<int> ParseLevelNumber(std::string_view digits);
// The level of a "mission:N" scene name, or nothing for any other name.
std::optional<int> ParseMissionScene(std::string_view scene);
// title, main, mission:N, setting, languages, achievements and quit: the game's own screens.
bool IsGameScreenScene(std::string_view scene);
// The timed bonus and reward window scenes (daily_bonus, spinner, reward_box, ...).
bool IsBonusScene(std::string_view scene);
// Every game screen scene by name: each screen, window, tutorial and rating window once.
std::vector<std::string> GameScreenSceneNames();

// tutorial:KEY: one tutorial over the play screen of a level (ScreenshotTutorialScene.cpp).
struct TutorialScene {
    std::string_view key;
    int list = 0;  // 0 base, 1 overlay, 2 booster window, 3 booster popup, 4 level box
    int num = 0;
    int level = 1;
};
std::optional<TutorialScene> ParseTutorialScene(std::string_view scene);
// The keys, joined by '|', for the usage text.
std::string TutorialSceneKeys();
// rate, rate_thanks and opinion: the rating windows over the level start window.
bool IsRateScene(std::string_view scene);
// Starts the scene's level behind the tutorial and puts the tutorial up; false (said) when the
// level does not start.
bool ShowTutorialScene(WindowGame& game, engine::Runtime& runtime, const TutorialScene& t);
void ShowRateScene(MainScreen& main, UIManager& ui, std::string_view scene, int level);
// The device region a scene is shown in: the one given (--region), else KR for "gdpr_ko", FR
// for "gdpr_eu" and none for the rest.
std::string SceneRegion(std::string_view scene, const std::optional<std::string>& given);
// The stored progress a scene shows: past the first start, every level before the one shown
// cleared with 1 to 3 stars, 1250 coins.
void SeedScenePlayer(engine::MemoryPreferenceStore& prefs, std::string_view scene, int mapLevel);
// Boots the game (or the title) on the host and opens the scene's windows, in a language (0 to
// 17; -1 keeps the start-up's). Failures are said on stderr under the command's name.
int PrepareGameScreenScene(WindowHost& host, const WindowGameSetup& setup, std::string_view scene,
                           int mapLevel, int language, const char* command);
// language: a language number (0 to 17) to show the screen in; -1 keeps the start-up's.
int RunGameScreenScene(const CommandContext& context, std::string_view scene,
                       const std::filesystem::path& out, int width, int height, int mapLevel,
                       int language = -1);

// The level editor on one level of the data folder, once it has started and loaded it; in a
// language (0 to 17) or, with -1, English.
int RunEditorScreenshot(const CommandContext& context, int level, const std::filesystem::path& out,
                        int width, int height, int language = -1);

// The play screen of one level after a play script.
struct LevelShot {
    int level = 1;
    std::filesystem::path levelFile;  // played instead of the data folder's level when set
    std::filesystem::path script;     // none: the level as it starts
    std::filesystem::path out;
    int width = 720;
    int height = 1280;
    int language = -1;  // 0 to 17; -1: the start-up's
};
int RunLevelScreenshot(const CommandContext& context, const LevelShot& shot);

}  // namespace orbalune::app
