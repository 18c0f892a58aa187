#pragma once

#include <filesystem>
#include <string>

namespace orbalune::engine {

// Where the player's own files live (preferences, the analytics journal, logs).
struct UserDataFolder {
    std::filesystem::path path;  // empty when no folder could be found at all
    bool writable = false;
    std::string problem;  // names the path; empty when the folder is ready

    [[nodiscard]] bool ok() const { return writable && problem.empty(); }

    // $XDG_DATA_HOME/orbalune, else $HOME/.local/share/orbalune; empty when neither is set.
    [[nodiscard]] static std::filesystem::path DefaultPath();

    // The folder in use: the --profile override when given, else the platform's own folder
    // when given, else DefaultPath(). Created when missing and checked by writing to it; a
    // problem is also logged as an error.
    [[nodiscard]] static UserDataFolder Resolve(const std::filesystem::path& profileOverride,
                                                const std::filesystem::path& platformDefault = {});
};

}  // namespace orbalune::engine
