/*
 * Edits the level's settings in values so that one user action becomes one undo step. The setters
 * check their input first and then hand a lambda to ValuesStep, which brackets it with
 * BeginValuesChange and EndValuesChange. The toggle arrays are the source for itemData,
 * rewardItemData and levelDifficultty, and these are rebuilt inside the same step, so an undo
 * brings back both forms together. Coins and reward items exclude each other, and the one edited
 * last wins. LevelClear works on the cells instead and records a grid change.
 */
#include <algorithm>
#include <functional>

#include "editor/EditorFieldRules.h"
#include "editor/EditorManager.h"
#include "level/ItemFlags.h"

namespace orbalune {

using namespace editor_fields;  // NOLINT(google-build-using-namespace)

// ---------------------------------------------------------------------------------------------
// Value operations

void EditorManager::ValuesStep(std::string label, const std::function<void()>& change) {
    // A step is already open, so this change joins it. The outer step keeps its label and closes
    // the change itself; opening a second one here would replace the outer "before" copy and lose
    // what had been done so far.
    if (valuesBefore_) {
        change();
        return;
    }
    BeginValuesChange();
    change();
    EndValuesChange(std::move(label));
}

void EditorManager::SetField(int index, std::string_view textValue) {
    // A bad index returns before the step opens, so nothing is changed or recorded.
    if (index < 0 || index >= EditorValues::kFieldCount) {
        return;
    }
    const auto at = static_cast<std::size_t>(index);
    ValuesStep(EditorValues::FieldColumns()[at], [&] {
        // Longer text is cut to kFieldMaxLength bytes without a message. Starting at 0 keeps
        // substr valid for empty text too.
        values.dataInputField[at] = std::string(textValue.substr(0, kFieldMaxLength));
        // The coin field has just been written, so RewardItemClear sees the new amount and drops
        // the reward items inside the same undo step.
        if (at == kRewardCoin) {
            RewardItemClear();
        }
    });
}

void EditorManager::SetBooster(int index, bool on) {
    if (index < 0 || index >= EditorValues::kBoosters) {
        return;
    }
    ValuesStep("ITEM", [&] {
        values.boosterToggle[static_cast<std::size_t>(index)] = on;
        ItemSet();
    });
}

void EditorManager::SetReward(int index, bool on) {
    if (index < 0 || index >= EditorValues::kRewardItems) {
        return;
    }
    ValuesStep("REWARD_ITEM", [&] {
        values.rewardToggle[static_cast<std::size_t>(index)] = on;
        RewardItemDataSet();
    });
}

void EditorManager::SetDifficulty(int index) {
    if (index < 0 || index >= kDifficulties) {
        return;
    }
    ValuesStep("LEVEL_DIFFICULTY", [&] {
        // Clearing first keeps exactly one toggle on, which DrifficultySet then turns into the
        // stored number.
        values.difficultyToggle.fill(false);
        values.difficultyToggle[static_cast<std::size_t>(index)] = true;
        DrifficultySet();
    });
}

void EditorManager::SetMission(int index) {
    if (index < 0 || index >= EditorValues::kMissions) {
        return;
    }
    ValuesStep("MISSION", [&] {
        values.missionToggle.fill(false);
        values.missionToggle[static_cast<std::size_t>(index)] = true;
    });
}

// Rebuilds the string from scratch, one letter per booster in index order: on, off, on gives
// "OXO".
void EditorManager::ItemSet() {
    values.itemData.clear();
    for (const bool on : values.boosterToggle) {
        values.itemData += on ? 'O' : 'X';
    }
}

// Writes an "x" followed by one digit per reward item, so four items with only the second on give
// "x0100". If an item is on while coins are entered, the coins give way and are set to "0".
void EditorManager::RewardItemDataSet() {
    values.rewardItemData = "x";
    bool any = false;
    for (const bool on : values.rewardToggle) {
        values.rewardItemData += on ? '1' : '0';
        any = any || on;
    }
    std::string& coins = values.dataInputField[kRewardCoin];
    if (any && CoinsEntered(coins)) {
        coins = "0";
        DebugLog(text.Get(EditorMsg::RewardCoinOrItem), PrintLog::kRed);
    }
}

void EditorManager::RewardItemClear() {
    // "x0000" is the form with four items off. When it is already there, the coins conflict with
    // nothing and no message appears.
    if (CoinsEntered(values.dataInputField[kRewardCoin]) && values.rewardItemData != "x0000") {
        DebugLog(text.Get(EditorMsg::RewardCoinOrItem), PrintLog::kRed);
        values.rewardItemData = "x0000";
        values.rewardToggle.fill(false);
    }
}

void EditorManager::DrifficultySet() {
    // The test runs before the decrement, so the unsigned index visits 0 and then stops without
    // wrapping. The highest toggle that is on wins, and with none on the stored difficulty stays
    // as it was.
    for (std::size_t i = values.difficultyToggle.size(); i-- > 0;) {
        if (values.difficultyToggle[i]) {
            values.levelDifficultty = static_cast<int>(i);
            return;
        }
    }
}

void EditorManager::SequenceBubbleAdd(int num) {
    if (num < 0 || num >= ResourceManager_Editor::kColors) {
        return;
    }
    // The limit is checked outside the step, so a refused bubble leaves neither a change nor an
    // undo entry.
    if (values.sequenceBubbleNumber.size() >= EditorValues::kQueueMax) {
        DebugLog(text.Get(EditorMsg::QueueFull), PrintLog::kRed);
        return;
    }
    ValuesStep("BUBBLE_COLOR", [&] { values.sequenceBubbleNumber.push_back(num); });
}

void EditorManager::SequenceBubbleDelete() {
    if (values.sequenceBubbleNumber.empty()) {
        DebugLog(text.Get(EditorMsg::QueueEmpty), PrintLog::kRed);
        return;
    }
    ValuesStep("BUBBLE_COLOR", [&] { values.sequenceBubbleNumber.pop_back(); });
}

void EditorManager::SequenceBubbleClear() {
    // Clearing an empty queue is harmless: the values compare equal at the end and no step is
    // pushed.
    ValuesStep("BUBBLE_COLOR", [&] { values.sequenceBubbleNumber.clear(); });
}

void EditorManager::DataClear() {
    ValuesStep(text.Get(EditorMsg::LabelClear), [&] {
        auto& field = values.dataInputField;
        for (std::string& f : field) {
            f.clear();
        }
        // These defaults must follow the loop above, which empties every field.
        field[kBubbleCount] = "50";
        field[kRewardCoin] = "0";
        field[kGroupColor] = "0";
        field[kMatchRate] = "1";
        values.difficultyToggle.fill(false);
        values.difficultyToggle[0] = true;
        DrifficultySet();
        values.boosterToggle.fill(true);
        ItemSet();
    });
}

void EditorManager::LevelClear() {
    const bool any = std::ranges::any_of(cellControlPool,
                                         [](const CellControl_Editor& c) { return c.BubbleOn; });
    // With no bubble placed there is nothing to undo, so only the counts are refreshed and the
    // level is not marked as edited.
    if (!any) {
        DisplaySet();
        return;
    }
    // The snapshot has to be taken before the cells are emptied, since it is what an undo puts
    // back.
    BeginGridChange();
    EmptyAllCells(*this);
    DisplaySet();
    EndGridChange(text.Get(EditorMsg::LabelClear));
    MarkEdited();
}

}  // namespace orbalune
