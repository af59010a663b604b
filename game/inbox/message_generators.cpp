/*
 * Decides whether a post of a message type becomes a message, what goes into the parameter block
 * and which template is shown. The rules live in one table, built on first use and constant
 * afterwards, with a row of argument rules or a generator with its own logic for each type.
 * GetMessageGenerator hands out one shared function for the types that have a row, and that
 * function finds the row again through the call's type. cInformer::InstallGenerators stores these
 * pointers in MessageGeneratorTable, the centre registrars first, and then sets the answer hooks.
 * The query functions read the same rows without posting.
 */
#include "game/inbox/message_generators.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/inbox/answer_hooks.h"
#include "game/inbox/message_generator_rows.h"
#include "game/people/player.h"
#include "game/world/game_core.h"

namespace
{
// What an argument must be: a reference of a kind (any kind for kAnyRef) or a number.
enum eArgKind : uint8_t
{
    // Accepts a reference of whatever kind, but still no number or empty argument, because
    // TakeArgs tests for a reference before it asks for the kind.
    kAnyRef,
    kPlayerArg,
    kClubArg,
    kManagerArg,
    kCoachArg,
    kPhysioArg,
    kScoutArg,
    kCommercialArg,
    kCountryArg,
    kLeagueArg,
    kCupArg,
    kNumberArg,
};

using RefField = RecordRef MessageParams::*;
using IntField = int32_t MessageParams::*;

// One argument: its kind, the code a wrong kind refuses with, and the fields it is copied into.
struct ArgRule
{
    eArgKind kind;
    // Returned when a reference is of the wrong kind. An argument that is no reference at all, or
    // a failed number rule, gives 1 whatever stands here.
    int32_t refusal;
    // Must be set for the reference kinds, since TakeArgs writes through it without a test; ref2
    // may stay null.
    RefField ref = nullptr;
    RefField ref2 = nullptr;
    // Must be set for kNumberArg. It comes last, so number rules pass two null pointers to get
    // past the reference fields.
    IntField number = nullptr;
};

enum eRowCase : uint8_t
{
    kPlainDraw,
    kDrawBeforeTests, // the draw is taken even when an argument is refused
    kSecondIsClub22,  // 22..24 with a club second argument, else 22
    kSecondIsClub675, // 675..677 with a club second argument, else 675 or 677
};

// One type's entry. Either args and rowCase steer RunRow, or own is set and RunRow passes the
// whole call on without reading them.
struct GeneratorRow
{
    // An id may be repeated to give it more weight. A row without own needs at least one id,
    // because RunRow takes the draw modulo the length.
    std::vector<int32_t> templates;
    std::vector<ArgRule> args;
    eRowCase rowCase = kPlainDraw;
    MessageGenerator own = nullptr; // a generator with its own logic
};

bool KindFits(eArgKind kind, const RecordRef& ref)
{
    switch (kind)
    {
    case kAnyRef:
        return true;
    case kPlayerArg:
        return ref.IsOfKind(kKindPlayer);
    case kClubArg:
        return ref.IsOfKind(kKindClub);
    case kManagerArg:
        // A manager reference can name the user or a computer manager, so this asks the wider
        // question instead of testing one kind.
        return ref.IsManager();
    case kCoachArg:
        return ref.IsOfKind(kKindCoach);
    case kPhysioArg:
        return ref.IsOfKind(kKindPhysio);
    case kScoutArg:
        return ref.IsOfKind(kKindScout);
    case kCommercialArg:
        return ref.IsOfKind(kKindCommercialManager);
    case kCountryArg:
        return ref.IsOfKind(kKindCountry);
    case kLeagueArg:
        return ref.IsOfKind(kKindLeague);
    case kCupArg:
        return ref.IsOfKind(kKindCup);
    // kNumberArg would end here, but TakeArgs deals with numbers before it tests a kind.
    default:
        return false;
    }
}

// Keeps the rows in the order they were added, with an index from type to row position. Nothing
// changes after the constructor, so the row pointers and list references handed out stay valid as
// long as the table does.
class GeneratorTable
{
public:
    GeneratorTable() { Build(); }

