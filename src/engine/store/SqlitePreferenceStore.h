#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/store/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orbalune::engine {

// The shipped store: one SQLite file, opened in WAL mode with synchronous=FULL, and every write
// committed before the call returns, so neither a killed process nor a power cut takes back a
// write that returned. Values are read once at open and kept in memory.
//
// A file that is not a database or is damaged is moved aside ("<file>.corrupt-<time>", with its
// -wal and -shm) and the store starts afresh from defaults. A file that can be read but not
// written (it or its folder read-only) is read as it is and nothing is written back. When no file
// can be used at all (folder missing and not creatable, locked) the store keeps values for this
// run only. Either way the game goes on, an error line names the file, and Status() says what
// happened. An empty (0-byte) file is taken as a new store, with a warning line that says so.
//
// A write that finds the file locked by another program waits for it once (up to 2 s); from
// then on writes do not wait. A value storage did not take is kept, and written with the next
// write that gets through, or at close.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    static constexpr std::string_view kFileName = "orbalune.prefs.sqlite";
    // How long a call waits for another program's lock before it gives up.
    static constexpr int kBusyTimeoutMs = 2000;

    explicit SqlitePreferenceStore(std::filesystem::path file);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore(SqlitePreferenceStore&&) = delete;
    SqlitePreferenceStore& operator=(SqlitePreferenceStore&&) = delete;

    [[nodiscard]] PreferenceStoreStatus Status() const override { return status_; }
    [[nodiscard]] const std::filesystem::path& File() const { return file_; }

protected:
    [[nodiscard]] const PrefValue* Find(std::string_view key) const override;
    void Store(std::string_view key, PrefValue value) override;
    void CommitBatch() override;

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class OpenOutcome { Ready, Damaged, Unusable };
    struct OpenAttempt {
        OpenOutcome outcome = OpenOutcome::Unusable;
        std::string reason;
    };

    void Open();
    OpenAttempt TryOpen();
    // The stored values of a file that cannot be written; `why` says what the read-write open
    // met. False when it cannot be read either.
    bool TryOpenReadOnly(const std::string& why);
    OpenAttempt OpenReadOnly(const std::string& uri, int flags);
    // PRAGMA quick_check on the open file.
    OpenAttempt CheckIntegrity();
    OpenAttempt LoadAll();
    bool MoveAside(const std::string& reason);
    void FallBackToMemory(const std::string& reason);
    // Writes every value storage does not hold yet; false when storage refused, the values
    // still waiting.
    bool Flush();
    int Upsert(std::string_view key, const PrefValue& value);
    void ReportWriteFailure(int code, std::string_view key);
    void Close();

    std::filesystem::path file_;
    PreferenceStoreStatus status_;
    Db db_;
    Statement upsert_;
    std::map<std::string, PrefValue, std::less<>> values_;
    // Keys whose value in values_ is not in the file yet.
    std::set<std::string, std::less<>> unsaved_;
    // Another program holds the file's lock: writes no longer wait for it.
    bool busy_ = false;
};

}  // namespace orbalune::engine
