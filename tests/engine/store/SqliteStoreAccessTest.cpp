// The store's file when it cannot be used as usual: read-only, locked by another program, empty.

#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "engine/store/LogCapture.h"
#include "engine/store/OpenPreferenceStore.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using orbalune::engine::LogLevel;
using orbalune::engine::OpenPreferenceStore;
using orbalune::engine::SqlitePreferenceStore;
using orbalune::test::LogCapture;
using orbalune::test::TempFolder;

// The child sends this exact text back through the pipe, and the test compares against it to skip
// instead of fail. No check may return the same words for another reason.
constexpr std::string_view kCannotDropPrivileges = "cannot drop privileges";

// Runs `check` in a child process for which file modes hold: root writes through any mode, so
// as root the child becomes the user nobody first. The answer is what `check` returns: empty
// when everything held, else what did not.
std::string RunWithFileModesHeld(const std::function<std::string()>& check) {
    // The pipe has to exist before the fork so that both processes hold its ends. Each then closes
    // the end it does not use.
    std::array<int, 2> pipeEnds{};
    if (::pipe(pipeEnds.data()) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return "no fork";
    }
    // The child leaves through _exit, so no destructor of the parent's copied objects runs here.
    // Otherwise the child's copy of the TempFolder would delete the folder the parent still needs.
    if (child == 0) {
        ::close(pipeEnds[0]);
        orbalune::engine::Log::SetConsoleEnabled(false);
        constexpr gid_t kNobody = 65534;
        std::string answer;
        // A user other than root skips the switch and goes straight to the check. For root the
        // order matters: the groups and the group id go first, because after setuid the process no
        // longer has the right to change them.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            answer = kCannotDropPrivileges;
        } else {
            answer = check();
        }
        // Exit code 0 means that the whole answer went out. An empty answer writes 0 bytes, which
        // equals its size, and so counts as success.
        const ssize_t written = ::write(pipeEnds[1], answer.data(), answer.size());
        ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string answer;
    std::array<char, 512> buffer{};
    // An answer longer than the buffer arrives in pieces. The loop ends when no write end is open
    // any more, which is why the parent closed its own first. Reading before waitpid keeps a child
    // with a long answer from blocking on a full pipe.
    for (ssize_t n = 0; (n = ::read(pipeEnds[0], buffer.data(), buffer.size())) > 0;) {
        answer.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that crashes sends nothing, and an empty answer would read as "everything held", so
    // the end of the child is checked too. The number shown is the raw wait status: on Linux, exit
    // code 1 appears as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the child ended with status " + std::to_string(status) + ": " + answer;
    }
    return answer;
}

// A file that cannot be opened gives an empty string, the same as an empty file, so the caller has
// to rule that out before it compares.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The name becomes part of the test's name, so it may hold just letters, digits and underscores.
struct ReadOnlyCase {
    std::string name;
    bool fileReadOnly;
    bool folderReadOnly;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) {
    *out << c.name;
}

// The order of the fields matters: folder is built from temp, and file from folder. The store gets
// a subfolder of its own so that its mode can change while temp stays writable. Nothing here
// creates that subfolder; the first open in the test has to.
class ReadOnlyProfile : public ::testing::TestWithParam<ReadOnlyCase> {
protected:
    TempFolder temp;
    fs::path folder = temp / "profile";
    fs::path file = folder / std::string(SqlitePreferenceStore::kFileName);
};

// The stored progress shows, one error line says nothing will be saved, and the file is left
// exactly as it was.
TEST_P(ReadOnlyProfile, ShowsTheStoredProgressAndSavesNothing) {
    {
        auto [store, status] = OpenPreferenceStore(folder);
        ASSERT_TRUE(status.clean()) << status.problem;
        store->SetInt("COIN", 41);
        store->SetInt("CLEAR_LEVEL", 12);
    }
    const std::string before = Bytes(file);
    ASSERT_FALSE(before.empty());
    // mkdtemp makes a folder that its owner alone may enter. The execute bits let the user nobody
    // pass through it to the profile folder.
    fs::permissions(temp.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // A folder without write permission matters even when the file is writable, since SQLite
    // creates its journal files beside the database.
    fs::permissions(folder, GetParam().folderReadOnly ? fs::perms(0555) : fs::perms::all);
    fs::permissions(file, GetParam().fileReadOnly ? fs::perms(0444) : fs::perms(0666));

    // An assertion that fails in the child would not reach the parent's test result, so the lambda
    // returns a text for each failure.
    const std::string answer = RunWithFileModesHeld([this]() -> std::string {
        LogCapture log;
        auto [store, status] = OpenPreferenceStore(folder);
        if (!status.readOnly || status.persistent) {
            return "not opened read-only: " + status.problem;
        }
        // The defaults 3 and 0 differ from the stored 41 and 12, so a value that was not read
        // shows up.
        if (store->GetInt("COIN", 3) != 41 || store->GetInt("CLEAR_LEVEL", 0) != 12) {
            return "the stored progress does not show";
        }
        store->SetInt("COIN", 99);
        store->SetInt("CLEAR_LEVEL", 13);
        if (store->GetInt("COIN", 3) != 99) {
            return "a change does not last the run";
        }
        // The count covers the open and both writes together: had each refused write logged its
        // own error, it would be above 1.
        const std::string line =
            log.Find(LogLevel::Error, {file.string(), "nothing will be saved"});
        if (line.empty() || log.Count(LogLevel::Error) != 1) {
            return "not said exactly once: " + std::to_string(log.Count(LogLevel::Error)) +
                   " error lines";
        }
        return {};
    });
    if (answer == kCannotDropPrivileges) {
        GTEST_SKIP() << "running as root, and the user nobody is not available";
    }
    EXPECT_EQ(answer, "");
    // The modes are put back because an ordinary user cannot delete entries from a read-only
    // folder, which TempFolder does at the end. The bytes are compared before the store is opened
    // again, as that open may write.
    fs::permissions(folder, fs::perms::all);
    fs::permissions(file, fs::perms(0666));
    EXPECT_EQ(Bytes(file), before) << "the file was changed";
    EXPECT_EQ(SqlitePreferenceStore(file).GetInt("COIN", 3), 41);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyProfile,
                         ::testing::Values(ReadOnlyCase{"File", true, false},
                                           ReadOnlyCase{"Folder", false, true},
                                           ReadOnlyCase{"FileAndFolder", true, true}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& param) {
                             return param.param.name;
                         });

class StoreAccess : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path file = folder / std::string(SqlitePreferenceStore::kFileName);
};

