/*
 * Fills a competition definition from its file record, loads the clubs and players of its data
 * folder, and carries its season state and award history to and from the save. ReadRecord supplies
 * the fixed facts, such as names, country and linked divisions, which the save record does not
 * hold, so it has to run before ReadSaveRecord. The in-play flag ties the parts together:
 * LoadCountryData sets it and sizes the award lists, and loading a save sizes them again from the
 * restored flag. Most facts are packed into m_Flags and m_Status, so each writer must leave the
 * neighbouring bits alone.
 */
#include "game/competitions/pnp_comp.h"

#include <cstdio>

#include "game/clubs/club.h"
#include "game/competitions/player_season_stats.h"
#include "game/world/game_core.h"
#include "game/world/game_options.h"
#include "game/world/game_texts.h"
#include "game/world/packed_bits.h"
#include "game/world/record_transfer.h"

using PackedBits::Bits;

namespace
{
// The save form's first word: flags bits 0-2, flags bit 30, status bits 3-7, 9 and 10.
constexpr uint32_t kSavedFlags = 0x7u | 1u << 30;
// Loading clears exactly these bits before it puts the saved ones in, so both masks must match the
// word TransferSave builds.
constexpr uint32_t kSavedStatus = 0x1Fu << 3 | 1u << 9 | 1u << 10;
// Offsets of the seven lists in the save record.
constexpr size_t kListOffsets[cPnPComp::kStatListCount] = {20, 420, 612, 1012, 1204, 1604, 1796};
// The list offsets follow from this size and kStatListSizes: 20 + 25 * 16 = 420, 420 + 12 * 16 =
// 612, and so on. The last list ends at 1796 + 400 = 2196, where the zero filler begins.
constexpr size_t kEntrySize = 16;

// A reference as the save form packs it: index in bits 0-15, kind in bits 24-31.
uint32_t PackRef(const RecordRef& ref)
{
    return static_cast<uint32_t>(ref.index) | static_cast<uint32_t>(ref.kind & 0xFF) << 24;
}
// Only eight bits of the kind are kept, so a kind above 255 would not survive a save. Bits 16-23
// are ignored.
RecordRef UnpackRef(uint32_t word)
{
    return RecordRef(static_cast<uint16_t>(word & 0xFFFF), static_cast<uint16_t>(word >> 24));
}
} // namespace

cPnPComp::cPnPComp()
{
    // Clear is virtual, but during construction this class's own version runs, even for a derived
    // object.
    Clear();
}

void cPnPComp::Clear()
{
    m_Ref = {};
    m_NameIds[kEnglishName] = 0;
    m_NameIds[kFolderName] = 0;
    m_StageCount = m_StagesEnded = 0;
    m_SeasonStart = m_SeasonEnd = 0;
    m_Up = m_Down = {};
    m_RoundType = m_FurthestRoundType = 0;
    m_Stage = {};
    m_FileValues[0] = m_FileValues[1] = m_FileCounts[0] = m_FileCounts[1] = 0;
    // Priority and the places handed up and down stay.
    m_Flags &= ~(0x3Fu | 0x3Fu << 14 | kFlagSeasonRunning);
    // Clears bits 0-7 and 11-18 and then sets bit 2. Bits 8-10 stay, among them the league flag
    // and the draw-announced flag.
    m_Status = (m_Status & ~0xFFu & ~(0xFFu << 11)) | 4u;
    DeleteStatLists();
}

