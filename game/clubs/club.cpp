/*
 * Builds a club from its "CLUBS.BIN" record, saves and loads it, and gives access to its state,
 * links and yearly figures. Much of that state is packed: several small values share the status,
 * name, attendance and kit words, so a setter must replace only its own bits, and the save code
 * regroups the same bit ranges under fixed offsets. The club owns its lineup, and its personnel
 * block points back to it, a link that has to be set again whenever the block is cleared. Both
 * loading paths also tell the lineup which club it serves. The tier drives ticket prices and
 * season ticket holders, so it is set through SetTier once the stadium and crowd value are known.
 */
#include "game/clubs/club.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/core/random.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/facility_types.h"
#include "game/clubs/lineup.h"
#include "game/clubs/stadium.h"
#include "game/clubs/tactics.h"
#include "game/competitions/comp_rankings.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/competitions/ref_value_list.h"
#include "game/people/character.h"
#include "game/people/manager.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/kit_colours.h"
#include "game/world/packed_bits.h"
#include "game/world/record_transfer.h"
#include "game/world/save_record.h"

using namespace PackedBits;

namespace
{
// The five colours in this word take bits 0 to 29, which leaves these two bits free for state.
constexpr uint32_t kKitWordBitDailyUpdate = 1u << 30;
constexpr uint32_t kKitWordBitActive = 1u << 31;

// Where each kit colour code's name index lies in a "CLUBS.BIN" record.
struct KitNameField
{
    size_t offset;
    int32_t code;
};
// Listed in file order, not by code. Codes 0 to 15 appear once each, so reading the whole table
// sets every kit colour.
constexpr KitNameField kKitNameFields[cClub::kKitCodeCount] = {
    {20, 8},  {22, 7}, {24, 13}, {26, 14}, {28, 15}, {30, 11}, {32, 12}, {34, 9},
    {36, 10}, {46, 0}, {48, 6},  {50, 3},  {52, 4},  {54, 5},  {56, 1},  {58, 2},
};

// Pairs a colour scheme's name with its three-letter word. GetColourWord compares the names
// without regard to case.
struct ColourWordRow
{
    const char* name;
    const char* word;
};
// Any scheme not listed is "Whi".
constexpr ColourWordRow kColourWords[] = {
    {"B_blue", "Blu"},  {"B_b-p", "Blu"},    {"B_b-w", "Blu"},    {"B_db_r", "Blu"},   {"B_db-blk", "Blu"},
    {"B_db-w", "Blu"},  {"B_drkblu", "Blu"}, {"B_c-a", "Cla"},    {"B_c-b", "Cla"},    {"B_claret", "Cla"},
    {"B_green", "Gre"}, {"B_o-blck", "Ora"}, {"B_orange", "Ora"}, {"B_r-blck", "Red"}, {"B_r-blue", "Red"},
    {"B_r-w", "Red"},   {"B-red", "Red"},    {"B_sb-db", "Sbl"},  {"B_sb-w", "Sbl"},   {"B_skyblu", "Sbl"},
    {"B_y-b", "Yel"},   {"B_y-blck", "Yel"}, {"B_y-g", "Yel"},    {"B_y-r", "Yel"},    {"B-yellow", "Yel"},
};

// Returns a reference so that SetKitColour can write in place: codes 1 to 5 are in the first word,
// 6 to 10 in the second and 11 to 15 in the third. Code 0 lives in the attendance word and must be
// handled before this is called.
uint32_t& KitWordOf(int32_t code, uint32_t& w1, uint32_t& w2, uint32_t& w3)
{
    return code <= 5 ? w1 : code <= 10 ? w2 : w3;
}

// Six bits a colour, five colours a word. Code 7 gives (6 % 5) * 6 = 6, so it takes bits 6 to 11
// of the second word. Code 0 would give a negative shift.
int32_t KitShiftOf(int32_t code)
{
    return ((code - 1) % 5) * 6;
}

// Reads a sort entry as a 32-bit word and takes the low 16 bits as the club's index; the upper
// bits are ignored. The copy through memcpy needs no alignment of the entry.
const cClub* ClubAtIndex(const void* entry)
{
    uint32_t word;
    std::memcpy(&word, entry, sizeof word);
    return RecordRef(static_cast<uint16_t>(word & 0xFFFF), kKindClub).GetClub();
}
} // namespace

cClub::cClub()
{
    // Every reference starts empty (the member initialisers); then the club owns a fresh lineup.
    m_Lineup = new cLineup();
    // Gives the defaults that are not zero, such as the outlook and the tactic, and makes this
    // club the owner of its personnel.
    Reset();
}

// The personnel are cleared while the lineup still exists; the lineup is freed last.
cClub::~cClub()
{
    Reset();
    delete m_Lineup;
}

