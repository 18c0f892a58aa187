// Opening the store's file: read-write as the store is meant to be, read-only when it cannot be
// written, and what happens to a damaged one.

#include <sqlite3.h>

#include <system_error>

#include "engine/Log.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/SqliteSupport.h"

namespace orbalune::engine {
namespace fs = std::filesystem;
using namespace sqlite_support;

namespace {

// The value column has no declared type, so SQLite keeps integers, reals and text as they are
// bound; the type column says which kind a row holds.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM preferences";
// The numbers ?1 to ?3 are the positions Upsert binds. The type is replaced along with the value,
// so a key may change its kind.
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

}  // namespace

// Opens the file read-write, checks it, prepares it and loads the values. Damaged makes Open move
// the file aside, while Unusable leaves it in place. After a failure db_ may still be open and
// values_ partly filled; Open clears both.
SqlitePreferenceStore::OpenAttempt SqlitePreferenceStore::TryOpen() {
    auto failed = [this](int code, std::string_view what) {
        return OpenAttempt{IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unusable,
                           std::string(what) + ": " + Describe(db_.get(), code)};
    };

    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a handle even when opening fails. It is owned first so that it
    // gets closed, and because failed reads the error text through db_.
    db_.reset(raw);
    if (opened != SQLITE_OK) {
        return failed(opened, "cannot open the file");
    }
    sqlite3_extended_result_codes(db_.get(), 1);
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    // Asked to read and write, SQLite can still open a write-protected file read-only and report
    // success.
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        return {OpenOutcome::Unusable, "the file is read-only"};
    }

    // Check before anything writes, so a damaged file is moved aside as it was found.
    if (OpenAttempt checked = CheckIntegrity(); checked.outcome != OpenOutcome::Ready) {
        return checked;
    }

    for (const char* setup : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kCreateTable}) {
        const int rc = sqlite3_exec(db_.get(), setup, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            return failed(rc, "cannot prepare the file");
        }
    }

    sqlite3_stmt* upsert = nullptr;
    const int prepared =
        sqlite3_prepare_v3(db_.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    upsert_.reset(upsert);
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so a missing column, or a key
    // column that is not unique, first shows when the upsert is prepared.
    if (prepared != SQLITE_OK) {
        // A table of another shape under our name.
        return {OpenOutcome::Damaged, "unexpected table layout: " + Describe(db_.get(), prepared)};
    }
    return LoadAll();
}

// A sound file gives the single row "ok" and a faulty one gives rows that describe its faults, so
// the first row is enough. A failed prepare leaves rc other than SQLITE_ROW and takes the same
// error path as a failed step.
SqlitePreferenceStore::OpenAttempt SqlitePreferenceStore::CheckIntegrity() {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), "PRAGMA quick_check", -1, &check, nullptr);
    const Statement guard(check);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
    }
    if (rc != SQLITE_ROW) {
        return {IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Unusable,
                "cannot read the file: " + Describe(db_.get(), rc)};
    }
    const std::string verdict = ColumnText(check, 0);
    if (verdict != "ok") {
        return {OpenOutcome::Damaged, "integrity check failed: " + OneLine(verdict)};
    }
    return {OpenOutcome::Ready, {}};
}

// Tries a normal read-only open first, then an immutable one, which reads without locks or a -shm
// file. On success only values_ is left; with db_ null, Store changes memory only.
bool SqlitePreferenceStore::TryOpenReadOnly(const std::string& why) {
    OpenAttempt attempt = OpenReadOnly(file_.string(), SQLITE_OPEN_READONLY);
    if (attempt.outcome != OpenOutcome::Ready) {
        // A folder that cannot be written cannot take the -shm file a WAL database is read
        // with; read the file as it stands then, which it is for this run.
        Close();
        values_.clear();
        attempt =
            OpenReadOnly(FileUri(file_, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    }
    // Nothing is written back, so nothing needs to stay open.
    Close();
    if (attempt.outcome != OpenOutcome::Ready) {
        values_.clear();
        return false;
    }
    status_.persistent = false;
    status_.readOnly = true;
    status_.problem = "the preference file " + file_.string() + " cannot be written (" + why +
                      "); progress and settings are read from it, but nothing will be saved";
    Log::Error("[SqlitePreferenceStore.Open] " + status_.problem);
    return true;
}

SqlitePreferenceStore::OpenAttempt SqlitePreferenceStore::OpenReadOnly(const std::string& uri,
                                                                       int flags) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(uri.c_str(), &raw, flags, nullptr);
    db_.reset(raw);
    if (opened != SQLITE_OK) {
        return {OpenOutcome::Unusable, "cannot open the file: " + Describe(db_.get(), opened)};
    }
    sqlite3_extended_result_codes(db_.get(), 1);
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    if (OpenAttempt checked = CheckIntegrity(); checked.outcome != OpenOutcome::Ready) {
        return checked;
    }
    // A file that was never written to holds no table, and no values.
    sqlite3_stmt* raw_statement = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(),
                                "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                                "'preferences'",
                                -1, &raw_statement, nullptr);
    const Statement table(raw_statement);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(raw_statement);
    }
    // No row means no such table, which counts as an empty store. Going on to LoadAll instead
    // would fail to prepare its SELECT and report damage.
    if (rc == SQLITE_DONE) {
        return {OpenOutcome::Ready, {}};
    }
    if (rc != SQLITE_ROW) {
        return {OpenOutcome::Unusable, "cannot read the file: " + Describe(db_.get(), rc)};
    }
    return LoadAll();
}

