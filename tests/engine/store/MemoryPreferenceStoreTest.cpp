/*
 * Covers what is particular to the in-memory store: it reports itself as not persistent, and it
 * works with typed keys that carry their own default. It also logs a change of a key's type.
 */
#include "engine/store/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include "engine/store/LogCapture.h"

namespace {

using orbalune::engine::LogLevel;
using orbalune::engine::MemoryPreferenceStore;

TEST(MemoryPreferenceStore, IsNotPersistent) {
    const MemoryPreferenceStore store;
    EXPECT_FALSE(store.Status().persistent);
    EXPECT_TRUE(store.Status().path.empty());
}

TEST(MemoryPreferenceStore, TypedKeysReadTheirDefaultUntilWritten) {
    constexpr orbalune::engine::LongKey kTicks{"TICKS", -5};
    constexpr orbalune::engine::StringKey kName{"NAME", "none"};
    MemoryPreferenceStore store;
    EXPECT_EQ(store.Get(kTicks), -5);
    EXPECT_EQ(store.Get(kName), "none");
    // Too large for 32 bits, so a narrowed long would show.
    store.Set(kTicks, 637000000000000000);
    store.Set(kName, "Mina");
    EXPECT_EQ(store.Get(kTicks), 637000000000000000);
    EXPECT_EQ(store.Get(kName), "Mina");
    EXPECT_EQ(store.Size(), 2u);
}

TEST(MemoryPreferenceStore, WriteOfAnotherTypeWinsAndIsLogged) {
    orbalune::test::LogCapture log;
    MemoryPreferenceStore store;
    store.SetInt("K", 4);
    store.SetString("K", "four");
    EXPECT_EQ(store.GetString("K", ""), "four");
    // The later type wins, and the warning must name the key, the old type and the new one.
    EXPECT_FALSE(log.Find(LogLevel::Warning, {"\"K\"", "int", "string"}).empty());
}

}  // namespace