// Returns the club to its empty state but keeps the lineup and some bits of the packed words.
// Competition entries, ticket prices and the spare bytes are not touched here; ReadClubsBinRecord
// sets those itself.
void cClub::Reset()
{
    m_LastOpponent = {};
    // Clears bits 0 to 16, which hold the status, board target, tier, league mark and staff level,
    // and sets the status to 1. The bits above them keep their values.
    m_StatusWord = (m_StatusWord & ~0x1FFFFu) | 1u;
    m_NameWord = 0;
    m_KitTexture = 0;
    m_FileValue = 0;
    m_Ref = RecordRef(0, kKindClub);
    m_League = RecordRef(0, kKindLeague);
    m_SeasonStartLeague = RecordRef(0, kKindLeague);
    m_GroundName = 0;
    m_ClubName = 0;
    m_Country = RecordRef(0, kKindCountry);
    m_City = RecordRef(0, kKindCity);
    m_Stadium = {};
    m_CrowdValue = 0;
    for (RecordRef& rival : m_Rivals)
        rival = RecordRef(0, kKindClub);
    // Clears the five colours and the active bit but keeps the daily update bit. The next line
    // likewise keeps only the season league state in the top two bits.
    m_KitWord1 &= kKitWordBitDailyUpdate;
    m_KitWord2 &= 0xC0000000u;
    m_KitWord3 = 0;
    // Keeps the top four bits, clears the base attendance and the colour of code 0, and sets the
    // five-bit value at bit 23 to 1.
    m_AttendanceWord = (m_AttendanceWord & 0xF0000000u) | (1u << 23);
    m_BankBalance = 0;
    m_Rating = 0;
    for (RecordRef& recent : m_RecentRefs)
        recent = {};
    m_RecentCursor = 0;
    m_NextSquadReview = 0;
    m_LeagueOutlook = 3;
    m_ProtectedUntil = 0;
    m_Tactic = RecordRef(1, kKindTactic);
    m_BadgeCell = 0;
    m_Reserved43 = 0;
    std::memset(m_FacilityTypes, 0, sizeof m_FacilityTypes);
    m_Reserved45[0] = 0;
    for (LeagueHistoryEntry& entry : m_LeagueHistory)
        entry = {};
    m_HistoryCount = 0;
    ClearTransferTallies();
    m_PendingManager = {};
    m_Personnel.Clear();
    // Clearing the personnel forgets its owner; the block always belongs to this club.
    m_Personnel.SetOwner(this);
}

// ---------------------------------------------------------------------------------------------------------
// "CLUBS.BIN"

int32_t cClub::ReadClubsBinRecord(const uint8_t* record, size_t size)
{
    if (!record) return 0;
    cRecordReader r(record, size);
    return ReadClubsBinRecord(r);
}

// Returns 1 when the club was filled and 0 when the record is too short or has index 0. Both
// refusals come before Reset, so a refused record leaves the club as it was. It looks up the
// stadium, league facts, manager and tactic on the way, so those must be loaded earlier for the
// links to be made.
int32_t cClub::ReadClubsBinRecord(cRecordReader& r)
{
    if (r.Size() < kBinRecordSize) return 0;
    const uint32_t word0 = r.U32(0);
    const uint32_t word4 = r.U32(4);
    const uint32_t word8 = r.U32(8);
    const uint32_t word12 = r.U32(12);
    const uint32_t word72 = r.U32(72);
    const uint32_t word76 = r.U32(76);
    const uint32_t word80 = r.U32(80);
    // One word holds two references: the club's index in the eleven bits from bit 12 and its
    // manager in the twelve bits below.
    const uint16_t index = static_cast<uint16_t>(Bits(word8, 12, 11));
    if (index == 0) return 0;

    cGameCore& game = Game();
    Reset();
    m_NextSquadReview = 0;

    m_Ref = RecordRef(index, kKindClub);
    m_Personnel.SetOwner(this);
    m_Lineup->SetClubRef(m_Ref);

    m_GroundName = r.U16(66);
    m_ClubName = r.U16(70);
    const uint16_t leagueId = static_cast<uint16_t>(Bits(word80, 14, 6));
    m_League = RecordRef(leagueId, kKindLeague);
    m_SeasonStartLeague = m_League;
    m_AttendanceWord = WithBits(m_AttendanceWord, 0, 17, Bits(word12, 0, 17));
    m_Country = RecordRef(static_cast<uint16_t>(Bits(word80, 0, 7)), kKindCountry);
    m_City = RecordRef(static_cast<uint16_t>(Bits(word76, 0, 10)), kKindCity);
    // The tier starts at 0 and stays there if no league facts are found further down.
    m_StatusWord = WithBits(m_StatusWord, 10, 3, 0);
    m_StatusWord = WithBits(m_StatusWord, 0, 5, Bits(word4, 0, 5));
    m_CrowdValue = Bits(word4, 5, 18);
    for (const KitNameField& field : kKitNameFields)
    {
        SetKitColour(field.code, static_cast<uint8_t>(KitColourFromName(GetDataText(r.U16(field.offset)))));
    }
    // The field has 26 bits and no sign, so the file cannot give a debt; a balance below the
    // minimum is raised to it.
    const int32_t fileBalance = static_cast<int32_t>(Bits(word0, 3, 26));
    m_BankBalance = fileBalance < kMinimumBankBalance ? kMinimumBankBalance : fileBalance;
    m_AttendanceWord = WithBits(m_AttendanceWord, 23, 5, Bits(word12, 17, 5));
    m_NameWord = WithBits(m_NameWord, 9, 16, Bits(word72, 16, 16));
    const uint32_t badge = Bits(word76, 10, 6);
    // The file counts badges from 1 and the cells count from 0, so badge 5 becomes cell 4. Badge 0
    // also ends in cell 0.
    m_BadgeCell = static_cast<uint16_t>(badge == 0 ? 0 : badge - 1);
    m_KitTexture = r.U16(68);
    m_FileValue = static_cast<uint16_t>(Bits(word72, 0, 16));
    m_StatusWord = WithBits(m_StatusWord, 14, 3, Bits(word0, 0, 3));

    m_Stadium = RecordRef(static_cast<uint16_t>(Bits(r.U16(78), 0, 10)), kKindStadium);
    // Makes the link work both ways, as the stadium keeps a reference to its club too.
    if (m_Stadium.index != 0)
        if (cStadium* stadium = m_Stadium.GetStadium()) stadium->SetOwningClub(m_Ref);

    // Bit 13 marks a club whose league was found but is not playable. A club with no league, or
    // with an unknown one, keeps it clear.
    m_StatusWord = WithBits(m_StatusWord, 13, 1, 0);
    LeagueFacts league;
    if (leagueId != 0 && game.compDefinitions.GetLeagueFacts(leagueId, league))
    {
        // Also sets ticket prices and season ticket holders. The prices are emptied again below.
        SetTier(Bits(league.firstFlags, 3, 3));
        if (!league.isPlayableLeague) m_StatusWord = WithBits(m_StatusWord, 13, 1, 1);
    }

    // Needed for a club without league facts, for which SetTier did not run. The stadium and the
    // crowd value must be set by now, because both go into the figure.
    SetSeasonTicketHoldersFromTier();

    // The ticket prices are set again when the competition system places the club in a league stage.
    m_TicketPrices[0] = m_TicketPrices[1] = 0;
    m_Entry1Id = m_Entry1Stage = m_Entry2Id = m_Entry2Stage = 0;
    // Only the third entry comes from the file; the first two start empty.
    m_Entry3Id = r.U16(60);
    m_Entry3Stage = 0;
    m_Spare[0] = m_Spare[1] = 0;

    if (const uint16_t managerIndex = static_cast<uint16_t>(Bits(word8, 0, 12)))
    {
        const RecordRef manager(managerIndex, kKindComputerManager);
        // A manager already at another club, or one that names nobody, leaves the club without a manager.
        const cPerson* person = manager.GetPerson();
        // AddPerson does its work inside this condition. It runs only for a person who exists and
        // has no club, and when it fails the lineup and the tactic stay as they were.
        if (person && !person->GetClubRef().IsSet() && m_Personnel.AddPerson(manager))
        {
            const cManager* found = manager.GetManager();
            const RecordRef tactic = found ? found->GetTacticRef() : RecordRef();
            m_Lineup->SetClubRef(m_Ref);
            m_Lineup->SetTactic(game.tactics.GetSlot(tactic.index));
            SetTactic(tactic);
        }
    }

    UpdateFacilityLevels();
    m_KitWord1 |= kKitWordBitActive;
    return 1;
}

