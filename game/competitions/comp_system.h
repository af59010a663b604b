// The running side of every competition: the graph of stages read from the competition object file, the
// calendar of their day records, the questions their links ask and the fixture system. Saved in "COMP_SYS".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/competitions/comp_calendar.h"
#include "game/competitions/comp_node.h"
#include "game/competitions/comp_questions.h"
#include "game/competitions/fix_system.h"
#include "game/world/collection.h"

class cCompStage;
class cCompTable;
class cSaveStream;

// A running competition stage's league table: the clubs in table order with the games each has played, and
// how many times each pair meets.
struct StageTable
{
    struct Row
    {
        RecordRef club;
        int32_t gamesPlayed = 0;
    };
    std::vector<Row> rows;
    int32_t playAmount = 0;
};

class cCompSystem
{
public:
    static constexpr const char* kChunkTag = "COMP_SYS";
    static constexpr const char* kLogFile = "Complog.txt";
    static constexpr int32_t kInitBadName = 4;
    static constexpr int32_t kInitBadFile = 23;

    cCompSystem();
    ~cCompSystem();
    cCompSystem(const cCompSystem&) = delete;
    cCompSystem& operator=(const cCompSystem&) = delete;

    // Deletes the nodes, the fixtures, the questions and the calendar; logging ends.
    void Clear();
    // Builds the graph from "<asset root>\ASSETS\<name>": 0; 4 for an empty name or a table that cannot be
    // made; 23 for a missing or refused file (bad magic, an unknown node type, a record that runs past the
    // end, a negative count, a node index beyond the table, a question index beyond the questions).
    // Logging starts (the log emptied) when the switch is a non-empty text other than "0"; the log is
    // "Complog.txt" in the user's data folder (platform::DefaultDataPath), never the working folder.
    int32_t Init(const char* objectFile, const char* logging);
    // The same from bytes in memory (tests, and Init once the file is read).
    int32_t InitFromBytes(const uint8_t* bytes, size_t size);
    // A node of the kind and class word at the index: null when the slot is taken.
    cCompNode* CreateNode(const RecordRef& id, uint32_t classWord);
    // Outputs become inputs, question nodes go, the calendar's times and every stage's season dates. 0.
    int32_t BuildGraph();
    // New game only: every stage's tables from its initial clubs. 0.
    int32_t KickStartTables();
    // Stage 12 of the game step: the fixture system's day, then every node's, in slot order; the first
    // error stops the rest.
    int32_t DailyUpdate();
    // The season reset of 20 June: every stage's table loses its rows and its fixtures go; then every
    // player's season statistics are cleared. 1.
    int32_t ResetSeasonTables();
    uint32_t GetChecksum() const;
    // Appends the text to the log file and the program's log while logging is on: 1; 0 while it is off.
    int32_t Log(const char* text);
    bool IsLogging() const { return m_Logging; }
    void SetLogging(bool on) { m_Logging = on; }
    // "COMP_SYS": one 2860-byte record per stage in slot order. A load with another number of records than
    // stages is refused (19), as is a record whose check value is not 1111.
    int32_t SaveChunk(cSaveStream& stream);
    int32_t LoadChunk(cSaveStream& stream);

    // --- Nodes
    cCompNode* GetNode(uint32_t index) const;
    // The stage node of an index; null for 0 or an index no stage holds. Stages attached from outside (tests)
    // are found after the graph's.
    cCompStage* GetStageNode(uint32_t index) const;
    // A walk of stages in place. The stage questions are asked per club and per player many times a day,
    // where a list made for each question cost more than its answer. The loop body may change the stages but
    // must not create or delete nodes.
    class StageRange
    {
    public:
        class Iterator
        {
        public:
            cCompStage* operator*() const { return m_stage; }
            Iterator& operator++();
            bool operator==(const Iterator& other) const { return m_stage == other.m_stage; }

        private:
            friend class StageRange;
            Iterator(const StageRange* range, bool atEnd);
            // On the first wanted stage from the current position, or on the end (no stage).
            void Settle();