    const GeneratorRow* Row(int32_t type) const
    {
        // A type outside the index answers null just like a type without a row, so callers need no
        // range test of their own.
        if (type < 0 || type >= cInformer::kTemplateCount) return nullptr;
        const int32_t i = m_index[static_cast<size_t>(type)];
        return i < 0 ? nullptr : &m_rows[static_cast<size_t>(i)];
    }
    int32_t Count() const { return static_cast<int32_t>(m_rows.size()); }
    const std::vector<int32_t>& TemplateIds() const { return m_templateIds; }
    const std::vector<int32_t>& TypesRegisteredTwice() const { return m_twice; }

private:
    static std::vector<int32_t> Run(int32_t first, int32_t count)
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < count; ++i)
            ids.push_back(first + i);
        return ids;
    }

    // The type indexes the array without a range test, so it must be in 0..kTemplateCount-1. The
    // first entry for a type wins, which makes the order of the calls in Build matter.
    void Add(int32_t type, std::vector<int32_t> templates, std::vector<ArgRule> args = {},
             eRowCase rowCase = kPlainDraw, MessageGenerator run = nullptr)
    {
        // A second entry would silently replace the first generator of the type; the later one is dropped
        // and the type noted, so the table stays as first written and a test names the clash.
        int32_t& slot = m_index[static_cast<size_t>(type)];
        if (slot >= 0)
        {
            m_twice.push_back(type);
            return;
        }
        // The position the row is about to take, so it has to be read before the push_back.
        slot = static_cast<int32_t>(m_rows.size());
        m_rows.push_back(GeneratorRow{std::move(templates), std::move(args), rowCase, run});
    }
    // Every type of the list draws from T, T+1 .. T+count-1.
    void AddRuns(std::initializer_list<int32_t> types, int32_t count, std::vector<ArgRule> args = {})
    {
        // The type is also its own first template: 1247 with a count of 4 draws from 1247..1250.
        // The rules are copied, not moved, because the next type needs them again.
        for (int32_t type : types)
            Add(type, Run(type, count), args);
    }

    void Build();

    // Row position by message type, -1 for a type without a row.
    std::array<int32_t, cInformer::kTemplateCount> m_index{};
    std::vector<GeneratorRow> m_rows;
    std::vector<int32_t> m_templateIds;
    std::vector<int32_t> m_twice;
};