int32_t cPnPComp::ReadRecord(cRecordReader* record)
{
    if (!record || record->Size() < kFileRecordSize) return 4;
    cRecordReader& r = *record;
    const uint32_t w0 = r.U32(0), w40 = r.U32(40), w44 = r.U32(44);

    // Only the value 2 makes a cup; any other value of the two bits is read as a league.
    m_Ref =
        RecordRef(static_cast<uint16_t>(Bits(w40, 14, 7)), Bits(w44, 29, 2) == 2 ? kKindCup : kKindLeague);
    m_FileValues[0] = Bits(r.U32(4), 0, 31);
    m_FileValues[1] = Bits(r.U32(8), 0, 31);
    m_FileCounts[0] = Bits(w44, 23, 3);
    m_FileCounts[1] = Bits(w44, 26, 3);
    // The display figures sit in the half-word after the folder name, which files written before them hold as
    // 0: such files read as 0 and 0.
    const uint32_t display = r.U16(14);
    m_DisplayNumbers[0] = Bits(display, 0, 4);
    m_DisplayNumbers[1] = Bits(display, 4, 4);

    const uint16_t number = m_Ref.index;
    const uint16_t down = static_cast<uint16_t>(Bits(w40, 0, 7));
    const uint16_t up = static_cast<uint16_t>(Bits(w40, 21, 7));
    // The European competitions are known by number alone. They get no country, and their up and
    // down links are cups instead of leagues.
    const bool european = number == kEuropeanLeague || number == kEuropeanCup;
    const uint16_t linkKind = european ? kKindCup : kKindLeague;
    m_Country = european ? RecordRef() : RecordRef(static_cast<uint16_t>(Bits(w40, 7, 7)), kKindCountry);
    m_Up = RecordRef(up, linkKind);
    m_Down = RecordRef(down, linkKind);

    using PackedBits::WithBits;
    // Each call replaces one field only, so bits the file does not hold, such as the in-play and
    // season-running flags, keep their values.
    m_Flags = WithBits(m_Flags, 14, 1, european ? 1 : 0);
    m_Flags = WithBits(m_Flags, 15, 4, Bits(w44, 0, 4));
    m_Flags = WithBits(m_Flags, 6, 8, Bits(w44, 4, 7));
    m_Flags = WithBits(m_Flags, 3, 3, Bits(w44, 11, 3));
    // The file has three bits for each count of places and the flags have five, so a file can give
    // at most 7.
    m_Flags = WithBits(m_Flags, 20, 5, Bits(w44, 17, 3));
    m_Flags = WithBits(m_Flags, 25, 5, Bits(w44, 20, 3));
    m_Status = WithBits(m_Status, 0, 3, Bits(w40, 28, 3));
    m_Status = WithBits(m_Status, 15, 3, Bits(w44, 14, 3));
    m_Status = WithBits(m_Status, 11, 2, Bits(w0, 0, 2));
    // The league flag comes from the number, 1 to 21, and not from the kind read above.
    // GetStatsClass depends on it.
    m_Status = WithBits(m_Status, 10, 1, number >= 1 && number <= kHighestLeagueNumber ? 1 : 0);

    m_NameIds[kFolderName] = r.U16(12);
    m_NameIds[kEnglishName] = r.U16(16);
    m_NameIds[kFrenchName] = r.U16(18);
    m_NameIds[kGermanName] = r.U16(20);
    m_NameIds[kItalianName] = m_NameIds[kDutchName] = r.U16(22);
    m_NameIds[kRussianName] = r.U16(24);
    m_NameIds[kEnglishLongName] = r.U16(28);
    m_NameIds[kFrenchLongName] = r.U16(30);
    m_NameIds[kGermanLongName] = r.U16(32);
    m_NameIds[kItalianLongName] = m_NameIds[kDutchLongName] = r.U16(34);
    m_NameIds[kRussianLongName] = r.U16(36);
    return 0;
}

uint16_t cPnPComp::GetNameId(int32_t language) const
{
    switch (language)
    {
    case kNameFrench:
        return m_NameIds[kFrenchName];
    case kNameGerman:
        return m_NameIds[kGermanName];
    case kNameItalian:
        return m_NameIds[kItalianName];
    case kNameRussian:
        return m_NameIds[kRussianName];
    case kNameDutch:
        return m_NameIds[kDutchName];
    default:
        return m_NameIds[kEnglishName];
    }
}

uint16_t cPnPComp::GetLongNameId(int32_t language) const
{
    switch (language)
    {
    case kNameFrench:
        return m_NameIds[kFrenchLongName];
    case kNameGerman:
        return m_NameIds[kGermanLongName];
    case kNameItalian:
        return m_NameIds[kItalianLongName];
    case kNameRussian:
        return m_NameIds[kRussianLongName];
    case kNameDutch:
        return m_NameIds[kDutchLongName];
    default:
        return m_NameIds[kEnglishLongName];
    }
}

const char* cPnPComp::GetName() const
{
    return GetDataText(GetNameId(GetGameLanguage()));
}

const char* cPnPComp::GetLongName() const
{
    return GetDataText(GetLongNameId(GetGameLanguage()));
}

