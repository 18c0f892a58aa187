/*
 * Checks the SQLite-backed preference store on real files: values across reopening, a writer
 * killed part way, damaged files, and places where no file can be made. Some tests construct the
 * store directly, others go through OpenPreferenceStore, which takes a folder and returns a store
 * together with its status. Inner scopes close one store before the next opens the same file, so
 * that what is read comes from disk. Raw SQLite calls and file writes set up conditions the store
 * would not produce itself.
 */
#include "engine/store/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/store/LogCapture.h"
#include "engine/store/OpenPreferenceStore.h"
#include "engine/store/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using orbalune::engine::LogLevel;
using orbalune::engine::OpenPreferenceStore;
using orbalune::engine::PreferenceStore;
using orbalune::engine::SqlitePreferenceStore;
using orbalune::test::LogCapture;
using orbalune::test::TempFolder;

// Write i of a run: its own key, cycling through the five types, each value told apart by i.
void WriteNth(PreferenceStore& store, int i) {
    const std::string key = "K" + std::to_string(i);
    // For example, 7 falls in case 2 and stores 7.25, while 4 and 9 fall in the default and store
    // true and false.
    switch (i % 5) {
        case 0:
            store.SetInt(key, i * 7 - 100000);
            break;
        case 1:
            // Passes 32 bits from i = 1 on: 1000000000003.
            store.SetLong(key, static_cast<std::int64_t>(i) * 1000000000000LL + 3);
            break;
        case 2:
            // A quarter is exact in binary at these sizes, so the reading side can compare with
            // ==.
            store.SetFloat(key, static_cast<float>(i) + 0.25F);
            break;
        case 3:
            store.SetString(key, "value " + std::to_string(i));
            break;
        default:
            store.SetFlag(key, i % 2 == 0);
            break;
    }
    // Written after the key itself, so a stored LAST of i means that write i's own key was stored
    // before it.
    store.SetInt("LAST", i);
}

::testing::AssertionResult HoldsNth(const PreferenceStore& store, int i) {
    const std::string key = "K" + std::to_string(i);
    bool ok = false;
    switch (i % 5) {
        case 0:
            ok = store.GetInt(key, -1) == i * 7 - 100000;
            break;
        case 1:
            ok = store.GetLong(key, -1) == static_cast<std::int64_t>(i) * 1000000000000LL + 3;
            break;
        case 2:
            ok = store.GetFloat(key, -1) == static_cast<float>(i) + 0.25F;
            break;
        case 3:
            ok = store.GetString(key, "") == "value " + std::to_string(i);
            break;
        default:
            // The default is the opposite of the expected flag, so a missing key cannot look like
            // a match.
            ok = store.HasKey(key) && store.GetFlag(key, i % 2 != 0) == (i % 2 == 0);
            break;
    }
    if (ok) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "write " << i << " (" << key << ") is missing";
}

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from folder, so it must be declared after it.
    fs::path file = folder / std::string(SqlitePreferenceStore::kFileName);
};

TEST_F(SqlitePreferenceStoreTest, ValuesOfEveryTypeSurviveReopening) {
    {
        SqlitePreferenceStore store(file);
        ASSERT_TRUE(store.Status().clean()) << store.Status().problem;
        for (int i = 0; i < 10; ++i) {
            WriteNth(store, i);
        }
        // SQLite turns a bound NaN into NULL, so the store needs its own way to keep one. It is
        // checked with isnan because NaN never equals itself.
        store.SetFloat("nan", std::nanf(""));
        // Keys are data, never SQL.
        store.SetInt("a'); DROP TABLE preferences; --", 42);
    }
    const SqlitePreferenceStore store(file);
    EXPECT_TRUE(store.Status().clean());
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(HoldsNth(store, i));
    }
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 0)));
    EXPECT_EQ(store.GetInt("a'); DROP TABLE preferences; --", 0), 42);
    EXPECT_EQ(store.GetInt("LAST", -1), 9);
}