void GeneratorTable::Build()
{
    // Must come before the first Add. The array starts out as zeros, which would read as "row 0"
    // for each type and make Add drop every entry as a repeat.
    m_index.fill(-1);
    using P = MessageParams;

    // --- Fixed-choice generators: no argument is read.
    AddRuns({854,  857,  860,  863,  1229, 1231, 1233, 1235, 1237, 1239, 1241,
             1697, 1699, 1701, 1748, 1802, 1805, 1807, 1809, 1889, 1891, 1938,
             1941, 1944, 1947, 1950, 1953, 1956, 1959, 1988, 1994, 2003, 2006},
            2);
    AddRuns({1,    4,    7,    16,   19,   25,   28,   31,   40,   254,  260,  266,  324,  330,  333,
             336,  344,  350,  353,  356,  362,  365,  374,  380,  383,  392,  404,  407,  410,  413,
             455,  659,  678,  765,  768,  771,  774,  813,  824,  827,  830,  833,  836,  839,  842,
             845,  848,  910,  919,  922,  958,  1025, 1028, 1031, 1034, 1040, 1049, 1101, 1117, 1226,
             1255, 1258, 1261, 1264, 1267, 1270, 1273, 1276, 1279, 1282, 1285, 1304, 1307, 1310, 1313,
             1316, 1319, 1322, 1328, 1331, 1615, 1630, 1733, 1736, 1836, 1908},
            3);
    AddRuns({1247, 1251}, 4);
    AddRuns({296, 301, 306, 311, 316, 339, 1107, 1112, 1221, 1288, 1293}, 5);
    Add(13, {13, 14, 15, 1037, 1038, 1039});
    // Both remainders lead to 1800, yet RunRow still takes a number from the saved sequence for
    // it.
    Add(1800, {1800, 1800});
    // The repeated id doubles its share: remainders 1 and 2 of the draw modulo 4 both give 1244,
    // while 1243 and 1246 get one remainder each.
    Add(1243, {1243, 1244, 1244, 1246});
    // The type is not among its own templates here: 1991 shows 1992, and 1985 below shows 1986.
    Add(1991, {1992});
    Add(1985, {1986});

    // --- Reference-argument generators.
    const ArgRule player1{kPlayerArg, 1, &P::person1};
    // The digit in these names is the refusal code, not the field: player3 fills person1, and
    // club4 fills club1 rather than the block's club4.
    const ArgRule player3{kPlayerArg, 3, &P::person1};
    const ArgRule club1{kClubArg, 1, &P::club1};
    const ArgRule club4{kClubArg, 4, &P::club1};
    // Player arguments.
    AddRuns({269, 272, 429, 444, 447, 483, 486, 732, 735, 799, 1851, 1854}, 3, {player1});
    AddRuns({724, 777}, 5, {player1});
    Add(650, Run(650, 3), {player1});
    Add(665, Run(665, 2), {player1});
    Add(977, Run(977, 5), {player1});
    AddRuns({386, 872, 913}, 3, {player3});
    Add(1816, Run(1816, 2), {player3});
    Add(1893, Run(1893, 5), {player3});
    Add(2001, Run(2001, 2), {player3});
    // Player and club arguments.
    AddRuns({420, 426, 432, 438, 441, 681}, 3, {player1, club1});
    Add(458, Run(458, 3), {player1, club1});
    Add(291, Run(291, 5), {player1, club1});
    Add(898, Run(898, 2), {player1, club1});
    Add(1898, Run(1898, 5), {player3, club4});
    // Rules meet arguments by position, so this type expects the club first and the player second.
    Add(900, Run(900, 2), {club1, {kPlayerArg, 3, &P::person1}});
    // The second reference is copied into club1 even when it is no club; its kind then decides the
    // template in RunRow.
    Add(22, Run(22, 3), {player1, {kAnyRef, 1, &P::club1}}, kSecondIsClub22);
    Add(675, Run(675, 3), {player1, {kAnyRef, 1, &P::club1}}, kSecondIsClub675);
    // Club arguments.
    AddRuns({34, 347, 359, 907}, 3, {club1});
    Add(802, Run(802, 5), {club1});
    Add(489, Run(489, 5), {club1});
    Add(471, Run(471, 3), {club1}, kDrawBeforeTests);
    Add(619, Run(619, 3), {club1});
    Add(1355, Run(1355, 2), {club1});
    AddRuns({37, 257, 1104, 1618, 1621, 1624, 1627, 1633}, 3, {club4});
    Add(902, Run(902, 5), {club4});
    Add(967, Run(967, 5), {club4});
    Add(1353, Run(1353, 2), {club4});
    // Argument 0 is the club, argument 1 goes into money and argument 2 into number1.
    AddRuns({807, 810}, 3,
            {club4,
             {kNumberArg, 1, nullptr, nullptr, &P::money},
             {kNumberArg, 1, nullptr, nullptr, &P::number1}});
    Add(1762, Run(1762, 3), {club4, {kNumberArg, 1, nullptr, nullptr, &P::number1}});
    Add(252, Run(252, 2), {{kManagerArg, 5, &P::manager}, club4});
    Add(47, Run(47, 3), {{kManagerArg, 1, &P::manager}, club1});
    // Competition and country arguments.
    AddRuns({925, 928, 931, 934, 937, 940, 943, 946, 949}, 3, {{kAnyRef, 1, &P::competition1}});
    AddRuns({1727, 1739}, 3, {{kLeagueArg, 9, &P::competition1}});
    AddRuns({656, 995}, 3, {{kLeagueArg, 1, &P::competition1}});
    Add(1730, Run(1730, 3), {{kCupArg, 7, &P::competition3}});
    // The one reference lands in two fields, so a text may name it through either competition
    // token.
    Add(1357, Run(1357, 3), {player1, {kAnyRef, 1, &P::competition3, &P::competition1}});
    AddRuns({952, 964}, 3, {{kCountryArg, 1, &P::country}});
    // Staff arguments: the member of staff speaks.
    Add(875, Run(875, 3), {{kCoachArg, 1, &P::speaker}});
    Add(634, Run(634, 3), {{kCoachArg, 1, &P::speaker}});
    Add(631, Run(631, 3), {{kPhysioArg, 1, &P::speaker}});
    Add(625, Run(625, 3), {{kScoutArg, 1, &P::speaker}});
    Add(851, Run(851, 3), {{kPhysioArg, 1, &P::speaker}, player3});
    Add(1857, Run(1857, 5), {{kAnyRef, 1, &P::speaker}});
    const ArgRule manager1{kManagerArg, 1, &P::manager};
    Add(505, Run(505, 2), {club1, manager1, {kCoachArg, 1, &P::speaker}});
    Add(507, Run(507, 2), {club1, manager1, {kPhysioArg, 1, &P::speaker}});
    Add(1334, Run(1334, 2), {club1, manager1, {kScoutArg, 1, &P::speaker}});
    Add(503, Run(503, 2), {club1, manager1, {kCommercialArg, 1, &P::speaker}});
    // A number argument.
    Add(1636, Run(1636, 5), {{kNumberArg, 1, nullptr, nullptr, &P::money}});

    // Generators with their own logic.
    std::vector<OwnGenerator> own;
    AddTransferGenerators(own);
    AddLoanGenerators(own);
    AddPlayerGenerators(own);
    AddCompetitionGenerators(own);
    AddClubGenerators(own);
    // These come after the rule rows, so if a type is in both, the rule row stands. The rule list
    // stays empty because such a generator reads its arguments itself.
    for (OwnGenerator& g : own)
        Add(g.type, std::move(g.templates), {}, kPlainDraw, g.run);

    for (const GeneratorRow& row : m_rows)
        m_templateIds.insert(m_templateIds.end(), row.templates.begin(), row.templates.end());
    // unique removes equal neighbours only, so the ids have to be sorted first. 1244, listed twice
    // above, is left once.
    std::sort(m_templateIds.begin(), m_templateIds.end());
    m_templateIds.erase(std::unique(m_templateIds.begin(), m_templateIds.end()), m_templateIds.end());
}

