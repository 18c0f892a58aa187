#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs the built program through the shell; `prefix` sets environment variables.
ProcessResult RunOrbalune(const std::string& args, const std::string& prefix = "") {
    const std::string command = prefix + " '" ORBALUNE_BINARY "' " + args + " 2>&1";
    ProcessResult run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(AppProcess, VersionPrintsTheVersion) {
    const ProcessResult run = RunOrbalune("--version");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "orbalune " ORBALUNE_VERSION "\n");
}

TEST(AppProcess, HelpShowsUsageAndOptions) {
    const ProcessResult run = RunOrbalune("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* text : {"usage: orbalune", "--data DIR", "--profile DIR", "commands:"}) {
        EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
    }
}

TEST(AppProcess, UnknownCommandOrOptionIsAUsageError) {
    for (const char* args : {"no-such-command", "--no-such-flag", "--data", "--frames x"}) {
        const ProcessResult run = RunOrbalune(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.output.find("orbalune: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage: orbalune"), std::string::npos) << run.output;
    }
    const ProcessResult run = RunOrbalune("no-such-command");
    EXPECT_NE(run.output.find("unknown command 'no-such-command'"), std::string::npos);
}

TEST(AppProcess, MissingDataFolderIsAUsageError) {
    const ProcessResult run = RunOrbalune("--data /nonexistent/orbalune-data");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("/nonexistent/orbalune-data"), std::string::npos) << run.output;
}

}  // namespace
