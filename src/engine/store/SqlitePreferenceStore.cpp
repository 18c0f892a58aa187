/*
 * Keeps the preference values in a map in memory and mirrors changes into a SQLite file. Reads are
 * answered from the map alone; a write that changes something updates the map, marks its key in
 * unsaved_ and, outside a batch, goes to the file at once through Flush. A batch leaves its keys
 * marked until CommitBatch flushes them together. A failed flush keeps the marks, so the next one
 * tries them again. When the file is read-only or unusable, db_ is null and writes change the map
 * only.
 */
#include "engine/store/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <system_error>

#include "engine/Log.h"
#include "engine/store/SqliteSupport.h"

namespace orbalune::engine {
namespace fs = std::filesystem;
using namespace sqlite_support;

void SqlitePreferenceStore::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file) : file_(std::move(file)) {
    status_.path = file_.string();
    Open();
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (db_ && !unsaved_.empty()) {
        // The last chance for values a locked file did not take: wait for the lock once more.
        sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
        // When busy_ is already set, ReportWriteFailure does not log a further busy result, so the
        // key list below is the record of what was lost.
        if (!Flush()) {
            std::string keys;
            for (const std::string& key : unsaved_) {
                keys += keys.empty() ? "\"" : ", \"";
                keys += key;
                keys += '"';
            }
            Log::Error("[SqlitePreferenceStore.Close] " + std::to_string(unsaved_.size()) +
                       " changed values could not be written to " + file_.string() + ": " + keys);
        }
    }
    Close();
}

void SqlitePreferenceStore::Close() {
    // The statement belongs to the connection, so it is finalized first.
    upsert_.reset();
    db_.reset();
}

void SqlitePreferenceStore::Open() {
    const fs::path folder = file_.parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            FallBackToMemory("cannot create the folder " + folder.string() + ": " + ec.message());
            return;
        }
    }

    // The file's state is taken before TryOpen, which creates a missing file and may write to an
    // empty one.
    bool existed = fs::exists(file_, ec);
    const bool wasEmpty =
        existed && fs::is_regular_file(file_, ec) && fs::file_size(file_, ec) == 0;
    OpenAttempt attempt = TryOpen();
    if (attempt.outcome == OpenOutcome::Damaged) {
        Close();
        values_.clear();
        if (!MoveAside(attempt.reason)) {
            return;
        }
        // There is one retry only: a second Damaged outcome is handled below like any other
        // failure. With existed false, the read-only attempt is skipped and a successful open
        // syncs the folder.
        existed = false;
        attempt = TryOpen();
    }
    if (attempt.outcome != OpenOutcome::Ready) {
        Close();
        values_.clear();
        // SQLite's words for a folder that cannot take the -wal and -shm files are a riddle.
        const fs::path shown = folder.empty() ? fs::path(".") : folder;
        const std::string why = ::access(shown.c_str(), W_OK) != 0
                                    ? "its folder " + shown.string() + " is read-only"
                                    : attempt.reason;
        if (!existed || !TryOpenReadOnly(why)) {
            FallBackToMemory(attempt.reason);
            return;
        }
    } else {
        if (!existed) {
            // A new file's (and a rename's) directory entry must outlive a power cut too.
            SyncFolder(folder.empty() ? fs::path(".") : folder);
        }
        status_.persistent = true;
    }
    if (wasEmpty && values_.empty()) {
        // SQLite takes an empty file for a new database: say so, it may have held progress.
        Log::Warning("[SqlitePreferenceStore.Open] the preference file " + file_.string() +
                     " is empty (0 bytes); it is taken as a new store and progress and settings "
                     "start from defaults");
    }
}

const PrefValue* SqlitePreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Variants are equal only when kind and value both match, so Int 1 over Long 1 is written. Setting
// an equal value again for a key still in unsaved_ makes another attempt to write it.
void SqlitePreferenceStore::Store(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    // Rewriting what storage already holds would cost an fsync for nothing.
    if (it != values_.end() && it->second == value && !unsaved_.contains(key)) {
        return;
    }
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    if (db_) {
        // This is a set, so a key changed three times in a batch goes to the file once, with its
        // last value.
        unsaved_.insert(it->first);
        // Inside a batch the values wait for its end, then go in as one transaction.
        if (!InBatch()) {
            Flush();
        }
    }
}

