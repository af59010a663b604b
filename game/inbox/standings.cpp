/*
 * Holds what characters think of the user's club: it reads each kind's questions from
 * "standing.r2" and works out scores from them. A load fills m_questions by character kind and
 * then the opinion function table. A score request turns a record reference into a kind, finds the
 * question and averages the results of its opinion functions by weight. The reaction table is set
 * once on construction, while the standing records travel separately through the save stream.
 * Definitions must be loaded before a question can be found, and Reset drops them again.
 */
#include "game/inbox/standings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/r2_file.h"
#include "engine/core/r2_node.h"
#include "engine/core/wad_system.h"
#include "game/clubs/club.h"
#include "game/people/person.h"
#include "game/people/player.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/record_transfer.h"
#include "game/world/save_stream.h"

namespace
{
// Indexed by character kind, the same number that selects m_questions and the [pos_N] group of the
// definitions, so the order must not change.
constexpr const char* kKindNames[cStandings::kKindCount] = {
    "User Player",   "User Club",          "User",
    "Chairman",      "First Team Coach",   "Goalkeeping Coach",
    "Fitness Coach", "Commercial Manager", "Physio",
    "Scout",         "Background Player",  "Supporters",
    "Secretary",     "Background Club",    "Youth Coach",
};

// Indexed by the "opindex" of a definition entry, so the order is tied to the data file.
constexpr const char* kOpinionNames[cStandings::kOpinionCount] = {
    "League Performance",
    "European League Performance",
    "European Cup Performance",
    "Domestic Cup 1 Performance",
    "Domestic Cup 2 Performance",
    "Selection Policy",
    "Contract Salary",
    "Contract Length",
    "Ability compared to club",
    "User Manager reputation",
    "Training Schedule",
    "Training Centre",
    "Medical Centre",
    "Club Financial Situation",
    "Player Form",
    "Respect for the User",
    "Respect for First Team Coach",
    "Respect for the Physio",
    "Respect for the Commercial Manager",
    "Other player morale",
    "Respect for the goalkeeping coach",
    "Respect for the fitness coach",
    "Stadium",
    "Player Performance",
    "Nationality of Squad",
    "Squad too old",
    "Percentage of Stadium Used",
    "Injury rehabilitation",
    "Training improvement",
    "Squad too young",
    "Recovery Rate",
    "Club Shop",
    "Chairman Status",
    "Money made available on players",
    "Affordability of New Stadium",
    "Manager Overall Performance",
    "Time since user joined club",
};

// The question names as the game shows them, misspellings included: they are its own texts.
constexpr const char* kQuestionNames[cStandings::kQuestionNameCount] = {
    "Contract Length",
    "Overall Performance",
    "Bigger Club Thoughts",
    "Happiness with First Team Coach",
    "Happiness with Goalkeeping Coach",
    "Respect for Manager",
    "Happiness with Physio",
    "League Performance",
    "Contract Salary",
    "Happiness with Selection Policy",
    "Overall User Performance",
    "Respect for First Team Coach",
    "Financial Situation",
    "League performance",
    "Willingness to pump money into the club",
    "Willingness to Improve Stadium",
    "Hapiness with Contract Length",
    "Happiness with contract salary",
    "Squad too old",
    "Squad too young",
    "Happiness with the training centre",
    "General Happiness",
    "Happiness with Foreign players in the squad",
    "Happines with Morale",
    "Happiness with Trainign Schedule",
    "Happiness with contract length",
    "Happiness with Contract Salary",
    "Happiness with Training Centre",
    "General Happiness",
    "Happiness with Contract length",
    "Happiness with Contract Salary",
    "Happiness with Training Centre",
    "General Happiness",
    "Happiness with Contract Length",
    "Happiness with Contract Salary",
    "Happiness with Club Shop",
    "General Happiness",
    "Chance of success profits",
    "Happiness with Contract Length",
    "Happiness with Contract Salary",
    "Happiness with Medical Centre",
    "General Happiness",
    "Happiness with Contract Length",
    "Happiness with Contract Salary",
    "General Happiness",
    "Bigger Club Thoughts",
    "Happiness with Selection Policy",
    "Contract Length",
    "Contract Salary",
    "Respect for Manager",
    "Happiness with Chairman",
    "Happiness with Contract Length",
    "Happiness with Contract Salary",
    "Happiness with Training Centre",
    "General Happiness",
};

// The blocks of a private tree, used when the application has set up no shared one.
constexpr int kTreeNodeBytes = 5242880;
constexpr int kTreeNameBytes = 1048576;
constexpr int kTreeStringBytes = 1048576;

// Staff lists of the user's club context: scouts, coaches, physios, commercial managers.
constexpr int32_t kStaffCapacities[4] = {10, 10, 5, 5};
constexpr int32_t kSquadCapacity = 50;

// A child group of the iterator's group by name; false when there is none.
bool FindGroup(cR2Iterator& parent, const char* name, cR2Iterator& out)
{
    // Both checks are needed before the group is used: the iterator must be valid and must also
    // stand on a node.
    parent.Start(cR2Iterator::kStartChildGroup, out, name);
    return out.IsValid() && out.GetNode() != nullptr;
}

// A missing key gives the fallback, so callers can't tell an absent count from a count of 0.
int32_t ReadInt(cR2Iterator& group, const char* key, int32_t fallback)
{
    cR2Node node;
    node.SetFile(group.GetFile());
    int32_t value = fallback;
    if (group.FindChild(key, node)) node.GetInt(value, fallback);
    return value;
}

float ReadFloat(cR2Iterator& group, const char* key, float fallback)
{
    cR2Node node;
    node.SetFile(group.GetFile());
    float value = fallback;
    if (group.FindChild(key, node)) node.GetFloat(value, fallback);
    return value;
}

// The club of the user, when the club record says it is his.
bool IsUserClub(const cClub* club)
{
    // This asks the club's own human-managed mark and doesn't compare it with the current user's
    // club; a null club answers false.
    return club && club->IsHumanManaged();
}
} // namespace

