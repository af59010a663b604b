/*
 * Loads the competition graph from its object file, owns its nodes, drives them day by day and
 * answers questions about stages and tables. InitFromBytes creates and reads the nodes, then
 * BuildGraph links them and deletes the question nodes, so that saving and loading can pair
 * records with stages by slot order. Stages owned elsewhere can be attached; StageRange walks the
 * graph's nodes and then, if wanted, those. Most league lookups go from a definition's number
 * through its stage reference to the stage and its display table. A save can be loaded only into
 * the graph it was written from.
 */
#include "game/competitions/comp_system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/core/wad_system.h"
#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/cup_stage.h"
#include "game/competitions/league_stage.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/world/game_core.h"
#include "game/world/save_stream.h"
#include "platform/profile.h"

namespace
{
// Three tag bytes and one more, then the record count and the highest index at four bytes each.
constexpr size_t kHeaderSize = 12;
constexpr int32_t kStageListSize = 150;
constexpr int32_t kRoundListSize = 50;
} // namespace

cCompSystem::cCompSystem()
{
    Clear();
}

cCompSystem::~cCompSystem()
{
    Clear();
}

// The log path and the logging switch survive, so a graph loaded later goes on logging. Attached
// stages are merely forgotten, since the list holds plain pointers.
void cCompSystem::Clear()
{
    m_spare = 0;
    m_Nodes.Clear();
    m_fixtures.Clear();
    m_questions.Free();
    m_calendar.Clear();
    m_attached.clear();
}

int32_t cCompSystem::Init(const char* objectFile, const char* logging)
{
    if (!objectFile || !*objectFile) return kInitBadName;
    // Null, an empty string and "0" all leave the logging setting untouched.
    if (logging && *logging && std::strcmp(logging, "0") != 0)
    {
        m_logPath = platform::DefaultDataPath(kLogFile);
        std::error_code error;
        if (!m_logPath.empty())
            std::filesystem::create_directories(std::filesystem::path(m_logPath).parent_path(), error);
        // Opening for writing and closing at once empties the log of the previous run; Log then
        // appends. Logging is switched on even without a usable path, as the log sink can still
        // take the text.
        if (std::FILE* file = m_logPath.empty() ? nullptr : std::fopen(m_logPath.c_str(), "w")) std::fclose(file);
        m_Logging = true;
    }
    char path[300];
    std::snprintf(path, sizeof path, "%s\\ASSETS\\%s", g_GameCore ? g_GameCore->GetAssetRoot() : ".", objectFile);
    cWadSystem::Get();
    // Owns the bytes until the graph is built; nodes must not keep pointers into them.
    std::unique_ptr<uint8_t[]> bytes(LoadAssetFile(path, nullptr, nullptr, 1));
    if (!bytes) return kInitBadFile;
    return InitFromBytes(bytes.get(), cWadSystem::Get()->GetLastSize());
}

