/*
 * Appends analytics events to a bounded SQLite table and reads them back in order of insertion.
 * The first Append opens the database through Open, which makes one attempt per run and replaces a
 * damaged file once. The connection and its two prepared statements then stay open for later
 * events, each insert being followed by a trim of the oldest rows. Reading is static and uses its
 * own read-only connection, so it shares no state with a journal object.
 */
#include "engine/store/EventJournal.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/store/SqliteSupport.h"

namespace orbalune::engine {

namespace ss = sqlite_support;

namespace {

// AUTOINCREMENT keeps SQLite from reusing the ids of deleted rows; the trim in Append and the read
// order both rely on ids that only grow.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, adapter TEXT NOT NULL, "
    "name TEXT NOT NULL, params TEXT NOT NULL)";

}  // namespace

void EventJournal::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void EventJournal::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// A bound below 1 becomes 1, so the trim never deletes the row just inserted.
EventJournal::EventJournal(std::filesystem::path file, std::int64_t maxEvents)
    : file_(std::move(file)), maxEvents_(maxEvents < 1 ? 1 : maxEvents) {}

EventJournal::~EventJournal() = default;

// Ends journaling for the run: with db_ empty and tried_ set, each later Append returns at once,
// so the error is logged once and not per event. Statements go before the connection they belong
// to.
void EventJournal::Fail(const std::string& why) {
    insert_.reset();
    trim_.reset();
    db_.reset();
    problem_ = "analytics journal " + file_.string() + ": " + why + "; events are not kept";
    Log::Error(problem_);
}

std::string EventJournal::TryOpen(bool& damaged) {
    damaged = false;
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite can hand back a handle even when opening fails; owning it before the check lets it
    // supply the error text and still be closed.
    db_.reset(raw);
    if (opened != SQLITE_OK) {
        return ss::Describe(db_.get(), opened);
    }
    // Waits up to 2 seconds for another connection's lock before a call reports busy.
    sqlite3_busy_timeout(db_.get(), 2000);
    // Events matter less than progress: WAL without a sync per event, the WAL cut back to
    // 1 MiB after each checkpoint so a long session's files stay near the bound's size.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                            "PRAGMA journal_size_limit=1048576", kSchema}) {
        // SQLite opens files lazily, so a file that is not a database is usually noticed here, at
        // the first statement that reads it, and not by the open call above.
        if (const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
            rc != SQLITE_OK) {
            damaged = ss::IsDamage(rc);
            return ss::Describe(db_.get(), rc);
        }
    }
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(),
                                "INSERT INTO events (time, adapter, name, params) "
                                "VALUES (?1, ?2, ?3, ?4)",
                                -1, &statement, nullptr);
    insert_.reset(statement);
    if (rc != SQLITE_OK) {
        damaged = ss::IsDamage(rc);
        return ss::Describe(db_.get(), rc);
    }
    rc =
        sqlite3_prepare_v2(db_.get(), "DELETE FROM events WHERE id <= ?1", -1, &statement, nullptr);
    trim_.reset(statement);
    if (rc != SQLITE_OK) {
        damaged = ss::IsDamage(rc);
        return ss::Describe(db_.get(), rc);
    }
    return {};
}

bool EventJournal::Open() {
    if (tried_) {
        return db_ != nullptr;
    }
    // Set before the attempt, so a failure is remembered as well as a success.
    tried_ = true;
    bool damaged = false;
    std::string why = TryOpen(damaged);
    if (why.empty()) {
        return true;
    }
    // The handles must be closed before the file is renamed, or the connection would go on using
    // the moved file.
    insert_.reset();
    trim_.reset();
    db_.reset();
    // Only damage justifies replacing the file; a lock or a missing permission leaves it where it
    // is.
    if (!damaged) {
        Fail(why);
        return false;
    }
    // Not a journal: keep it for whoever wants to look, and begin a new one.
    const std::filesystem::path aside = ss::WithSuffix(file_, ".corrupt-" + ss::UtcStamp());
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Fail(why + " and it could not be moved aside (" + ec.message() + ")");
        return false;
    }
    // A write-ahead log left under the old name could be taken for the new database's own. Removal
    // is best effort: ec is not looked at.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::remove(ss::WithSuffix(file_, suffix), ec);
    }
    Log::Error("analytics journal " + file_.string() + ": " + why + "; moved aside to " +
               aside.string() + " and begun anew");
    // The second attempt is the last: damage reported here leads to Fail, not to another rename.
    why = TryOpen(damaged);
    if (!why.empty()) {
        Fail(why);
        return false;
    }
    return true;
}

void EventJournal::Append(const JournalEvent& event) {
    if (!Open()) {
        return;
    }
    sqlite3_stmt* insert = insert_.get();
    // SQLite refuses to bind to a statement that has been stepped and not reset.
    sqlite3_reset(insert);
    ss::BindText(insert, 1, event.time);
    ss::BindText(insert, 2, event.adapter);
    ss::BindText(insert, 3, event.name);
    ss::BindText(insert, 4, event.params);
    if (const int rc = sqlite3_step(insert); rc != SQLITE_DONE) {
        // A full disk or a lock: this event is lost, the next one tries again.
        Log::Warning("analytics journal " + file_.string() +
                     ": an event was not kept: " + ss::Describe(db_.get(), rc));
        sqlite3_reset(insert);
        return;
    }
    // Resetting ends the statement, so it holds no lock while waiting for the next event.
    sqlite3_reset(insert);
    // Ids only grow, so everything this far below the newest is past the bound.
    const sqlite3_int64 newest = sqlite3_last_insert_rowid(db_.get());
    // With a bound of 20000, id 20001 deletes ids up to 1 and leaves 2 to 20001. A failed trim is
    // made good by the next one, since it deletes everything below the limit.
    if (newest > maxEvents_) {
        sqlite3_stmt* trim = trim_.get();
        sqlite3_reset(trim);
        sqlite3_bind_int64(trim, 1, newest - maxEvents_);
        sqlite3_step(trim);
        sqlite3_reset(trim);
    }
}

std::string EventJournal::ReadEach(const std::filesystem::path& file, std::string_view since,
                                   const std::function<void(const JournalEvent&)>& each) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return {};
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        return file.string() + ": not a file";
    }
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Declared before the statement, so the statement is finalized first on every return.
    const Db db(raw);
    if (opened != SQLITE_OK) {
        return file.string() + ": " + ss::Describe(db.get(), opened);
    }
    sqlite3_busy_timeout(db.get(), 2000);
    sqlite3_stmt* raw_statement = nullptr;
    const int prepared = sqlite3_prepare_v2(
        db.get(), "SELECT time, adapter, name, params FROM events WHERE time >= ?1 ORDER BY id", -1,
        &raw_statement, nullptr);
    const Statement statement(raw_statement);
    if (prepared != SQLITE_OK) {
        return file.string() + ": not an analytics journal: " + ss::Describe(db.get(), prepared);
    }
    ss::BindText(statement.get(), 1, since);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        // Events are handed over as they are read, so an error further on comes after `each` has
        // already seen the earlier ones.
        each(JournalEvent{ss::ColumnText(statement.get(), 0), ss::ColumnText(statement.get(), 1),
                          ss::ColumnText(statement.get(), 2), ss::ColumnText(statement.get(), 3)});
    }
    if (rc != SQLITE_DONE) {
        return file.string() + ": " + ss::Describe(db.get(), rc);
    }
    return {};
}

}  // namespace orbalune::engine
