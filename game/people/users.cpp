/*
 * Keeps the table of human managers, with a pointer to the current one, and the profile from which
 * that manager is made. The profile's CreateUser passes names and nationality to AddUser, which
 * fills a slot and makes him current; JoinClub then ties him to a club through the club's
 * personnel. The table's lookups and daily work run over the slots, while the club and money
 * getters go through the current user. Both classes save a chunk of their own: the table writes
 * just the current user, the profile its flag, references and names.
 */
#include "game/people/users.h"

#include <cstring>

#include "game/clubs/club.h"
#include "game/world/game_core.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

cLogUser g_LogUser;
int32_t g_UserSackingsOff = 0;

namespace
{
// The one "USER" record, built and read in place.
uint8_t s_userRecord[cUserManager::kUserRecordSize];

bool IsClub(const RecordRef& ref)
{
    return ref.IsOfKind(kKindClub);
}

// Copies a name of 1 to 63 characters; answers whether it was one.
bool StoreName(char (&field)[cLogUser::kNameSize], const char* text)
{
    // The scan stops after 64 characters, so an overlong text is refused without looking for its
    // end. The field is emptied before the length is judged, so a refused text still erases the
    // old name.
    const size_t length = strnlen(text, cLogUser::kMaxNameLength + 1);
    std::memset(field, 0, sizeof field);
    if (length == 0 || length > cLogUser::kMaxNameLength) return false;
    std::memcpy(field, text, length);
    return true;
}
} // namespace

// --- The users table
// ---------------------------------------------------------------------------------------------------

void cUsers::Clear()
{
    cCollection::Clear();
    // The pointer aims at a user inside the table, so it must go when the slots do.
    m_Current = nullptr;
}

int32_t cUsers::Init(int32_t capacity)
{
    return cCollection::Init(kName, capacity) != 0 ? kTableFailed : 0;
}

RecordRef cUsers::GetCurrentUserRef() const
{
    return m_Current ? m_Current->GetRef() : RecordRef();
}

RecordRef cUsers::GetCurrentClubRef() const
{
    return m_Current ? m_Current->GetClubRef() : RecordRef();
}

cClub* cUsers::GetCurrentClub() const
{
    const RecordRef club = GetCurrentClubRef();
    return IsClub(club) ? club.ClubOf() : nullptr;
}

bool cUsers::GetCurrentClubMoney(int32_t& amount) const
{
    amount = 0;
    // A club can only come from a current user, so m_Current is known to be set once this test
    // passes.
    if (!GetCurrentClub()) return false;
    amount = m_Current->Ledger().GetRunningBalance();
    return true;
}

RecordRef cUsers::AddUser(const UserProfileRecord& record, int32_t makeCurrent)
{
    cClub* club = nullptr;
    if (IsClub(record.club))
    {
        club = record.club.GetClub();
        // Refused before a slot is taken, so a club already run by a human leaves the table
        // unchanged.
        if (club && club->Personnel().GetManagerRef().IsOfKind(kKindUser)) return {};
    }
    const int32_t index = CreateAt(GetFreeIndex());
    if (index == kNoSlot) return {};
    cUserManager* user = Get(index);
    // The profile's fields hold at most 64 bytes each, which may lack a terminator.
    char first[cUserManager::kNameSize + 1] = {};
    char surname[cUserManager::kNameSize + 1] = {};
    std::memcpy(first, record.firstName, sizeof record.firstName);
    std::memcpy(surname, record.surname, sizeof record.surname);
    user->SetNames(first, surname);
    user->SetActive(1);
    user->SetCurrentUserFlag(makeCurrent ? 1 : 0);
    const RecordRef ref(static_cast<uint16_t>(index), kKindUser);
    user->SetRef(ref);
    user->SetCountry(record.nationality);
    if (makeCurrent) m_Current = user;
    if (club)
    {
        cClubPersonnel& personnel = club->Personnel();
        const RecordRef previous = personnel.GetManagerRef();
        // A human manager was turned away above, so whoever is removed here is of another kind.
        if (previous.IsSet()) personnel.RemovePerson(previous, 0);
        personnel.AddPerson(ref);
        // A human manager takes no post by joining; whoever appoints him fills it.
        personnel.SetManagerRef(ref);
    }
    return ref;
}

