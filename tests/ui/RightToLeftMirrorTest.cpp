// Right to left (Arabic) the screens read from the right: which widgets mirror and how, and that
// every other language puts them back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/GameManager.h"
#include "level/CSVReader.h"
#include "ui/LanguageManager.h"
#include "ui/MainScreen.h"
#include "ui/RightToLeftMirror.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

namespace orbalune {
namespace {

constexpr int kArabic = 11;

class RightToLeftMirrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        gameManager.preferenceStore = &store;
        gameManager.levelCount = 60;
        language = &root.AddChild("LanguageManager").AddComponent<LanguageManager>();
        language->preferenceStore = &store;
        const CsvTable table = CSVReader::ParseFile(std::filesystem::path(ORBALUNE_SOURCE_DIR) /
                                                    "data" / "StringData.csv");
        ASSERT_TRUE(table.opened);
        language->UseTable(table.rows);
        language->LanguageSet(LanguageManager::kEnglish);
        ui.runtime = &runtime;
        ui.gameManager = &gameManager;
        ui.languageManager = language;
        ui.Build(root.AddChild("Canvas"));
        engine::Node& holder = root.AddChild("MainScreen");
        holder.rect.emplace();
        holder.rect->Stretch();
        screen = &holder.AddComponent<MainScreen>();
        screen->gameManager = &gameManager;
        screen->uiManager = &ui;
        screen->languageManager = language;
        screen->tweens = &runtime.tweens();
        screen->Build({1080.0f, 1920.0f});
        screen->LevelScrollPosSet();
    }
    void TearDown() override {
        runtime.sequences().StopAll(&ui);
        runtime.tweens().KillAll(screen);
    }

    const engine::Node* Find(std::string_view path) const {
        const engine::Node* found = root.Find(path);
        if (found == nullptr) {
            // Windows sit under their own canvases: search by the path's end.
            root.VisitWhile(
                [&](const engine::Node& n) {
                    std::string full = n.name;
                    for (const engine::Node* p = n.parent(); p != nullptr; p = p->parent()) {
                        full = p->name + "/" + full;
                    }
                    if (full.ends_with(path)) {
                        found = &n;
                    }
                    return found == nullptr;
                },
                true);
        }
        return found;
    }

    engine::Runtime runtime;
    engine::MemoryPreferenceStore store;
    GameManager gameManager;
    UIManager ui;
    engine::Node root{"Root"};
    LanguageManager* language = nullptr;
    MainScreen* screen = nullptr;
};

// What a right-to-left reader sees of one widget: which side of its parent it sits on, whether
// its picture is drawn turned over, how its text is aligned.
struct Look {
    float side = 0.0f;  // the sign of its place across its parent (-1 left, 1 right, 0 centre)
    bool flipped = false;
    engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter;
};

Look LookOf(const engine::Node& n) {
    Look look;
    const float anchor = (n.rect->anchorMin.x + n.rect->anchorMax.x) * 0.5f - 0.5f;
    const float x = n.rect->anchoredPosition.x + anchor * 1000.0f;
    look.side = x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : 0.0f);
    if (const auto* image = n.GetComponent<engine::Image>()) {
        look.flipped = image->flipX;
    }
    if (n.text) {
        look.alignment = n.text->alignment;
    }
    return look;
}

struct MirrorCase {
    const char* path;
    float ltrSide;  // right to left it is on the other side (0 stays in the middle)
    bool flips;     // its picture turns over
    bool aligns;    // its text's alignment turns over
};

