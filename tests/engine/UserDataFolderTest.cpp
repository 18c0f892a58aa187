/*
 * Pins how the data folder is picked and made: an explicit path wins over XDG_DATA_HOME, which
 * wins over HOME, and a folder that cannot be had comes back as a result that is not ok, with a
 * problem text. ScopedEnv steers the choice by changing the process environment for a scope, and
 * TempFolder gives the tests that touch the disk a place to do it.
 */
#include "engine/UserDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/store/LogCapture.h"
#include "engine/store/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using orbalune::engine::LogLevel;
using orbalune::engine::UserDataFolder;
using orbalune::test::LogCapture;
using orbalune::test::TempFolder;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may stop
        // being valid once the variable changes.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ScopedEnv(ScopedEnv&&) = delete;
    ScopedEnv& operator=(ScopedEnv&&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    // Empty means the variable was not set at all, which the destructor restores with unsetenv,
    // not with an empty string.
    std::optional<std::string> old_;
};

TEST(UserDataFolder, DefaultFollowsXdgThenHome) {
    const ScopedEnv home("HOME", "/home/mina");
    {
        const ScopedEnv xdg("XDG_DATA_HOME", "/data/mina");
        EXPECT_EQ(UserDataFolder::DefaultPath(), fs::path("/data/mina/orbalune"));
    }
    {
        const ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(UserDataFolder::DefaultPath(), fs::path("/home/mina/.local/share/orbalune"));
    }
    const ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
    // Destructors run in reverse, so HOME goes back to /home/mina here first and to its real value
    // last.
    const ScopedEnv noHome("HOME", nullptr);
    EXPECT_TRUE(UserDataFolder::DefaultPath().empty());
    LogCapture log;
    const UserDataFolder none = UserDataFolder::Resolve({});
    EXPECT_FALSE(none.ok());
    EXPECT_NE(none.problem.find("--profile"), std::string::npos);
}

TEST(UserDataFolder, ProfileOverrideIsCreated) {
    TempFolder temp;
    const ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
    const UserDataFolder folder = UserDataFolder::Resolve(temp / "profile" / "one");
    EXPECT_TRUE(folder.ok()) << folder.problem;
    EXPECT_EQ(folder.path, temp / "profile" / "one");
    EXPECT_TRUE(fs::is_directory(folder.path));
    EXPECT_FALSE(fs::exists(temp / "xdg"));
    EXPECT_EQ(UserDataFolder::Resolve({}).path, temp / "xdg" / "orbalune");
}

TEST(UserDataFolder, FolderThatCannotBeMadeIsReportedWithItsPath) {
    TempFolder temp;
    // A plain file as the parent makes creation fail whatever rights the user has.
    TempFolder::WriteFile(temp / "file", "not a folder");
    LogCapture log;
    const UserDataFolder folder = UserDataFolder::Resolve(temp / "file" / "profile");
    EXPECT_FALSE(folder.ok());
    EXPECT_NE(folder.problem.find((temp / "file" / "profile").string()), std::string::npos);
    EXPECT_FALSE(log.Find(LogLevel::Error, {(temp / "file" / "profile").string()}).empty());
}

}  // namespace
