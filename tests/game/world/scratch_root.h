#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/path_resolver.h"

// A folder of its own under the test data folder for the running test (tests run as parallel processes),
// made the root of game paths for the test's life.
class ScratchRoot
{
public:
    ScratchRoot()
    {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_Folder = std::filesystem::path(TOLVANE_TEST_DATA_DIR) /
                   (std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        platform::SetPathRoot(m_Folder.string());
    }
    ~ScratchRoot() { platform::SetPathRoot(""); }
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;

    // Writes a file at a path relative to the folder, making its folders.
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        const std::filesystem::path path = m_Folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path m_Folder;
};
