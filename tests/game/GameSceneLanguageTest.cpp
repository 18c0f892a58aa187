/*
 * Boots a bare GameScene once per case and reads back the language number it settled on. The store
 * and the device must be in place before Start, where the choice is made, and each case has its
 * own runtime and store so that no choice carries over.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/services/NullDevice.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/GameScene.h"
#include "game/PrefKeys.h"
#include "ui/LanguageManager.h"

namespace orbalune {
namespace {

// The start-up picks the texts' language: the stored choice, else the device's locale.
TEST(GameSceneLanguage, StartFollowsStoreThenDeviceLocale) {
    struct Case {
        bool stored;
        int storedLanguage;
        const char* locale;
        int expected;
    };
    for (const Case& c : {Case{false, 0, "ko-KR", LanguageManager::kKorean},
                          Case{false, 0, "fr-FR", 15}, Case{true, 3, "ko-KR", 3}}) {
        SCOPED_TRACE(c.locale);
        engine::Runtime runtime;
        engine::MemoryPreferenceStore store;
        if (c.stored) {
            store.Set(PrefKeys::kIsSetLanguage, true);
            store.Set(PrefKeys::kLanguage, c.storedLanguage);
        }
        const engine::NullDevice device("", c.locale, {720, 1280});
        GameScene scene(runtime, store);
        scene.device = &device;
        int told = -1;
        // Subscribed before Start because the choice is announced during it; a told still at -1
        // would mean that the event never fired.
        scene.languageManager->onLanguageSet.AddListener([&told](int num) { told = num; });
        scene.Start();
        EXPECT_EQ(scene.languageManager->languageNumber, c.expected);
        EXPECT_EQ(told, c.expected);
        EXPECT_EQ(scene.uiManager.languageManager, scene.languageManager);
    }
}

}  // namespace
}  // namespace orbalune