// Searches a list because member pointers cannot be case labels. A field missing from it gives 0
// and would go unreported by GetArgumentRowFields, so a new field of the block needs an entry here
// or in the number overload.
uint32_t FieldBit(RefField field)
{
    using P = MessageParams;
    const std::pair<RefField, uint32_t> bits[] = {
        {&P::person1, kFieldPerson1},   {&P::person2, kFieldPerson2},
        {&P::person3, kFieldPerson3},   {&P::club1, kFieldClub1},
        {&P::club2, kFieldClub2},       {&P::club3, kFieldClub3},
        {&P::club4, kFieldClub4},       {&P::stadium, kFieldStadium},
        {&P::manager, kFieldManager},   {&P::competition1, kFieldCompetition1},
        {&P::competition2, kFieldCompetition2}, {&P::competition3, kFieldCompetition3},
        {&P::country, kFieldCountry},   {&P::speaker, kFieldSpeaker},
    };
    for (const auto& [f, bit] : bits)
        if (f == field) return bit;
    return 0;
}

uint32_t FieldBit(IntField field)
{
    using P = MessageParams;
    const std::pair<IntField, uint32_t> bits[] = {
        {&P::month, kFieldMonth},     {&P::ordinal, kFieldOrdinal}, {&P::date, kFieldDate},
        {&P::number1, kFieldNumber1}, {&P::number2, kFieldNumber2}, {&P::number3, kFieldNumber3},
        {&P::number4, kFieldNumber4}, {&P::number5, kFieldNumber5}, {&P::money, kFieldMoney},
        {&P::wage, kFieldWage},
    };
    for (const auto& [f, bit] : bits)
        if (f == field) return bit;
    return 0;
}

