#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

// Runs a shell command and collects what it printed and how it ended: the tests of the built
// program (its commands, screenshots and exit codes) all go through this.
namespace orbalune::testing {

struct ShellResult {
    int exitCode = -1;   // -1 when it could not start or did not exit by itself
    std::string output;  // whatever the command's redirections send to standard output
};

inline ShellResult RunShell(const std::string& command) {
    ShellResult run;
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

}  // namespace orbalune::testing