// Replaces the graph with the one in the bytes. Every record is read before BuildGraph runs,
// because a link may name a node that comes later in the file. Definitions have their stage counts
// and references cleared up front, as reading sets them afresh and a count left over would be
// added to.
int32_t cCompSystem::InitFromBytes(const uint8_t* bytes, size_t size)
{
    if (!bytes || size < kHeaderSize || std::memcmp(bytes, "CMP", 3) != 0) return kInitBadFile;
    cCobCursor header(bytes, size, 4);
    const uint32_t count = header.U32();
    const uint32_t highest = header.U32();
    // Node indexes are 16 bits.
    if (highest > 0xFFFF) return kInitBadFile;
    m_Nodes.Clear();
    m_attached.clear();
    // The definitions count and name the stages of this graph only.
    if (g_GameCore)
        for (cPnPComp& definition : g_GameCore->compDefinitions)
        {
            definition.SetStageCount(0);
            definition.SetStageRef({});
        }
    // One slot more than the highest index, because nodes sit at their own index and 0 stands for
    // no node.
    if (m_Nodes.Init("Comp Sys", static_cast<int32_t>(highest) + 1) != 0) return kInitBadName;
    m_calendar.Init();

    // A refused file leaves no half-read graph behind.
    const auto refuse = [this]
    {
        m_Nodes.Clear();
        m_calendar.Clear();
        return kInitBadFile;
    };
    cCobCursor cursor(bytes, size, kHeaderSize);
    for (uint32_t i = 0; i < count; ++i)
    {
        // The two words are peeked at, not consumed: the class must be known before there is a
        // node, and the node's own ReadBinary reads the record from its start.
        if (!cursor.Has(8)) return refuse();
        const uint32_t idWord = cursor.PeekU32(0);
        const uint32_t classWord = cursor.PeekU32(4);
        const uint16_t kind = cCompNode::NodeKindFromFileCode(idWord >> 24);
        // The kind code sits in the top byte and the index in the low 16 bits: a low half of
        // 0x002A is node 42.
        const uint32_t index = idWord & 0xFFFF;
        if (kind == kKindNone || index == 0 || index > highest) return refuse();
        // The kind has been checked above, so null here means that the slot could not be taken.
        cCompNode* node = CreateNode(RecordRef(static_cast<uint16_t>(index), static_cast<RecordKind>(kind)),
                                     classWord);
        // A second record of a taken index is read (its days into a calendar of its own) and dropped, so that
        // the cursor moves past it.
        std::unique_ptr<cCompNode> dropped;
        cCompCalendar scratch;
        if (!node)
        {
            // The object is needed just to read past the record, so a cup stage serves for every
            // stage class.
            if (kind == kKindCompQuestion)
                dropped = std::make_unique<cCompQuestionNode>();
            else
                dropped = std::make_unique<cCupStage>();
            node = dropped.get();
            scratch.Init();
        }
        if (node->ReadBinary(cursor, dropped ? scratch : m_calendar) == 0) return refuse();
        // A dropped record must not raise the stage count of its definition.
        if (dropped) continue;
        // Counted after the read, since the stage learns its definition there.
        if (cCompStage* stage = node->AsStage())
            if (cPnPComp* definition = stage->GetPnPComp())
                definition->SetStageCount(static_cast<uint16_t>(definition->GetStageCount() + 1));
    }

    m_fixtures.Init();
    if (m_questions.Allocate(cCompQuestionTable::kSlotCount) == 0) return refuse();
    // Comes last because it needs the whole set of nodes and the calendar's day records.
    BuildGraph();
    return 0;
}

// Class word 17 makes a pool and 1 a league; every other value makes a cup stage, the group types
// 2 to 4 included.
cCompNode* cCompSystem::CreateNode(const RecordRef& id, uint32_t classWord)
{
    std::unique_ptr<cCompNode> node;
    if (id.kind == kKindCompStage)
    {
        if (classWord == cCompStage::kRoundPool)
            node = std::make_unique<cPoolStage>();
        else if (classWord == cCompStage::kRoundLeague)
            node = std::make_unique<cLeagueStage>();
        else
            node = std::make_unique<cCupStage>();
    }
    else if (id.kind == kKindCompQuestion)
        node = std::make_unique<cCompQuestionNode>();
    else
        return nullptr;
    node->SetId(id);
    // The collection takes over the node when it accepts it, hence the release below. When it
    // refuses, the unique pointer deletes the node and the caller gets null.
    if (m_Nodes.PutAt(id.index, node.get()) != 0) return nullptr;
    return node.release();
}

int32_t cCompSystem::BuildGraph()
{
    // All outputs are linked before the first stage compiles its inputs, because an input of one
    // stage is an output of another.
    for (cCompNode& node : m_Nodes)
        if (node.AsStage()) node.LinkOutputs(*this);
    // Walks by index, as slots are emptied on the way. Afterwards the collection holds stages
    // alone, which SaveChunk and LoadChunk rely on.
    for (int32_t i = 1; i <= m_Nodes.GetHighestIndex(); ++i)
    {
        cCompNode* node = m_Nodes.Get(i);
        if (!node) continue;
        if (node->AsStage())
            node->CompileInputs();
        else
            m_Nodes.DeleteAt(i);
    }
    std::vector<cCompStage*> stages;
    for (cCompStage* stage : GetStages())
        stages.push_back(stage);
    m_calendar.RecomputeTimes(stages);
    // Without a game core there is no clock, so a fixed day picks the season.
    const cDateTime today = g_GameCore ? g_GameCore->clock.GetDate() : cDateTime(2008, 6, 22);
    for (cCompStage* stage : stages)
        cCompCalendar::MoveToSeason(*stage, today);
    return 0;
}

