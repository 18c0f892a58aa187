/*
 * Records every outgoing booster report in vectors a test can compare, and wires those recorders
 * and plain scene nodes into a started launcher. The constructor goes in a fixed order: stocks
 * into the store, then pointers to the recorders and nodes, then the launcher's start. After that
 * a test presses, readies and releases through the rig and reads the recorders, the node states or
 * the store. The managers and the frame loop keep pointers into the rig, so it must stay at one
 * address while in use.
 */
#pragma once

// The launcher rig with what the boosters talk to: a preference store, the front end, the
// sounds and the booster buttons' nodes.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ShooterRig.h"
#include "board/IAchievementReporter.h"
#include "board/IBoardAudio.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/PrefKeys.h"
#include "shooter/IBoosterFrontEnd.h"

namespace orbalune::testing {

// The expectations inside the callbacks fail the running test without stopping it, so a report of
// the wrong kind or count is caught even in a test that never looks at the vectors.
struct FrontEndLog final : IBoosterFrontEnd {
    int refreshes = 0;
    std::vector<int> buyWindows;
    std::vector<int> uses;
    std::vector<std::pair<int, int>> gets;
    void RefreshMyItems() override { ++refreshes; }
    void ItemPlusWindowOpen(int num) override { buyWindows.push_back(num); }
    void SendAnalytics_C_Item_Use(std::string_view kind, int number, int count) override {
        EXPECT_EQ(kind, "SpecialBubble");
        EXPECT_EQ(count, 1);
        uses.push_back(number);
    }
    // The change is signed: giving three of booster 3 is kept as {3, 3}, taking four as {3, -4}.
    void SendAnalytics_C_Item_Get(std::string_view kind, int number, int change) override {
        EXPECT_EQ(kind, "SpecialBubble");
        gets.emplace_back(number, change);
    }
};

// Keeps the index of booster sounds only, in call order; the other sounds are dropped so they
// cannot disturb a comparison.
struct BoosterSounds final : IBoardAudio {
    std::vector<int> boosterSounds;
    void PopSoundPlay() override {}
    void ChainSoundPlay() override {}
    void IceSoundPlay() override {}
    void GlueSoundPlay() override {}
    void BubbleSoundPlay() override {}
    void CloudSoundPlay() override {}
    void BlackHoleSoundPlay() override {}
    void BS3_SoundPlay(int /*index*/) override {}
    void SpeCialBubbleSoundPlay(int index) override { boosterSounds.push_back(index); }
    void ShootSoundSoundPlay() override {}
    void BubbleRotateSoundSoundPlay() override {}
    void StarSoundPlay(int /*index*/) override {}
};

struct Achievements final : IAchievementReporter {
    std::vector<int> reported;
    void ReportAchievement(int achievement) override { reported.push_back(achievement); }
};

class BoosterRig : public ShooterRig {
public:
    engine::MemoryPreferenceStore store;
    FrontEndLog frontEnd;
    BoosterSounds sounds;
    Achievements achievements;
    engine::Node* panel = nullptr;
    engine::Node* cancel = nullptr;
    engine::Node* swap = nullptr;
    engine::Node* laser = nullptr;
    engine::Node* glow = nullptr;

    // The stocks are written before the launcher starts and reads them.
    explicit BoosterRig(int gridWidth, const std::vector<std::string>& board,
                        std::vector<std::pair<int, int>> stocks = {}, int gridHeight = 10)
        : ShooterRig(gridWidth, board, gridHeight) {
        // A booster left out of the list gets no key at all, which differs from a stock of 0:
        // without a key it starts with one, with 0 its label shows "+".
        for (const auto& [booster, stock] : stocks) {
            store.Set(PrefKeys::SpecialBubbleItemCount(booster), stock);
        }
        // The board's timed steps (the pop rings) run in the frame loop, as in the scene.
        runtime.Register(engine::FramePhase::Update,
                         [this](const engine::Time& time) { cellManager.Tick(time); });
        gameManager.preferenceStore = &store;
        gameManager.achievementReporters = {&achievements};
        cellManager.audioManager = &sounds;
        shooter.boosterFrontEnd = &frontEnd;
        panel = &root.AddChild("SpecialBubblePanel");
        cancel = &root.AddChild("CancelButton");
        cancel->SetActive(false);
        swap = &root.AddChild("ChangeButton");
        laser = &root.AddChild("Laser");
        laser->SetActive(false);
        glow = &root.AddChild("LaserGlow");
        glow->SetActive(false);
        shooter.specialBubblePanel = panel;
        shooter.specialBubbleCancelButton = cancel;
        shooter.bubbleChangeButton = swap;
        shooter.laser = laser;
        shooter.laserEffect = glow;
        for (int i = 0; i < 4; ++i) {
            engine::Node& label = root.AddChild("Count_" + std::to_string(i));
            // The text part must exist before the launcher starts, because the start writes the
            // stock into it and Label() dereferences it unchecked.
            label.text.emplace();
            shooter.specialBubbleLabel[static_cast<std::size_t>(i)] = &label;
            engine::Node& hint = root.AddChild("Hint_" + std::to_string(i));
            hint.SetActive(false);
            shooter.specialBubbleTutorial[static_cast<std::size_t>(i)] = &hint;
        }
        for (std::size_t i = 0; i < 2; ++i) {
            engine::Node& outline = root.AddChild("TargetOutline_" + std::to_string(i));
            outline.SetActive(false);
            shooter.hitTargetOutline[i] = &outline;
        }
        // The lightning box spans three grid widths, as the screen setup makes it.
        shooter.electricBoxSize = {3.0f * static_cast<float>(gridWidth), 0.5f};
        // Must come last: the start reads the stocks, fills the labels and refreshes the front
        // end, all through the pointers set above.
        shooter.Initialize();
    }

    [[nodiscard]] std::string Label(int booster) const {
        return shooter.specialBubbleLabel[static_cast<std::size_t>(booster)]->text->text;
    }
    [[nodiscard]] int Stored(int booster) const {
        return store.Get(PrefKeys::SpecialBubbleItemCount(booster));
    }
    // Writes cell codes from cell 0 on, one string per row, codes separated by ';'.
    void Write(const std::vector<std::string>& rows) {
        int i = 0;
        for (const std::string& row : rows) {
            std::string_view rest = row;
            while (!rest.empty()) {
                const std::size_t cut = rest.find(';');
                cellManager.WriteCellCode(i++, rest.substr(0, cut));
                // Without a further ';' the rest is emptied explicitly; npos + 1 wraps to 0 and
                // would start the same row again without end.
                rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
            }
        }
    }
    // Aims along the angle, readies the booster while the finger is down and lets go.
    void FireBooster(int booster, float degrees) {
        Press(PointerAt(degrees));
        shooter.SpecialBubbleReady(booster);
        runtime.Step();
        Release(PointerAt(degrees));
    }
};

}  // namespace orbalune::testing
