/*
 * Finds and reads text files below one root folder. FolderPath turns a folder into a path, or
 * refuses it with an empty one; Locate settles the extension, and Read passes the result to
 * ReadInputFile. Exists shares the first two steps, while List and Count walk the folder. Read and
 * List log their failures and still return a value. Nothing is cached, so each call looks at the
 * disk again.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <system_error>

#include "engine/InputFile.h"
#include "engine/Log.h"

namespace orbalune::engine {
namespace fs = std::filesystem;
namespace {

// A resource path comes from the game's own tables; it still must not reach outside the data
// folder, so absolute paths and ".." are refused.
bool StaysInside(const fs::path& relative) {
    // On Windows "C:x" has a root name and "\x" a root directory without being absolute, and
    // joining either to the root could replace part of it.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        return false;
    }
    // Whole path parts are compared, so "a..b" passes while "a/../b" is refused even though it
    // would end up inside.
    return std::none_of(relative.begin(), relative.end(),
                        [](const fs::path& part) { return part == ".."; });
}

bool IsResourceFile(const fs::directory_entry& entry) {
    std::error_code ec;
    const std::string name = entry.path().filename().string();
    // With the error code, an entry that cannot be examined counts as no file instead of throwing.
    return !name.empty() && name.front() != '.' && entry.is_regular_file(ec);
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

Resources::Resources(fs::path root) : root_(std::move(root)) {}

bool Resources::RootExists() const {
    std::error_code ec;
    return fs::is_directory(root_, ec);
}

fs::path Resources::FolderPath(std::string_view folder) const {
    const fs::path relative(folder);
    if (!StaysInside(relative)) {
        return {};
    }
    // Joining an empty folder would add a trailing separator, so the root is returned as it is.
    return folder.empty() ? root_ : root_ / relative;
}

bool Resources::Matches(std::string_view name, std::string_view pattern) {
    // Greedy match with one backtrack point, the last star seen.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star stands for nothing at first; starN marks where its run begins.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching resumes after it.
            // For "abbc" against "a*bc", the c fails on the second b, so the star takes the first
            // b and "bc" then fits.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Once the name is used up only stars may remain, as they can match nothing: "ab" fits "ab**"
    // but not "ab?".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view pattern) const {
    std::vector<std::string> names;
    const fs::path dir = FolderPath(folder);
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) {
        std::string line = "[Resources.List] no resource folder ";
        line += dir.empty() ? std::string(folder) : dir.string();
        Log::Warning(line);
        return names;
    }
    // A failed step sets ec and ends the loop; the names found so far are still returned after the
    // warning.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsResourceFile(*it)) {
            continue;
        }
        std::string name = it->path().filename().string();
        if (Matches(name, pattern)) {
            names.push_back(std::move(name));
        }
    }
    if (ec) {
        Log::Warning("[Resources.List] cannot list " + dir.string() + ": " + ec.message());
    }
    // Directory order is unspecified. The comparison is by character, so "L_10.csv" comes before
    // "L_2.csv".
    std::sort(names.begin(), names.end());
    return names;
}

int Resources::Count(std::string_view folder, std::string_view prefix) const {
    const std::vector<std::string> names = List(folder);
    return static_cast<int>(std::count_if(names.begin(), names.end(), [prefix](const auto& name) {
        return std::string_view(name).starts_with(prefix);
    }));
}

fs::path Resources::Locate(const fs::path& dir, std::string_view name) const {
    std::error_code ec;
    fs::path exact = dir / fs::path(name);
    // A name with an extension is returned even when missing, so "a.txt" never turns into
    // "a.txt.csv". A name like "v1.2" counts as having one.
    if (fs::exists(exact, ec) || fs::path(name).has_extension()) {
        return exact;
    }
    for (std::string_view extension : {".csv", ".txt"}) {
        fs::path candidate = exact;
        candidate += extension;
        if (fs::exists(candidate, ec)) {
            return candidate;
        }
    }
    // Nothing was found, so this path serves to name a definite file in Read's error.
    fs::path fallback = exact;
    fallback += ".csv";
    return fallback;
}

ResourceText Resources::Read(std::string_view folder, std::string_view name) const {
    ResourceText result;
    const fs::path dir = FolderPath(folder);
    if (dir.empty() || name.empty() || !StaysInside(fs::path(name))) {
        result.path = fs::path(folder) / fs::path(name);
        result.error = "refused resource path \"" + result.path.string() +
                       "\": it must be a name inside the data folder";
        Log::Error("[Resources.Read] " + result.error);
        return result;
    }
    result.path = Locate(dir, name);
    std::error_code ec;
    // Tested from the outside in, so the message names the first obstacle: the data folder, the
    // file, its type, then the read itself.
    if (!fs::is_directory(root_, ec)) {
        result.error = "the data folder " + root_.string() + " is missing, so " +
                       result.path.string() + " cannot be read";
    } else if (!fs::exists(result.path, ec)) {
        result.error = "resource " + result.path.string() + " does not exist";
    } else if (!fs::is_regular_file(result.path, ec)) {
        result.error = "resource " + result.path.string() + " is not a file";
    } else if (std::string why; !ReadInputFile(result.path, result.text, why)) {
        result.error = "cannot read resource " + result.path.string() + ": " + why;
    } else {
        if (result.text.starts_with(kByteOrderMark)) {
            // Left in, the mark would become part of the first word or field.
            result.text.erase(0, kByteOrderMark.size());
        }
        result.ok = true;
        return result;
    }
    Log::Error("[Resources.Read] " + result.error);
    return result;
}

bool Resources::Exists(std::string_view folder, std::string_view name) const {
    const fs::path dir = FolderPath(folder);
    if (dir.empty() || name.empty() || !StaysInside(fs::path(name))) {
        return false;
    }
    std::error_code ec;
    // Locate may return a path that is missing or is a folder, so its answer is checked here.
    return fs::is_regular_file(Locate(dir, name), ec);
}

}  // namespace orbalune::engine
