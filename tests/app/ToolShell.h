#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

// Runs the built programs as a person at a terminal would, for the tests of the tools.
namespace tooltest {

struct Outcome {
    int exit = -1;
    std::string output;
};

// Runs one command from the source tree with stdout and stderr together.
inline Outcome RunShell(const std::string& command) {
    const std::string line = "cd " PROJECT_SOURCE " && " + command + " 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    while (const size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        outcome.output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    outcome.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

// The path of one program in the build's bin folder.
inline std::string Tool(const std::string& name) {
    return std::string(TOOL_BIN) + "/" + name;
}

}  // namespace tooltest