// Gives a new game its first tables. Last season is a copy of this one, so that screens and draws
// looking back find the same clubs.
int32_t cCompSystem::KickStartTables()
{
    for (cCompStage* stage : GetStages())
    {
        stage->ThisYear().SetStage(stage);
        stage->ThisYear().BuildFromInitialClubs();
        stage->LastYear().CopyFrom(stage->ThisYear());
    }
    return 0;
}

// Fixtures come first, then the nodes in index order. The first result other than 0 ends the day
// at once and is handed back, so later nodes are not updated.
int32_t cCompSystem::DailyUpdate()
{
    if (!g_GameCore) return 0;
    const cDateTime today = g_GameCore->clock.GetDate();
    if (const int32_t result = m_fixtures.DailyUpdate(today); result != 0) return result;
    for (int32_t i = 1; i <= m_Nodes.GetHighestIndex(); ++i)
        if (cCompNode* node = m_Nodes.Get(i))
            if (const int32_t result = node->DailyUpdate(today); result != 0) return result;
    return 0;
}

// Empties this season's tables and fixtures but leaves last season's tables, which GetDisplayTable
// falls back on. It reaches the players through Game(), so unlike DailyUpdate it needs a running
// game.
int32_t cCompSystem::ResetSeasonTables()
{
    for (cCompStage* stage : GetStages())
    {
        stage->ThisYear().ClearRows();
        stage->RemoveFixtures();
    }
    Game().players.ResetSeasonStats();
    return 1;
}

// Covers the graph's own nodes; attached stages are not part of the sum.
uint32_t cCompSystem::GetChecksum() const
{
    uint32_t sum = 0;
    for (const cCompNode& node : m_Nodes)
        sum += node.GetChecksum();
    return sum;
}

int32_t cCompSystem::Log(const char* text)
{
    if (!m_Logging || !text) return 0;
    // Opened and closed for each text, so that what was logged is in the file even if the program
    // stops right after.
    if (std::FILE* file = m_logPath.empty() ? nullptr : std::fopen(m_logPath.c_str(), "a"))
    {
        std::fputs(text, file);
        std::fclose(file);
    }
    if (g_CoreLogSink) g_CoreLogSink(text);
    return 1;
}

// Writes one record of fixed size per node in slot order. The record carries no rules, so the
// object file is needed again on loading.
int32_t cCompSystem::SaveChunk(cSaveStream& stream)
{
    return m_Nodes.SaveRecords(stream, kChunkTag, static_cast<uint16_t>(cCompStage::kSaveRecordSize),
                               [](const cCompNode& node, cRecordWriter& out)
                               {
                                   if (const cCompStage* stage = node.AsStage()) stage->WriteRecord(out);
                               });
}

int32_t cCompSystem::LoadChunk(cSaveStream& stream)
{
    int32_t count = 0;
    const int32_t result = cCollection<cCompNode>::BeginLoadRecords(
        stream, kChunkTag, static_cast<uint16_t>(cCompStage::kSaveRecordSize), count);
    if (result != 0) return result;
    // The records pair with the stages of the object file in slot order: another count is another graph.
    if (count != m_Nodes.GetCount()) return kSaveErrRecordMismatch;
    // Lives outside the callback and is captured by reference, so each record carries on where the
    // last one stopped.
    int32_t index = 0;
    return cCollection<cCompNode>::LoadRecords(
        stream, count, static_cast<uint16_t>(cCompStage::kSaveRecordSize),
        [this, &index](cRecordReader& record)
        {
            cCompNode* node = nullptr;
            // Skips empty slots: with nodes at 3 and 7, the first record goes to 3 and the second
            // to 7. Running out of nodes gives a mismatch.
            while (!node && index < m_Nodes.GetHighestIndex())
                node = m_Nodes.Get(++index);
            cCompStage* stage = node ? node->AsStage() : nullptr;
            return stage ? stage->ReadRecord(record) : static_cast<int32_t>(kSaveErrRecordMismatch);
        });
}

