#pragma once

// The real game scene booted headless through HeadlessGame: a memory store, a fixed seed, a
// clock that moves with the frames, and a level given inline (written as LevelData_N.csv into
// a throwaway data folder) or taken from the repository's data folder.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/HeadlessGame.h"
#include "level/CSVReader.h"

namespace orbalune::test {

// One level file: the editor's columns with plain defaults; a column set to nullopt is left
// out of the file.
struct LevelText {
    std::vector<std::string> rows;  // each a row of codes joined by ';'
    std::map<std::string, std::optional<std::string>, std::less<>> columns{
        {"LEVEL", "1"},          {"BUBBLE_COUNT", "20"},
        {"BUBBLE_COLOR", "x"},   {"LEVEL_DIFFICULTY", "0"},
        {"STAR_SCORE_0", "100"}, {"STAR_SCORE_1", "200"},
        {"STAR_SCORE_2", "300"}, {"STAR_MAX", "400"},
        {"REWARD_COIN", "0"},    {"REWARD_ITEM", "x0000"},
        {"ITEM", "OOOOO"},       {"GROUP_COLOR", "0"},
        {"MATCH_RATE", "1"},     {"GRID_X", "11"},
        {"GRID_Y", "20"},        {"MISSION", "0"},
        {"ATK_COUNT", "1"},      {"HIT_COUNT", "1"},
        {"REGEN_COUNT", "1"}};

    LevelText& Set(const std::string& column, std::optional<std::string> value) {
        columns[column] = std::move(value);
        return *this;
    }

    [[nodiscard]] std::string Csv() const {
        std::string header = "CELL";
        std::string values;
        for (const std::string& row : rows) {
            values += (values.empty() ? "" : ";") + row;
        }
        for (const auto& [name, value] : columns) {
            if (value) {
                header += "," + name;
                values += "," + *value;
            }
        }
        return header + "\n" + values + "\n";
    }
};

// A row of `width` codes: `fill` everywhere except the given (column, code) pairs.
inline std::string CodeRow(int width, const char* fill,
                           std::initializer_list<std::pair<int, const char*>> cells = {}) {
    std::string row;
    for (int c = 0; c < width; ++c) {
        const char* code = fill;
        for (const auto& [column, given] : cells) {
            if (column == c) {
                code = given;
            }
        }
        row += (c > 0 ? ";" : "") + std::string(code);
    }
    return row;
}

class GameHarness {
public:
    // An inline level, played as level 1 of a data folder of its own; on a fresh store in
    // memory unless one is given.
    explicit GameHarness(const LevelText& level, std::uint64_t seed = 7,
                         std::function<void(engine::PreferenceStore&)> prepare = {},
                         engine::PreferenceStore* store = nullptr)
        : folder_(MakeFolder(level)), game_(Options(folder_, seed, store)), store_(store) {
        if (prepare) {
            prepare(this->store());
        }
    }
    ~GameHarness() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;
    GameHarness(GameHarness&&) = delete;
    GameHarness& operator=(GameHarness&&) = delete;

    // Boots to the main window and starts level 1 as the play button does.
    bool Start() { return game_.Boot() && game_.StartLevel(1); }

    HeadlessGame& game() { return game_; }
    GameManager& gm() { return game_.scene->gameManager; }
    BubbleShooter& shooter() { return game_.scene->bubbleShooter; }
    CellManager& cells() { return game_.scene->cellManager; }
    UIManager& ui() { return game_.scene->uiManager; }
    engine::PreferenceStore& store() { return store_ != nullptr ? *store_ : game_.memoryStore; }

    bool Shoot(float dx, float dy) { return game_.Shoot({dx, dy}); }
    void Step(int frames = 1) { game_.Step(frames); }
    std::string Code(int cell) { return cells().ReadCellCode(cell); }

private:
    static std::filesystem::path MakeFolder(const LevelText& level) {
        static int counter = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info != nullptr ? info->name() : "harness";
        std::replace(name.begin(), name.end(), '/', '_');
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("orbalune_game_" + std::to_string(getpid()) +
                                                      "_" + name + "_" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "LevelData");
        std::ofstream(root / "LevelData" / "LevelData_1.csv") << level.Csv();
        return root;
    }
    static HeadlessGameOptions Options(const std::filesystem::path& folder, std::uint64_t seed,
                                       engine::PreferenceStore* store) {
        HeadlessGameOptions o;
        o.seed = seed;
        o.dataDir = folder;
        o.store = store;
        return o;
    }

    std::filesystem::path folder_;
    HeadlessGame game_;
    engine::PreferenceStore* store_ = nullptr;
};

}  // namespace orbalune::test