// Packs five numbers into 32 bits: block in bits 0-7, initial block in 8-14, function in 15-22,
// sign in 23-24 and value in 25-31. Each is masked to its width first, so a too large number loses
// its high bits and can't spill into its neighbour; a sign of -1 is stored as 3. For example 1, 2,
// 3, 1, 5 give 0x0A818201.
StandingReaction StandingReaction::Pack(int32_t block, int32_t initialBlock, int32_t function, int32_t sign,
                                        int32_t value)
{
    StandingReaction reaction;
    reaction.word = (static_cast<uint32_t>(block) & 0xFF) |
                    (static_cast<uint32_t>(initialBlock) & 0x7F) << 8 |
                    (static_cast<uint32_t>(function) & 0xFF) << 15 |
                    (static_cast<uint32_t>(sign) & 0x3) << 23 | (static_cast<uint32_t>(value) & 0x7F) << 25;
    return reaction;
}

// The reaction table is filled here only, and Reset leaves it alone. The opinion functions stay
// null until a load fills them.
cStandings::cStandings()
{
    InitReactionFunctions();
    m_squad.Allocate(kSquadCapacity);
    for (int32_t i = 0; i < 4; ++i)
        m_staff[i].Allocate(kStaffCapacities[i]);
    Reset();
}

cStandings::~cStandings()
{
    Reset();
}

// Empties the opinion table, the questions and the records. The reaction table, the squad and
// staff lists and the context references keep their content, so a new load is needed before scores
// can be had again, but no new reaction table.
void cStandings::Reset()
{
    for (auto& row : m_opinions)
        for (OpinionFunction& function : row)
            function = nullptr;
    for (std::vector<StandingQuestion>& questions : m_questions)
        questions.clear();
    m_records.clear();
    m_kept = 0;
}

