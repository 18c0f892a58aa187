// Level setup: reads the level file and configures the board, shooter, mission, stars,
// boosters and reward.

#include <algorithm>
#include <optional>

#include "board/BoardSpecials.h"
#include "board/CellControl.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "game/GameManager.h"
#include "level/CSVReader.h"
#include "level/LevelData.h"
#include "shooter/BubbleShooter.h"

namespace orbalune {

namespace S = BoardSpecials;

namespace {

// Turns a level file into the state of a new game: rows are read, typed into LevelData, then
// spread over the mission counters, board, shooter, item permissions and reward. dailyMissionType
// must be set beforehand, as it selects the file source, difficulty and reward. A file that cannot
// be played is refused before the board or shooter is touched, with the reason in levelRefusal.
// The used-special lists and cell pools are only appended to here, never emptied.
void AddOnce(std::vector<int>& list, int value) {
    if (std::ranges::find(list, value) == list.end()) {
        list.push_back(value);
    }
}

// "path:line:column: reason" of the level's first error, or of the errors past those kept.
std::string FirstError(const std::string& path, const LevelProblems& problems) {
    const auto error =
        std::ranges::find(problems, LevelProblem::Severity::Error, &LevelProblem::severity);
    const std::optional<LevelProblem> more = problems.More();
    if (error == problems.end() && !more) {
        return path + ": the level does not follow the format";
    }
    // A kept error wins over the one standing for those past the limit. An empty column prints as
    // a dash, as in "path:12:-: reason".
    const LevelProblem& first = error != problems.end() ? *error : *more;
    return path + ":" + std::to_string(first.line) + ":" +
           (first.column.empty() ? "-" : first.column) + ": " + first.reason;
}

// Logs the problems of a read level with its file and line; nothing when it cannot be played,
// and then `refusal` names the file and its first error.
std::optional<LevelData> Typed(const std::vector<LevelRow>& rows, const std::string& path,
                               std::string& refusal) {
    LevelDataResult result = LevelData::FromRows(rows);
    // Logged before the playable test, so a level that is accepted still reports its lesser
    // problems.
    LogProblems("[GameManager.LevelSet] ", path, result.problems);
    if (!result.Playable()) {
        refusal = FirstError(path, result.problems);
        return std::nullopt;
    }
    return std::move(result.data);
}

}  // namespace

// Reseeds the generator it points to.
// NOLINTNEXTLINE(readability-make-member-function-const)
void GameManager::LevelInitialize() {
    // Reseeding needs both parts; with either missing the generator carries on with its present
    // sequence.
    if (random != nullptr && wallClock != nullptr) {
        random->SeedFromClock(*wallClock);
    }
}

bool GameManager::LevelSet(int num) {
    // Switched off first, so a refused level leaves it off; an accepted one with a mission turns
    // it on again below.
    hitTargetUIsShown = false;

    // The level file.
    const bool daily = dailyMissionType > 0;
    std::optional<LevelData> data;
    levelRefusal.clear();
    // An override file wins over both the numbered and the daily file, but num still selects the
    // summary and daily rules still apply.
    if (!levelFileOverride.empty()) {
        CsvTable table = CSVReader::ParseFile(levelFileOverride);
        if (!table.opened) {
            levelRefusal = levelFileOverride.string() + ": cannot read the file: " + table.error;
            ORB_ERROR("level " + std::to_string(num) + " is not started: " + levelRefusal);
            return false;
        }
        levelData = std::move(table.rows);
        data = Typed(levelData, levelFileOverride.string(), levelRefusal);
    } else {
        const std::string file = "LevelData_" + std::to_string(num);
        levelData = daily ? CSVReader::ReadDailyMission(file) : CSVReader::Read(file);
        data = Typed(levelData, CSVReader::fullPath, levelRefusal);
    }
    if (!data) {
        ORB_ERROR("level " + std::to_string(num) + " is not started: " + levelRefusal);
        return false;
    }
    const LevelData& d = *data;

    cellData.clear();
    if (const LevelValue* cell = levelData.front().Find("CELL"); cell != nullptr) {
        // Kept in a variable for the whole loop, because the codes are string views that may point
        // into it.
        const std::string text = cell->ToText();
        for (std::string_view code : LevelData::SplitCells(text)) {
            cellData.emplace_back(code);
        }
    }
    // Comes after the refusals, so a level that does not start leaves the generator alone.
    LevelInitialize();

    // Mission and its counters; every counter is at least 1.
    m_eMission = d.mission == 1   ? EMission::BOSS
                 : d.mission == 2 ? EMission::TREASURE
                                  : EMission::NORMAL;
    // Zero and negative values become 1, and larger ones pass: -3 gives 1, 5 gives 5.
    const auto atLeastOne = [](int v) { return v < 2 ? 1 : v; };
    m_nATKCount = atLeastOne(d.atkCount);
    m_nLeftHitCount = m_nMaxLeftHitCount = atLeastOne(d.hitCount);
    m_nLeftRegenCount = m_nMaxLeftRegenCount = atLeastOne(d.regenCount);
    hitTargetUIsShown = d.mission != 0;
    hitTargetControl.LevelStart(num, m_eMission);
    attackPicked_.reserve(static_cast<std::size_t>(m_nATKCount));
    SetTargetTrigger("Boss.Idle");
    const LevelSummary* summary = SummaryOf(num);
    // Cleared even when there is no summary, so the previous level's specials do not linger.
    levelSummaryUsedSpecial_1.clear();
    if (summary != nullptr) {
        levelSummaryUsedSpecial_1.assign(summary->specialBubbleSet.begin(),
                                         summary->specialBubbleSet.end());
    }

    // Board.
    gridSizeX = d.gridX;
    gridSizeY = d.gridY;
    // The grid has to exist before the cells are counted and filled below.
    if (cellMaker != nullptr) {
        cellMaker->CreateGridBySync(gridSizeX, gridSizeY, m_eMission);
    }
    if (cellManager != nullptr) {
        const int cellCount = cellManager->CellCount();
        // The smallest of the three bounds both the codes and the cells: 80 codes, 100 cells and a
        // 9 by 10 grid give 80, and cells 80 to 99 are emptied.
        const int limit =
            std::min({static_cast<int>(d.cells.size()), cellCount, gridSizeX * gridSizeY});
        for (int i = 0; i < cellCount; ++i) {
            CellControl& cell = *cellManager->Cell(i);
            if (i >= limit) {
                cell.SetContent(false, S::kOrdinary, S::kNone, 0, -1);
                continue;
            }
            const CellCode& code = d.cells[static_cast<std::size_t>(i)];
            cell.SetContent(code.present, code.baseSpecial, code.overlaySpecial, code.firstColor,
                            code.secondColor);
            // Read back from the cell rather than from the code, so the lists and pools follow
            // what the cell really holds.
            const int base = cell.specialBubbleNumber[0];
            const int overlay = cell.specialBubbleNumber[1];
            if (base != S::kOrdinary) {
                AddOnce(usedSpecialNum_0, base);
            }
            if (overlay != S::kNone) {
                // Counters of different values share one entry, kCounterFirst, so three cells with
                // three counts add a single kind.
                AddOnce(usedSpecialNum_1, S::IsCounter(overlay) ? S::kCounterFirst : overlay);
            }
            // A cell joins at most one pool, and the order decides which: a cloud under a counter
            // goes to the counters, while a cloud under a curtain goes to the clouds. The pools
            // hold plain pointers, valid only as long as the cells are.
            if (S::IsCounter(overlay)) {
                counterCellControlPool.push_back(&cell);
            } else if (base == S::kCloud) {
                cloudCellControlPool.push_back(&cell);
            } else if (overlay == S::kCurtain) {
                curtainCellControlPool.push_back(&cell);
            } else if (overlay == S::kMask) {
                maskCellControlPool.push_back(&cell);
            } else if (overlay == S::kMorph) {
                morphCellControlPool.push_back(&cell);
            }
        }
    }

    // Shooter: shots and the fixed colours of the first shots.
    if (bubbleShooter != nullptr) {
        BubbleShooter& s = *bubbleShooter;
        s.leftBubbleCount = s.maxBubbleCount = d.bubbleCount;
        s.levelBubbleColorNum = d.colorSequence.colors;
        // The sequence may be shorter than two; a place without a fixed colour keeps the colour it
        // had.
        if (!s.levelBubbleColorNum.empty()) {
            s.bubbleColorNum[0] = s.levelBubbleColorNum[0];
        }
        if (s.levelBubbleColorNum.size() >= 2) {
            s.bubbleColorNum[1] = s.levelBubbleColorNum[1];
        }
        s.PrintStartColor();
    }

    starScore = d.starScore;
    maxScore = d.starMax;
    for (std::size_t i = 0; i < itemUseAble.size(); ++i) {
        // Daily levels allow all the items, whatever the file's flags say.
        itemUseAble[i] = daily || d.itemFlags.usable[i];
    }
    // Daily types 1 to 4 become difficulties 0 to 3, and the file's own value is ignored.
    levelDifficulty = daily ? dailyMissionType - 1 : d.levelDifficulty;

    // Reset so that no reward carries over from the level before; a level that is not daily leaves
    // here with none.
    rewardCoin = 0;
    rewardItem = {};
    if (daily) {
        // Types 1 and 2 give one item, at index 0 and index 3; types 3 and 4 give 5 and 7 coins.
        // RewardCollect uses the index as the special bubble's number, so the positions matter.
        switch (dailyMissionType) {
            case 1:
                rewardItem[0] = 1;
                break;
            case 2:
                rewardItem[3] = 1;
                break;
            case 3:
                rewardCoin = 5;
                break;
            case 4:
                rewardCoin = 7;
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace orbalune