// Another connection takes the write lock and holds it. The first write waits it out once and
// says so; later ones do not wait and say nothing more; nothing is lost once the lock goes,
// whether a later write or the close brings the values in.
TEST_F(StoreAccess, ALockedFileIsWaitedForOnceAndLosesNoValue) {
    { SqlitePreferenceStore(file).SetInt("COIN", 3); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The lambda copies the pointer, so it has to come after sqlite3_open has set it. BEGIN
    // EXCLUSIVE takes the lock at once instead of at the first write, and the ROLLBACK below gives
    // it up without changing data.
    auto lock = [other] {
        return sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    auto unlock = [other] { sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr); };
    LogCapture log;
    {
        SqlitePreferenceStore store(file);
        ASSERT_TRUE(store.Status().clean()) << store.Status().problem;
        ASSERT_TRUE(lock());
        store.SetInt("COIN", 10);
        store.SetInt("CLEAR_LEVEL", 4);
        store.SetFlag("FIRST_START", false);
        EXPECT_EQ(store.GetInt("COIN", 3), 10) << "the game plays on with its values";
        // Three writes met the lock, yet one error line is expected.
        EXPECT_EQ(log.Count(LogLevel::Error), 1U);
        EXPECT_FALSE(log.Find(LogLevel::Error, {file.string(), "locked"}).empty());
        EXPECT_FALSE(store.Status().problem.empty());

        unlock();
        store.SetInt("TOTAL_POP", 7);  // brings the three kept values in with it
        // A separate connection sees just what has been committed, not the values the store keeps
        // in memory.
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(reader, "SELECT count(*) FROM preferences", -1, &count, nullptr);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        // COIN already had a row and is overwritten, so COIN, CLEAR_LEVEL, FIRST_START and
        // TOTAL_POP make four.
        EXPECT_EQ(sqlite3_column_int(count, 0), 4);
        sqlite3_finalize(count);
        sqlite3_close(reader);

        ASSERT_TRUE(lock());
        store.SetInt("COIN", 11);
        unlock();
        // No write after the lock went: the close writes COIN.
    }
    sqlite3_close(other);
    const SqlitePreferenceStore store(file);
    // Each default differs from the expected value, so a lost write cannot pass for a stored one.
    EXPECT_EQ(store.GetInt("COIN", 3), 11);
    EXPECT_EQ(store.GetInt("CLEAR_LEVEL", 0), 4);
    EXPECT_FALSE(store.GetFlag("FIRST_START", true));
    EXPECT_EQ(store.GetInt("TOTAL_POP", 0), 7);
}

TEST_F(StoreAccess, AnEmptyFileIsANewStoreAndTheLogSaysSo) {
    TempFolder::WriteFile(file, "");
    LogCapture log;
    {
        auto [store, status] = OpenPreferenceStore(folder.path());
        EXPECT_TRUE(status.clean()) << status.problem;
        EXPECT_FALSE(log.Find(LogLevel::Warning, {file.string(), "empty (0 bytes)"}).empty());
        EXPECT_EQ(store->GetInt("COIN", 3), 3);
        store->SetInt("COIN", 5);
    }
    LogCapture again;
    // The first store wrote COIN = 5 before it closed, so the file is no longer empty and this
    // open must not warn.
    EXPECT_EQ(SqlitePreferenceStore(file).GetInt("COIN", 3), 5);
    EXPECT_TRUE(again.Find(LogLevel::Warning, {"empty"}).empty()) << "said only when it is";
}

}  // namespace