// Looks for the file below the given root, or below the current directory when the root is null.
// The opinion functions are set up whatever the outcome; without the file there are simply no
// questions to use them.
int32_t cStandings::LoadDefinitions(const char* assetRoot)
{
    char path[300];
    std::snprintf(path, sizeof path, "%s\\ASSETS\\standing.r2", assetRoot ? assetRoot : ".\\");
    cWadSystem::Get();
    std::unique_ptr<uint8_t[]> image(LoadAssetFile(path, nullptr, nullptr, 1));
    if (!image)
    {
        for (std::vector<StandingQuestion>& questions : m_questions)
            questions.clear();
        InitOpinionFunctions();
        return kLoadMissing;
    }
    // The size belongs to the load above, so no other asset may be loaded between the two calls.
    return LoadDefinitionsFrom(image.get(), cWadSystem::Get()->GetLastSize());
}

// All or nothing: ReadTree adds questions as it goes and may stop half way, so any result other
// than kLoaded clears what it has added. The old questions are gone in either case.
int32_t cStandings::LoadDefinitionsFrom(const uint8_t* image, size_t size)
{
    for (std::vector<StandingQuestion>& questions : m_questions)
        questions.clear();
    const int32_t result = image ? ReadTree(image, size) : kLoadMissing;
    if (result != kLoaded)
        for (std::vector<StandingQuestion>& questions : m_questions)
            questions.clear();
    InitOpinionFunctions();
    return result;
}

// Walks [characters], then [pos_N], [questionN] and its [opinionN] and [reactionN] groups, all
// numbered from 0. A missing group or a negative count ends the read with kLoadNotR2, and the
// caller removes the partial result.
int32_t cStandings::ReadTree(const uint8_t* image, size_t size)
{
    // LoadFromMemory takes a 32-bit size; a larger one would be cut by the cast below.
    if (size > UINT32_MAX) return kLoadNotR2;
    std::unique_ptr<cR2File> own;
    cR2File* tree = g_SharedR2File;
    if (!tree)
    {
        // No block of a tree holds more than its file: a small file needs no more than its own size.
        own = std::make_unique<cR2File>();
        // A file of 2000 bytes reserves 2001 for each of the three blocks. A file of 10000000
        // bytes stops at the caps: 5242880 for nodes and 1048576 each for names and strings. The
        // cap also keeps the value within an int.
        const int bytes = static_cast<int>(std::min<size_t>(size + 1, kTreeNodeBytes));
        own->Reserve(bytes, std::min(bytes, kTreeNameBytes), std::min(bytes, kTreeStringBytes));
        tree = own.get();
    }
    if (!tree->LoadFromMemory(image, static_cast<uint32_t>(size), "standing.r2")) return kLoadNotR2;

    // A shared tree is left closed, so that its next reader finds no stale content.
    struct CloseShared
    {
        // Acts on every return from here on. It is declared before the iterators, so they are
        // destroyed before the tree is closed, and after `own`, so a private tree still exists at
        // that point.
        cR2File* tree;
        bool shared;
        ~CloseShared()
        {
            if (shared) tree->Close();
        }
    } closer{tree, own == nullptr};

    cR2Iterator root;
    root.SetFile(tree);
    root.Rewind();
    cR2Iterator characters;
    if (!FindGroup(root, "[characters]", characters)) return kLoadNotR2;
    int32_t amount = ReadInt(characters, "amount", 0);
    if (amount < 0) return kLoadNotR2;
    // Positions beyond the known kinds are ignored, as m_questions has no place for them. With a
    // smaller amount the remaining kinds just have no questions.
    if (amount > kKindCount) amount = kKindCount;

    char name[32];
    for (int32_t kind = 0; kind < amount; ++kind)
    {
        cR2Iterator position;
        std::snprintf(name, sizeof name, "[pos_%d]", static_cast<int>(kind));
        if (!FindGroup(characters, name, position)) return kLoadNotR2;
        const int32_t questionCount = ReadInt(position, "numquestions", 0);
        if (questionCount < 0) return kLoadNotR2;
        // Every counted entry must have its group, so no count can run past what the file holds.
        for (int32_t q = 0; q < questionCount; ++q)
        {
            cR2Iterator group;
            std::snprintf(name, sizeof name, "[question%d]", static_cast<int>(q));
            if (!FindGroup(position, name, group)) return kLoadNotR2;
            StandingQuestion question;
            const int32_t opinionCount = ReadInt(group, "numopinions", 0);
            const int32_t reactionCount = ReadInt(group, "numreactions", 0);
            if (opinionCount < 0 || reactionCount < 0) return kLoadNotR2;
            for (int32_t j = 0; j < opinionCount; ++j)
            {
                cR2Iterator entry;
                std::snprintf(name, sizeof name, "[opinion%d]", static_cast<int>(j));
                if (!FindGroup(group, name, entry)) return kLoadNotR2;
                // The index isn't checked here; GetOpinionFunction answers null for one out of
                // range and the evaluation then skips the entry.
                question.opinions.push_back({ReadInt(entry, "opindex", 0), ReadFloat(entry, "weight", 0.0f)});
            }
            for (int32_t j = 0; j < reactionCount; ++j)
            {
                cR2Iterator entry;
                std::snprintf(name, sizeof name, "[reaction%d]", static_cast<int>(j));
                if (!FindGroup(group, name, entry)) return kLoadNotR2;
                question.reactions.push_back(
                    StandingReaction::Pack(ReadInt(entry, "block", 0), ReadInt(entry, "initialblock", 0),
                                           ReadInt(entry, "reactionfunc", 0), ReadInt(entry, "sign", 0),
                                           ReadInt(entry, "value", 0)));
            }
            // Questions are appended in file order. Their position is the question number used by
            // GetQuestion and, counted over all kinds, by GetQuestionName.
            m_questions[kind].push_back(std::move(question));
        }
    }
    return kLoaded;
}