template <class Test> cUserManager* cUsers::FindUser(Test test) const
{
    // The current user wins when several match. The loop starts at 1 and may test him again, which
    // does no harm as he has already failed the test.
    if (m_Current && test(*m_Current)) return m_Current;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (cUserManager* user = Get(i); user && test(*user)) return user;
    return nullptr;
}

cUserManager* cUsers::FindUserWithPlayer(const RecordRef& player) const
{
    return FindUser(
        [&player](const cUserManager& user)
        {
            // A manager without a club has no squad to search and simply does not match.
            const cClub* club = user.GetClub();
            return club && club->Personnel().GetSquad().Contains(player) != 0;
        });
}

cUserManager* cUsers::FindUserWithShortlisted(const RecordRef& ref) const
{
    return FindUser([&ref](const cUserManager& user) { return user.FindInShortlist(ref) >= 0; });
}

cUserManager* cUsers::FindUserByClub(const RecordRef& club) const
{
    return FindUser([&club](const cUserManager& user) { return user.GetClubRef() == club; });
}

int32_t cUsers::SumChecksums() const
{
    // Summed unsigned so that a large total wraps round, where a signed sum would overflow with
    // undefined behaviour.
    uint32_t sum = 0;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (const cUserManager* user = Get(i)) sum += static_cast<uint32_t>(user->GetChecksum());
    return static_cast<int32_t>(sum);
}

int32_t cUsers::DailyUpdate(const cGameClock& clock, const int32_t* arg)
{
    // Without an argument the mode is 0. Mode 1 differs here by passing quietly over a table that
    // was never initialised.
    const int32_t mode = arg ? *arg : 0;
    if (!clock.HasFlags(cGameClock::kNewDay) || (mode == 1 && !IsInitialised())) return 0;
    const cGameDay today = cGameDay::From(clock);
    // The first failure ends the stage: users after him get no daily work, and on 1 July nobody
    // gets the review.
    for (cUserManager& user : *this)
        if (user.DailyUpdate(today, mode) != 0) return kTableFailed;
    // A second pass, so every user's work for the day is finished before the first review starts.
    if (today.date.GetDay() == 1 && today.date.GetMonth() == 7)
        for (cUserManager& user : *this)
            user.UpdateJobSecurity();
    return 0;
}

int32_t cUsers::SaveChunk(cSaveStream& stream)
{
    // With no current user the chunk says so, so that the chunks after it are read where they lie.
    const uint16_t count = m_Current ? 1 : 0;
    const int32_t result =
        stream.BeginWriteChunk(kChunkTag, static_cast<uint16_t>(cUserManager::kUserRecordSize), count,
                               cSaveStream::kChunkCompressed);
    if (result != 0 || !m_Current) return result;
    // The buffer is shared with loading, so it is zeroed to keep bytes of an earlier record out of
    // this one.
    std::memset(s_userRecord, 0, sizeof s_userRecord);
    return m_Current->WriteRecord(stream, s_userRecord, sizeof s_userRecord);
}

int32_t cUsers::LoadChunk(cSaveStream& stream)
{
    int32_t count = 0;
    int32_t result =
        BeginLoadRecords(stream, kChunkTag, static_cast<uint16_t>(cUserManager::kUserRecordSize), count);
    if (result != 0) return result;
    // Made afresh before the empty-chunk answer, which lets the load go on: kept another game's users.
    Clear();
    if (Init(kLoadCapacity) != 0) return kTableFailed;
    if (count == 0) return kSaveErrNothing;
    if ((result = stream.Read(s_userRecord, sizeof s_userRecord)) != 0) return result;
    cRecordReader record(s_userRecord, sizeof s_userRecord);
    // The index is taken from the raw record first, because the slot has to exist before its user
    // can read the rest. He thus returns to the index he was saved under.
    const int32_t index = record.U16(cUserManager::kOwnRefOffset);
    // A reference the table cannot hold names no user to read into.
    if (CreateAt(index) == kNoSlot) return kSaveErrBadChunk;
    cUserManager* user = Get(index);
    if ((result = user->ReadRecord(stream, s_userRecord, sizeof s_userRecord)) != 0) return result;
    // Set only after the whole record has been read; on any earlier error the table has no current
    // user.
    m_Current = user;
    return 0;
}