// Built on the first call rather than at program start, so it does not depend on the order in
// which other files' statics are initialised.
const GeneratorTable& Table()
{
    static const GeneratorTable table;
    return table;
}

// Returns 0, or the code of the first argument that fails. Arguments before that one are already
// in the block by then, and arguments beyond the rules are ignored.
int32_t TakeArgs(const GeneratorRow& row, GeneratorCall& call)
{
    for (size_t i = 0; i < row.args.size(); ++i)
    {
        const ArgRule& rule = row.args[i];
        const MessageArg& arg = call.args[static_cast<int32_t>(i)];
        if (rule.kind == kNumberArg)
        {
            if (arg.kind != MessageArg::kNumber) return 1;
            call.params.*rule.number = arg.number;
            continue;
        }
        // An argument that is no reference at all is refused outright; a reference of the wrong kind with the
        // row's code.
        RecordRef ref = arg.ref;
        // A player may arrive as a transfer offer's key instead of a reference, so PlayerArg
        // decides and puts the offer's player into ref. The other kinds need a real reference.
        if (rule.kind == kPlayerArg ? !generators::PlayerArg(call, static_cast<int32_t>(i), ref)
                                    : arg.kind != MessageArg::kRef)
            return 1;
        // For type 1618 an empty argument has already returned 1 above, while a player reference
        // gets here and returns 4.
        if (!KindFits(rule.kind, ref)) return rule.refusal;
        call.params.*rule.ref = ref;
        if (rule.ref2) call.params.*rule.ref2 = ref;
    }
    return 0;
}

// The generator of every row: test and copy the arguments, then draw the template.
int32_t RunRow(GeneratorCall& call)
{
    const GeneratorRow* row = Table().Row(call.type);
    if (!row) return 1;
    if (row->own) return row->own(call);
    uint32_t draw = 0;
    // The order of draw and tests shows in the saved sequence: a refused post normally leaves it
    // untouched, but a kDrawBeforeTests row uses up one number either way.
    if (row->rowCase == kDrawBeforeTests) draw = NextRandom();
    if (const int32_t refused = TakeArgs(*row, call); refused != 0) return refused;
    if (row->rowCase != kDrawBeforeTests) draw = NextRandom();

    int32_t id = 0;
    // With a draw of 7 and a club, type 22 gives 23 and type 675 gives 676, as 7 % 3 is 1. Without
    // a club they give 22 and, 7 being odd, 677.
    const bool secondIsClub = call.args[1].kind == MessageArg::kRef && call.args[1].ref.IsOfKind(kKindClub);
    if (row->rowCase == kSecondIsClub22 && !secondIsClub)
        id = row->templates[0];
    else if (row->rowCase == kSecondIsClub675 && !secondIsClub)
        id = (draw & 1) ? row->templates[2] : row->templates[0];
    else
        id = row->templates[draw % row->templates.size()];
    call.chosen = call.informer.GetTemplate(id);
    return 0;
}
} // namespace

