#pragma once
// A fresh folder per test under the test program's scratch folder, made the path root for the test's length,
// so tests running side by side never share files.

#include "platform/path_resolver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class ScratchFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_root = std::filesystem::path(TOLVANE_TEST_DATA_DIR) / name;
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        platform::SetPathRoot(m_root.string());
    }

    void TearDown() override { platform::SetPathRoot(""); }

    // Writes a file (and its folders) under the root; relative is a native path.
    void MakeFile(const std::string& relative, std::string_view content = "")
    {
        std::filesystem::path p = m_root / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

    void MakeFolder(const std::string& relative) { std::filesystem::create_directories(m_root / relative); }

    std::string ReadFile(const std::string& relative) const
    {
        std::ifstream in(m_root / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    bool Exists(const std::string& relative) const { return std::filesystem::exists(m_root / relative); }

    std::string Native(const std::string& relative) const { return (m_root / relative).string(); }

    std::filesystem::path m_root;
};
