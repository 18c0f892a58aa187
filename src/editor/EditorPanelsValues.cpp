// The first right column: the level's twelve values, the allowed boosters and reward items, the
// difficulty, the mission and the fixed queue of shot colours.

#include <array>
#include <string>

#include "editor/EditorBindings.h"
#include "editor/EditorKit.h"
#include "editor/EditorManager.h"
#include "editor/EditorPanels.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/InputField.h"
#include "engine/scene/Node.h"
#include "engine/scene/Toggle.h"

namespace orbalune {

namespace {

using engine::InputField;
using engine::Node;
using engine::TextAlignment;

// Builds the controls for the level's settings: numeric fields, flag toggles, single choices and
// the shot queue. Edits go to the EditorManager's setters, and bindings read the results back from
// its values object, so a widget shows what the manager accepted. The loop index is both the
// position on screen and the index given to the manager, which makes the order of the tables part
// of the behaviour.
constexpr float kLeft = 12.0f;
constexpr float kIcon = 27.0f;
// Five boosters end at 12 + 4 * 29 + 27 = 155, short of the reward items, which start at 166.
constexpr float kIconStep = 29.0f;

// The order is the field number used by SetField, dataInputField and the EditorField values. A
// label moved here would name another field's value, and the mission rate has to stay at index 8.
constexpr std::array<EditorMsg, EditorValues::kFieldCount> kFieldLabels = {
    EditorMsg::LabelLevel,       EditorMsg::LabelShots,    EditorMsg::LabelStar1,
    EditorMsg::LabelStar2,       EditorMsg::LabelStar3,    EditorMsg::LabelMaxScore,
    EditorMsg::LabelRewardCoin,  EditorMsg::LabelStageNo,  EditorMsg::LabelMissionRate,
    EditorMsg::LabelAttackCount, EditorMsg::LabelHitCount, EditorMsg::LabelRegenCount,
};
// The boosters in button order (the fifth is the swap button), then the reward items.
constexpr std::array<std::string_view, EditorValues::kBoosters> kBoosterPictures = {
    "shot_bomb", "shot_rainbow", "shot_lightning", "shot_laser", "icon_swap"};
// The index goes to SetReward, so the order has meaning beyond the look.
constexpr std::array<std::string_view, EditorValues::kRewardItems> kRewardPictures = {
    "shot_bomb", "shot_rainbow", "shot_lightning", "shot_laser"};

// The 'Mission Rate' is a fraction; every other value is a whole number.
constexpr int kMissionRateField = 8;

// Twelve rows of 30 starting at 12 end at 372, just above the flags at 380.
void Fields(Node& panel, EditorManager& m, EditorBindings& b, float top) {
    for (int i = 0; i < EditorValues::kFieldCount; ++i) {
        const float y = top + static_cast<float>(i) * 30.0f;
        EditorKit::Text(panel, "ValueLabel_" + std::to_string(i), kLeft, y, 150.0f, 28.0f,
                        m.text.Get(kFieldLabels[static_cast<std::size_t>(i)]), EditorKit::kBodySize,
                        EditorKit::kTextDim);
        const auto type = i == kMissionRateField ? InputField::ContentType::DecimalNumber
                                                 : InputField::ContentType::IntegerNumber;
        const auto parts = EditorKit::MakeField(panel, "Value_" + std::to_string(i), 166.0f, y,
                                                122.0f, 28.0f, type, 9);
        // The value is handed over when editing ends, so unfinished numbers don't reach SetField.
        parts.field->onEndEdit.AddListener([&m, i](const std::string& value) {
            // Leaving a field without changing it must not count as an edit of the level.
            if (m.values.dataInputField[static_cast<std::size_t>(i)] != value) {
                m.SetField(i, value);
            }
        });
        // The enum value is worked out from the index, so EditorField needs its entries from
        // Value0 on to be consecutive and in the order of kFieldLabels.
        b.Field(static_cast<EditorField>(static_cast<int>(EditorField::Value0) + i), *parts.field,
                *parts.frame,
                [&m, i] { return m.values.dataInputField[static_cast<std::size_t>(i)]; });
    }
}

// Boosters and reward items are independent flags and report both on and off. Difficulty and
// mission are single choices and react to on alone.
void Flags(Node& panel, EditorManager& m, EditorBindings& b, float top) {
    EditorKit::Header(panel, "BoostersTitle", kLeft, top, 150.0f,
                      m.text.Get(EditorMsg::LabelBoosters));
    for (int i = 0; i < EditorValues::kBoosters; ++i) {
        const auto parts = EditorKit::MakeToggle(
            panel, "Booster_" + std::to_string(i), kLeft + static_cast<float>(i) * kIconStep,
            top + 22.0f, kIcon, kIcon, {}, kBoosterPictures[static_cast<std::size_t>(i)],
            [&m, i](bool on) { m.SetBooster(i, on); });
        b.Toggle(*parts.toggle,
                 [&m, i] { return m.values.boosterToggle[static_cast<std::size_t>(i)]; });
        // Tooltips for boosters and rewards count from 1, while the setters get the index from 0.
        b.Tooltip(*parts.node, m.text.Get(EditorMsg::LabelBoosters) + " " + std::to_string(i + 1));
    }
    // Lines up with the input fields above, which also start at 166.
    const float right = 166.0f;
    EditorKit::Header(panel, "RewardsTitle", right, top, 130.0f,
                      m.text.Get(EditorMsg::LabelRewardItems));
    for (int i = 0; i < EditorValues::kRewardItems; ++i) {
        const auto parts = EditorKit::MakeToggle(
            panel, "Reward_" + std::to_string(i), right + static_cast<float>(i) * kIconStep,
            top + 22.0f, kIcon, kIcon, {}, kRewardPictures[static_cast<std::size_t>(i)],
            [&m, i](bool on) { m.SetReward(i, on); });
        b.Toggle(*parts.toggle,
                 [&m, i] { return m.values.rewardToggle[static_cast<std::size_t>(i)]; });
        b.Tooltip(*parts.node,
                  m.text.Get(EditorMsg::LabelRewardItems) + " " + std::to_string(i + 1));
    }

    const float difficulty = top + 60.0f;
    EditorKit::Header(panel, "DifficultyTitle", kLeft, difficulty, 276.0f,
                      m.text.Get(EditorMsg::LabelDifficulty));
    // The index is also part of the picture's name, so a further difficulty needs a picture named
    // to match. Its tooltip shows the index as it is, from 0.
    for (int i = 0; i < EditorValues::kDifficulties; ++i) {
        const auto parts =
            EditorKit::MakeToggle(panel, "Difficulty_" + std::to_string(i),
                                  kLeft + static_cast<float>(i) * 70.0f, difficulty + 22.0f, 66.0f,
                                  28.0f, {}, "difficulty_" + std::to_string(i), [&m, i](bool on) {
                                      // The toggle that loses the choice may report off; reacting
                                      // to that would set the old difficulty again.
                                      if (on) {
                                          m.SetDifficulty(i);
                                      }
                                  });
        b.Toggle(*parts.toggle, [&m, i] { return m.values.levelDifficultty == i; });
        b.Tooltip(*parts.node, m.text.Get(EditorMsg::LabelDifficulty) + " " + std::to_string(i));
    }

    const float mission = difficulty + 60.0f;
    EditorKit::Header(panel, "MissionTitle", kLeft, mission, 276.0f,
                      m.text.Get(EditorMsg::LabelMission));
    // The position is the mission number given to SetMission.
    constexpr std::array<EditorMsg, EditorValues::kMissions> kMissions = {
        EditorMsg::LabelNormal, EditorMsg::LabelBoss, EditorMsg::LabelTreasure};
    for (int i = 0; i < EditorValues::kMissions; ++i) {
        const auto parts = EditorKit::MakeToggle(
            panel, "Mission_" + std::to_string(i), kLeft + static_cast<float>(i) * 93.0f,
            mission + 22.0f, 89.0f, 28.0f, m.text.Get(kMissions[static_cast<std::size_t>(i)]), {},
            [&m, i](bool on) {
                if (on) {
                    m.SetMission(i);
                }
            });
        // The mission is kept as one flag per toggle, unlike the difficulty, which is a single
        // number compared with the index.
        b.Toggle(*parts.toggle,
                 [&m, i] { return m.values.missionToggle[static_cast<std::size_t>(i)]; });
    }
}

// Shows the queue as a fixed set of slots, with buttons below that add a colour, delete or clear.
// The buttons go through the manager, and the slots and the counter follow the list it keeps.
void Queue(Node& panel, EditorManager& m, EditorBindings& b, float top) {
    EditorKit::Header(panel, "QueueTitle", kLeft, top, 200.0f,
                      m.text.Get(EditorMsg::LabelShotQueue));
    Node& count =
        EditorKit::Text(panel, "QueueCount", 188.0f, top, 100.0f, 18.0f, {}, EditorKit::kSmallSize,
                        EditorKit::kTextDim, TextAlignment::MiddleRight, "number");
    b.Text(count, [&m] {
        return std::to_string(m.values.sequenceBubbleNumber.size()) + " / " +
               std::to_string(EditorValues::kQueueMax);
    });
    constexpr int kPerRow = 10;
    constexpr float kSlot = 25.0f;
    // Ten slots end at 12 + 9 * 27.6 + 25 = 285.4, inside the right edge at 288.
    constexpr float kStep = 27.6f;
    for (int k = 0; k < EditorValues::kQueueMax; ++k) {
        const float x = kLeft + static_cast<float>(k % kPerRow) * kStep;
        const int line = k / kPerRow;
        const float y = top + 22.0f + static_cast<float>(line) * 27.0f;
        Node& slot = EditorKit::Framed(panel, "QueueSlot_" + std::to_string(k), x, y, kSlot, kSlot,
                                       EditorKit::kField, EditorKit::kSlot);
        Node& bubble = EditorKit::Fill(slot, "Bubble", 2.0f, 2.0f, 2.0f, 2.0f);
        EditorKit::Picture(bubble, {});
        b.Picture(bubble, [&m, k]() -> std::string_view {
            const auto& queue = m.values.sequenceBubbleNumber;
            // Slots past the end of the queue get an empty picture. The test has to come first, as
            // the queue is usually shorter than the row of slots.
            return static_cast<std::size_t>(k) < queue.size()
                       ? m.resources.Bubble(queue[static_cast<std::size_t>(k)])
                       : std::string_view{};
        });
    }
    // Leaves room for four lines of slots, which is 40 places. A larger kQueueMax would push slots
    // under these buttons.
    const float add = top + 22.0f + 4.0f * 27.0f + 4.0f;
    // Six buttons end at 12 + 5 * 34 + 30 = 212, before the delete button at 218; a seventh would
    // run into it.
    for (int c = 0; c < ResourceManager_Editor::kColors; ++c) {
        // Passes just the colour. The queue's limit isn't tested here, so it is up to
        // SequenceBubbleAdd.
        EditorKit::PictureButton(panel, "QueueAdd_" + std::to_string(c),
                                 kLeft + static_cast<float>(c) * 34.0f, add, 30.0f, 30.0f,
                                 m.resources.Bubble(c), [&m, c] { m.SequenceBubbleAdd(c); });
    }
    EditorKit::CaptionButton(panel, "QueueDelete", 218.0f, add, 70.0f, 30.0f,
                             m.text.Get(EditorMsg::LabelDelete), false,
                             [&m] { m.SequenceBubbleDelete(); });
    EditorKit::CaptionButton(panel, "QueueClear", 218.0f, add + 36.0f, 70.0f, 30.0f,
                             m.text.Get(EditorMsg::LabelClear), false,
                             [&m] { m.SequenceBubbleClear(); });
}

}  // namespace

// The tops are fixed and leave little room: the flags start at 380 and their mission toggles end
// at 380 + 60 + 60 + 22 + 28 = 550, shortly before the queue at 566.
void EditorPanels::Values(Node& panel, EditorManager& m, EditorBindings& b) {
    Fields(panel, m, b, 12.0f);
    Flags(panel, m, b, 380.0f);
    Queue(panel, m, b, 566.0f);
}

}  // namespace orbalune