// ---------------------------------------------------------------------------------------------------------
// "CLUBS" save record

int32_t cClub::WriteSaveRecord(uint8_t* out, size_t size)
{
    if (!out) return kNoRecord;
    cRecordWriter w(out, size);
    return WriteSaveRecord(w);
}

// One description of the record serves both directions: IO is either the saver or the loader, so a
// field cannot be written at one offset and read from another. Each bit group gives the word, its
// first bit there, its width and its first bit in the record. Changing an offset or a width makes
// existing saves unreadable. Bytes 4 to 235 are left to the personnel block, which the callers
// transfer themselves.
template <class IO> void cClub::Transfer(IO& io)
{
    io.Bits(0, 2, {{&m_NameWord, 9, 16, 0}});
    // A league match sets the opponent and the next day's update reads it: a save made between them keeps it.
    // The two bytes were empty before, so an older save reads as "no match yesterday".
    uint16_t lastOpponent = m_LastOpponent.IsOfKind(kKindClub) ? m_LastOpponent.index : 0;
    io.U16(2, lastOpponent);
    if constexpr (IO::kLoading) m_LastOpponent = lastOpponent ? RecordRef(lastOpponent, kKindClub) : RecordRef();
    io.Ref(236, m_Ref);
    io.Ref(240, m_League);
    io.Ref(244, m_SeasonStartLeague);
    io.Bits(248, 1, {{&m_NameWord, 1, 8, 0}});
    io.Bits(249, 1, {{&m_StatusWord, 10, 3, 0}});
    io.Bytes(250, m_Reserved22, sizeof m_Reserved22);
    io.Bits(255, 1, {{&m_KitWord2, 30, 2, 0}});
    io.S32(256, m_BankBalance);
    io.U16(260, m_Entry3Id);
    io.U8(262, m_Entry1Id);
    io.U8(263, m_Entry1Stage);
    io.U8(264, m_Entry2Id);
    io.U8(265, m_Entry2Stage);
    io.U8(266, m_Entry3Stage);
    io.U8(267, m_Spare[0]);
    io.U8(268, m_Spare[1]);
    io.Zero(269, 1);
    for (int32_t i = 0; i < kRecentRefCount; ++i)
        io.Ref(270 + 4 * i, m_RecentRefs[i]);
    // The cursor is kept as a single byte in the record, so it passes through a local variable and
    // is copied back only when loading.
    uint8_t cursor = static_cast<uint8_t>(m_RecentCursor);
    io.U8(302, cursor);
    if constexpr (IO::kLoading) m_RecentCursor = cursor;
    io.Zero(303, 1);
    io.U32(304, m_NextSquadReview);
    io.U32(308, m_LeagueOutlook);
    io.U16(312, m_TicketPrices[0]);
    io.U16(314, m_TicketPrices[1]);
    io.U32(316, m_SeasonTicketHolders);
    io.Ref(320, m_Tactic);
    io.Ref(324, m_PendingManager);
    io.U32(328, m_ProtectedUntil);
    io.U16(332, m_PlayersSold);
    io.U16(334, m_PlayersBought);
    io.S32(336, m_MoneySpent);
    io.S32(340, m_MoneyReceived);
    io.Bits(344, 4, {{&m_AttendanceWord, 0, 17, 0}});
    io.Ref(348, m_Stadium);
    io.U32(352, m_CrowdValue);
    for (int32_t i = 0; i < kSetPieceRoleCount; ++i)
        io.Ref(356 + 4 * i, m_SetPieceRoles[i]);
    io.Bits(388, 1, {{&m_AttendanceWord, 28, 2, 0}});
    io.Bits(389, 1, {{&m_AttendanceWord, 30, 2, 0}});
    io.U16(390, m_BadgeCell);
    for (int32_t i = 0; i < kLoanSlotCount; ++i)
        io.Ref(392 + 4 * i, m_LoanSlots[i]);

    // Four words of kit colours (6 bits a code) and state bits; a code's colour sits in the word of its
    // group of five, code 0 in the attendance word.
    io.Bits(424, 4, {{&m_AttendanceWord, 17, 6, 0}, {&m_KitWord1, 0, 24, 6}, {&m_KitWord1, 30, 2, 30}});
    // The record's groups are shifted by one code against the words in memory, because code 0
    // leads the first group. Code 5, at the top of m_KitWord1, therefore opens this one, followed
    // by codes 6 to 9. Bit 31 is the human manager's mark.
    io.Bits(428, 4,
            {{&m_KitWord1, 24, 6, 0},
             {&m_KitWord2, 0, 24, 6},
             {&m_NameWord, 0, 1, 30},
             {&m_KitWord3, 30, 1, 31}});
    io.Bits(432, 4, {{&m_KitWord2, 24, 6, 0}, {&m_KitWord3, 0, 24, 6}});
    // Code 15 comes first, then the status at bit 6, the table order key at bit 16, the board
    // target at bit 24 and the mark for a league that is not playable at bit 29.
    io.Bits(436, 4,
            {{&m_KitWord3, 24, 6, 0},
             {&m_StatusWord, 0, 5, 6},
             {&m_AttendanceWord, 23, 5, 11},
             {&m_NameWord, 25, 7, 16},
             {&m_KitWord3, 31, 1, 23},
             {&m_StatusWord, 5, 5, 24},
             {&m_StatusWord, 13, 1, 29}});
    io.Bits(440, 4, {{&m_StatusWord, 14, 3, 0}});

    io.U16(444, m_GroundName);
    io.U16(446, m_ClubName);
    io.U16(448, m_KitTexture);
    io.U16(450, m_FileValue);
    io.Ref(452, m_Country);
    io.Ref(456, m_City);
    for (int32_t i = 0; i < kRivalCount; ++i)
        io.Ref(460 + 4 * i, m_Rivals[i]);
    // The available players per position group for the league: derived from the squad when saving, not kept
    // in the game (a kept count goes stale), so a loaded game reads past them.
    uint8_t positionCounts[kPositionCountCount] = {};
    // Counted only when saving. A loader reads the bytes into the local array and drops them.
    if constexpr (!IO::kLoading) CountPositions(m_League, positionCounts);
    io.Bytes(476, positionCounts, sizeof positionCounts);
    // The spare bytes are stored twice; the second copy is the one read last.
    io.U8(481, m_Spare[0]);
    io.U8(482, m_Spare[1]);
    io.U8(483, m_Rating);
    io.U8(484, m_Reserved43);
    io.Bytes(485, m_FacilityTypes, sizeof m_FacilityTypes);
    io.U8(488, m_Reserved45[0]);
    io.Zero(489, 1);
    // Four bytes an entry, so 48 entries fill offsets 490 to 681 and end just before the count at
    // 682.
    for (int32_t i = 0; i < kLeagueHistoryCapacity; ++i)
    {
        io.U16(490 + 4 * i, m_LeagueHistory[i].position);
        io.U16(492 + 4 * i, m_LeagueHistory[i].opponentIndex);
    }
    io.U16(682, m_HistoryCount);
    // More than 48 entries cannot be true; a larger stored count is held to the history's size.
    if constexpr (IO::kLoading)
        if (m_HistoryCount > kLeagueHistoryCapacity) m_HistoryCount = kLeagueHistoryCapacity;
}

