#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScrollView.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "ui/MainScreen.h"
#include "ui/UIManager.h"

namespace orbalune::testing {

// A main screen over a game manager with a memory store and a made-up summary: every 10th level
// a boss, every 25th a treasure, difficulty cycling 0 to 3, a coin reward on every 7th level.
struct LevelMapFixture {
    engine::MemoryPreferenceStore store;
    engine::RecordingAudio audio;
    engine::RecordingHaptics haptics;
    GameManager gameManager;
    UIManager uiManager;
    engine::Node root{"MainRoot"};
    MainScreen* screen = nullptr;

    explicit LevelMapFixture(int levelCount = 1000, int clearLevel = 0) {
        gameManager.preferenceStore = &store;
        gameManager.haptics = &haptics;
        gameManager.levelCount = levelCount;
        // What the start-up's level count sets.
        gameManager.scrollLimit = 1601100 - levelCount * 100;
        for (int level = 1; level <= levelCount; ++level) {
            const int mission = level % 10 == 0 ? 1 : level % 25 == 0 ? 2 : 0;
            gameManager.levelSummaries.emplace_back(level, level % 4, level % 7 == 0 ? 50 : 0,
                                                    "x0000", mission, std::set<int>{});
        }
        store.Set(PrefKeys::kClearLevel, clearLevel);
        root.rect.emplace();
        root.rect->Stretch();
        screen = &root.AddComponent<MainScreen>();
        screen->gameManager = &gameManager;
        screen->uiManager = &uiManager;
        uiManager.audio = &audio;
        screen->Build({1080.0f, 1920.0f});
    }

    // Where a level's button stands on the screen, from the viewport's bottom edge.
    [[nodiscard]] float OnScreen(int level) const {
        return screen->LevelAlong(level) - screen->MapPosition();
    }

    [[nodiscard]] LevelButtonManager* Button(int level) const {
        for (const ScrollCell& cell : screen->scrollController.cells) {
            for (LevelButtonManager* b : cell.levelButtonManagers) {
                if (b->level == level && cell.node->activeSelf()) {
                    return b;
                }
            }
        }
        return nullptr;
    }
};

}  // namespace orbalune::testing
