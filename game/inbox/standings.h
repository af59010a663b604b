#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/world/record_ref.h"
#include "game/world/record_ref_list.h"

class cSaveStream;

// Rates one aspect of a character's situation 0..100, or -1 when it does not apply to him.
using OpinionFunction = int32_t (*)(const RecordRef* character);
// Acts on a character's standing: 1 when it did its work, 0 or -1 when it does not apply.
using ReactionFunction = int32_t (*)(const RecordRef* character);

// One weighted opinion of a question.
struct StandingOpinion
{
    int32_t index = 0; // 0..36; any other value names no opinion
    float weight = 0.0f;
};

// One reaction word of a question as the file gives it: bits 0-7 block, 8-14 initial block, 15-22 reaction
// function, 23-24 sign, 25-31 value.
struct StandingReaction
{
    uint32_t word = 0;

    static StandingReaction Pack(int32_t block, int32_t initialBlock, int32_t function, int32_t sign,
                                 int32_t value);
    int32_t GetBlock() const { return static_cast<int32_t>(word & 0xFF); }
    int32_t GetInitialBlock() const { return static_cast<int32_t>(word >> 8 & 0x7F); }
    int32_t GetFunction() const { return static_cast<int32_t>(word >> 15 & 0xFF); }
    int32_t GetSign() const { return static_cast<int32_t>(word >> 23 & 0x3); }
    int32_t GetValue() const { return static_cast<int32_t>(word >> 25 & 0x7F); }
};

struct StandingQuestion
{
    std::vector<StandingOpinion> opinions;
    std::vector<StandingReaction> reactions;
};

// A record of the "STANDINGS" chunk: a reference and four fields (bits 0-7, 8-15, 16-22, 23-29) that the game
// keeps and saves unchanged.
struct StandingRecord
{
    RecordRef ref;
    uint32_t fields = 0;

    template <class IO> void Transfer(IO& io)
    {
        io.U16(0, ref.index);
        io.U16(2, ref.kind);
        io.U32(4, fields);
    }
};

// How the characters of the game (players, staff, the board, the supporters) feel about the human manager and
// his club. Each character kind has a list of questions from "standing.r2"; a question is a weighted list of
// built-in opinions, and its score is the weighted mean of the opinions that apply.
class cStandings
{
public:
    enum eCharacterKind : int32_t
    {
        kUserPlayer = 0,
        kUserClub = 1,
        kUser = 2,
        kChairman = 3,
        kFirstTeamCoach = 4,
        kGoalkeepingCoach = 5,
        kFitnessCoach = 6,
        kCommercialManager = 7,
        kPhysio = 8,
        kScout = 9,
        kBackgroundPlayer = 10,
        kSupporters = 11,
        kSecretary = 12,
        kBackgroundClub = 13,
        kYouthCoach = 14,
        kNoKind = 15,
    };
    static constexpr int32_t kKindCount = 15;
    static constexpr int32_t kOpinionCount = 37;
    static constexpr int32_t kReactionCount = 102;
    static constexpr int32_t kQuestionNameCount = 55;
    // The supporters of a club (kind 62, the club's index).
    static constexpr uint16_t kKindSupporters = 62;

    // Answers of LoadDefinitions.
    static constexpr int32_t kLoadMissing = 0;
    static constexpr int32_t kLoaded = 1;
    static constexpr int32_t kLoadNotR2 = 4;

    static constexpr const char* kChunkTag = "STANDINGS";
    static constexpr uint16_t kRecordSize = 8;

    cStandings();
    ~cStandings();
    cStandings(const cStandings&) = delete;
    cStandings& operator=(const cStandings&) = delete;

    // Empties the opinion table, the questions and the records and clears the kept value.
    void Reset();
    // Reads "<root>\ASSETS\standing.r2": kLoaded, kLoadMissing without the file, kLoadNotR2 when it is not an
    // r2 tree or its tree is not whole (a count naming a group that is not there). A failed load leaves no
    // questions.
    int32_t LoadDefinitions(const char* assetRoot);
    // The same from a whole file image.
    int32_t LoadDefinitionsFrom(const uint8_t* image, size_t size);

    static int32_t GetCharacterKind(const RecordRef* character);
    // The weighted mean of the opinions that apply: 0 without a question, -1 for an empty one or when none
    // applies.
    float EvaluateQuestion(const RecordRef* character, const StandingQuestion* question) const;
    // 0 for kind 15 and for a question number outside the kind's list.
    float GetQuestionScore(const RecordRef& character, int32_t question) const;

    // The current human manager's club, its board, squad and four staff lists; all empty without a club.
    void SetUserClubContext();
    RecordRef GetContextClub() const { return m_contextClub; }
    RecordRef GetContextBoard() const { return m_contextBoard; }
    const RecordRefList& GetContextSquad() const { return m_squad; }
    // 0 scouts, 1 coaches, 2 physios, 3 commercial managers.
    const RecordRefList& GetContextStaff(int32_t list) const { return m_staff[list]; }

    int32_t SaveChunk(cSaveStream& stream);
    int32_t LoadChunk(cSaveStream& stream);

    // The value the chunk keeps, cleared while the human manager has no club and at the end of his season.
    void ClearCounter() { m_kept = 0; }
    int32_t GetKeptValue() const { return m_kept; }
    void SetKeptValue(int32_t value) { m_kept = value; }
    std::vector<StandingRecord>& Records() { return m_records; }
    const std::vector<StandingRecord>& Records() const { return m_records; }

    int32_t GetQuestionCount(int32_t kind) const;
    const StandingQuestion* GetQuestion(int32_t kind, int32_t question) const;
    OpinionFunction GetOpinionFunction(int32_t kind, int32_t opinion) const;
    ReactionFunction GetReactionFunction(int32_t entry) const;

    // Display names: "" outside the tables. A question's name is the entry of its place among all the
    // questions of the file, kinds in order.
    static const char* GetKindName(int32_t kind);
    static const char* GetOpinionName(int32_t opinion);
    const char* GetQuestionName(int32_t kind, int32_t question) const;

    void InitOpinionFunctions();
    void InitReactionFunctions();

private:
    int32_t ReadTree(const uint8_t* image, size_t size);

    OpinionFunction m_opinions[kKindCount][kOpinionCount] = {};
    std::vector<StandingQuestion> m_questions[kKindCount];
    ReactionFunction m_reactions[kReactionCount] = {};
    std::vector<StandingRecord> m_records;
    RecordRefList m_squad;
    RecordRefList m_staff[4];
    RecordRef m_contextClub;
    RecordRef m_contextBoard;
    int32_t m_kept = 0;
};