// Maps a record reference to the kind whose questions apply to it. Only players and clubs are
// looked up, because their answer depends on whether the club is human-managed; for the others the
// record type alone decides, even when the index is 0.
int32_t cStandings::GetCharacterKind(const RecordRef* character)
{
    if (!character) return kNoKind;
    switch (character->kind)
    {
    case kKindPlayer:
    {
        if (character->index == 0) return kNoKind;
        const cPlayer* player = character->GetPlayer();
        if (!player) return kNoKind;
        // A player whose club can't be found counts as a background player, since IsUserClub
        // answers false for null.
        return IsUserClub(player->GetClubRef().GetClub()) ? kUserPlayer : kBackgroundPlayer;
    }
    case kKindClub:
        // Any club that isn't human-managed has no kind, and so no questions.
        return character->index != 0 && IsUserClub(character->GetClub()) ? kUserClub : kNoKind;
    case kKindUser:
        return kUser;
    case kKindClubBoard:
        return kChairman;
    case kKindCoach:
        return kFirstTeamCoach;
    case kKindCommercialManager:
        return kCommercialManager;
    case kKindPhysio:
        return kPhysio;
    case kKindScout:
        return kScout;
    case kKindSupporters:
        return kSupporters;
    default:
        return kNoKind;
    }
}

