/*
 * Picks the folder for the player's files, creates it when needed and proves it usable by writing
 * a small file in it. Resolve does not throw for a folder that cannot be made or written: it
 * returns the chosen path with writable false and a problem text, so the caller has to check ok().
 */
#include "engine/UserDataFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/Log.h"

namespace orbalune::engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kAppFolder = "orbalune";

// Writing is the only check that holds across file systems, mounts and sandboxes.
bool CanWriteIn(const fs::path& folder, std::string& why) {
    // The process id in the name keeps two running copies of the game from using the same probe
    // file.
    const fs::path probe = folder / (".write-check-" + std::to_string(::getpid()));
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "ok";
        // Flushing pushes the buffered bytes out, so a failed write shows in the stream state
        // tested next.
        out.flush();
        if (!out) {
            why = "cannot write in it";
            return false;
        }
    }
    // The inner scope has closed the file by now. A failed removal is ignored, since the write has
    // already answered the question.
    std::error_code ec;
    fs::remove(probe, ec);
    return true;
}

}  // namespace

// A variable that is set but empty counts as unset. With HOME=/home/player and no usable
// XDG_DATA_HOME the result is /home/player/.local/share/orbalune.
fs::path UserDataFolder::DefaultPath() {
    // Relative values are not allowed for XDG_DATA_HOME and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        const fs::path base(xdg);
        if (base.is_absolute()) {
            return base / kAppFolder;
        }
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / kAppFolder;
    }
    return {};
}

UserDataFolder UserDataFolder::Resolve(const fs::path& profileOverride,
                                       const fs::path& platformDefault) {
    UserDataFolder folder;
    folder.path = !profileOverride.empty()   ? profileOverride
                  : !platformDefault.empty() ? platformDefault
                                             : DefaultPath();
    if (folder.path.empty()) {
        folder.problem =
            "no user data folder: neither XDG_DATA_HOME nor HOME is set; pass --profile DIR";
    } else {
        std::error_code ec;
        // Kept apart from ec, which the second is_directory call overwrites, so the reason for a
        // failed creation is still there for the message.
        std::error_code created;
        if (!fs::is_directory(folder.path, ec)) {
            fs::create_directories(folder.path, created);
        }
        std::string why;
        // The outcome is judged by whether the folder exists now, not by the creation result, so
        // one made by another process in the meantime is accepted.
        if (!fs::is_directory(folder.path, ec)) {
            folder.problem = "the user data folder " + folder.path.string() + " cannot be created" +
                             (created ? ": " + created.message() : std::string());
        } else if (!CanWriteIn(folder.path, why)) {
            folder.problem =
                "the user data folder " + folder.path.string() + " is not writable (" + why + ")";
        } else {
            folder.writable = true;
        }
    }
    if (!folder.problem.empty()) {
        Log::Error("[UserDataFolder.Resolve] " + folder.problem);
    }
    return folder;
}

}  // namespace orbalune::engine