            const StageRange* m_range = nullptr;
            int32_t m_node = 1;
            size_t m_attached = 0;
            cCompStage* m_stage = nullptr;
        };
        // No stage.
        StageRange() = default;
        Iterator begin() const { return Iterator(this, false); }
        Iterator end() const { return Iterator(this, true); }

    private:
        friend class cCompSystem;
        StageRange(const cCompSystem* system, bool withAttached, bool ofDefinition, uint32_t definition)
            : m_system(system), m_withAttached(withAttached), m_ofDefinition(ofDefinition),
              m_definition(definition)
        {
        }

        const cCompSystem* m_system = nullptr;
        bool m_withAttached = false;
        bool m_ofDefinition = false;
        uint32_t m_definition = 0;
    };

    // The graph's stages in slot order, then those attached from outside.
    StageRange GetStageNodes() const { return StageRange(this, true, false, 0); }
    void AttachStageNode(cCompStage* stage);
    int32_t GetHighestIndex() const { return m_Nodes.GetHighestIndex(); }
    int32_t GetNodeCount() const { return m_Nodes.GetCount(); }
    // Every stage in slot order.
    StageRange GetStages() const { return StageRange(this, false, false, 0); }
    // The stages in slot order whose competition reference has a kind and the definition number.
    StageRange GetStagesOfDefinition(uint32_t definition) const
    {
        return StageRange(this, false, true, definition);
    }

    // --- Stages of a definition
    // The running stage of a definition (its stage reference); null for 0, a number beyond the definitions
    // or an empty slot.
    cCompStage* GetStageOfComp(uint32_t definition) const;
    // The references of the definition's stages in slot order (list emptied, sized 150); 0 for a reference
    // without kind or index or a missing list.
    int32_t GetStagesOfComp(const RecordRef& definition, RecordRefList* list) const;
    int32_t GetStagesOfRound(uint32_t roundType, const RecordRef& definition, RecordRefList* list) const;
    // The first stage (slot order) of the definition number with the round type.
    cCompStage* FindStageOfRound(uint32_t definition, uint32_t roundType) const;
    // Whether some stage of the definition number has the club in this year's table (last year's).
    bool IsClubInComp(uint32_t definition, const RecordRef& club, bool lastYear) const;
    // Whether the club stands in this year's table of a stage of a European definition.
    bool IsClubInEurope(const RecordRef& club) const;

    cFixSystem& GetFixSystem() { return m_fixtures; }
    const cFixSystem& GetFixSystem() const { return m_fixtures; }
    cCompCalendar& GetCalendar() { return m_calendar; }
    const cCompCalendar& GetCalendar() const { return m_calendar; }
    cCompQuestionTable& GetQuestions() { return m_questions; }

    // --- Staff and the human manager
    // The rows of a league's display table and the club in a row (1-based).
    int32_t CountTableRows(const RecordRef& league) const;
    bool GetTableRowClub(const RecordRef& league, int32_t row, RecordRef& club) const;
    // Every running league stage (a league definition's active stage with a play amount) has its fixtures.
    bool LeagueFixturesDrawn() const;
    // The running stage of a competition definition: false when it has none or its display table has no
    // rows; else that table with each club's games played.
    bool GetRunningStageTable(int32_t definition, StageTable& table) const;
    // Appends the league definitions (kind 21) of the country whose stage runs (as above), in number order
    // while the list has room; answers how many were appended.
    int32_t ListRunningLeagues(const RecordRef& country, RecordRefList& leagues) const;

private:
    const cCompTable* DisplayTableOf(const RecordRef& league) const;

    cCollection<cCompNode> m_Nodes;
    cCompCalendar m_calendar;
    cCompQuestionTable m_questions;
    cFixSystem m_fixtures;
    uint32_t m_spare = 0;
    bool m_Logging = false;
    // The log file while logging is on; empty without a data folder (the program's log alone then).
    std::string m_logPath;
    std::vector<cCompStage*> m_attached; // not owned
};