bool cPnPComp::IsPlayableLeagueNumber(uint16_t number)
{
    // Numbers 1-4, 6-11, 13, 14, 16, 17, 19 and 20.
    constexpr uint32_t kPlayable = 0x1b6fde;
    // The range test must come first, since shifting a 32-bit value by 32 or more is undefined.
    // Number 5 meets a zero bit and answers false.
    return number < 32 && (kPlayable >> number & 1u) != 0;
}

// The league flag is tested first, then the European flag, and only then the number. Number 31
// thus gives class 4 and 32 gives class 5, while of the remaining cups 30, 64 and 66 give class 3
// and the others class 2.
int32_t cPnPComp::GetStatsClass() const
{
    if (HasLeagueFlag()) return kStatsLeague;
    if (IsEuropean())
        return GetNumber() == kEuropeanLeague ? kStatsEuropeanLeague
               : GetNumber() == kEuropeanCup  ? kStatsEuropeanCup
                                              : kStatsOther;
    return IsLeagueCupNumber(GetNumber()) ? kStatsLeagueCup : kStatsDomesticCup;
}

bool cPnPComp::LoadCountryData(const char* assetRoot)
{
    cGameCore& game = Game();
    const char* folder = GetDataText(m_NameIds[kFolderName]);
    // A definition without a folder of its own (the European competitions) reads the common folder.
    char path[300];
    if (m_NameIds[kFolderName] == 0 || !folder || !*folder)
        std::snprintf(path, sizeof path, "%s\\ASSETS", assetRoot);
    else
        std::snprintf(path, sizeof path, "%s\\ASSETS\\%s", assetRoot, folder);
    // A folder without players of its own has none; a refused file fails the folder.
    const auto players = [&game](const char* folder)
    {
        const int32_t result = game.players.LoadBin(folder);
        return result == 0 || result == kRecordFileMissing;
    };
    // Clubs come first, and their failure skips the players. A missing file is accepted for
    // players only. On failure the in-play flag and the award lists stay as they were.
    if (game.clubs.LoadBin(path) != 0 || !players(path)) return false;
    m_Flags |= kFlagInPlay;
    AllocateStatLists();
    return true;
}

// assign overwrites whatever a list held, so calling this again wipes the history back to empty
// entries.
void cPnPComp::AllocateStatLists()
{
    for (int32_t i = 0; i < kStatListCount; ++i)
        m_Lists[i].assign(static_cast<size_t>(kStatListSizes[i]), StatHistoryEntry{});
}

// An empty list is the sign of absence that HasStatLists and TransferSave test, so the lists are
// emptied and not just zeroed.
void cPnPComp::DeleteStatLists()
{
    for (std::vector<StatHistoryEntry>& list : m_Lists)
    {
        list.clear();
        list.shrink_to_fit();
    }
}

int32_t cPnPComp::ClearStatList(int32_t type, int32_t window)
{
    if (type != 4 && type != 5 && type != 6 && type != 8) return 0;
    int32_t list = -1;
    // Season lists have even indexes and month lists odd ones: type 5 uses list 2 for the season
    // and 3 for the month. Type 8 has only list 6, so with window 1 the index stays -1 and nothing
    // is cleared, though the answer is still 1.
    if (window == 1 && type != 8)
        list = (type - 4) * 2 + 1;
    else if (window == 2)
        list = type == 8 ? 6 : (type - 4) * 2;
    if (list >= 0)
        for (StatHistoryEntry& entry : m_Lists[list])
            entry = {};
    return 1;
}