// The size is tested before anything is written, so a buffer that is too short stays untouched.
// The personnel go in from offset 4, then the club's own fields, and the check value closes the
// record. It returns 0 on success and kNoRecord on refusal.
int32_t cClub::WriteSaveRecord(cRecordWriter& w)
{
    if (w.Size() < kSaveRecordSize) return kNoRecord;
    m_Personnel.WriteSaveRecord(w, 4);
    cRecordSave save(w);
    Transfer(save);
    w.U32(684, kSaveCheckValue);
    return 0;
}

int32_t cClub::ReadSaveRecord(const uint8_t* record, size_t size)
{
    if (!record) return kNoRecord;
    cRecordReader r(record, size);
    return ReadSaveRecord(r);
}

// The personnel are read first, and an error there is passed on before any of the club's own
// fields are loaded. By then the old personnel have already been cleared, so after such a failure
// the club should not be used as it is.
int32_t cClub::ReadSaveRecord(cRecordReader& r)
{
    if (r.Size() < kSaveRecordSize) return kNoRecord;
    m_Personnel.Clear();
    // Clear forgets the owner, so it is set again before the personnel are read.
    m_Personnel.SetOwner(this);
    if (const int32_t result = m_Personnel.ReadSaveRecord(r, 4)) return result;
    cRecordLoad load(r);
    Transfer(load);
    // Not saved: it follows the human manager's mark the record holds.
    KeepSquadNumbersWithManager();
    // The lineup is not part of the club's record. It is marked as changed and given the reference
    // that has just been loaded.
    m_Lineup->SetChanged(1);
    m_Lineup->SetClubRef(m_Ref);
    return 0;
}