void SqlitePreferenceStore::CommitBatch() {
    if (db_) {
        Flush();
    }
}

bool SqlitePreferenceStore::Flush() {
    if (unsaved_.empty()) {
        return true;
    }
    // Values a locked file did not take go in with this one, all or none.
    const bool batch = unsaved_.size() > 1;
    // A single upsert is its own transaction, so only two or more keys need an explicit one.
    // IMMEDIATE takes the write lock at the start, so a lock held elsewhere shows up here and not
    // halfway through the values.
    int rc =
        batch ? sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
    std::string_view failedKey = *unsaved_.begin();
    if (rc == SQLITE_OK) {
        for (const std::string& key : unsaved_) {
            rc = Upsert(key, values_.find(key)->second);
            if (rc != SQLITE_DONE) {
                failedKey = key;
                break;
            }
            // Upsert reports success as SQLITE_DONE; the checks below expect SQLITE_OK.
            rc = SQLITE_OK;
        }
        if (batch) {
            if (rc == SQLITE_OK) {
                rc = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
            }
            if (rc != SQLITE_OK) {
                // A COMMIT refused as busy leaves the transaction open, and the next BEGIN would
                // then fail.
                sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            }
        }
    }
    if (rc != SQLITE_OK) {
        ReportWriteFailure(rc, failedKey);
        return false;
    }
    if (busy_) {
        busy_ = false;
        Log::Info("[SqlitePreferenceStore.Set] the preference file " + file_.string() +
                  " is free again; " + std::to_string(unsaved_.size()) +
                  " values kept meanwhile are written");
    }
    unsaved_.clear();
    return true;
}

int SqlitePreferenceStore::Upsert(std::string_view key, const PrefValue& value) {
    sqlite3_stmt* upsert = upsert_.get();
    sqlite3_reset(upsert);
    int rc = BindText(upsert, 1, key);
    if (rc == SQLITE_OK) {
        rc = BindText(upsert, 2, ToString(TypeOf(value)));
    }
    if (rc == SQLITE_OK) {
        rc = std::visit(
            [upsert](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) {
                    return BindText(upsert, 3, v);
                } else if constexpr (std::is_same_v<V, float>) {
                    // A double holds each float exactly, so nothing is rounded on the way into the
                    // file.
                    return sqlite3_bind_double(upsert, 3, static_cast<double>(v));
                } else {
                    // Int, Long and Flag share this branch, with true stored as 1; the type column
                    // tells them apart at load.
                    return sqlite3_bind_int64(upsert, 3, static_cast<sqlite3_int64>(v));
                }
            },
            value);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(upsert);
    }
    // The step's result is already in rc. Bindings outlive a reset, so they are cleared separately
    // to let go of the key and value.
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    return rc;
}

// A lock is reported once, until a Flush gets through and clears busy_; other failures are
// reported each time. Either way the keys stay in unsaved_, because Flush returns before clearing
// it.
void SqlitePreferenceStore::ReportWriteFailure(int code, std::string_view key) {
    if (IsBusy(code)) {
        if (!busy_) {
            busy_ = true;
            // Every later write would wait out the timeout too; they keep their values instead.
            sqlite3_busy_timeout(db_.get(), 0);
            status_.problem = "the preference file " + file_.string() +
                              " is locked by another program; progress and settings are kept "
                              "and written when it is free again";
            Log::Error("[SqlitePreferenceStore.Set] " + status_.problem);
        }
        return;
    }
    status_.problem = "cannot write key \"" + std::string(key) + "\" to " + file_.string() + ": " +
                      Describe(db_.get(), code) +
                      "; the value is kept and written again with the next change";
    Log::Error("[SqlitePreferenceStore.Set] " + status_.problem);
}

}  // namespace orbalune::engine
