#pragma once
// A small character-skill world for the people tests: skill types built with the content compiler's writer
// into a scratch folder and loaded into a type table, and test persons that answer their own reference.

#include "game/people/char_skill_types.h"
#include "game/people/character.h"
#include "game/people/person_skills.h"
#include "game/world/game_core.h"
#include "support/game_text_tables.h"
#include "tools/content/char_skills_writer.h"

#include <string>
#include <vector>

struct TestPerson : cCharacter
{
    RecordRef ref;
    explicit TestPerson(RecordRef r = {}) : ref(r) {}
    RecordRef GetRef() const override { return ref; }
};

inline content::CharSkillTypeSource SkillType(uint32_t id, uint32_t bits, const std::string& name = "",
                                              uint32_t c1 = 0, uint32_t c2 = 0)
{
    content::CharSkillTypeSource t;
    t.id = id;
    t.bits = bits;
    t.name = name.empty() ? "Skill " + std::to_string(id) : name;
    t.icon = "s_" + std::to_string(id);
    t.characteristic1 = c1;
    t.characteristic2 = c2;
    return t;
}

class SkillsTest : public GameTextTablesTest
{
protected:
    void SetUp() override
    {
        GameTextTablesTest::SetUp();
        SetRandomSeed(kDefaultRandomSeed);
    }

    // Writes the types as the language folder's files.
    void WriteTypes(const std::vector<content::CharSkillTypeSource>& types)
    {
        const content::CharSkillFiles files = content::BuildCharSkillFiles(types);
        MakeFile("ASSETS/English/CHARACTER_SKILLS.BIN", Bytes(files.records));
        MakeFile("ASSETS/English/CHARACTER_SKILLS.SIN", Bytes(files.texts.texts));
        MakeFile("ASSETS/English/CHARACTER_SKILLS.SOF", Bytes(files.texts.offsets));
    }

    int32_t LoadTypes(const std::vector<content::CharSkillTypeSource>& types)
    {
        WriteTypes(types);
        return table.Load(".", "English");
    }

    static std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

    // A bare game core (no world loaded) for the clock and the progressor; made before the tables so that the
    // test's own tables are the game-wide ones.
    cGameCore core;
    cCharSkillTypeTable table;
};