// Adds the fields in unsigned arithmetic, where wrapping round is harmless. A sum does not notice
// two values that have changed places. League history, facility types, badge cell, kit texture and
// the personnel are not included, so a difference there does not show.
uint32_t cClub::GetChecksum() const
{
    uint32_t sum = 0;
    sum += IsHumanManaged();
    sum += Bits(m_KitWord3, 31, 1);
    sum += GetTier();
    sum += Bits(m_KitWord1, 31, 1);
    sum += m_SeasonStartLeague.index + m_League.index + m_Ref.index;
    sum += Bits(m_NameWord, 0, 1);
    for (uint8_t b : m_Reserved22)
        sum += b;
    sum += GetSeasonLeagueState();
    sum += m_Entry1Id + m_Entry1Stage + m_Entry2Id + m_Entry2Stage + m_Entry3Stage + m_Entry3Id;
    sum += static_cast<uint32_t>(m_BankBalance);
    sum += 2u * m_Spare[0] + m_Spare[1];
    for (const RecordRef& recent : m_RecentRefs)
        sum += recent.index;
    sum += Bits(m_AttendanceWord, 28, 2);
    sum += GetPreviousRating();
    sum += GetColourSchemeIndex();
    sum += Bits(m_StatusWord, 13, 1);
    sum += Bits(m_AttendanceWord, 30, 2);
    sum += GetTableOrderKey();
    sum += m_PlayersSold + m_PlayersBought;
    sum += m_PendingManager.index + m_Tactic.index;
    sum += m_TicketPrices[0] + m_TicketPrices[1];
    sum += m_RecentCursor;
    for (const RecordRef& role : m_SetPieceRoles)
        sum += role.index;
    sum += m_Stadium.index;
    sum += GetBaseAttendance();
    sum += m_ProtectedUntil + static_cast<uint32_t>(m_MoneyReceived) + static_cast<uint32_t>(m_MoneySpent) +
           m_SeasonTicketHolders + m_LeagueOutlook + m_NextSquadReview + m_CrowdValue;
    for (const RecordRef& loan : m_LoanSlots)
        sum += loan.index;
    sum += (static_cast<uint32_t>(m_City.kind) << 24 | m_City.index);
    sum += (static_cast<uint32_t>(m_Country.kind) << 24 | m_Country.index);
    sum += m_ClubName + m_GroundName;
    for (const RecordRef& rival : m_Rivals)
        sum += (static_cast<uint32_t>(rival.kind) << 24 | rival.index);
    for (int32_t code = 0; code < kKitCodeCount; ++code)
        sum += GetKitColour(code);
    sum += Bits(m_AttendanceWord, 23, 5);
    sum += m_Rating;
    sum += GetStatus();
    // The whole status word goes in although its status, tier and bit 13 were added above; they
    // simply count again. Dropping the repetition would change the sum of every club.
    sum += m_StatusWord;
    return sum;
}

// ---------------------------------------------------------------------------------------------------------
// Identity and links

const char* cClub::GetName() const
{
    return GetDataText(m_ClubName);
}

// The file's name at offset 66, which the developer views show as the club's short form.
const char* cClub::GetSecondName() const
{
    return GetDataText(m_GroundName);
}

// The file name comes from the club's index, not from m_BadgeCell: club 12 gives cb12.png. Nothing
// is written for a null buffer or a size of 0.
void cClub::GetBadgePath(char* buffer, size_t size) const
{
    if (buffer && size) std::snprintf(buffer, size, "TEXTURES\\BADGES\\cb%d.png", m_Ref.index);
}

uint16_t cClub::GetColourSchemeIndex() const
{
    return static_cast<uint16_t>(Bits(m_NameWord, 9, 16));
}

const char* cClub::GetColourSchemeName() const
{
    return GetDataText(GetColourSchemeIndex());
}

// Writes three letters and a closing zero, so the caller's array must have room for four
// characters.
void cClub::GetColourWord(char word[4]) const
{
    const char* scheme = GetColourSchemeName();
    const char* found = "Whi";
    for (const ColourWordRow& row : kColourWords)
        if (strcasecmp(scheme, row.name) == 0)
        {
            found = row.word;
            break;
        }
    std::memcpy(word, found, 3);
    word[3] = 0;
}