namespace generators
{
uint32_t Draw()
{
    return NextRandom();
}

// Returns 0 even for an empty list, which leaves the chosen template null. With three ids a draw
// of 8 takes the third, as 8 % 3 is 2.
int32_t Choose(GeneratorCall& call, const std::vector<int32_t>& ids, uint32_t draw)
{
    call.chosen = ids.empty() ? nullptr : call.informer.GetTemplate(ids[draw % ids.size()]);
    return 0;
}

int32_t Choose(GeneratorCall& call, std::initializer_list<int32_t> ids, uint32_t draw)
{
    // The explicit vector selects the other overload; passing the list on as it is would make this
    // function call itself without end.
    return Choose(call, std::vector<int32_t>(ids), draw);
}

std::vector<int32_t> Run(int32_t first, int32_t count)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < count; ++i)
        ids.push_back(first + i);
    return ids;
}

cClub* ClubOf(const RecordRef& ref)
{
    return ref.IsOfKind(kKindClub) ? ref.GetClub() : nullptr;
}

cPlayer* PlayerOf(const RecordRef& ref)
{
    return ref.IsPlayer() ? ref.GetPlayer() : nullptr;
}
} // namespace generators

const std::vector<int32_t>& GetGeneratorTemplates(int32_t type)
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<int32_t> none;
    const GeneratorRow* row = Table().Row(type);
    return row ? row->templates : none;
}

std::optional<uint32_t> GetArgumentRowFields(int32_t type)
{
    const GeneratorRow* row = Table().Row(type);
    if (!row || row->own) return std::nullopt;
    // A row without rules ends with 0, which is not the same as nullopt. Type 807 gives club1,
    // number1 and money: 0x8 + 0x20000 + 0x400000 = 0x420008.
    uint32_t fields = 0;
    for (const ArgRule& rule : row->args)
    {
        if (rule.ref) fields |= FieldBit(rule.ref);
        if (rule.ref2) fields |= FieldBit(rule.ref2);
        if (rule.number) fields |= FieldBit(rule.number);
    }
    return fields;
}

MessageGenerator GetMessageGenerator(int32_t type)
{
    // Types with their own logic get RunRow too, which then calls it. The pointer alone therefore
    // does not tell types apart; the call must carry its type.
    return Table().Row(type) ? &RunRow : nullptr;
}

MessageGenerator MessageGeneratorTable[cInformer::kTemplateCount] = {};

namespace
{
void StoreGenerators(std::initializer_list<int32_t> types)
{
    // The index is not checked, so the listed types must lie inside the table.
    for (int32_t type : types)
        MessageGeneratorTable[type] = GetMessageGenerator(type);
}
} // namespace

void InstallStadiumProjectMessages(cInformer& informer)
{
    StoreGenerators({866, 869, 1973, 1976, 1979, 1982, 2003, 2006});
    InstallCentreHooks(informer, 866);
}

void InstallTrainingCentreMessages(cInformer& informer)
{
    StoreGenerators({860, 863, 1938, 1941, 1944, 1947, 1985, 1988});
    InstallCentreHooks(informer, 860);
}

void InstallMedicalCentreMessages(cInformer& informer)
{
    StoreGenerators({854, 857, 1950, 1953, 1956, 1959, 1991, 1994});
    InstallCentreHooks(informer, 854);
}

void cInformer::InstallGenerators()
{
    // Clearing first lets a repeated call start from the same state, and the last loop relies on
    // null to find the entries that the registrars did not fill.
    for (MessageGenerator& entry : MessageGeneratorTable)
        entry = nullptr;
    InstallStadiumProjectMessages(*this);
    InstallTrainingCentreMessages(*this);
    InstallMedicalCentreMessages(*this);
    // The remaining entries; none is stored twice.
    for (int32_t type = 0; type < kTemplateCount; ++type)
        if (!MessageGeneratorTable[type]) MessageGeneratorTable[type] = GetMessageGenerator(type);
    InstallAnswerHooks(*this);
}

int32_t CountMessageGenerators()
{
    return Table().Count();
}

const std::vector<int32_t>& GetGeneratorTemplateIds()
{
    return Table().TemplateIds();
}

const std::vector<int32_t>& GetGeneratorTypesRegisteredTwice()
{
    return Table().TypesRegisteredTwice();
}