// Gives the weighted mean of the opinions that apply. Results of 80 with weight 2 and 50 with
// weight 1 make a sum of 210 over weights of 3, so the score is 210 / 300 * 100 = 70. A null
// question gives 0, while -1 means that there was nothing to average.
float cStandings::EvaluateQuestion(const RecordRef* character, const StandingQuestion* question) const
{
    if (!question) return 0.0f;
    if (question->opinions.empty()) return -1.0f;
    const int32_t kind = GetCharacterKind(character);
    float sum = 0.0f;
    float weights = 0.0f;
    int32_t counted = 0;
    for (const StandingOpinion& entry : question->opinions)
    {
        const OpinionFunction function = GetOpinionFunction(kind, entry.index);
        // An opinion with no function for this kind is left out along with its weight, so it
        // doesn't pull the score down.
        if (!function)
        {
            // The game formats this note and shows it nowhere.
            char note[300];
            std::snprintf(note, sizeof note, "Missing Function For %s - %s", GetKindName(kind),
                          GetOpinionName(entry.index));
            continue;
        }
        const int32_t result = function(character);
        // -1 says that the opinion doesn't apply to this character. Adding its weight would treat
        // it as a very poor result.
        if (result == -1) continue;
        sum += static_cast<float>(result) * entry.weight;
        weights += entry.weight;
        ++counted;
    }
    // Also keeps the division below from running with nothing added up.
    if (counted == 0) return -1.0f;
    return sum / (weights * 100.0f) * 100.0f;
}

// An unknown kind or question number gives 0, which a caller can't tell from a real score of 0.
// The negative answer is kept for questions that exist but have no applicable opinion.
float cStandings::GetQuestionScore(const RecordRef& character, int32_t question) const
{
    const int32_t kind = GetCharacterKind(&character);
    if (kind == kNoKind) return 0.0f;
    const StandingQuestion* entry = GetQuestion(kind, question);
    return entry ? EvaluateQuestion(&character, entry) : 0.0f;
}

// Rebuilds the squad and staff lists and the club and board references from the current user's
// club. They are copies taken at this moment, so a later transfer or change of staff or club shows
// only after another call.
void cStandings::SetUserClubContext()
{
    m_squad.Reset();
    m_squad.Allocate(kSquadCapacity);
    for (int32_t i = 0; i < 4; ++i)
    {
        m_staff[i].Reset();
        m_staff[i].Allocate(kStaffCapacities[i]);
    }
    const cGameCore& game = Game();
    m_contextClub = game.users.GetCurrentClubRef();
    m_contextBoard = ChairmanOf(m_contextClub);
    // The kind is tested before the lookup. Without a club both references are cleared, and the
    // lists stay empty from the reset above.
    const cClub* club = m_contextClub.IsOfKind(kKindClub) ? m_contextClub.GetClub() : nullptr;
    if (!club)
    {
        m_contextClub.Clear();
        m_contextBoard.Clear();
        return;
    }
    const cClubPersonnel& personnel = club->Personnel();
    personnel.CopySquadList(m_squad);
    // Same order as kStaffCapacities: scout, coach, physio, commercial manager. Swapping two
    // entries would put a person in the wrong list.
    const RecordRef staff[4] = {personnel.GetScoutRef(), personnel.GetCoachRef(), personnel.GetPhysioRef(),
                                personnel.GetCommercialManagerRef()};
    for (int32_t i = 0; i < 4; ++i)
        if (staff[i].IsSet()) m_staff[i].Append(staff[i]);
}

// Writes the chunk header, four bytes for m_kept and then the records. The four bytes aren't part
// of the header's record count, and LoadChunk has to read them in the same place. The first failed
// write ends the loop and its code is returned.
int32_t cStandings::SaveChunk(cSaveStream& stream)
{
    // The header counts records in 16 bits; nothing makes that many, and a save must not claim fewer than
    // it writes.
    const size_t count = m_records.size() > 0xFFFF ? 0xFFFF : m_records.size();
    int32_t result = stream.BeginWriteChunk(kChunkTag, kRecordSize, static_cast<uint16_t>(count),
                                            cSaveStream::kChunkCompressed);
    if (result != kSaveOk) return result;
    uint8_t kept[4];
    cRecordWriter keptWriter(kept, sizeof kept);
    keptWriter.U32(0, static_cast<uint32_t>(m_kept));
    result = stream.Write(kept, sizeof kept);
    for (size_t i = 0; result == kSaveOk && i < count; ++i)
    {
        uint8_t bytes[kRecordSize] = {};
        cRecordWriter writer(bytes, sizeof bytes);
        cRecordSave io(writer);
        StandingRecord record = m_records[i];
        // Bits 30 and 31 aren't saved: 0xC0000005 is written as 5. The mask works on a copy, so
        // the record in memory keeps them.
        record.fields &= 0x3FFFFFFFu;
        record.Transfer(io);
        result = stream.Write(bytes, sizeof bytes);
    }
    return result;
}

