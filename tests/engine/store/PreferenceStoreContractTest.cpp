// Behaviour every store shares, run against each implementation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/store/LogCapture.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/TempFolder.h"

namespace {

using orbalune::engine::LogLevel;
using orbalune::engine::PreferenceStore;
using orbalune::engine::PrefType;

// A maker supplies a label and a Make() that returns a fresh store; a further store joins the
// contract by adding its maker to the type list.
struct MemoryStoreMaker {
    static constexpr const char* kName = "Memory";
    std::unique_ptr<PreferenceStore> Make() {
        return std::make_unique<orbalune::engine::MemoryPreferenceStore>();
    }
};

struct SqliteStoreMaker {
    static constexpr const char* kName = "Sqlite";
    // Belongs to the maker so that the folder outlasts the store made in it, and every test gets
    // its own file.
    orbalune::test::TempFolder folder;
    std::unique_ptr<PreferenceStore> Make() {
        return std::make_unique<orbalune::engine::SqlitePreferenceStore>(folder / "prefs.sqlite");
    }
};

template <typename Maker>
class PreferenceStoreContract : public ::testing::Test {
protected:
    // Must stay above subject: the store's initializer calls maker.Make(), and reverse destruction
    // closes the store before the maker's folder goes.
    Maker maker;
    std::unique_ptr<PreferenceStore> subject = maker.Make();
};

using Makers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
// Labels the test instances "Memory" and "Sqlite" where GoogleTest would otherwise use bare
// indices.
struct MakerName {
    template <typename Maker>
    static std::string GetName(int /*index*/) {
        return Maker::kName;
    }
};
TYPED_TEST_SUITE(PreferenceStoreContract, Makers, MakerName);

TYPED_TEST(PreferenceStoreContract, NeverWrittenKeysReadTheirDefault) {
    // The fixture is a template base here, so its member is found only through this->.
    PreferenceStore& store = *this->subject;
    EXPECT_FALSE(store.HasKey("COIN"));
    EXPECT_EQ(store.GetInt("COIN", 3), 3);
    EXPECT_EQ(store.GetLong("T", -9), -9);
    EXPECT_EQ(store.GetFloat("F", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("S", "x"), "x");
    EXPECT_TRUE(store.GetFlag("B", true));
    // Checked after the reads above: asking with a default must not store that default.
    EXPECT_FALSE(store.StoredType("COIN").has_value());
}

TYPED_TEST(PreferenceStoreContract, EveryTypeRoundTripsAtItsLimits) {
    PreferenceStore& store = *this->subject;
    store.SetInt("imin", std::numeric_limits<std::int32_t>::min());
    store.SetInt("imax", std::numeric_limits<std::int32_t>::max());
    store.SetLong("lmin", std::numeric_limits<std::int64_t>::min());
    store.SetLong("lmax", std::numeric_limits<std::int64_t>::max());
    // The smallest float above zero; it is lost if a store rounds or flushes tiny values. The
    // floats are compared exactly because the same bits must come back.
    store.SetFloat("fsmall", std::numeric_limits<float>::denorm_min());
    store.SetFloat("fneg", -1234.5678f);
    // The explicit length carries the text past its embedded zero byte. It counts 22 characters
    // plus the literal's closing zero, so a store that stops at the first zero would return 20.
    store.SetString("s", std::string_view("a'b\";DROP TABLE x;--\0z", 23));
    store.SetString("empty", "");
    store.SetFlag("t", true);
    store.SetFlag("f", false);

    // Every read passes a default unlike the value written, so a lost key cannot pass unnoticed.
    // The empty string, too, must come back as stored and not as its default.
    EXPECT_EQ(store.GetInt("imin", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetInt("imax", 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetLong("lmin", 0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(store.GetLong("lmax", 0), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(store.GetFloat("fsmall", 0), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.GetFloat("fneg", 0), -1234.5678f);
    EXPECT_EQ(store.GetString("s", ""), std::string("a'b\";DROP TABLE x;--\0z", 23));
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_TRUE(store.GetFlag("t", false));
    EXPECT_FALSE(store.GetFlag("f", true));
    EXPECT_EQ(store.StoredType("lmax"), PrefType::Long);
    EXPECT_EQ(store.StoredType("f"), PrefType::Flag);
}

TYPED_TEST(PreferenceStoreContract, KeysAreCaseSensitive) {
    PreferenceStore& store = *this->subject;
    store.SetInt("DailyMissionTime", 5);
    store.SetInt("DAILYMISSIONTIME", 7);
    EXPECT_EQ(store.GetInt("DailyMissionTime", 0), 5);
    EXPECT_EQ(store.GetInt("DAILYMISSIONTIME", 0), 7);
    EXPECT_FALSE(store.HasKey("dailymissiontime"));
}

TYPED_TEST(PreferenceStoreContract, ReadingAnotherTypeWarnsAndGivesTheDefault) {
    PreferenceStore& store = *this->subject;
    store.SetFloat("SOUND_ON", 1.0f);
    // Starts after the write, so only warnings from the reads are caught.
    orbalune::test::LogCapture log;
    EXPECT_EQ(store.GetInt("SOUND_ON", 1), 1);
    // The first read could also pass by converting 1.0 to 1. Only a default of 7 shows that no
    // conversion takes place.
    EXPECT_EQ(store.GetInt("SOUND_ON", 7), 7);
    EXPECT_FALSE(log.Find(LogLevel::Warning, {"\"SOUND_ON\"", "float", "int"}).empty());
    // The stored value is left as it was.
    EXPECT_EQ(store.GetFloat("SOUND_ON", 0.0f), 1.0f);
}

TYPED_TEST(PreferenceStoreContract, LaterWriteReplacesEarlier) {
    PreferenceStore& store = *this->subject;
    store.SetInt("COIN", 3);
    store.SetInt("COIN", 10);
    EXPECT_EQ(store.GetInt("COIN", 0), 10);
}

}  // namespace
