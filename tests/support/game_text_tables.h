#pragma once
// Loads small interface and data string tables from loose files in a scratch folder and publishes them as the
// game's two tables, so that code reading texts by id can be tested with texts of the test's choosing.

#include "engine/core/string_table.h"
#include "engine/core/wad_system.h"
#include "support/scratch_folder.h"

#include <map>
#include <memory>
#include <string>

class GameTextTablesTest : public ScratchFolderTest
{
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        cWadSystem::Get()->Reset();
        cWadSystem::Get()->SetLooseRoot(".\\");
    }

    void TearDown() override
    {
        g_StringTable = nullptr;
        g_LanguageStringTable = nullptr;
        m_interface.reset();
        m_data.reset();
        cWadSystem::Get()->Reset();
        ScratchFolderTest::TearDown();
    }

    // Texts by id; ids up to the highest given that are not given are "#<id>".
    void PublishInterfaceTexts(const std::map<int, std::string>& texts)
    {
        m_interface = Load("P_STRING", texts);
        g_LanguageStringTable = m_interface.get();
    }

    void PublishDataTexts(const std::map<int, std::string>& texts)
    {
        m_data = Load("STRING", texts);
        g_StringTable = m_data.get();
    }

private:
    std::unique_ptr<cStringTable> Load(const std::string& name, const std::map<int, std::string>& texts)
    {
        const int count = texts.empty() ? 0 : texts.rbegin()->first + 1;
        std::string block, offsets;
        for (int id = 0; id < count; ++id)
        {
            const auto found = texts.find(id);
            const uint32_t offset = static_cast<uint32_t>(block.size());
            for (int i = 0; i < 4; ++i)
                offsets.push_back(static_cast<char>(offset >> (8 * i)));
            block += found != texts.end() ? found->second : "#" + std::to_string(id);
            block.push_back('\0');
        }
        MakeFile("ASSETS/" + name + ".SIN", block);
        MakeFile("ASSETS/" + name + ".SOF", offsets);
        auto table = std::make_unique<cStringTable>();
        EXPECT_EQ(table->Init((".\\ASSETS\\" + name + ".SIN").c_str()), 1);
        EXPECT_EQ(table->GetCount(), count);
        return table;
    }

    std::unique_ptr<cStringTable> m_interface;
    std::unique_ptr<cStringTable> m_data;
};
