#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

// Small pieces the SQLite preference store is built from; nothing outside the store uses them.
namespace orbalune::engine::sqlite_support {

// The file is not a database, or a damaged one.
bool IsDamage(int code);
// Another connection holds the lock the call needed.
bool IsBusy(int code);
// SQLite's message for the last call on `db` (or for `code` without one) and the code.
std::string Describe(sqlite3* db, int code);

// Binds text without copying; the statement runs before the view goes away. A null pointer
// would bind SQL NULL, so an empty view binds an empty string instead.
int BindText(sqlite3_stmt* statement, int index, std::string_view text);
std::string ColumnText(sqlite3_stmt* statement, int column);
// One short log line of a longer text (the integrity check reports several lines).
std::string OneLine(std::string_view text);

std::optional<PrefType> ParseType(std::string_view name);
// One stored row's value (column 2) as `type`, or nullopt when it does not fit the type.
std::optional<PrefValue> ReadValue(sqlite3_stmt* row, PrefType type);

// "yyyymmdd-hhmmss" in UTC, for the names of moved-aside files.
std::string UtcStamp();
// A new directory entry in `folder` (a created or renamed file) outlives a power cut.
void SyncFolder(const std::filesystem::path& folder);
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);
// The file as an SQLite URI with `query` ("immutable=1"), its path percent-encoded where the
// URI form needs it.
std::string FileUri(const std::filesystem::path& file, std::string_view query);

}  // namespace orbalune::engine::sqlite_support