// Nothing is changed until the header has matched and the four bytes are read. If a record then
// fails to read, m_kept is already the new value and the records read so far remain.
int32_t cStandings::LoadChunk(cSaveStream& stream)
{
    int32_t result = stream.BeginReadChunk(kChunkTag);
    if (result != kSaveOk) return result;
    const SaveChunkHeader& header = stream.GetLastHeader();
    // A different record size would shift every following read, so such a chunk is refused before
    // any of its content is used.
    if (header.recordSize != kRecordSize || std::strcmp(header.tag, kChunkTag) != 0) return kSaveErrBadChunk;
    const uint16_t count = header.recordCount;
    uint8_t kept[4] = {};
    result = stream.Read(kept, sizeof kept);
    if (result != kSaveOk) return result;
    cRecordReader keptReader(kept, sizeof kept);
    m_kept = keptReader.S32(0);
    m_records.clear();
    for (uint16_t i = 0; i < count; ++i)
    {
        uint8_t bytes[kRecordSize] = {};
        result = stream.Read(bytes, sizeof bytes);
        if (result != kSaveOk) return result;
        cRecordReader reader(bytes, sizeof bytes);
        cRecordLoad io(reader);
        StandingRecord record;
        record.Transfer(io);
        m_records.push_back(record);
    }
    return kSaveOk;
}

// Answers 0 for a kind out of range. GetQuestion and GetQuestionName rely on this as their only
// check of the kind before using it.
int32_t cStandings::GetQuestionCount(int32_t kind) const
{
    return kind >= 0 && kind < kKindCount ? static_cast<int32_t>(m_questions[kind].size()) : 0;
}

// The pointer leads into the vector of that kind, so it must not be kept across a load or Reset.
const StandingQuestion* cStandings::GetQuestion(int32_t kind, int32_t question) const
{
    if (question < 0 || question >= GetQuestionCount(kind)) return nullptr;
    return &m_questions[kind][static_cast<size_t>(question)];
}

// Null stands both for numbers out of range and for a pair that has no function, so callers need
// just one test.
OpinionFunction cStandings::GetOpinionFunction(int32_t kind, int32_t opinion) const
{
    if (kind < 0 || kind >= kKindCount || opinion < 0 || opinion >= kOpinionCount) return nullptr;
    return m_opinions[kind][opinion];
}

// The range check matters because a packed reaction can carry any function number up to 255. An
// entry in range may be null as well.
ReactionFunction cStandings::GetReactionFunction(int32_t entry) const
{
    return entry >= 0 && entry < kReactionCount ? m_reactions[entry] : nullptr;
}

const char* cStandings::GetKindName(int32_t kind)
{
    return kind >= 0 && kind < kKindCount ? kKindNames[kind] : "";
}

const char* cStandings::GetOpinionName(int32_t opinion)
{
    return opinion >= 0 && opinion < kOpinionCount ? kOpinionNames[opinion] : "";
}

// The names form one flat list over all kinds, so the place is the question number plus the
// question counts of all lower kinds. If kind 0 has 10 questions, question 2 of kind 1 is at place
// 12, "Financial Situation". The names thus depend on the loaded counts: one question more in an
// early kind shifts the names of every later one.
const char* cStandings::GetQuestionName(int32_t kind, int32_t question) const
{
    if (question < 0 || question >= GetQuestionCount(kind)) return "";
    int32_t place = question;
    for (int32_t k = 0; k < kind; ++k)
        place += GetQuestionCount(k);
    return place < kQuestionNameCount ? kQuestionNames[place] : "";
}