// A code outside the range gives 0, which a caller cannot tell from a stored colour 0.
uint8_t cClub::GetKitColour(int32_t code) const
{
    if (code < 0 || code >= kKitCodeCount) return 0;
    // Code 0 has no place in the kit words, since fifteen colours of six bits already fill bits 0
    // to 29 of all three.
    if (code == 0) return static_cast<uint8_t>(Bits(m_AttendanceWord, 17, 6));
    const uint32_t word = code <= 5 ? m_KitWord1 : code <= 10 ? m_KitWord2 : m_KitWord3;
    return static_cast<uint8_t>(Bits(word, KitShiftOf(code), 6));
}

// A code outside the range is ignored. There are six bits for a colour, so the values must stay
// within 0 to 63.
void cClub::SetKitColour(int32_t code, uint8_t colour)
{
    if (code < 0 || code >= kKitCodeCount) return;
    if (code == 0)
    {
        m_AttendanceWord = WithBits(m_AttendanceWord, 17, 6, colour);
        return;
    }
    uint32_t& word = KitWordOf(code, m_KitWord1, m_KitWord2, m_KitWord3);
    word = WithBits(word, KitShiftOf(code), 6, colour);
}

bool cClub::IsInCompetition(const RecordRef& competition) const
{
    // The league is compared as a whole reference, but the entries below are compared by number
    // only, whatever kind the given competition has.
    if (competition == m_League) return true;
    // An empty reference would otherwise match every unused entry.
    if (competition.index == 0) return false;
    return competition.index == m_Entry1Id || competition.index == m_Entry2Id ||
           competition.index == m_Entry3Id;
}

uint16_t cClub::GetEntryCompetitionId(int32_t entry) const
{
    return entry == 1 ? m_Entry1Id : entry == 2 ? m_Entry2Id : entry == 3 ? m_Entry3Id : 0;
}

// Gives null for an entry number other than 1 to 3, for an unused entry, for an id outside 1 to 67
// and when no game is loaded.
const cPnPComp* cClub::GetEntryCompetition(int32_t entry) const
{
    const uint16_t id = GetEntryCompetitionId(entry);
    if (id < 1 || id > 67 || !g_GameCore) return nullptr;
    return Game().compDefinitions.Find(static_cast<int32_t>(id));
}

// The league reference may hold a cup instead of a league; both kinds are looked up, and anything
// else gives null.
const cPnPComp* cClub::GetLeagueCompetition() const
{
    if (!(m_League.IsOfKind(kKindLeague) || m_League.IsOfKind(kKindCup)) || !g_GameCore) return nullptr;
    return m_League.GetCompetition();
}

// True needs a stage that exists and has no matches. A club without a league or without a stage
// node gives false, so false does not prove that matches are planned.
bool cClub::HasNoLeagueMatches() const
{
    // A league's stage node carries the league's number as its index.
    if (m_League.index == 0 || !g_GameCore) return false;
    const cCompStage* stage = Game().compSystem.GetStageNode(m_League.index);
    return stage && stage->GetPlayAmount() == 0;
}

uint8_t cClub::GetEntryStage(int32_t entry) const
{
    return entry == 1 ? m_Entry1Stage : entry == 2 ? m_Entry2Stage : entry == 3 ? m_Entry3Stage : 0;
}

// Entries 1 and 2 keep their competition in one byte and entry 3 in two, so an id above 255
// belongs only in entry 3; in the others 300 would be kept as 44. Other entry numbers are ignored.
void cClub::SetEntry(int32_t entry, uint16_t competitionId, uint8_t stage)
{
    if (entry == 1)
    {
        m_Entry1Id = static_cast<uint8_t>(competitionId);
        m_Entry1Stage = stage;
    }
    else if (entry == 2)
    {
        m_Entry2Id = static_cast<uint8_t>(competitionId);
        m_Entry2Stage = stage;
    }
    else if (entry == 3)
    {
        m_Entry3Id = competitionId;
        m_Entry3Stage = stage;
    }
}

// ---------------------------------------------------------------------------------------------------------
// State

void cClub::SetHumanManaged(bool on)
{
    // Change the mark through this method only: the squad number flag of the personnel has to
    // follow it, and the call below sees to that.
    m_KitWord3 = WithBits(m_KitWord3, 30, 1, on);
    KeepSquadNumbersWithManager();
}

// The human manager's club gives every player who joins it a squad number (his own when it is free), so a
// signing is never shown without one; the computer clubs keep the numbers their players bring.
void cClub::KeepSquadNumbersWithManager()
{
    // The other personnel flags are carried over unchanged.
    const uint32_t flags = m_Personnel.GetFlags();
    m_Personnel.SetFlags(IsHumanManaged() ? flags | cClubPersonnel::kFlagSquadNumbers
                                          : flags & ~cClubPersonnel::kFlagSquadNumbers);
}

void cClub::SetDailyUpdateFlag(bool on)
{
    m_KitWord1 = WithBits(m_KitWord1, 30, 1, on);
}

void cClub::SetSeasonLeagueState(uint32_t state)
{
    m_KitWord2 = WithBits(m_KitWord2, 30, 2, state);
}
// Five bits hold places 0 to 31. A target of 0 means none is set, and GetPositionConcern then
// gives no judgement.
void cClub::SetBoardTarget(uint32_t position)
{
    m_StatusWord = WithBits(m_StatusWord, 5, 5, position);
}
// Seven bits, so the key must stay within 0 to 127.
void cClub::SetTableOrderKey(uint32_t key)
{
    m_NameWord = WithBits(m_NameWord, 25, 7, key);
}

