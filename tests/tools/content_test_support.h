// Shared helpers of the content compiler tests: scratch folders, files, and running tolvane-content.
#pragma once

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace content_test
{
// A fresh folder under the test data folder, named after the running test.
inline std::filesystem::path ScratchFolder()
{
    return FreshTestFolder();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct RunResult
{
    int status;
    std::string errors;
};

// Runs tolvane-content with the arguments (each quoted) and collects its exit status and standard error.
inline RunResult RunContentTool(const std::vector<std::string>& args, const std::filesystem::path& scratch)
{
    const char* tools = std::getenv("TOLVANE_TOOLS_DIR");
    EXPECT_NE(nullptr, tools) << "TOLVANE_TOOLS_DIR is not set";
    std::string command = "'" + std::string(tools ? tools : ".") + "/tolvane-content'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    const std::filesystem::path errors = scratch / "stderr.txt";
    command += " 2>'" + errors.string() + "'";
    const int raw = std::system(command.c_str());
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}
} // namespace content_test