SqlitePreferenceStore::OpenAttempt SqlitePreferenceStore::LoadAll() {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), kSelectAll, -1, &raw, nullptr);
    const Statement select(raw);
    if (rc != SQLITE_OK) {
        // The SQL text is fixed, so a plain SQLITE_ERROR here points at a missing table or column.
        // The mask strips the extended part of the code: 257 (0x101) & 0xff is 1, which is
        // SQLITE_ERROR.
        const OpenOutcome outcome = IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR
                                        ? OpenOutcome::Damaged
                                        : OpenOutcome::Unusable;
        return {outcome, "cannot read the preferences: " + Describe(db_.get(), rc)};
    }
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::string key = ColumnText(raw, 0);
        const std::string typeName = ColumnText(raw, 1);
        const std::optional<PrefType> type = ParseType(typeName);
        std::optional<PrefValue> value;
        if (type) {
            value = ReadValue(raw, *type);
        }
        // Covers both a type name that ParseType does not know and a value that ReadValue cannot
        // give. The key stays out of values_, so HasKey is false for it and a later write is not
        // skipped as unchanged.
        if (!value) {
            // One bad row costs one key, not the whole store; the next write replaces it.
            std::string line = "[SqlitePreferenceStore.Open] ";
            line += file_.string();
            line += ": key \"";
            line += key;
            line += "\" has an unreadable value of type \"";
            line += typeName;
            line += "\"; it reads as its default";
            Log::Warning(line);
            continue;
        }
        values_.insert_or_assign(std::move(key), std::move(*value));
    }
    // The loop also ends on an error midway. Rows read by then are already in values_, which is
    // why Open and TryOpenReadOnly clear it after a failure.
    if (rc != SQLITE_DONE) {
        return {IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Unusable,
                "cannot read the preferences: " + Describe(db_.get(), rc)};
    }
    return {OpenOutcome::Ready, {}};
}

// Renames the file and its -wal and -shm to names that share one new base. The connection must be
// closed first, as Open does. False means the store has already fallen back to memory, so the
// caller just returns.
bool SqlitePreferenceStore::MoveAside(const std::string& reason) {
    const std::string stamp = UtcStamp();
    fs::path target = WithSuffix(file_, ".corrupt-" + stamp);
    std::error_code ec;
    // A taken name gets a number: for a stamp X the tries are .corrupt-X, .corrupt-X-2,
    // .corrupt-X-3. A leftover -wal under the name counts as taken too, since the rename would
    // replace it.
    for (int n = 2; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++n) {
        target = WithSuffix(file_, ".corrupt-" + stamp + "-" + std::to_string(n));
    }
    // The -wal must go with the file: left behind, it would be replayed into the fresh store.
    for (std::string_view suffix : {"", "-wal", "-shm"}) {
        const fs::path from = WithSuffix(file_, suffix);
        if (!fs::exists(from, ec)) {
            continue;
        }
        fs::rename(from, WithSuffix(target, suffix), ec);
        // Stops at the first failed rename, so no fresh database is created next to a -wal that
        // stayed behind.
        if (ec) {
            FallBackToMemory("the file is damaged (" + reason +
                             ") and cannot be moved aside: " + ec.message());
            return false;
        }
    }
    // Both fields stay set even when the fresh store then opens normally, so clean() is false for
    // the whole run. If the fresh file cannot be used either, FallBackToMemory replaces problem,
    // and movedAside stays.
    status_.movedAside = target.string();
    status_.problem = "the preference file was damaged (" + reason + ") and was moved to " +
                      target.string() + "; progress and settings start from defaults";
    Log::Error("[SqlitePreferenceStore.Open] the preference file " + file_.string() +
               " is damaged (" + reason + "); moved it to " + target.string() +
               " and starting from defaults");
    return true;
}

// Sets the status only. Each caller has db_ null by now, and that is what keeps Store and
// CommitBatch away from the file.
void SqlitePreferenceStore::FallBackToMemory(const std::string& reason) {
    status_.persistent = false;
    status_.problem = "cannot use the preference file " + file_.string() + ": " + reason +
                      "; progress and settings last for this run only";
    Log::Error("[SqlitePreferenceStore.Open] " + status_.problem);
}

}  // namespace orbalune::engine
