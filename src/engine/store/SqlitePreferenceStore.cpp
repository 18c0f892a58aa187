#include "engine/store/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/Log.h"

namespace orbalune::engine {
namespace fs = std::filesystem;
namespace {

constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM preferences";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Describe(sqlite3* db, int code) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    text += " (SQLite code ";
    text += std::to_string(code);
    text += ')';
    return text;
}

// Binds text without copying; the statement runs before the view goes away. A null pointer
// would bind SQL NULL, so an empty view binds an empty string instead.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    const char* data = text.empty() ? "" : text.data();
    return sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    const int bytes = sqlite3_column_bytes(statement, column);
    if (text == nullptr) {
        return {};
    }
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)};
}

// The integrity check reports several lines; the log keeps one short one.
std::string OneLine(std::string_view text) {
    constexpr std::size_t kMaxLength = 160;
    std::string out;
    for (char c : text.substr(0, kMaxLength)) {
        if (c == '\n' || c == '\r') {
            out += "; ";
        } else {
            out += c;
        }
    }
    if (text.size() > kMaxLength) {
        out += "...";
    }
    return out;
}

std::optional<PrefType> ParseType(std::string_view name) {
    for (PrefType type :
         {PrefType::Int, PrefType::Long, PrefType::Float, PrefType::String, PrefType::Flag}) {
        if (ToString(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

// One stored row as a value, or nullopt when the row does not fit its declared type.
std::optional<PrefValue> ReadValue(sqlite3_stmt* row, PrefType type) {
    const int storage = sqlite3_column_type(row, 2);
    switch (type) {
        case PrefType::Int: {
            if (storage != SQLITE_INTEGER) {
                return std::nullopt;
            }
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max()) {
                return std::nullopt;
            }
            return PrefValue(static_cast<std::int32_t>(value));
        }
        case PrefType::Long:
            if (storage != SQLITE_INTEGER) {
                return std::nullopt;
            }
            return PrefValue(static_cast<std::int64_t>(sqlite3_column_int64(row, 2)));
        case PrefType::Float:
            // SQLite stores NaN as NULL.
            if (storage == SQLITE_NULL) {
                return PrefValue(std::numeric_limits<float>::quiet_NaN());
            }
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) {
                return std::nullopt;
            }
            return PrefValue(static_cast<float>(sqlite3_column_double(row, 2)));
        case PrefType::String:
            if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) {
                return std::nullopt;
            }
            return PrefValue(ColumnText(row, 2));
        case PrefType::Flag:
            if (storage != SQLITE_INTEGER) {
                return std::nullopt;
            }
            return PrefValue(sqlite3_column_int64(row, 2) != 0);
    }
    return std::nullopt;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &parts);
    return {text.data(), length};
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

}  // namespace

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
    Close();
}

void SqlitePreferenceStore::Close() {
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

    bool existed = fs::exists(file_, ec);
    OpenAttempt attempt = TryOpen();
    if (attempt.outcome == OpenOutcome::Damaged) {
        Close();
        values_.clear();
        if (!MoveAside(attempt.reason)) {
            return;
        }
        existed = false;
        attempt = TryOpen();
    }
    if (attempt.outcome != OpenOutcome::Ready) {
        Close();
        values_.clear();
        FallBackToMemory(attempt.reason);
        return;
    }
    if (!existed) {
        // A new file's (and a rename's) directory entry must outlive a power cut too.
        SyncFolder(folder.empty() ? fs::path(".") : folder);
    }
    status_.persistent = true;
}

SqlitePreferenceStore::OpenAttempt SqlitePreferenceStore::TryOpen() {
    auto failed = [this](int code, std::string_view what) {
        return OpenAttempt{IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unusable,
                           std::string(what) + ": " + Describe(db_.get(), code)};
    };

    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (opened != SQLITE_OK) {
        return failed(opened, "cannot open the file");
    }
    sqlite3_extended_result_codes(db_.get(), 1);
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        return {OpenOutcome::Unusable, "the file is read-only"};
    }

    // Check before anything writes, so a damaged file is moved aside as it was found.
    {
        sqlite3_stmt* check = nullptr;
        int rc = sqlite3_prepare_v2(db_.get(), "PRAGMA quick_check", -1, &check, nullptr);
        const Statement guard(check);
        if (rc != SQLITE_OK) {
            return failed(rc, "cannot read the file");
        }
        rc = sqlite3_step(check);
        if (rc != SQLITE_ROW) {
            return failed(rc, "cannot read the file");
        }
        const std::string verdict = ColumnText(check, 0);
        if (verdict != "ok") {
            return {OpenOutcome::Damaged, "integrity check failed: " + OneLine(verdict)};
        }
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
    if (prepared != SQLITE_OK) {
        // A table of another shape under our name.
        return {OpenOutcome::Damaged, "unexpected table layout: " + Describe(db_.get(), prepared)};
    }
    return LoadAll();
}

SqlitePreferenceStore::OpenAttempt SqlitePreferenceStore::LoadAll() {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), kSelectAll, -1, &raw, nullptr);
    const Statement select(raw);
    if (rc != SQLITE_OK) {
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
    if (rc != SQLITE_DONE) {
        return {IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Unusable,
                "cannot read the preferences: " + Describe(db_.get(), rc)};
    }
    return {OpenOutcome::Ready, {}};
}

bool SqlitePreferenceStore::MoveAside(const std::string& reason) {
    const std::string stamp = UtcStamp();
    fs::path target = WithSuffix(file_, ".corrupt-" + stamp);
    std::error_code ec;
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
        if (ec) {
            FallBackToMemory("the file is damaged (" + reason +
                             ") and cannot be moved aside: " + ec.message());
            return false;
        }
    }
    status_.movedAside = target.string();
    status_.problem = "the preference file was damaged (" + reason + ") and was moved to " +
                      target.string() + "; progress and settings start from defaults";
    Log::Error("[SqlitePreferenceStore.Open] the preference file " + file_.string() +
               " is damaged (" + reason + "); moved it to " + target.string() +
               " and starting from defaults");
    return true;
}

void SqlitePreferenceStore::FallBackToMemory(const std::string& reason) {
    status_.persistent = false;
    status_.problem = "cannot use the preference file " + file_.string() + ": " + reason +
                      "; progress and settings last for this run only";
    Log::Error("[SqlitePreferenceStore.Open] " + status_.problem);
}

const PrefValue* SqlitePreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void SqlitePreferenceStore::Store(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    // Rewriting what storage already holds would cost an fsync for nothing.
    if (it != values_.end() && it->second == value && !writeFailed_) {
        return;
    }
    if (db_ && !Persist(key, value)) {
        writeFailed_ = true;
    }
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

bool SqlitePreferenceStore::Persist(std::string_view key, const PrefValue& value) {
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
                    return sqlite3_bind_double(upsert, 3, static_cast<double>(v));
                } else {
                    return sqlite3_bind_int64(upsert, 3, static_cast<sqlite3_int64>(v));
                }
            },
            value);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(upsert);
    }
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    if (rc == SQLITE_DONE) {
        return true;
    }
    status_.problem = "cannot write key \"" + std::string(key) + "\" to " + file_.string() + ": " +
                      Describe(db_.get(), rc) + "; the value lasts for this run only";
    Log::Error("[SqlitePreferenceStore.Set] " + status_.problem);
    return false;
}

}  // namespace orbalune::engine
