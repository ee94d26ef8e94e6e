#pragma once
// Runs a program with a fixed argument vector (no shell, so no text is ever interpreted as
// a command), in a given working folder, with its output going to a log file there.

#include <filesystem>
#include <string>
#include <vector>

namespace server {

class ProcessRunner {
public:
    // argv[0] is looked up in PATH. True when the program ran and exited with status 0.
    static bool run(const std::vector<std::string>& argv, const std::filesystem::path& workingFolder,
                    const std::string& logName);
};

}  // namespace server
