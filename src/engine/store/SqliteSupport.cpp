/*
 * Translates between SQLite's C interface and the preference store's own types: result codes into
 * verdicts and messages, column values into checked preferences, and paths into backup names and
 * URIs. The functions share no state. A stored row passes through ParseType, which turns a type
 * name into a PrefType, and ReadValue, which checks column 2 against that type and reads strings
 * through ColumnText.
 */
#include "engine/store/SqliteSupport.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <ctime>
#include <limits>

namespace orbalune::engine::sqlite_support {
namespace fs = std::filesystem;

bool IsDamage(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string Describe(sqlite3* db, int code) {
    // With a connection the code does not choose the message, so call this before another call on
    // `db` replaces it.
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    text += " (SQLite code ";
    text += std::to_string(code);
    text += ')';
    return text;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    const char* data = text.empty() ? "" : text.data();
    return sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    // Asked after the text, because fetching the text may convert the value and so change its byte
    // count.
    const int bytes = sqlite3_column_bytes(statement, column);
    if (text == nullptr) {
        return {};
    }
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)};
}

std::string OneLine(std::string_view text) {
    constexpr std::size_t kMaxLength = 160;
    std::string out;
    // The limit counts input bytes, so the result can be longer: a line feed becomes two
    // characters, and "\r\n" becomes "; ; ".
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

std::optional<PrefValue> ReadValue(sqlite3_stmt* row, PrefType type) {
    // Read before any column accessor, since a conversion by one of them would leave the reported
    // type undefined.
    const int storage = sqlite3_column_type(row, 2);
    switch (type) {
        case PrefType::Int: {
            if (storage != SQLITE_INTEGER) {
                return std::nullopt;
            }
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            // Checked before the cast narrows the value: 2147483648 is refused instead of wrapping
            // to a negative number.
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
            // Column affinity can turn a whole number such as 3.0 into the integer 3, so both
            // storage classes count as a float.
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
    // Eight digits, a dash and six digits make 15 characters, well inside the buffer. Two calls
    // within one second give the same stamp.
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
    // Appends to the file name itself, where `/=` would add a path component: "prefs.db" with
    // "-wal" gives "prefs.db-wal".
    out += suffix;
    return out;
}

std::string FileUri(const fs::path& file, std::string_view query) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        // Left bare, these would start an escape, the query or the fragment. With the query
        // "immutable=1", "a#b.db" becomes "file:a%23b.db?immutable=1".
        if (c == '%' || c == '?' || c == '#') {
            constexpr std::string_view kHex = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            uri += '%';
            uri += kHex[byte >> 4U];
            uri += kHex[byte & 0xFU];
        } else {
            uri += c;
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

}  // namespace orbalune::engine::sqlite_support