int WithdrawApplicationCallback(cUserManager* user, void* packedClub)
{
    if (!user || !packedClub) return kTableFailed;
    // Bits 16 to 23 are ignored: 0x02000005 unpacks to index 5 and kind 2.
    const uint32_t word = *static_cast<const uint32_t*>(packedClub);
    user->WithdrawApplication(
        RecordRef(static_cast<uint16_t>(word & 0xFFFF), static_cast<uint16_t>(word >> 24)));
    return 0;
}

// --- The profile
// -------------------------------------------------------------------------------------------------------

cLogUser::~cLogUser()
{
    m_Flags &= ~1u;
    m_User = m_Nationality = m_Spare = m_Club = RecordRef();
}

void cLogUser::Init()
{
    m_Flags &= ~1u;
    m_User = m_Nationality = m_Spare = m_Club = RecordRef();
    m_SpareWord = 0;
}

const char* cLogUser::SetFirstName(const char* text)
{
    if (!text) return nullptr;
    // For "Ann" the answer is text + 4, where the next of several names stored back to back would
    // begin. Getting the same pointer back tells the caller that the text was refused.
    return StoreName(m_FirstName, text) ? text + std::strlen(text) + 1 : text;
}

const char* cLogUser::SetSurname(const char* text)
{
    if (!text) return nullptr;
    return StoreName(m_Surname, text) ? text + std::strlen(text) + 1 : text;
}

void cLogUser::SetFullName(const char* text)
{
    if (!text)
    {
        std::memset(m_FirstName, 0, sizeof m_FirstName);
        std::memset(m_Surname, 0, sizeof m_Surname);
        return;
    }
    const size_t length = strnlen(text, kMaxNameLength + 1);
    // Unlike null, an empty or overlong text leaves both names as they were.
    if (length == 0 || length > kMaxNameLength) return;
    char copy[kNameSize] = {};
    std::memcpy(copy, text, length);
    char* blank = std::strchr(copy, ' ');
    char* rest = blank ? blank + 1 : nullptr;
    if (blank) *blank = 0;
    // Blanks alone after the first word do not count as a surname. "Ann Lee Smith" gives "Ann" and
    // "Lee Smith", while "Ann " is treated as the single word "Ann" and becomes the surname.
    const bool hasMore = rest && rest[std::strspn(rest, " ")] != 0;
    if (hasMore)
    {
        SetFirstName(copy);
        SetSurname(rest);
    }
    else
    {
        // One blank stands for a missing first name, since StoreName refuses an empty text.
        SetFirstName(" ");
        SetSurname(copy);
    }
}

int32_t cLogUser::CreateUser()
{
    if (!g_GameCore) return 0;
    cUsers& users = Game().users;
    UserProfileRecord record;
    // A stored name is copied with its zero padding, 64 bytes filling the record's field. An empty
    // one becomes a single blank, and the record's own zeros end it.
    std::memcpy(record.firstName, m_FirstName[0] ? m_FirstName : " ", m_FirstName[0] ? kNameSize - 1 : 1);
    std::memcpy(record.surname, m_Surname[0] ? m_Surname : " ", m_Surname[0] ? kNameSize - 1 : 1);
    record.nationality = m_Nationality;
    // The record's club stays empty, so AddUser touches no club; JoinClub makes that link later.
    m_User = users.AddUser(record, 1);
    return m_User.kind != 0 ? 1 : 0;
}