// Scales the crowd value by tier. A value of 20,000 gives 20,000 in tier 1, 15,000 in tier 2,
// 10,000 in tier 3 and 5,000 in any other tier, including the 0 of a club without league facts.
uint32_t cClub::GetTierCrowd() const
{
    switch (GetTier())
    {
    case 1:
        return m_CrowdValue;
    case 2:
        return m_CrowdValue * 3 / 4;
    case 3:
        return m_CrowdValue / 2;
    default:
        return m_CrowdValue / 4;
    }
}

// Ranks the whole league on every call to find this club's own entry, so it is not a cheap getter.
// Before the club's first match, or outside a league, it falls back to the base attendance.
uint32_t cClub::GetAverageAttendance() const
{
    if (g_GameCore && m_League.IsOfKind(kKindLeague) && m_League.index != 0)
    {
        const int32_t league = m_League.index;
        // A league's clubs, at most 30, each once.
        RefValueList ranked(30);
        Game().compDefinitions.RankByAveragePerMatch(&league, 1, &ranked);
        // The test for matches also guards the division below.
        for (const RefValueEntry& entry : ranked.Entries())
            if (entry.ref == m_Ref && entry.values[kStatMatches] != 0)
                return static_cast<uint32_t>(entry.values[kStatValue1] / entry.values[kStatMatches]);
    }
    return GetBaseAttendance();
}

void cClub::ScheduleSquadReview(int32_t days)
{
    // Game minutes count from a midnight, so every midnight is a whole number of days.
    const uint32_t day = Game().clock.GetTime() + static_cast<uint32_t>(days) * GameTime::kMinutesPerDay;
    // Cuts the time back to midnight and adds an hour that depends on the club's index, which
    // spreads the reviews from 01:00 to 22:00. Index 25 gives 25 % 22 = 3 hours plus 60 minutes,
    // so 04:00. With days at 0 the time may already have passed.
    m_NextSquadReview =
        day - day % GameTime::kMinutesPerDay + (m_Ref.index % 22u) * GameTime::kMinutesPerHour + 60u;
}

void cClub::StartManagerProtection()
{
    m_ProtectedUntil = Game().clock.GetTime() + kManagerProtectionMinutes;
}

// The last protected minute still counts as closed. Without a game there is no clock, and the club
// counts as open.
bool cClub::IsClosedToApplications() const
{
    return g_GameCore && g_GameCore->clock.GetTime() <= m_ProtectedUntil;
}

void cClub::ClearTransferTallies()
{
    m_PlayersSold = m_PlayersBought = 0;
    m_MoneySpent = m_MoneyReceived = 0;
}

// Keeps the tallies only. The bank balance is not changed here, nor in AddSale.
void cClub::AddPurchase(int32_t fee)
{
    ++m_PlayersBought;
    m_MoneySpent += fee;
}

void cClub::AddSale(int32_t fee)
{
    ++m_PlayersSold;
    m_MoneyReceived += fee;
}

void cClub::ClearSetPieceTakers()
{
    for (RecordRef& role : m_SetPieceRoles)
        role = {};
}

// Stores the reference and asks for a daily update but leaves the lineup alone. A caller that
// wants both to agree must set the lineup as well, as AdoptManagerTactic does.
void cClub::SetTactic(const RecordRef& tactic)
{
    m_Tactic = tactic;
    SetDailyUpdateFlag(true);
}

// Sets the lineup and the club to the manager's tactic together. Without a manager both follow an
// empty reference.
void cClub::AdoptManagerTactic()
{
    const RecordRef managerRef = m_Personnel.GetManagerRef();
    const cManager* manager = managerRef.IsManager() ? managerRef.GetManager() : nullptr;
    const RecordRef tactic = manager ? manager->GetTacticRef() : RecordRef();
    m_Lineup->SetClubRef(m_Ref);
    m_Lineup->SetTactic(Game().tactics.GetSlot(tactic.index));
    SetTactic(tactic);
}

// Half of the tier's crowd, but no more than 40 percent of the stadium's capacity. In tier 2 a
// crowd value of 40,000 gives 30,000 and so 15,000 holders; a ground for 30,000 cuts that to
// 12,000. Without a stadium there is no cap.
void cClub::SetSeasonTicketHoldersFromTier()
{
    uint32_t holders = GetTierCrowd() / 2;
    if (const cStadium* stadium = m_Stadium.index ? m_Stadium.GetStadium() : nullptr)
    {
        const uint32_t cap = static_cast<uint32_t>(stadium->GetCapacity()) * 40u / 100u;
        if (holders > cap) holders = cap;
    }
    m_SeasonTicketHolders = holders;
}

void cClub::SetTier(uint32_t tier)
{
    // The tier bits must be written first, because the holders and the price row below are worked
    // out from GetTier.
    m_StatusWord = WithBits(m_StatusWord, 10, 3, tier);
    SetSeasonTicketHoldersFromTier();
    static constexpr uint16_t kPrices[5][2] = {{100, 10}, {300, 20}, {250, 15}, {200, 10}, {150, 5}};
    // Row 0 serves tier 0 and any tier above 4, which keeps the index inside the table. The prices
    // set before are overwritten.
    const uint32_t row = GetTier() <= 4 ? GetTier() : 0;
    m_TicketPrices[0] = kPrices[row][0];
    m_TicketPrices[1] = kPrices[row][1];
}