cCompNode* cCompSystem::GetNode(uint32_t index) const
{
    // The bound is tested before the cast, so a large unsigned number cannot turn into a negative
    // index.
    if (index == 0 || index > 0xFFFF) return nullptr;
    return m_Nodes.Get(static_cast<int32_t>(index));
}

// The graph goes first; an attached stage is found when no graph stage has the index.
cCompStage* cCompSystem::GetStageNode(uint32_t index) const
{
    if (cCompNode* node = GetNode(index); node && node->AsStage()) return node->AsStage();
    if (index == 0) return nullptr;
    for (cCompStage* stage : m_attached)
        if (stage->GetId().index == index && stage->GetId().kind == kKindCompStage) return stage;
    return nullptr;
}

// A stage whose index is already known is not added, so a lookup stays unambiguous. The caller
// keeps ownership and must keep the stage alive while it is listed.
void cCompSystem::AttachStageNode(cCompStage* stage)
{
    if (stage && !GetStageNode(stage->GetId().index)) m_attached.push_back(stage);
}

cCompSystem::StageRange::Iterator::Iterator(const StageRange* range, bool atEnd) : m_range(range)
{
    if (!atEnd) Settle();
}

cCompSystem::StageRange::Iterator& cCompSystem::StageRange::Iterator::operator++()
{
    // One iterator runs through two sequences. With a highest index of 10, stepping on from node
    // 10 makes m_node 11, and Settle then starts at the first attached stage; from there on
    // m_attached is the one to move.
    if (m_node <= m_range->m_system->m_Nodes.GetHighestIndex())
        ++m_node;
    else
        ++m_attached;
    Settle();
    return *this;
}

// Moves to the next wanted stage at or after the current position, so a caller must step first to
// leave the present one. m_stage stays null when nothing is left.
void cCompSystem::StageRange::Iterator::Settle()
{
    const StageRange& range = *m_range;
    const cCompSystem* system = range.m_system;
    m_stage = nullptr;
    if (!system) return;
    const auto wanted = [&range](const cCompStage* stage)
    {
        // A definition is matched by number; the kind just has to be set.
        return !range.m_ofDefinition ||
               (stage->GetCompRef().kind != 0 && stage->GetCompRef().index == range.m_definition);
    };
    for (; m_node <= system->m_Nodes.GetHighestIndex(); ++m_node)
        if (cCompNode* node = system->m_Nodes.Get(m_node))
            if (cCompStage* stage = node->AsStage(); stage && wanted(stage))
            {
                m_stage = stage;
                return;
            }
    if (!range.m_withAttached) return;
    for (; m_attached < system->m_attached.size(); ++m_attached)
        if (wanted(system->m_attached[m_attached]))
        {
            m_stage = system->m_attached[m_attached];
            return;
        }
}

// Follows the definition's reference instead of searching, so a definition that names no stage
// gives null even if stages belong to it. FindStageOfRound does search.
cCompStage* cCompSystem::GetStageOfComp(uint32_t definition) const
{
    if (definition == 0 || !g_GameCore || definition > static_cast<uint32_t>(cPnPCompSystem::kHighestNumber))
        return nullptr;
    const cPnPComp* comp = g_GameCore->compDefinitions.Find(static_cast<int32_t>(definition));
    if (!comp || comp->GetStageRef().kind == 0) return nullptr;
    return GetStageNode(comp->GetStageRef().index);
}

// The list is emptied once the arguments have passed, so a refused call leaves the caller's old
// content in place and answers 0.
int32_t cCompSystem::GetStagesOfComp(const RecordRef& definition, RecordRefList* list) const
{
    if (!list || definition.kind == 0 || definition.index == 0) return 0;
    list->Reset();
    list->Allocate(kStageListSize);
    for (const cCompStage* stage : GetStages())
        if (stage->GetCompRef().index == definition.index) list->Append(stage->GetId());
    return list->GetLength();
}

