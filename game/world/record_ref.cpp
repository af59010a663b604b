#include "game/world/record_ref.h"

#include "engine/core/string_table.h"

namespace
{
constexpr int32_t kUnnamed = 222; // the interface's "none" text
constexpr RecordKindInfo kNoRow = {0, 0, 0};
} // namespace

// Name text id, person flag, character type; one row per kind in kind order.
const RecordKindInfo g_RecordKindInfo[kRecordKindCount] = {
    {kUnnamed, 0, 0}, // 0
    {244, 0, 0},      // 1
    {243, 1, 0},      // 2
    {226, 1, 1},      // 3 player
    {227, 1, 6},      // 4 computer manager
    {245, 1, 6},      // 5
    {229, 1, 3},      // 6 scout
    {246, 1, 7},      // 7 coach
    {230, 1, 8},      // 8 physio
    {231, 1, 9},      // 9
    {247, 1, 7},      // 10
    {248, 1, 7},      // 11
    {249, 0, 0},      // 12
    {228, 0, 4},      // 13 club board
    {250, 0, 0},      // 14 fixture
    {442, 0, 0},      // 15 club
    {196, 0, 0},      // 16 stadium
    {251, 0, 0},      // 17 city
    {252, 0, 0},      // 18 country
    {420, 0, 0},      // 19
    {253, 0, 0},      // 20
    {254, 0, 0},      // 21 league
    {136, 0, 0},      // 22 tactic
    {255, 1, 6},      // 23 user
    {256, 0, 0},      // 24
    {257, 0, 0},      // 25
    {232, 1, 5},      // 26 commercial manager
    {207, 0, 0},      // 27
    {kUnnamed, 0, 0}, // 28
    {258, 0, 0},      // 29 training centre
    {259, 0, 0},      // 30 business centre
    {260, 0, 0},      // 31
    {261, 0, 0},      // 32
    {262, 0, 0},      // 33 medical centre
    {208, 0, 10},     // 34 press character
    {263, 0, 0},      // 35
    {264, 0, 0},      // 36
    {265, 0, 0},      // 37 transfer offer
    {kUnnamed, 0, 0}, // 38 cup
    {kUnnamed, 0, 0}, // 39
    {kUnnamed, 0, 0}, // 40
    {266, 0, 0},      // 41
    {267, 0, 0},      // 42
    {268, 0, 0},      // 43
    {269, 0, 0},      // 44
    {kUnnamed, 0, 0}, // 45
    {kUnnamed, 0, 0}, // 46
    {kUnnamed, 0, 0}, // 47
    {kUnnamed, 0, 0}, // 48
    {kUnnamed, 0, 0}, // 49
    {kUnnamed, 0, 0}, // 50
    {kUnnamed, 0, 0}, // 51
    {kUnnamed, 0, 0}, // 52
    {kUnnamed, 0, 0}, // 53
    {kUnnamed, 0, 0}, // 54 loan offer
    {kUnnamed, 0, 0}, // 55
    {kUnnamed, 0, 0}, // 56
    {kUnnamed, 0, 0}, // 57
    {kUnnamed, 0, 0}, // 58
    {kUnnamed, 0, 0}, // 59
    {kUnnamed, 0, 0}, // 60 training centre, second code
    {374, 0, 0},      // 61
    {kUnnamed, 0, 0}, // 62
    {kUnnamed, 0, 0}, // 63 competition stage
    {kUnnamed, 0, 0}, // 64 competition question
    {kUnnamed, 0, 0}, // 65
    {kUnnamed, 0, 0}, // 66 facility type
    {kUnnamed, 0, 0}, // 67 person skill
    {kUnnamed, 0, 0}, // 68 scout assignment
    {kUnnamed, 0, 0}, // 69 physio report
    {kUnnamed, 0, 0}, // 70 coach course
    {kUnnamed, 0, 0}, // 71 physio treatment
    {kUnnamed, 0, 0}, // 72 progressor item
};

const RecordKindInfo& GetRecordKindInfo(uint32_t kind)
{
    return kind < static_cast<uint32_t>(kRecordKindCount) ? g_RecordKindInfo[kind] : kNoRow;
}

const char* RecordRef::GetKindName() const
{
    if (kind == kKindNone) return " ";
    // Without a game core there are no interface texts to name the kind with.
    if (!g_LanguageStringTable) return cStringTable::kNotLocalised;
    return g_LanguageStringTable->GetString(GetRecordKindInfo(kind).nameTextId);
}