void cLogUser::JoinClub(const RecordRef& clubRef, const cContract* contract)
{
    const cUserManager* current = g_GameCore ? Game().users.GetCurrentUser() : nullptr;
    // Joining the club he already runs must stop here, or he would be removed below as its sitting
    // manager.
    if (!contract || clubRef.kind == 0 || (current && current->GetClubRef() == clubRef)) return;
    cClub* club = clubRef.GetClub();
    if (!club) return;

    cClubPersonnel& personnel = club->Personnel();
    if (const RecordRef manager = personnel.GetManagerRef(); manager.IsSet())
        personnel.RemovePerson(manager, 0);
    // m_Club still names the club he is leaving, which is why it is overwritten only at the end.
    if (IsClub(m_Club))
        if (cClub* previous = m_Club.GetClub()) previous->Personnel().RemovePerson(m_User, 0);
    personnel.AddPerson(m_User, contract);
    // A human manager takes no post by joining; whoever appoints him fills it.
    if (m_User.IsOfKind(kKindUser)) personnel.SetManagerRef(m_User);

    // His line-up already plays his current tactic, picked for it as he joined (his tactics start as copies of
    // the game's, so a new manager's is the formation of the game's first). It is not marked to be picked
    // again: nothing in it has changed since, and a mark left here would have his club's next selection replace
    // the team he names before his first match.
    if (current) m_Club = clubRef;
}

int32_t cLogUser::MoveToClub(const RecordRef& club)
{
    cUserManager* user = m_User.IsOfKind(kKindUser) ? m_User.GetUser() : nullptr;
    if (!user) return 0;
    user->SetClub(club);
    return 1;
}

void cLogUser::TakePendingJob()
{
    // With sackings switched off nothing changes, and the profile keeps its club.
    if (g_UserSackingsOff != 0 || !IsClub(m_Club)) return;
    m_Club = RecordRef();
    if (cUserManager* user = GetCurrentUserManager()) user->LoseJob();
}

void cLogUser::LeavePendingClub()
{
    if (!IsClub(m_Club)) return;
    // Clearing the club makes a second call do nothing, so he cannot resign twice. The sackings
    // switch plays no part here.
    m_Club = RecordRef();
    if (cUserManager* user = GetCurrentUserManager()) user->Resign();
}

int32_t cLogUser::SaveChunk(cSaveStream& stream)
{
    int32_t result = stream.BeginWriteChunk(kChunkTag, static_cast<uint16_t>(kRecordSize), 1,
                                            cSaveStream::kChunkCompressed);
    if (result != 0) return result;
    // Byte 0 holds the flag and byte 1 stays zero. The references start at 2, 6, 10 and 14, each
    // as index then kind, and the names at 18 and 83; 83 + 65 gives the 148 bytes of the record.
    uint8_t record[kRecordSize] = {};
    cRecordWriter out(record, sizeof record);
    out.U8(0, m_Flags & 1);
    const RecordRef refs[4] = {m_User, m_Nationality, m_Spare, m_Club};
    for (size_t i = 0; i < 4; ++i)
    {
        out.U16(2 + 4 * i, refs[i].index);
        out.U16(4 + 4 * i, refs[i].kind);
    }
    out.Bytes(18, m_FirstName, kNameSize);
    out.Bytes(83, m_Surname, kNameSize);
    return stream.Write(record, sizeof record);
}

int32_t cLogUser::LoadChunk(cSaveStream& stream)
{
    int32_t result = stream.BeginReadChunk(kChunkTag);
    if (result != 0) return result;
    const SaveChunkHeader& header = stream.GetLastHeader();
    if (header.recordCount != 1) return kSaveErrCountNotOne;
    if (header.recordSize != kRecordSize) return kSaveErrBadChunk;
    uint8_t record[kRecordSize] = {};
    // The profile is untouched until the record has been read, so a failed load leaves the old one
    // whole.
    if ((result = stream.Read(record, sizeof record)) != 0) return result;
    cRecordReader in(record, sizeof record);
    m_Flags = (m_Flags & ~1u) | (in.U8(0) & 1u);
    // The order must match the one SaveChunk writes, as the file does not label the references.
    RecordRef* refs[4] = {&m_User, &m_Nationality, &m_Spare, &m_Club};
    for (size_t i = 0; i < 4; ++i)
        *refs[i] = RecordRef(in.U16(2 + 4 * i), in.U16(4 + 4 * i));
    // The names in the file may run to the end of their fields without a terminator.
    in.Bytes(18, m_FirstName, kNameSize);
    in.Bytes(83, m_Surname, kNameSize);
    // Ending the name at index 63 holds it to the same 63 characters that StoreName allows.
    m_FirstName[kMaxNameLength] = 0;
    m_Surname[kMaxNameLength] = 0;
    return 0;
}
