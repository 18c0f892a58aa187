/*
 * Feeds LanguageManager and LocalizingText small string tables written to a temporary folder and
 * checks which text, font role and stored language come out. The fixture points CSVReader's static
 * folder at that temporary one, and Start builds a new manager over a preference store that lasts
 * for the test, so two Start calls in a row act as two runs of the game. A manager gets its
 * pointers first, then Initialize reads the table and picks the language, and LanguageSet changes
 * it later. LocalizingTextTest adds a scene in which a text component finds the manager by itself.
 * Complaints about bad data are read from the captured log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../level/LogCapture.h"
#include "common/SingletonMono.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/NullDevice.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizingText.h"

namespace orbalune {
namespace {

// A language's number is its column's place after INDEX, counted from 0: Korean 0, English 1,
// Japanese 3, German 6, Thai 10, Arabic 11, Hindi 17. The numbers in the tests below rest on this
// order.
constexpr std::string_view kHeader =
    "INDEX,한국어,영어,중국어(번체),일본어,이탈리아어,중국어(간체),독일어,러시아어,말레이어,"
    "포르투갈어,태국어,아랍어,스페인어,인도네시아어,터키어,프랑스어,베트남어,힌디어\n";

// Row n: Korean "k<n>", English "e<n>", Japanese "j<n>", Thai "t<n>"; the rest left empty.
std::string Table(int rows) {
    std::string text(kHeader);
    for (int n = 0; n < rows; ++n) {
        const std::string s = std::to_string(n);
        // The row number follows each part, and the commas in a part skip the empty columns. Row 2
        // becomes "2,k2,e2,,j2,,,,,,,t2" plus the closing commas, which put j2 in language 3 and
        // t2 in language 10. The commas add up to 18, matching the 19 columns of the header.
        for (const std::string_view part : {"", ",k", ",e", ",,j", ",,,,,,,t"}) {
            text.append(part).append(s);
        }
        text += ",,,,,,,\n";
    }
    return text;
}

class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test programs running at the same time out of each
        // other's folders.
        root_ = std::filesystem::temp_directory_path() /
                ("orbalune_lang_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_);
        // Both settings are static and outlive the test, so they are saved here and put back in
        // TearDown. Otherwise later tests would read from a folder that has been deleted.
        savedResources_ = CSVReader::resourcesFolder;
        savedEditor_ = CSVReader::isLevelEditor;
        CSVReader::resourcesFolder = root_;
        CSVReader::isLevelEditor = false;
        // Six rows, 0 to 5, are the default table. A test that needs another one overwrites the
        // file before it calls Initialize.
        WriteTable(Table(6));
    }
    void TearDown() override {
        CSVReader::resourcesFolder = savedResources_;
        CSVReader::isLevelEditor = savedEditor_;
        std::filesystem::remove_all(root_);
    }

    void WriteTable(std::string_view text) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a manager can read it. Binary mode keeps the line ends as written.
        std::ofstream(root_ / "StringData.csv", std::ios::binary) << text;
    }

    // A fresh manager over the same store, as at the next start of the game.
    LanguageManager& Start(std::string locale = "en-US") {
        device_ = std::make_unique<engine::NullDevice>("US", std::move(locale),
                                                       engine::ScreenSize{720, 1280});
        // Assigning the new node destroys the one from the previous call, so a reference returned
        // by an earlier Start must not be used after this point. Only store_ carries state over.
        holder_ = std::make_unique<engine::Node>("LanguageManager");
        auto& manager = holder_->AddComponent<LanguageManager>();
        manager.preferenceStore = &store_;
        manager.device = device_.get();
        return manager;
    }

    testing::LogCapture log_;
    // Members are destroyed in reverse order, so the node with the manager goes before the device
    // and the store that the manager points to. Keep holder_ declared after both.
    engine::MemoryPreferenceStore store_;
    std::unique_ptr<engine::NullDevice> device_;
    std::unique_ptr<engine::Node> holder_;
    std::filesystem::path root_;
    std::filesystem::path savedResources_;
    bool savedEditor_ = false;
};

TEST_F(LanguageManagerTest, FirstStartFollowsTheDeviceAndIsStored) {
    struct Case {
        const char* locale;
        int language;
        const char* row2;
    };
    for (const Case c : {Case{"en-US", 1, "e2"}, Case{"ko-KR", 0, "k2"},
                         Case{"ja_JP.UTF-8", 3, "j2"}, Case{"xx-YY", 1, "e2"}}) {
        // Each locale needs an empty store. With the shared one, the language stored for the first
        // case would be restored in the next and the locale would no longer decide.
        engine::MemoryPreferenceStore fresh;
        LanguageManager& manager = Start(c.locale);
        manager.preferenceStore = &fresh;
        manager.Initialize();
        EXPECT_EQ(manager.languageNumber, c.language) << c.locale;
        EXPECT_EQ(manager.language, LanguageManager::oLanguages[c.language]);
        EXPECT_TRUE(manager.languageReady);
        EXPECT_EQ(manager.GetString(2), c.row2) << c.locale;
        EXPECT_TRUE(fresh.Get(PrefKeys::kIsSetLanguage));
        EXPECT_EQ(fresh.Get(PrefKeys::kLanguage), c.language);
    }
}

TEST_F(LanguageManagerTest, ChosenLanguageIsRestoredAtTheNextStart) {
    Start().Initialize();
    // This manager is never initialized, so the test relies on LanguageSet itself writing the
    // choice to the store.
    Start().LanguageSet(3);
    // The device still says English; the player's choice wins.
    LanguageManager& next = Start("en-US");
    next.Initialize();
    EXPECT_EQ(next.languageNumber, 3);
    EXPECT_EQ(next.GetString(4), "j4");

    // A stored number that is no language is reported and read as English.
    store_.Set(PrefKeys::kLanguage, 42);
    // The device says Korean here, which separates the two possible fallbacks: a bad stored number
    // gives English (1) and not the device's language (0).
    LanguageManager& broken = Start("ko-KR");
    broken.Initialize();
    EXPECT_EQ(broken.languageNumber, 1);
    EXPECT_TRUE(log_.Has("stored LANGUAGE 42"));
}

// Tags come with "-" or "_", with a script part, or with a suffix such as "@euro". Chinese is
// split by script or region: TW and Hant give Traditional (2), while CN or a bare "zh" gives
// Simplified (5). "in" is the older code for Indonesian and must match "id". A tag that names no
// language, such as "C" or an empty one, gives English.
TEST_F(LanguageManagerTest, LocaleTags) {
    struct Case {
        const char* locale;
        int language;
    };
    for (const Case c : {Case{"ko", 0}, Case{"zh-TW", 2}, Case{"zh_Hant_HK", 2}, Case{"zh-CN", 5},
                         Case{"zh", 5}, Case{"pt-BR", 9}, Case{"th-TH", 10}, Case{"ar-EG", 11},
                         Case{"in-ID", 13}, Case{"id_ID", 13}, Case{"vi", 16}, Case{"hi-IN", 17},
                         Case{"C", 1}, Case{"", 1}, Case{"fr_CA@euro", 15}}) {
        EXPECT_EQ(LanguageManager::LanguageFromLocale(c.locale), c.language) << c.locale;
    }
}

TEST_F(LanguageManagerTest, SlotsThaiFontAndMasks) {
    engine::Node screen("Screen");
    engine::Node& title = screen.AddChild("Title");
    title.text.emplace();
    title.text->fontRole = "title";
    engine::Node& body = screen.AddChild("Body");
    body.text.emplace();
    LanguageManager& manager = Start();
    // A slot's position is its row number, so body at position 2 shows row 2. The null slot is
    // skipped but still takes up a place, and the list of original fonts holds an empty entry for
    // it to stay in step.
    manager.gameText = {&title, nullptr, &body};
    for (int i = 0; i < LanguageManager::kLanguageCount; ++i) {
        manager.languageMask.push_back(&screen.AddChild("Mask" + std::to_string(i)));
    }
    manager.Initialize();
    EXPECT_EQ(manager.m_oOriginFontList, (std::vector<std::string>{"title", "", "body"}));
    EXPECT_EQ(title.text->text, "e0");
    EXPECT_EQ(body.text->text, "e2");
    // The chosen language's mask is the one that is hidden. After the switch to Thai, mask 1 is
    // shown again and mask 10 is hidden.
    EXPECT_FALSE(manager.languageMask[1]->activeSelf());

    manager.LanguageSet(LanguageManager::kThai);
    EXPECT_EQ(title.text->text, "t0");
    EXPECT_EQ(title.text->fontRole, "thai");
    EXPECT_EQ(body.text->fontRole, "thai");
    EXPECT_TRUE(manager.languageMask[1]->activeSelf());
    EXPECT_FALSE(manager.languageMask[10]->activeSelf());

    manager.LanguageSet(0);
    EXPECT_EQ(title.text->text, "k0");
    // Thai replaced both font roles, so leaving it has to bring back each text's own role from the
    // list saved at Initialize, not one common role.
    EXPECT_EQ(title.text->fontRole, "title");
    EXPECT_EQ(body.text->fontRole, "body");

    // Only 0 to 17 are languages.
    for (const int bad : {18, -5, 100}) {
        manager.LanguageSet(bad);
        EXPECT_EQ(manager.language, "영어") << bad;
        EXPECT_EQ(store_.Get(PrefKeys::kLanguage), 1);
    }
}

TEST_F(LanguageManagerTest, FewerRowsThanSlotsFillsOnlyTheRows) {
    WriteTable(Table(2));
    // The nodes are held by pointer so that their addresses, which gameText keeps, stay the same
    // while the vector grows.
    std::vector<std::unique_ptr<engine::Node>> slots;
    LanguageManager& manager = Start();
    for (int i = 0; i < 4; ++i) {
        slots.push_back(std::make_unique<engine::Node>("Slot"));
        slots.back()->text.emplace();
        slots.back()->text->text = "unchanged";
        manager.gameText.push_back(slots.back().get());
    }
    manager.Initialize();
    EXPECT_EQ(manager.gameString.size(), 2U);
    EXPECT_EQ(slots[1]->text->text, "e1");
    // Rows 0 and 1 exist, so slots 2 and 3 keep the text they had instead of being blanked.
    EXPECT_EQ(slots[2]->text->text, "unchanged");
    EXPECT_EQ(manager.GetString(3), "");
    EXPECT_TRUE(log_.Has("no string 3"));
}

TEST_F(LanguageManagerTest, MissingCellFallsBackToEnglishLoggedOnce) {
    LanguageManager& manager = Start();
    manager.Initialize();
    manager.LanguageSet(6);  // German: nothing filled
    EXPECT_EQ(manager.GetString(1), "e1");
    // Setting the same language again goes over the same empty cells. The count below must still
    // be 1, so a gap is not reported on each change of language.
    manager.LanguageSet(6);
    int reports = 0;
    for (const auto& line : log_.lines) {
        reports += line.find("row 1 has no 독일어 (German) text") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(log_.Has("StringData.csv:3: row 1"));
}

TEST_F(LanguageManagerTest, BrokenTablesAreReportedWithFileAndLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
        int row;
        const char* expected;  // string `row` in English afterwards
    };
    const std::string noEnglish = "INDEX,한국어\n0,k0\n1,k1\n";
    const std::string badIndex = std::string(kHeader) + "0,k0,e0\nx,k1,e1\n2,k2,e2\n";
    const std::string twice = std::string(kHeader) + "0,k0,e0\n0,k1,e1\n1,k2,e2\n";
    const std::string gap = std::string(kHeader) + "0,k0,e0\n5,k5,Level\n";
    const std::string huge = std::string(kHeader) + "0,k0,e0\n2000000,k1,e1\n";
    const std::array<Case, 6> cases = {{
        {"missing", "", "missing or has no rows", 5, "Level"},
        {"no English", noEnglish, "StringData.csv:1: no column \"영어\"", 1, ""},
        {"bad index", badIndex, "StringData.csv:3: \"INDEX\" is not a row number", 2, "e2"},
        {"twice", twice, "StringData.csv:3: row 0 appears again", 1, "e2"},
        {"gap", gap, "rows 1 to 4 are missing", 5, "Level"},
        {"huge", huge, "StringData.csv:3: \"INDEX\" is not a row number", 0, "e0"},
    }};
    for (const Case& c : cases) {
        // An empty text stands for no file at all, so the table left by the previous case has to
        // be deleted.
        if (c.text.empty()) {
            std::filesystem::remove(root_ / "StringData.csv");
        } else {
            WriteTable(c.text);
        }
        // Without this, a message from an earlier case could satisfy the check; "bad index" and
        // "huge" expect the same one.
        log_.lines.clear();
        LanguageManager& manager = Start();
        manager.Initialize();
        EXPECT_TRUE(log_.Has(c.message)) << c.name;
        EXPECT_TRUE(manager.languageReady) << c.name;
        EXPECT_EQ(manager.GetString(c.row), c.expected) << c.name;
    }
    // Without the table the error row still reads.
    std::filesystem::remove(root_ / "StringData.csv");
    LanguageManager& manager = Start("ko-KR");
    manager.Initialize();
    EXPECT_NE(manager.GetString(StringRow::kDataError).find("could not be loaded"),
              std::string::npos);
}

class LocalizingTextTest : public LanguageManagerTest {
protected:
    void SetUp() override {
        LanguageManagerTest::SetUp();
        // The scenes must be registered before a LocalizingText is added, since the component
        // looks for its manager at that moment. The manager gets a store but no device, and its
        // first language is still English.
        SingletonScenes::Set(&scenes_);
        managerNode_ = &scenes_.activeScene().AddRoot("LanguageManager");
        manager_ = &managerNode_->AddComponent<LanguageManager>();
        manager_->preferenceStore = &store_;
    }
    void TearDown() override {
        // scenes_ is destroyed after TearDown, so the global pointer is cleared here to keep it
        // from outliving the object.
        SingletonScenes::Set(nullptr);
        LanguageManagerTest::TearDown();
    }

    engine::SceneManager scenes_;
    engine::Node* managerNode_ = nullptr;
    LanguageManager* manager_ = nullptr;
};

TEST_F(LocalizingTextTest, FollowsTheLanguageAndTheThaiFont) {
    engine::Node& label = scenes_.activeScene().AddRoot("Label");
    label.text.emplace();
    label.text->fontRole = "title";
    auto& localizing = label.AddComponent<LocalizingText>();
    localizing.localizingIndex = 4;
    // Nobody assigned this reference; adding the component was enough to fill it.
    EXPECT_EQ(localizing.languageManager, manager_);

    // Asked before the table is read: it waits and fills in when the language is set.
    localizing.SetLocalizing();
    EXPECT_EQ(label.text->text, "");
    manager_->Initialize();
    EXPECT_EQ(label.text->text, "e4");

    manager_->LanguageSet(LanguageManager::kThai);
    EXPECT_EQ(label.text->text, "t4");
    EXPECT_EQ(label.text->fontRole, "thai");

    // Hidden texts catch up when shown again.
    label.SetActive(false);
    // The inactive label is passed over, so it still shows the Thai text until SetActive(true)
    // makes it read the current language.
    manager_->LanguageSet(3);
    EXPECT_EQ(label.text->text, "t4");
    label.SetActive(true);
    EXPECT_EQ(label.text->text, "j4");
    EXPECT_EQ(label.text->fontRole, "title");

    // A row past the table leaves the text alone.
    localizing.localizingIndex = 99;
    localizing.SetLocalizing();
    EXPECT_EQ(label.text->text, "j4");
    EXPECT_TRUE(log_.Has("no string 99 for Label"));
}

TEST_F(LocalizingTextTest, WithoutTextOrManagerItWarns) {
    engine::Node& bare = scenes_.activeScene().AddRoot("Bare");
    // This node has a manager to find but no text, while the orphan below has a text but no
    // manager. Either lack alone must give the warning, with the node's name in it.
    bare.AddComponent<LocalizingText>().SetLocalizing();
    EXPECT_TRUE(log_.Has("[LocalizingText.SetLocalizing] Reference NULL! : Bare"));

    // The manager is looked up by its node's name, so the new name hides it. The rename has to
    // come before the component is added.
    managerNode_->name = "Elsewhere";
    engine::Node& orphan = scenes_.activeScene().AddRoot("Orphan");
    orphan.text.emplace();
    orphan.AddComponent<LocalizingText>().SetLocalizing();
    EXPECT_TRUE(log_.Has("Reference NULL! : Orphan"));
}

}  // namespace
}  // namespace orbalune