TEST_F(RightToLeftMirrorTest, ArabicMirrorsTheMarkedWidgetsAndOtherLanguagesPutThemBack) {
    const std::vector<MirrorCase> cases = {
        // Settings: each switch row reads icon, name, switch from the right; the switch's knob
        // sits at the left when on.
        {"setting/Panel/SoundSwitch/IconWell", -1, false, false},
        {"setting/Panel/SoundSwitch/Label", -1, false, true},
        {"setting/Panel/SoundSwitch/ToggleOn", 1, true, false},
        {"setting/Panel/BlindSwitch/ToggleOff", 1, true, false},
        {"setting/Panel/LanguageButton/Label", -1, false, false},
        {"setting/Panel/LanguageButton/Current", 1, false, false},
        {"setting/Panel/AchievementsButton", -1, false, false},
        {"setting/Panel/SupportButton", 1, false, false},
        {"setting/Panel/PrivacyButton/Icon", -1, false, false},
        // The language window's columns swap.
        {"language/Panel/LanguageButton_0", -1, false, false},
        {"language/Panel/LanguageButton_1", 1, false, false},
        // The main screen: balance and settings change sides, so do the side columns; the
        // shortcut's arrow points the other way, after its level.
        {"TopButtons/Coins", -1, false, false},
        {"TopButtons/SettingsButton", 1, false, false},
        {"LeftButtons", -1, false, false},
        {"RightButtons", 1, false, false},
        {"ShortcutButton/Icon", -1, true, false},
        {"ShortcutButton/Text", 1, false, false},
        // Not mirrored: titles stay centred, the close buttons stay in their corner.
        {"setting/Panel/Header/Title", 0, false, false},
        {"setting/Panel/CloseButton", 1, false, false},
    };
    std::vector<Look> ltr;
    for (const MirrorCase& c : cases) {
        const engine::Node* n = Find(c.path);
        ASSERT_NE(n, nullptr) << c.path;
        ltr.push_back(LookOf(*n));
        EXPECT_EQ(ltr.back().side, c.ltrSide) << c.path;
        EXPECT_FALSE(ltr.back().flipped) << c.path;
    }
    language->LanguageSet(kArabic);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const MirrorCase& c = cases[i];
        const Look rtl = LookOf(*Find(c.path));
        const bool marked = Find(c.path)->GetComponent<RightToLeftMirror>() != nullptr;
        EXPECT_EQ(rtl.side, marked ? -c.ltrSide : c.ltrSide) << c.path;
        EXPECT_EQ(rtl.flipped, c.flips) << c.path;
        EXPECT_EQ(rtl.alignment != ltr[i].alignment, c.aligns) << c.path;
    }
    // A mirror is its own undoing, whichever language comes next.
    language->LanguageSet(kArabic);
    language->LanguageSet(LanguageManager::kKorean);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Look back = LookOf(*Find(cases[i].path));
        EXPECT_EQ(back.side, ltr[i].side) << cases[i].path;
        EXPECT_EQ(back.flipped, ltr[i].flipped) << cases[i].path;
        EXPECT_EQ(back.alignment, ltr[i].alignment) << cases[i].path;
    }
}

TEST_F(RightToLeftMirrorTest, TheShortcutShowsTheLevelInTheChosenLanguage) {
    const engine::Node* label = Find("ShortcutButton/Text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text->text, "Lv.1");
    const std::vector<std::pair<int, std::string>> cases = {
        {kArabic, "المرحلة 1"}, {3, "レベル1"}, {5, "第1关"}, {7, "Ур. 1"}, {10, "ด่าน 1"},
    };
    for (const auto& [num, shown] : cases) {
        language->LanguageSet(num);
        EXPECT_EQ(label->text->text, shown) << num;
    }
    // Every language has its own form with the number in it.
    for (int num = 0; num < LanguageManager::kLanguageCount; ++num) {
        language->LanguageSet(num);
        EXPECT_NE(label->text->text.find('1'), std::string::npos) << num;
        EXPECT_EQ(label->text->text.find("{0}"), std::string::npos) << num;
    }
}

TEST(RightToLeftMirror, MarksAddUpAndEachTurnIsUndone) {
    engine::Node parent("Parent");
    parent.rect.emplace();
    engine::Node& n = parent.AddChild("Arrow");
    n.rect.emplace();
    n.rect->anchorMin = n.rect->anchorMax = {0.0f, 0.5f};
    n.rect->pivot = {0.0f, 0.5f};
    n.rect->anchoredPosition = {40.0f, 10.0f};
    auto& image = n.AddComponent<engine::Image>();
    RightToLeftMirror& mirror = RightToLeftMirror::Add(n, RightToLeftMirror::kPlace);
    RightToLeftMirror::Add(n, RightToLeftMirror::kFlip);
    EXPECT_EQ(mirror.marks, RightToLeftMirror::kPlace | RightToLeftMirror::kFlip);
    mirror.Apply(true);
    EXPECT_FLOAT_EQ(n.rect->anchorMin.x, 1.0f);
    EXPECT_FLOAT_EQ(n.rect->pivot.x, 1.0f);
    EXPECT_FLOAT_EQ(n.rect->anchoredPosition.x, -40.0f);
    EXPECT_FLOAT_EQ(n.rect->anchoredPosition.y, 10.0f);
    EXPECT_TRUE(image.flipX);
    mirror.Apply(true);  // already mirrored: nothing more
    EXPECT_FLOAT_EQ(n.rect->anchoredPosition.x, -40.0f);
    mirror.Apply(false);
    EXPECT_FLOAT_EQ(n.rect->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(n.rect->anchoredPosition.x, 40.0f);
    EXPECT_FALSE(image.flipX);
}

}  // namespace
}  // namespace orbalune