TEST_F(SqlitePreferenceStoreTest, FileIsInWriteAheadMode) {
    {
        SqlitePreferenceStore store(file);
        store.SetInt("COIN", 3);
    }
    // Write-ahead mode is recorded in the database file, so it can be read from the raw bytes
    // after the store has closed.
    std::ifstream in(file, std::ios::binary);
    // Zero-filled, so a missing or short file fails the checks below.
    std::array<char, 20> header{};
    in.read(header.data(), header.size());
    // Bytes 18 and 19 of the header are 2 for a WAL database.
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
}

// The child writes and acknowledges each write after it returned; the parent kills it without
// warning part way. Every acknowledged write must be there afterwards, and nothing made up.
TEST_F(SqlitePreferenceStoreTest, KilledWriterLosesNoAcknowledgedWrite) {
    // Far more writes than the kill needs, so the child is normally still writing when the signal
    // comes. Should it finish first, it pauses and waits for the signal, and the status check
    // still holds.
    constexpr int kWrites = 2000;
    constexpr int kKillAfter = 150;
    std::array<int, 2> pipeEnds{};
    ASSERT_EQ(::pipe(pipeEnds.data()), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves only through _exit or the kill. No destructors run, so its copy of the
    // fixture does not touch the shared folder and the store is never closed in order.
    if (child == 0) {
        ::close(pipeEnds[0]);
        orbalune::engine::Log::SetConsoleEnabled(false);
        SqlitePreferenceStore store(file);
        if (!store.Status().clean()) {
            ::_exit(3);
        }
        for (int i = 0; i < kWrites; ++i) {
            WriteNth(store, i);
            // Sent only after WriteNth returned, so a number in the pipe means that both of its
            // keys were reported as written.
            if (::write(pipeEnds[1], &i, sizeof i) != sizeof i) {
                ::_exit(4);
            }
        }
        ::pause();
        ::_exit(0);
    }
    ::close(pipeEnds[1]);

    int acknowledged = -1;
    int received = 0;
    bool killed = false;
    int index = 0;
    // Ends when no write end is left open: the parent closed its own above, and the child's goes
    // with the child. Numbers already in the pipe at the kill are still read, so acknowledged may
    // pass the one that triggered it.
    while (::read(pipeEnds[0], &index, sizeof index) == sizeof index) {
        acknowledged = index;
        if (++received == kKillAfter && !killed) {
            ::kill(child, SIGKILL);
            killed = true;
        }
    }
    ::close(pipeEnds[0]);
    int waitStatus = 0;
    // Waits until the child is gone, so that it holds no lock when the file is opened below.
    ASSERT_EQ(::waitpid(child, &waitStatus, 0), child);
    ASSERT_TRUE(killed) << "the writer ended early, status " << waitStatus;
    ASSERT_TRUE(WIFSIGNALED(waitStatus));
    // Numbers start at 0, so the 150th message carries 149.
    ASSERT_GE(acknowledged, kKillAfter - 1);

    LogCapture log;
    const SqlitePreferenceStore store(file);
    EXPECT_TRUE(store.Status().clean()) << store.Status().problem;
    for (int i = 0; i <= acknowledged; ++i) {
        ASSERT_TRUE(HoldsNth(store, i));
    }
    // The write under way at the kill may or may not have landed; none after it began.
    EXPECT_FALSE(store.HasKey("K" + std::to_string(acknowledged + 2)));
    // LAST may be one ahead, if the kill fell between storing it and sending the number.
    EXPECT_GE(store.GetInt("LAST", -1), acknowledged);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

// Around 80,000 bytes of text, so the file spans many pages and every cut or overwrite below hits
// real content. The store is closed on return, before the file is altered.
void MakeRealStore(const fs::path& file) {
    SqlitePreferenceStore store(file);
    for (int i = 0; i < 400; ++i) {
        store.SetString("LONG_" + std::to_string(i),
                        std::string(200, static_cast<char>('a' + i % 26)));
    }
}

// Cuts a real store file to the given share of its size, or to a number of bytes.
void Truncate(const fs::path& file, double share, std::uintmax_t bytes = 0) {
    MakeRealStore(file);
    const auto size = static_cast<double>(fs::file_size(file));
    // A byte count other than 0 takes precedence over the share.
    fs::resize_file(file, bytes != 0 ? bytes : static_cast<std::uintmax_t>(size * share));
}

// Makes a sound SQLite file whose table has the right name but the wrong columns, so only a look
// at the table's layout can reject it.
void SetUpAnotherTable(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE preferences (a, b); INSERT INTO preferences VALUES (1, 2);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// GoogleTest finds this by argument lookup and prints the name in place of the object's raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedStoreFile : public ::testing::TestWithParam<Damage> {
protected:
    TempFolder folder;
    fs::path file = folder / std::string(SqlitePreferenceStore::kFileName);
};

TEST_P(DamagedStoreFile, IsMovedAsideAndTheGameStartsFromDefaults) {
    GetParam().apply(file);
    // Measured before the store opens, to compare with the file that was moved aside.
    const std::uintmax_t damagedSize = fs::file_size(file);
    {
        LogCapture log;
        auto [store, status] = OpenPreferenceStore(folder.path());
        // Moving the old file away makes room for a new one, so the store is persistent from the
        // first run.
        EXPECT_TRUE(status.persistent);
        ASSERT_FALSE(status.movedAside.empty());
        EXPECT_NE(status.movedAside.find(".corrupt-"), std::string::npos);
        EXPECT_TRUE(fs::exists(status.movedAside));
        EXPECT_EQ(fs::file_size(status.movedAside), damagedSize) << "kept as it was found";
        const std::string line = log.Find(LogLevel::Error, {file.string(), status.movedAside});
        EXPECT_FALSE(line.empty()) << "no error line names the file and where it went";
        // LONG_0 is a key the real stores held before the damage; nothing is carried over from the
        // file moved aside.
        EXPECT_FALSE(store->HasKey("LONG_0"));
        EXPECT_EQ(store->GetInt("COIN", 3), 3);
        store->SetInt("COIN", 11);
    }
    LogCapture log;
    auto [store, status] = OpenPreferenceStore(folder.path());
    // The second opening finds the replacement file: no problem, no error line, and the value from
    // the first run.
    EXPECT_TRUE(status.clean()) << status.problem;
    EXPECT_EQ(store->GetInt("COIN", 3), 11);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Each case is a way of spoiling the file. The cut to 60 bytes ends inside SQLite's 100-byte
// header, and the cut to 12,288 bytes leaves a valid header with most of the data gone. The last
// argument names each case after its damage.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedStoreFile,
    ::testing::Values(
        Damage{"Garbage",
               [](const fs::path& f) {
                   std::string junk;
                   for (int i = 0; i < 300; ++i) {
                       junk += "not a database at all ";
                   }
                   TempFolder::WriteFile(f, junk);
               }},
        Damage{"TruncatedToHalf", [](const fs::path& f) { Truncate(f, 0.5); }},
        Damage{"TruncatedToLastPage", [](const fs::path& f) { Truncate(f, 0, 4096 * 3); }},
        Damage{"TruncatedInsideHeader", [](const fs::path& f) { Truncate(f, 0, 60); }},
        Damage{"ScribbledPages",
               [](const fs::path& f) {
                   MakeRealStore(f);
                   // Opening for both reading and writing keeps the existing contents, where plain
                   // output would empty the file.
                   std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
                   // Overwrites bytes 4196 to 12195 and leaves the header intact, so the damage
                   // shows only when later pages are examined.
                   io.seekp(4096 + 100);
                   const std::string junk(8000, '\x5a');
                   io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
               }},
        Damage{"ForeignTable", SetUpAnotherTable}),
    [](const ::testing::TestParamInfo<Damage>& param) { return param.param.name; });

TEST_F(SqlitePreferenceStoreTest, UnusableFolderKeepsValuesForThisRunOnly) {
    // As root no folder is unwritable, so make the store's folder a plain file.
    TempFolder::WriteFile(folder / "profile", "a file, not a folder");
    LogCapture log;
    auto [store, status] = OpenPreferenceStore(folder / "profile");
    EXPECT_FALSE(status.persistent);
    EXPECT_NE(status.problem.find((folder / "profile").string()), std::string::npos);
    EXPECT_FALSE(log.Find(LogLevel::Error, {(folder / "profile").string()}).empty());
    // The fallback store must still take writes and give them back during this run.
    store->SetInt("COIN", 8);
    EXPECT_EQ(store->GetInt("COIN", 3), 8);
}

TEST(OpenPreferenceStore, NoFolderMeansThisRunOnlyAndNoFileInTheWorkingFolder) {
    LogCapture log;
    auto [store, status] = OpenPreferenceStore({});
    EXPECT_FALSE(status.persistent);
    EXPECT_FALSE(status.problem.empty());
    store->SetInt("COIN", 4);
    EXPECT_EQ(store->GetInt("COIN", 3), 4);
    // An empty folder joined with the file name would be a relative path, and so a file in the
    // working folder.
    EXPECT_FALSE(fs::exists(std::string(SqlitePreferenceStore::kFileName)));
}

TEST_F(SqlitePreferenceStoreTest, FolderThatIsMissingIsCreated) {
    // Neither "a" nor "b" exists, so both levels have to be made.
    auto [store, status] = OpenPreferenceStore(folder / "a" / "b");
    EXPECT_TRUE(status.clean()) << status.problem;
    store->SetInt("COIN", 5);
    EXPECT_TRUE(fs::exists(folder / "a" / "b" / std::string(SqlitePreferenceStore::kFileName)));
}

TEST_F(SqlitePreferenceStoreTest, UnopenableFileIsLeftAlone) {
    // A folder where the file should be: not damage, so nothing may be moved or removed.
    fs::create_directories(file / "inside");
    LogCapture log;
    const SqlitePreferenceStore store(file);
    EXPECT_FALSE(store.Status().persistent);
    // Failing to open is told apart from damage: the store gives up persistence and leaves the
    // path as it was.
    EXPECT_TRUE(store.Status().movedAside.empty());
    EXPECT_TRUE(fs::exists(file / "inside"));
    EXPECT_FALSE(log.Find(LogLevel::Error, {file.string()}).empty());
}

TEST_F(SqlitePreferenceStoreTest, UnreadableRowCostsOnlyItsKey) {
    {
        SqlitePreferenceStore store(file);
        store.SetInt("COIN", 40);
        store.SetInt("CLEAR_LEVEL", 12);
    }
    // Edits the rows behind the store's back. "colour" is no type the store writes, and
    // 99999999999 exceeds the 32-bit maximum of 2147483647.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "UPDATE preferences SET type = 'colour' WHERE key = 'COIN';"
                 "INSERT INTO preferences VALUES ('BIG', 'int', 99999999999);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    // Must come before the store, so that warnings given while it opens are caught too.
    LogCapture log;
    SqlitePreferenceStore store(file);
    // Bad rows do not count against the file: it stays in use, and the untouched key keeps its 12.
    EXPECT_TRUE(store.Status().clean());
    EXPECT_EQ(store.GetInt("COIN", 3), 3);
    EXPECT_EQ(store.GetInt("BIG", 1), 1);
    EXPECT_EQ(store.GetInt("CLEAR_LEVEL", 0), 12);
    EXPECT_FALSE(log.Find(LogLevel::Warning, {"\"COIN\"", file.string()}).empty());
    EXPECT_FALSE(log.Find(LogLevel::Warning, {"\"BIG\""}).empty());
    store.SetInt("COIN", 41);
    // A new write replaces the unreadable row. The second store reads it from the file while the
    // first is still open.
    EXPECT_EQ(SqlitePreferenceStore(file).GetInt("COIN", 3), 41);
}

}  // namespace