int32_t cClub::NewLeagueSeason()
{
    // Keeps the rating the club enters the season with in bits 1 to 8 of the name word, so it can
    // still be read after m_Rating moves on.
    m_NameWord = WithBits(m_NameWord, 1, 8, m_Rating);
    SetSeasonLeagueState(0);
    UpdateSeasonTicketHolders(m_Ref);
    return 0;
}

// Picks one facility type for each of the categories 1 to 3 and stores it at category - 1. The
// pick is random, so calling this again can change the club's facilities. Only the low byte of the
// type's index is kept.
int32_t cClub::UpdateFacilityLevels()
{
    cFacility_Sys& facilities = Game().facilityTypes;
    for (int32_t category = 1; category <= 3; ++category)
    {
        RecordRef type;
        facilities.PickRandom(type, m_Ref, category, static_cast<int32_t>(GetFacilityGrade()) + 1);
        m_FacilityTypes[category - 1] = static_cast<uint8_t>(type.index & 0xFF);
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------------------

bool cClub::GetStaffFacts(ClubStaffFacts& out) const
{
    // The status word's bits 14-16 set the level staff are hired at, bits 10-12 the level expected of them.
    out.staffQuality = m_StatusWord >> 14 & 0x7;
    out.staffLevel = m_StatusWord >> 10 & 0x7;
    out.financeRating = GetFinanceRating();
    out.investmentRating = GetInvestmentRating();
    return true;
}

void cClub::BookTransaction(const RecordRef& to, int32_t amount, int32_t category)
{
    ClubTransaction(m_Ref, to, amount, category);
}

// Null when no game is loaded, so callers must test the result.
cClub* GetUserClub()
{
    return g_GameCore ? g_GameCore->users.GetCurrentClub() : nullptr;
}

// Made for a C-style sort over 32-bit club references, lowest name index first. An entry that
// leads to no club counts as 0 and so comes to the front.
int CompareClubsByNameIndex(const void* a, const void* b)
{
    const cClub* ca = ClubAtIndex(a);
    const cClub* cb = ClubAtIndex(b);
    return static_cast<int>(ca ? ca->GetNameIndex() : 0) - static_cast<int>(cb ? cb->GetNameIndex() : 0);
}

// The operands are swapped so that the highest rating comes first; an entry without a club counts
// as 0 and falls to the end.
int CompareClubsByRating(const void* a, const void* b)
{
    const cClub* ca = ClubAtIndex(a);
    const cClub* cb = ClubAtIndex(b);
    return static_cast<int>(cb ? cb->GetRatingByte() : 0) - static_cast<int>(ca ? ca->GetRatingByte() : 0);
}

// Lowest rank value first. An entry without a club counts as 0.
int CompareClubsByRank(const void* a, const void* b)
{
    const cClub* ca = ClubAtIndex(a);
    const cClub* cb = ClubAtIndex(b);
    return static_cast<int>(ca ? ca->GetRankValue() : 0) - static_cast<int>(cb ? cb->GetRankValue() : 0);
}

// Highest previous rating first. The current rating decides only when both previous ones are 0, as
// they are until NewLeagueSeason has run: ratings of 70 and 60 then give -10, so the 70 goes
// first. When just one is 0, that club goes last.
int CompareClubsByPreviousRating(const void* a, const void* b)
{
    const cClub* ca = ClubAtIndex(a);
    const cClub* cb = ClubAtIndex(b);
    const int pa = ca ? ca->GetPreviousRating() : 0;
    const int pb = cb ? cb->GetPreviousRating() : 0;
    if (pa == 0 && pb == 0)
        return static_cast<int>(cb ? cb->GetRatingByte() : 0) -
               static_cast<int>(ca ? ca->GetRatingByte() : 0);
    return pb - pa;
}

// The club's reference fixes five values from 1 to 100, and each call returns one of them at
// random. The set stays the same for a club, but the answer does not, and every call moves the
// shared random sequence on.
int32_t cClub::GetSeededValue() const
{
    uint32_t h = ((static_cast<uint32_t>(m_Ref.kind) << 24) | m_Ref.index) & 0x7FFFFFFF;
    // A zero seed would stay zero at every step and make all five values 1.
    if (h == 0) h = 1;
    int32_t values[5];
    for (int32_t& value : values)
    {
        h = ParkMillerStep(h);
        value = static_cast<int32_t>(h % 100) + 1;
    }
    return values[NextRandom() % 5];
}

// Returns the person's slot counted from 1, or 0 for an empty reference or a full list. A person
// already listed gets his old slot back, and nobody is pushed out to make room.
int32_t cClub::RegisterAssociate(const RecordRef& person)
{
    if (!person.IsSet()) return 0;
    // The whole list is searched for the person before a free slot is used, because a gap may lie
    // ahead of his entry and he would then be listed twice.
    for (int32_t i = 0; i < kRecentRefCount; ++i)
        if (m_RecentRefs[i] == person) return i + 1;
    for (int32_t i = 0; i < kRecentRefCount; ++i)
        if (!m_RecentRefs[i].IsSet())
        {
            m_RecentRefs[i] = person;
            return i + 1;
        }
    return 0;
}

cCoach* cClub::GetCoach() const
{
    return m_Personnel.GetCoachRef().GetCoach();
}