int32_t cCompSystem::GetStagesOfRound(uint32_t roundType, const RecordRef& definition,
                                      RecordRefList* list) const
{
    if (!list || definition.kind == 0 || definition.index == 0) return 0;
    list->Reset();
    list->Allocate(kRoundListSize);
    for (const cCompStage* stage : GetStages())
        if (stage->GetCompRef().index == definition.index && stage->GetRoundType() == roundType)
            list->Append(stage->GetId());
    return list->GetLength();
}

// Several stages may share a round type; the first in the walk wins, which within the graph is the
// one with the lowest index.
cCompStage* cCompSystem::FindStageOfRound(uint32_t definition, uint32_t roundType) const
{
    for (cCompStage* stage : GetStagesOfDefinition(definition))
        if (stage->GetRoundType() == roundType) return stage;
    return nullptr;
}

bool cCompSystem::IsClubInComp(uint32_t definition, const RecordRef& club, bool lastYear) const
{
    for (const cCompStage* stage : GetStagesOfDefinition(definition))
        if ((lastYear ? stage->LastYear() : stage->ThisYear()).ContainsClub(club)) return true;
    return false;
}

bool cCompSystem::IsClubInEurope(const RecordRef& club) const
{
    for (const cCompStage* stage : GetStages())
        if (stage->IsEuropean() && stage->ThisYear().ContainsClub(club)) return true;
    return false;
}

// Takes league references alone; a cup reference gives null, and the callers turn that into 0 rows
// or false.
const cCompTable* cCompSystem::DisplayTableOf(const RecordRef& league) const
{
    if (!league.IsOfKind(kKindLeague)) return nullptr;
    const cCompStage* stage = GetStageOfComp(league.index);
    return stage ? &stage->GetDisplayTable() : nullptr;
}

int32_t cCompSystem::CountTableRows(const RecordRef& league) const
{
    const cCompTable* table = DisplayTableOf(league);
    return table ? table->GetHighestPosition() : 0;
}

// Leaves club untouched when the answer is false.
bool cCompSystem::GetTableRowClub(const RecordRef& league, int32_t row, RecordRef& club) const
{
    const cCompTable* table = DisplayTableOf(league);
    if (!table || !table->GetRow(row)) return false;
    club = table->GetClubRefAt(row);
    return true;
}

// A stage holds up the answer if it is the one its league definition refers to, is active, has
// matches to play and has no fixtures yet. Stages that fail one of these tests are ignored, so
// with none to wait for the answer is true.
bool cCompSystem::LeagueFixturesDrawn() const
{
    for (const cCompStage* stage : GetStages())
    {
        const cPnPComp* definition = stage->GetPnPComp();
        if (definition && definition->HasLeagueFlag() && definition->GetStageRef() == stage->GetId() &&
            stage->IsActive() && stage->GetPlayAmount() != 0 && !stage->AreFixturesMade())
            return false;
    }
    return true;
}

bool cCompSystem::GetRunningStageTable(int32_t definition, StageTable& table) const
{
    // Emptied before the first return, so that a table reused from call to call never shows the
    // rows of an earlier league.
    table.rows.clear();
    table.playAmount = 0;
    if (definition <= 0) return false;
    const cCompStage* stage = GetStageOfComp(static_cast<uint32_t>(definition));
    if (!stage) return false;
    table.playAmount = static_cast<int32_t>(stage->GetPlayAmount());
    // Rows come from the display table, so before the season begins they can be last season's.
    for (const cCompTableRow& row : stage->GetDisplayTable())
        table.rows.push_back({row.GetClubRef(), row.GamesPlayed()});
    return !table.rows.empty();
}

int32_t cCompSystem::ListRunningLeagues(const RecordRef& country, RecordRefList& leagues) const
{
    if (!g_GameCore) return 0;
    int32_t appended = 0;
    StageTable table;
    for (const cPnPComp& comp : g_GameCore->compDefinitions)
        if (comp.IsLeague() && comp.GetCountryRef() == country && GetRunningStageTable(comp.GetNumber(), table))
            appended += leagues.Append(comp.GetRef()) != 0 ? 1 : 0;
    return appended;
}