// One body serves both directions, so the offsets cannot drift apart. The io object either writes
// each variable or fills it, and values that are packed in the record pass through locals, which
// are unpacked again only when loading.
template <class IO> void cPnPComp::TransferSave(IO& io)
{
    uint32_t word = 0;
    // The bits are packed closer than in memory: flags bit 30 moves to bit 3 and status bits 3-7
    // to bits 4-8. A definition in play with its season running and no other bit set gives 1 + 8 =
    // 9.
    if constexpr (!IO::kLoading)
        word = (m_Flags & 0x7u) | (m_Flags >> 30 & 1u) << 3 | (m_Status >> 3 & 0x1Fu) << 4 |
               (m_Status >> 9 & 1u) << 9 | (m_Status >> 10 & 1u) << 10;
    io.U32(0, word);
    io.U32(4, m_SeasonStart);
    io.U32(8, m_SeasonEnd);
    uint32_t ref = PackRef(m_Ref);
    io.U32(12, ref);
    io.U16(16, m_StagesEnded);
    io.Zero(18, 2);
    io.Zero(2196, 404);
    io.U32(2600, m_RoundType);
    io.U32(2604, m_FurthestRoundType);
    uint32_t check = kSaveCheckValue;
    io.U32(2608, check);
    if constexpr (IO::kLoading)
    {
        m_Flags = (m_Flags & ~kSavedFlags) | (word & 0x7u) | (word >> 3 & 1u) << 30;
        m_Status = (m_Status & ~kSavedStatus) | (word >> 4 & 0x1Fu) << 3 | (word >> 9 & 1u) << 9 |
                   (word >> 10 & 1u) << 10;
        m_Ref = UnpackRef(ref);
        DeleteStatLists();
        // IsInPlay reads the flag restored just above, and the lists must have their size before
        // the loop below. Otherwise the loop would take them as absent and skip the saved entries.
        if (IsInPlay()) AllocateStatLists();
    }
    // Lists that are not present are saved as zeros and read as none.
    for (int32_t list = 0; list < kStatListCount; ++list)
        for (size_t i = 0; i < static_cast<size_t>(kStatListSizes[list]); ++i)
        {
            const size_t at = kListOffsets[list] + i * kEntrySize;
            if (m_Lists[list].empty())
            {
                io.Zero(at, kEntrySize);
                continue;
            }
            StatHistoryEntry& e = m_Lists[list][i];
            uint32_t subject = PackRef(e.subject), club = PackRef(e.club);
            io.U32(at, subject);
            io.U16(at + 4, e.firstDetail);
            io.U16(at + 6, e.secondDetail);
            io.U32(at + 8, club);
            io.U32(at + 12, e.value);
            if constexpr (IO::kLoading)
            {
                e.subject = UnpackRef(subject);
                e.club = UnpackRef(club);
            }
        }
}

void cPnPComp::WriteSaveRecord(cRecordWriter& out)
{
    cRecordSave io(out);
    TransferSave(io);
}

int32_t cPnPComp::ReadSaveRecord(cRecordReader& record)
{
    // The size is tested before the check value is read, because that value is the record's last
    // four bytes. A refused record changes nothing in the definition.
    if (record.Size() < kSaveRecordSize || record.U32(2608) != kSaveCheckValue) return 19;
    // A definition of a chosen country that was in play makes its country chosen again.
    if (m_Country.IsOfKind(kKindCountry) && (record.U32(0) & 1u) != 0 && g_GameCore)
        if (cCountry* country = m_Country.GetCountry()) country->SetPlayed(true);
    cRecordLoad io(record);
    TransferSave(io);
    return 0;
}

uint32_t cPnPComp::GetChecksum() const
{
    // The sum wraps at 32 bits and does not depend on the order of the entries. The details are
    // sign-extended first, so 0xFFFF counts as -1. The four flag bits each add 0 or 1, and neither
    // the round types nor the status enter.
    uint32_t sum = PackRef(m_Ref);
    sum += (m_Flags >> 30 & 1u) + (m_Flags >> 2 & 1u) + (m_Flags >> 1 & 1u) + (m_Flags & 1u);
    sum += m_StagesEnded + m_SeasonEnd + m_SeasonStart;
    for (const std::vector<StatHistoryEntry>& list : m_Lists)
        for (const StatHistoryEntry& e : list)
            sum += PackRef(e.club) + PackRef(e.subject) +
                   static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(e.firstDetail))) +
                   static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(e.secondDetail))) +
                   e.value;
    return sum;
}

float cPnPComp::GetAverageClubValue(int32_t category) const
{
    RecordRefList clubs;
    const int32_t n = GetAllClubs(clubs);
    float sum = 0.0f;
    for (int32_t i = 0; i < n; ++i)
        if (const cClub* club = clubs.Get(i).GetClub()) sum += club->Personnel().GetAverageValuePercent(category);
    // The test keeps an empty club list from dividing zero by zero.
    return n > 0 ? sum / static_cast<float>(n) : 0.0f;
}
