#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orbalune::engine {

// One text resource as read: the text, or why it could not be had.
struct ResourceText {
    bool ok = false;
    std::filesystem::path path;  // the file read, or the one looked for
    std::string text;            // a leading UTF-8 byte order mark removed
    std::string error;           // names the path; empty when ok
};

// The application's read-only text resources: plain files under one data folder ("LevelData/
// LevelData_1.csv", "StringData.csv"), found by folder and name. Folder and name are relative
// and stay inside the data folder. A missing folder or file is a clear error, never a crash.
class Resources {
public:
    explicit Resources(std::filesystem::path root);

    [[nodiscard]] const std::filesystem::path& Root() const { return root_; }
    // Whether the data folder is there; the app warns at start when it is not.
    [[nodiscard]] bool RootExists() const;

    // How many resources of a folder have names starting with a prefix (all of them for an
    // empty prefix). Hidden files and subfolders do not count. A missing folder counts 0.
    [[nodiscard]] int Count(std::string_view folder, std::string_view prefix = {}) const;

    // Names of the resources of a folder matching a pattern where * is any run of characters
    // and ? any one character ("LevelData_*.csv"), sorted by name.
    [[nodiscard]] std::vector<std::string> List(std::string_view folder,
                                                std::string_view pattern = "*") const;

    // The text of a resource. A name without extension finds "<name>.csv", then "<name>.txt".
    [[nodiscard]] ResourceText Read(std::string_view folder, std::string_view name) const;
    [[nodiscard]] bool Exists(std::string_view folder, std::string_view name) const;

    // Whether a name matches a pattern of * and ?; exposed for the editor's folder listings.
    [[nodiscard]] static bool Matches(std::string_view name, std::string_view pattern);

private:
    // root/folder, or empty when folder would leave the data folder.
    [[nodiscard]] std::filesystem::path FolderPath(std::string_view folder) const;
    [[nodiscard]] std::filesystem::path Locate(const std::filesystem::path& dir,
                                               std::string_view name) const;

    std::filesystem::path root_;
};

}  // namespace orbalune::engine
