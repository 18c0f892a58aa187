// The analytics journal on disk: its bound, values kept as given, a damaged file moved aside,
// and the time filter of the export.

#include "engine/store/EventJournal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/TempFolder.h"

namespace orbalune::engine {
namespace {

// An empty since reads everything. ReadEach returns a problem text, empty on success, so every use
// of this helper also checks that the read went well. On failure it still returns the events
// gathered until then.
std::vector<JournalEvent> ReadAll(const std::filesystem::path& file, std::string_view since = {}) {
    std::vector<JournalEvent> out;
    EXPECT_EQ(EventJournal::ReadEach(file, since, [&](const JournalEvent& e) { out.push_back(e); }),
              "");
    return out;
}

JournalEvent Event(int n) {
    // Seconds are padded to two digits so that the stamps sort as text in time order: 3 gives
    // "09:00:03.000" and the name "e3". This holds for n from 0 to 59.
    return {"2024-03-01 09:00:" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".000",
            "AttributionTracker", "e" + std::to_string(n), "{}"};
}

TEST(EventJournal, KeepsTheNewestEventsUpToItsBoundOldestDroppedFirst) {
    test::TempFolder folder;
    const auto file = folder / EventJournal::kFileName;
    {
        // The scope closes this journal before the file is opened again. Of e0 to e11, a bound of
        // 5 leaves e7 to e11.
        EventJournal journal(file, 5);
        EXPECT_FALSE(std::filesystem::exists(file)) << "made by the first event, not before";
        for (int n = 0; n < 12; ++n) {
            journal.Append(Event(n));
        }
    }
    // Reopened, the bound still counts from the newest.
    EventJournal again(file, 5);
    again.Append(Event(12));
    // Read while the journal is still open. Adding e12 pushed out e7, so e8 is now the oldest.
    const auto events = ReadAll(file);
    ASSERT_EQ(events.size(), 5U);
    EXPECT_EQ(events.front().name, "e8");
    EXPECT_EQ(events.back().name, "e12");
}

TEST(EventJournal, TextThatLooksLikeSqlIsKeptAsGivenAndTheTableSurvives) {
    test::TempFolder folder;
    const auto file = folder / EventJournal::kFileName;
    // The quote and bracket would end a value spliced into a statement and run the DROP.
    const std::string hostile = "x'); DROP TABLE events; --";
    {
        EventJournal journal(file);
        journal.Append(
            {"2024-03-01 09:00:00.000", hostile, hostile, R"({"option1":")" + hostile + R"("})"});
        // A second event shows that the table still takes rows after the first.
        journal.Append(Event(1));
    }
    const auto events = ReadAll(file);
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].adapter, hostile);
    EXPECT_EQ(events[0].name, hostile);
    EXPECT_NE(events[0].params.find(hostile), std::string::npos);
}

TEST(EventJournal, ADamagedFileIsMovedAsideAndANewJournalBegun) {
    test::TempFolder folder;
    const auto file = folder / EventJournal::kFileName;
    test::TempFolder::WriteFile(file, std::string(4096, 'x'));
    EXPECT_NE(EventJournal::ReadEach(file, {}, [](const JournalEvent&) {}), "")
        << "the export says it cannot read it";
    {
        EventJournal journal(file);
        journal.Append(Event(3));
        // A recovered journal reports no problem, although the file it found was unusable.
        EXPECT_EQ(journal.Problem(), "");
    }
    EXPECT_EQ(ReadAll(file).size(), 1U);
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        aside += entry.path().filename().string().find(".corrupt-") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(aside, 1);
}

TEST(EventJournal, TheExportStartsAtTheGivenTimeAndAMissingFileHasNoEvents) {
    test::TempFolder folder;
    const auto file = folder / EventJournal::kFileName;
    // ReadAll also expects an empty problem text, so a missing file counts as no events and not as
    // an error.
    EXPECT_TRUE(ReadAll(file).empty());
    {
        EventJournal journal(file);
        for (int n = 0; n < 4; ++n) {
            journal.Append(Event(n * 10));
        }
    }
    // The start is inclusive: e20, stamped 09:00:20.000, passes, and so does e30. A bare date
    // works as well, standing before every stamp of that day.
    const auto late = ReadAll(file, "2024-03-01 09:00:20");
    ASSERT_EQ(late.size(), 2U);
    EXPECT_EQ(late[0].name, "e20");
    EXPECT_EQ(ReadAll(file, "2024-03-02").size(), 0U);
    EXPECT_EQ(ReadAll(file, "2024-03-01").size(), 4U);
}

}  // namespace
}  // namespace orbalune::engine
