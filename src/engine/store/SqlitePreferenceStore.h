#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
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
// -wal and -shm) and the store starts afresh from defaults. When no file can be used at all
// (folder missing and not creatable, not writable, locked) the store keeps values for this run
// only. Either way the game goes on, an error line names the file, and Status() says what happened.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    static constexpr std::string_view kFileName = "orbalune.prefs.sqlite";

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
    OpenAttempt LoadAll();
    bool MoveAside(const std::string& reason);
    void FallBackToMemory(const std::string& reason);
    bool Persist(std::string_view key, const PrefValue& value);
    void Close();

    std::filesystem::path file_;
    PreferenceStoreStatus status_;
    Db db_;
    Statement upsert_;
    std::map<std::string, PrefValue, std::less<>> values_;
    bool writeFailed_ = false;
};

}  // namespace orbalune::engine
