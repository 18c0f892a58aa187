#include <algorithm>
#include <climits>
#include <cstdint>
#include <system_error>

#include "editor/EditorFieldRules.h"
#include "editor/EditorManager.h"
#include "editor/EditorStatic.h"
#include "level/CSVReader.h"
#include "level/CsvWriter.h"
#include "level/ItemFlags.h"
#include "level/LevelData.h"
#include "level/LevelValidator.h"
#include "level/LevelValue.h"

namespace orbalune {

namespace {

using namespace editor_fields;  // NOLINT(google-build-using-namespace)

// A level file of the largest grid is well under 1 MiB; anything past this is not one.
constexpr std::uintmax_t kMaxLevelFileBytes = std::uintmax_t{16} << 20U;

int MissionIndex(const EditorValues& values) {
    for (std::size_t i = 0; i < values.missionToggle.size(); ++i) {
        if (values.missionToggle[i]) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

std::string SaveText(const EditorManager& editor) {
    std::vector<std::string> names;
    std::vector<std::string> texts;
    for (auto& [column, value] : editor.SaveRow()) {
        names.push_back(std::move(column));
        texts.push_back(std::move(value));
    }
    std::string out;
    CsvWriter::AppendRow(out, names);
    CsvWriter::AppendRow(out, texts);
    return out;
}

// A level file (or its side file) read whole: nothing when it is missing, unreadable, larger
// than any level file or without a data row.
std::optional<CsvTable> ReadLevelTable(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "not a file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    if (size > kMaxLevelFileBytes) {
        error = std::to_string(size) + " bytes, more than a level file can be (" +
                std::to_string(kMaxLevelFileBytes) + ")";
        return std::nullopt;
    }
    CsvTable table = CSVReader::ParseFile(path);
    if (!table.opened) {
        error = "cannot read the file";
        return std::nullopt;
    }
    if (table.rows.empty()) {
        error = "lines : Empty !!";
        return std::nullopt;
    }
    return table;
}

// A grid size of a file, inside the sizes the editor builds; the default otherwise.
int GridSizeOf(const LevelRow& row, std::string_view column, int fallback,
               std::vector<std::string>& notes) {
    const LevelValue* value = row.Find(column);
    if (value == nullptr) {
        return fallback;
    }
    const std::optional<int> size = value->AsInt();
    if (!size || *size < CellMaker_Editor::kMinSize || *size > CellMaker_Editor::kMaxSize) {
        notes.push_back(std::string(column) + " \"" + value->ToText().substr(0, 32) + "\" is not " +
                        std::to_string(CellMaker_Editor::kMinSize) + " to " +
                        std::to_string(CellMaker_Editor::kMaxSize) + ", " +
                        std::to_string(fallback) + " used");
        return fallback;
    }
    return *size;
}

struct GridSize {
    int x = LevelData::kDefaultGridX;
    int y = LevelData::kDefaultGridY;
};

GridSize GridOf(const LevelRow& row, std::vector<std::string>& notes) {
    return {GridSizeOf(row, "GRID_X", LevelData::kDefaultGridX, notes),
            GridSizeOf(row, "GRID_Y", LevelData::kDefaultGridY, notes)};
}

std::string CellTextOf(const LevelRow& row) {
    const LevelValue* cell = row.Find("CELL");
    return cell != nullptr ? cell->ToText() : std::string();
}

// The side file holds work the level file does not: it is at least as new, or the level file
// is gone. Equal times count, since a coarse clock cannot tell which came first.
bool RecoveryWaiting(const std::filesystem::path& side, const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(side, ec)) {
        return false;
    }
    if (!std::filesystem::exists(file, ec)) {
        return true;
    }
    const auto sideTime = std::filesystem::last_write_time(side, ec);
    if (ec) {
        return false;
    }
    const auto fileTime = std::filesystem::last_write_time(file, ec);
    return ec || sideTime >= fileTime;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Paths

std::filesystem::path EditorManager::LevelPath(int levelNumber) const {
    return levelRoot_ / "LevelData" / ("LevelData_" + std::to_string(levelNumber) + ".csv");
}

std::filesystem::path EditorManager::AutosavePath(int levelNumber) const {
    std::filesystem::path side = LevelPath(levelNumber);
    side += ".autosave";
    return side;
}

// ---------------------------------------------------------------------------------------------
// Saving

std::optional<EditorMsg> EditorManager::SaveRefusal() const {
    const auto& field = values.dataInputField;
    if (std::ranges::any_of(field, [](const std::string& f) { return f.empty(); })) {
        return EditorMsg::FillAllData;
    }
    // Shots and coins have no check of their own: a non-number there is a value not entered.
    if (!IntOf(field[kBubbleCount]) || !IntOf(field[kRewardCoin])) {
        return EditorMsg::FillAllData;
    }
    const std::optional<int> levelNumber = IntOf(field[kLevel]);
    if (!levelNumber || *levelNumber <= 0) {
        return EditorMsg::LevelAboveZero;
    }
    std::optional<int> previous;
    for (std::size_t i = kStar0; i <= kStarMax; ++i) {
        const std::optional<int> score = IntOf(field[i]);
        if (!score || (previous && *score <= *previous)) {
            return EditorMsg::StarScores;
        }
        previous = score;
    }
    const std::optional<int> stage = IntOf(field[kGroupColor]);
    if (!stage || *stage < 0 || *stage > 999) {
        return EditorMsg::StageRange;
    }
    const std::optional<float> rate = NumberOf(field[kMatchRate]);
    if (!rate || *rate < 0.0f || *rate > 1.0f) {
        return EditorMsg::MissionRateRange;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> EditorManager::SaveRow() const {
    const auto& field = values.dataInputField;
    const auto& column = LevelData::kColumns;
    std::vector<std::pair<std::string, std::string>> row;
    row.reserve(column.size());
    auto add = [&row](std::string_view name, std::string value) {
        row.emplace_back(std::string(name), std::move(value));
    };

    const std::optional<int> levelNumber = IntOf(field[kLevel]);
    add(column[0], levelNumber ? std::to_string(*levelNumber) : field[kLevel]);

    std::string cells;
    cells.reserve(cellControlPool.size() * (CellCode::kLength + 1));
    for (std::size_t i = 0; i < cellControlPool.size(); ++i) {
        if (i != 0) {
            cells += ';';
        }
        cells += cellControlPool[i].FileCode();
    }
    add(column[1], std::move(cells));
    add(column[2], field[kBubbleCount]);

    std::string queue = "x";
    for (const int color : values.sequenceBubbleNumber) {
        if (color >= 0 && color < ResourceManager_Editor::kColors) {
            queue += static_cast<char>('0' + color);
        }
    }
    add(column[3], std::move(queue));
    add(column[4], std::to_string(values.levelDifficultty));
    for (std::size_t i = kStar0; i <= kRewardCoin; ++i) {
        add(column[5 + i - kStar0], field[i]);
    }
    add(column[10], values.rewardItemData);
    add(column[11], values.itemData);
    add(column[12], field[kGroupColor]);
    add(column[13], field[kMatchRate]);
    // The applied size: the cells are laid out in it, whatever the size fields were typed to.
    add(column[14], std::to_string(gridSizeX));
    add(column[15], std::to_string(gridSizeY));
    add(column[16], std::to_string(MissionIndex(values)));
    for (std::size_t i = kAtkCount; i <= kRegenCount; ++i) {
        add(column[17 + i - kAtkCount], std::to_string(IntOf(field[i]).value_or(0)));
    }
    return row;
}

bool EditorManager::DataSave() {
    if (cellMaker.isLoading) {
        // Half a grid would be written.
        DebugLog(text.Get(EditorMsg::SaveFailed), PrintLog::kRed);
        return false;
    }
    if (const std::optional<EditorMsg> refusal = SaveRefusal()) {
        DebugLog(text.Get(*refusal), PrintLog::kRed);
        return false;
    }
    // A stroke still held belongs to what is saved: close it first so the saved point is after it.
    EndStroke();
    DebugLog(text.Get(EditorMsg::SaveFailed), PrintLog::kRed);
    const int loadedLevel = level;
    LevelSet();
    const std::filesystem::path path = LevelPath(level);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    // A file the editor could not read is kept beside the new one: it may hold work.
    if (unreadableLevel_ == level && std::filesystem::is_regular_file(path, ec)) {
        std::filesystem::path kept = path;
        kept += ".unreadable";
        std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        if (ec) {
            ORB_ERROR("cannot keep " + path.string() + ": " + ec.message());
            DebugLog(text.Get(EditorMsg::SaveFailed), PrintLog::kRed);
            return false;
        }
        ORB_LOG("kept " + kept.string());
    }
    // Through a temporary file: a failed write leaves the old level whole.
    if (!CsvWriter::WriteFile(path, SaveText(*this), error)) {
        ORB_ERROR(error);
        return false;
    }
    unreadableLevel_ = -1;
    DebugLog(text.Get(EditorMsg::Saved, {values.dataInputField[kLevel]}), PrintLog::kGreen);
    ORB_LOG(path.string());
    levelLabelColor = kLabelGreen;
    levelEdit = false;
    history.MarkSaved();
    autosaveDirty_ = false;
    // The side files hold nothing the saved file does not, under either number.
    std::filesystem::remove(AutosavePath(level), ec);
    std::filesystem::remove(AutosavePath(loadedLevel), ec);
    problemsDirty_ = true;
    return true;
}

void EditorManager::Autosave() {
    if (!autosaveDirty_ || level < 1 || cellMaker.isLoading) {
        return;
    }
    const std::filesystem::path side = AutosavePath(level);
    std::error_code ec;
    std::filesystem::create_directories(side.parent_path(), ec);
    std::string error;
    if (!CsvWriter::WriteFile(side, SaveText(*this), error)) {
        ORB_WARN(error);
        return;
    }
    autosaveDirty_ = false;
    stepsSinceAutosave_ = 0;
    lastAutosave_ = Now();
    DebugLog(text.Get(EditorMsg::Autosaved), PrintLog::kWhite);
}

void EditorManager::CheckProblems() {
    problems.clear();
    if (const std::optional<EditorMsg> refusal = SaveRefusal()) {
        problems.push_back({text.Get(*refusal), true});
    }
    for (const LevelProblem& problem : LevelValidator::ValidateText(SaveText(*this))) {
        std::string line =
            problem.column.empty() ? problem.reason : problem.column + ": " + problem.reason;
        problems.push_back({std::move(line), problem.severity == LevelProblem::Severity::Error});
    }
    problemsDirty_ = false;
}

// ---------------------------------------------------------------------------------------------
// Loading

void EditorManager::LevelSet() {
    const std::string& field = values.dataInputField[kLevel];
    if (field.empty()) {
        return;
    }
    const std::optional<int> number = IntOf(field);
    if (!number) {
        return;
    }
    level = *number;
    levelLabel = std::to_string(level);
    EditorStatic::testLevel = level;
}

void EditorManager::LoadData() {
    // A level without a file to show: an empty grid that starts clean, or its side file.
    auto showEmptyLevel = [this](const std::filesystem::path& file, engine::Color color) {
        DebugLog(text.Get(EditorMsg::NoLevelData), color);
        levelLabelColor = kLabelYellow;
        // The first level shown may have no file: it still gets a grid to paint on, of the
        // size the editor starts with.
        if (cellControlPool.size() !=
            static_cast<std::size_t>(gridSizeX) * static_cast<std::size_t>(gridSizeY)) {
            cellMaker.CreateGridNow(gridSizeX, gridSizeY);
        }
        GridInfoReload();
        EmptyAllCells(*this);
        DisplaySet();
        history.Clear();
        history.MarkSaved();
        levelEdit = false;
        autosaveDirty_ = false;
        problemsDirty_ = true;
        if (RecoveryWaiting(AutosavePath(level), file)) {
            popup = EditorPopup::Recover;
            isPopupOn = true;
        }
    };

    const std::filesystem::path path = LevelPath(level);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        ORB_LOG(path.string());
        showEmptyLevel(path, PrintLog::kYellow);
        return;
    }

    levelLabelColor = kLabelYellow;
    const std::optional<int> number = IntOf(values.dataInputField[kLevel]);
    if (!number) {
        DebugLog(text.Get(EditorMsg::EnterLevel), PrintLog::kRed);
        return;
    }
    if (*number < 1) {
        DebugLog(text.Get(EditorMsg::LevelAtLeastOne), PrintLog::kRed);
        return;
    }
    LevelSet();
    const std::filesystem::path file = LevelPath(level);
    std::string error;
    std::optional<CsvTable> table = ReadLevelTable(file, error);
    if (!table) {
        // Shown like a level without a file, so the grid never holds another level's cells
        // under this level's number.
        ORB_ERROR(file.string() + ": " + error);
        showEmptyLevel(file, PrintLog::kRed);
        DebugLog(text.Get(EditorMsg::LevelUnreadable, {file.filename().string(), error}),
                 PrintLog::kRed);
        unreadableLevel_ = level;
        return;
    }
    unreadableLevel_ = -1;
    levelData = std::move(table->rows);
    const LevelRow& row = levelData.front();
    ApplyValuesFromRow(row);

    std::vector<std::string> notes;
    const GridSize size = GridOf(row, notes);
    for (const std::string& note : notes) {
        ORB_WARN(note);
    }
    const std::string width = std::to_string(size.x);
    const std::string height = std::to_string(size.y);
    const auto cells = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
    // The applied grid is compared too: a size typed into the fields but never applied must
    // not let the cells fall into a grid of another width.
    const bool differs = gridWidthField != width || gridHeightField != height ||
                         gridSizeX != size.x || gridSizeY != size.y ||
                         cellControlPool.size() != cells;
    if (!isManualChanged && differs) {
        gridWidthField = width;
        gridHeightField = height;
        ORB_LOG("Need To Change : " + gridWidthField + " x " + gridHeightField);
        if (size.x == 11 && size.y == 90) {
            presetToggle = {true, false, false, false};
        } else if (size.x == 21 && size.y == 90) {
            presetToggle = {false, true, false, false};
        } else if (size.x == 100 && size.y == 100) {
            presetToggle = {false, false, true, false};
        } else {
            presetToggle = {false, false, false, true};
        }
        // The rebuild loads the level again when it is done.
        GridChange();
        return;
    }

    const std::string cellText = CellTextOf(row);
    ApplyCells(LevelData::SplitCells(cellText));
    DisplaySet();
    GridInfoReload();

    history.Clear();
    history.MarkSaved();
    autosaveDirty_ = false;
    stepsSinceAutosave_ = 0;
    lastAutosave_ = Now();
    problemsDirty_ = true;
    if (isManualChanged) {
        // The file's cells now lie in a grid of another size: that is a change to save.
        MarkEdited();
    } else {
        levelEdit = false;
        isManualChanged = false;
        levelLabelColor = kLabelWhite;
    }

    const LevelValue* levelValue = row.Find("LEVEL");
    const std::string shown = levelValue != nullptr ? levelValue->ToText() : std::to_string(level);
    DebugLog(
        text.Get(EditorMsg::Loaded, {shown, std::to_string(gridSizeX), std::to_string(gridSizeY)}),
        PrintLog::kGreen);
    AfterLoadingField();

    if (RecoveryWaiting(AutosavePath(level), file)) {
        popup = EditorPopup::Recover;
        isPopupOn = true;
    }
}

void EditorManager::AfterLoadingField() {
    focused = EditorField::None;
    horizontalScroll = 0.5f;
    verticalScroll = 0.0f;
}

void EditorManager::ApplyCells(const std::vector<std::string_view>& codes) {
    // Short lists leave the rest empty; codes past the grid are dropped.
    cellData.assign(cellControlPool.size(), std::string(kEmptyCode));
    for (std::size_t i = 0; i < cellControlPool.size(); ++i) {
        CellControl_Editor& cell = cellControlPool[i];
        cell.CellReset();
        if (i < codes.size()) {
            cell.ReadCode(codes[i]);
        }
        cell.CellSet(resources);
        cellData[i] = cell.GetCellData();
    }
    targetCellControlPool.clear();
    targetCenterCellControl = -1;
}

void EditorManager::ApplyValuesFromRow(const LevelRow& row) {
    auto textOf = [&row](std::string_view column, std::string_view fallback) {
        const LevelValue* value = row.Find(column);
        return value != nullptr ? value->ToText() : std::string(fallback);
    };
    auto intOf = [&row](std::string_view column, int fallback) {
        const LevelValue* value = row.Find(column);
        return value != nullptr ? value->AsInt().value_or(fallback) : fallback;
    };
    auto& field = values.dataInputField;

    const int mission = intOf("MISSION", 0);
    values.missionToggle.fill(false);
    if (mission >= 0 && mission < EditorValues::kMissions) {
        values.missionToggle[static_cast<std::size_t>(mission)] = true;
    } else {
        ORB_WARN("MISSION " + std::to_string(mission) + " is not 0 to 2, normal used");
        values.missionToggle[0] = true;
    }

    field[kAtkCount] = textOf("ATK_COUNT", "0");
    field[kAtkCount + 1] = textOf("HIT_COUNT", "0");
    field[kRegenCount] = textOf("REGEN_COUNT", "0");
    // Columns an older file lacks take the values of a new level.
    field[kBubbleCount] = textOf("BUBBLE_COUNT", "50");
    field[kStar0] = textOf("STAR_SCORE_0", "");
    field[kStar0 + 1] = textOf("STAR_SCORE_1", "");
    field[kStar0 + 2] = textOf("STAR_SCORE_2", "");
    field[kStarMax] = textOf("STAR_MAX", "");
    field[kRewardCoin] = textOf("REWARD_COIN", "0");
    field[kGroupColor] = textOf("GROUP_COLOR", "0");
    field[kMatchRate] = textOf("MATCH_RATE", "1");

    const std::string reward = textOf("REWARD_ITEM", "x0000");
    for (std::size_t i = 0; i < values.rewardToggle.size(); ++i) {
        values.rewardToggle[i] = i + 1 < reward.size() && reward[i + 1] == '1';
    }

    int difficulty = intOf("LEVEL_DIFFICULTY", 0);
    if (difficulty < 0 || difficulty >= kDifficulties) {
        ORB_WARN("LEVEL_DIFFICULTY " + std::to_string(difficulty) + " is not 0 to 3, 0 used");
        difficulty = 0;
    }
    values.difficultyToggle.fill(false);
    values.difficultyToggle[static_cast<std::size_t>(difficulty)] = true;
    values.levelDifficultty = difficulty;

    const std::string item = textOf("ITEM", "OOOOO");
    for (std::size_t i = 0; i < values.boosterToggle.size(); ++i) {
        values.boosterToggle[i] = i < item.size() && item[i] == 'O';
    }
    // A malformed text is rebuilt from the toggles it switched, so a save writes a clean one.
    values.itemData = item;
    if (!ItemFlags::Decode(item).wellFormed) {
        ORB_WARN("ITEM \"" + item.substr(0, 16) + "\" is not five O/X flags, rebuilt");
        ItemSet();
    }
    values.rewardItemData = reward;
    if (!RewardItemFlags::Decode(reward).wellFormed) {
        ORB_WARN("REWARD_ITEM \"" + reward.substr(0, 16) + "\" is not x and four flags, rebuilt");
        values.rewardItemData = "x";
        for (const bool on : values.rewardToggle) {
            values.rewardItemData += on ? '1' : '0';
        }
    }

    values.sequenceBubbleNumber.clear();
    const std::string queue = textOf("BUBBLE_COLOR", "x");
    for (std::size_t i = 1; i < queue.size(); ++i) {
        const char c = queue[i];
        if (c < '0' || c >= '0' + ResourceManager_Editor::kColors) {
            ORB_WARN("BUBBLE_COLOR character " + std::to_string(i) + " is not a colour, skipped");
            continue;
        }
        if (values.sequenceBubbleNumber.size() >= EditorValues::kQueueMax) {
            ORB_WARN("BUBBLE_COLOR holds more than " + std::to_string(EditorValues::kQueueMax) +
                     " colours, the rest dropped");
            break;
        }
        values.sequenceBubbleNumber.push_back(c - '0');
    }
}

// ---------------------------------------------------------------------------------------------
// Moving between levels

void EditorManager::TargetLevelLoad() {
    // A target that cannot be loaded leaves the level and its edits as they are.
    const std::optional<int> target = IntOf(targetLevelField);
    if (!target) {
        DebugLog(text.Get(EditorMsg::EnterLevel), PrintLog::kRed);
        return;
    }
    if (*target < 1) {
        DebugLog(text.Get(EditorMsg::LevelAtLeastOne), PrintLog::kRed);
        return;
    }
    levelEdit = false;
    isManualChanged = false;
    GridInfoReload();
    values.dataInputField[kLevel] = std::to_string(*target);
    LevelSet();
    LoadData();
}

void EditorManager::AskSave(bool nextLoad) {
    if (isPopupOn) {
        return;
    }
    GridInfoReload();
    if (!nextLoad && level <= 1) {
        DebugLog(text.Get(EditorMsg::FirstLevel), PrintLog::kYellow);
        return;
    }
    askNextLoad = nextLoad;
    if (levelEdit) {
        popup = EditorPopup::SaveQuestion;
        isPopupOn = true;
        return;
    }
    GoAfterAsk();
}

void EditorManager::Ask(bool YN) {
    if (popup != EditorPopup::SaveQuestion) {
        return;  // no question was asked
    }
    TogglePopup(false);
    // Leaving after a refused or failed save would throw away the edits the designer just
    // asked to keep, so the editor stays on the level and says why.
    if (YN && !DataSave()) {
        const std::string reason = printLog.text;
        DebugLog(reason + "\n" + text.Get(EditorMsg::StayNotSaved), PrintLog::kRed);
        return;
    }
    GoAfterAsk();
}

void EditorManager::GoAfterAsk() {
    if (askNextLoad) {
        NextLevelLoad();
    } else {
        PreviousLevelLoad();
    }
}

void EditorManager::PreviousLevelLoad() {
    if (level <= 1) {
        DebugLog(text.Get(EditorMsg::LevelAtLeastOne), PrintLog::kRed);
        return;
    }
    isManualChanged = false;
    values.dataInputField[kLevel] = std::to_string(level - 1);
    LevelSet();
    LoadData();
}

void EditorManager::NextLevelLoad() {
    if (level == INT_MAX) {
        ORB_WARN("no level after " + std::to_string(level));
        return;
    }
    isManualChanged = false;
    values.dataInputField[kLevel] = std::to_string(level + 1);
    LevelSet();
    LoadData();
}

// ---------------------------------------------------------------------------------------------
// Recovery

void EditorManager::Recover(bool restore) {
    TogglePopup(false);
    const std::filesystem::path side = AutosavePath(level);
    std::error_code ec;
    if (!restore) {
        std::filesystem::remove(side, ec);
        return;
    }
    std::string error;
    const std::optional<CsvTable> table = ReadLevelTable(side, error);
    if (!table) {
        // The side file stays: it may still be read by hand.
        ORB_ERROR(side.string() + ": " + error);
        DebugLog(text.Get(EditorMsg::NoLevelData), PrintLog::kRed);
        return;
    }
    const LevelRow& row = table->rows.front();
    std::vector<std::string> notes;
    const GridSize size = GridOf(row, notes);
    for (const std::string& note : notes) {
        ORB_WARN(note);
    }
    const std::string cellText = CellTextOf(row);
    const std::vector<std::string_view> codes = LevelData::SplitCells(cellText);
    GridSnapshot grid{size.x, size.y, {}};
    const auto cells = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
    grid.cellData.reserve(cells);
    for (std::size_t i = 0; i < cells; ++i) {
        grid.cellData.emplace_back(i < codes.size() ? codes[i] : kEmptyCode);
    }
    // Two undo steps back to the file as loaded, where the level counts as saved again.
    const std::string label = text.Get(EditorMsg::LabelRestore);
    BeginGridChange();
    ApplyGrid(grid);
    EndGridChange(label);
    BeginValuesChange();
    ApplyValuesFromRow(row);
    EndValuesChange(label);
    MarkEdited();
    autosaveDirty_ = false;  // the side file holds exactly this
    DebugLog(text.Get(EditorMsg::Recovered), PrintLog::kGreen);
}

}  // namespace orbalune
