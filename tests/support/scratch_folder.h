#pragma once
// A fresh folder per test under the test program's scratch folder, so tests running side by side never share
// files; ScratchRoot and ScratchFolderTest also make it the path root for the test's length.

#include "platform/path_resolver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// Empties (or makes) the folder named after the running test and returns it.
inline std::filesystem::path FreshTestFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // "Suite_Name": some tests name their folder outright.
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path folder = std::filesystem::path(TOLVANE_TEST_DATA_DIR) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The running test's fresh folder as the root of game paths while this lives.
class ScratchRoot
{
public:
    ScratchRoot() : m_Folder(FreshTestFolder()) { platform::SetPathRoot(m_Folder.string()); }
    ~ScratchRoot() { platform::SetPathRoot(""); }
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;

    const std::filesystem::path& Folder() const { return m_Folder; }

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

class ScratchFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = FreshTestFolder();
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
