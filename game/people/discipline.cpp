/*
 * Turns cards into match bans, announces them through the informer, and counts the bans down as
 * matches are played. AddBooking picks the group's yellow-card check and AddRedCard handles
 * sendings-off; both write the matches to serve, a state and a start time. IsSuspended compares
 * that start with the game clock, and ServeMatch takes off one match until the ban is cleared. The
 * functions that add bans do not raise the card counts themselves, so the caller's order matters:
 * yellow cards are counted before the call, red cards after it.
 */
#include "game/people/discipline.h"

#include "game/clubs/club.h"
#include "game/inbox/informer.h"
#include "game/inbox/message_types.h"
#include "game/people/person.h"
#include "game/world/game_core.h"
#include "game/world/game_time.h"
#include "game/world/save_record.h"

namespace
{

constexpr uint32_t kDay = GameTime::kMinutesPerDay;
constexpr uint32_t kSeparateKeptBits = 0xFFF80000u; // bits 19-31 of the separate word belong to others
constexpr uint32_t kServedBit = 1u << 18;


constexpr RecordRef kArgumentObject{0, 61};
constexpr RecordRef kPressObject{1, kKindPressCharacter};

uint32_t NextMidnight(uint32_t now)
{
    // The result is later than now in every case: 600 minutes into day 10 gives the start of day
    // 11, and exactly the start of day 10 gives the start of day 11 too.
    return now + kDay - now % kDay;
}

uint32_t Now()
{
    return Game().clock.GetTime();
}

// The player's club when he is active and at a club; none otherwise.
RecordRef ActivePlayerClub(const RecordRef& player)
{
    const cPerson* found = player.IsPlayer() ? player.GetPerson() : nullptr;
    if (!found || found->IsActive() == 0) return {};
    const RecordRef club = found->GetClubRef();
    return club.IsOfKind(kKindClub) ? club : RecordRef();
}

bool IsCurrentUserClub(const RecordRef& club)
{
    // The kind is tested first so that an empty club reference cannot match an empty current club.
    return club.IsOfKind(kKindClub) && club == Game().users.GetCurrentClubRef();
}

// The club's coach speaks for the club when it has one, else the board.
RecordRef CoachOrBoard(const RecordRef& club)
{
    const cClub* found = club.GetClub();
    const RecordRef coach = found ? found->Personnel().GetCoachRef() : RecordRef();
    return coach.IsSet() ? coach : RecordRef(club.index, kKindClubBoard);
}

void Post(int32_t type, RecordRef object, RecordRef arg0 = {}, RecordRef arg1 = {}, RecordRef subject = {})
{
    InformerPost post;
    post.type = type;
    post.about = object;
    post.args[0] = arg0;
    post.args[1] = arg1;
    post.second = subject;
    Game().informer.Post(post);
}

bool IsMessageWaiting(int32_t type, const RecordRef& about)
{
    return Game().informer.HasMessageOfTypeAbout(type, about);
}

DisciplineGroup GroupOf(const RecordRef& competition)
{
    return Game().compDefinitions.GetDisciplineGroup(competition);
}

bool IsSeparate(const RecordRef& competition)
{
    // A reference without a competition is not separate, so AddRedCard, IsSuspended and ServeMatch
    // treat it as ordinary, while AddBooking turns it away.
    return GroupOf(competition) == kDisciplineSeparate;
}

} // namespace

bool IsSeparateDisciplineCompetition(RecordRef competition)
{
    return IsSeparate(competition);
}

void cDiscipline::Reset()
{
    m_ordinaryStart = 0;
    m_separateStart = 0;
    m_ordinary = 0;
    m_separate &= kSeparateKeptBits;
}

void cDiscipline::ClearSeasonCounts()
{
    // The first mask covers bits 3 to 22, the second bits 27 to 29. Left standing are the state
    // (bits 0 to 2), the matches to serve (23 to 26) and the two-bit count at bit 30.
    m_ordinary &= ~(0x007FFFF8u | 0x38000000u); // reds, fouls, yellows; separate reds
    m_separate &= ~0x7FFu;                      // separate fouls and yellows
}

void cDiscipline::SetSuspensionStart(uint32_t date)
{
    if (m_ordinaryStart == 0 || date < m_ordinaryStart) m_ordinaryStart = date;
}

uint32_t cDiscipline::GetChecksum() const
{
    // The sum is taken field by field, not word by word, so bits 19 to 31 of the separate word
    // never change it.
    uint32_t sum = m_ordinaryStart + m_separateStart;
    static constexpr int kOrdinaryFields[][2] = {{0, 3}, {3, 5}, {8, 9}, {17, 6}, {23, 4}, {27, 3}, {30, 2}};
    static constexpr int kSeparateFields[][2] = {{0, 7}, {7, 4}, {11, 4}, {15, 3}, {18, 1}};
    for (const auto& f : kOrdinaryFields)
        sum += static_cast<uint32_t>(Field(m_ordinary, f[0], f[1]));
    for (const auto& f : kSeparateFields)
        sum += static_cast<uint32_t>(Field(m_separate, f[0], f[1]));
    return sum;
}

int32_t cDiscipline::AddBooking(RecordRef competition, RecordRef player)
{
    const DisciplineGroup group = GroupOf(competition);
    if (group == kDisciplineNoCompetition) return 0;
    if (group == kDisciplineSeparate) return AddSeparateYellowCard(player, competition);
    return AddYellowCard(player);
}

int32_t cDiscipline::AddYellowCard(RecordRef player)
{
    if (!player.IsPlayer()) return 0;
    const uint32_t now = Now();
    // From the April date on, yellow cards bring no new ordinary ban; one already earned still
    // stands and its state is answered.
    if (now >= Game().clock.GetAprilDate()) return GetSuspensionState();

    const int32_t cards = GetYellowCards();
    // The count must equal a threshold exactly. The fifth card brings a ban and the sixth does
    // not, but a second call while the count is still 5 would add another match.
    if (cards != 5 && cards != 8 && cards != 11) return GetSuspensionState();

    SetField(m_ordinary, 0, 3, 1);
    SetField(m_ordinary, 23, 4, GetMatchesBanned() + 1);
    const uint32_t midnight = NextMidnight(now);
    // The earlier of the two dates wins, so a new ban never delays one that is already set.
    if (m_ordinaryStart == 0 || m_ordinaryStart > midnight) m_ordinaryStart = midnight;

    const RecordRef club = ActivePlayerClub(player);
    if (club.IsOfKind(kKindClub))
    {
        const bool human = IsCurrentUserClub(club);
        if (!IsMessageWaiting(kMsgPlayerSuspended, player))
        {
            Post(kMsgPlayerSuspended, kArgumentObject, player);
            if (human) Post(kMsgClubPlayerSuspended, CoachOrBoard(club), player);
        }
        // The press reacts at 8 and 11 cards but not at 5, and it does so even when the suspension
        // message is still waiting.
        if (human && cards != 5) Post(kMsgDisciplinePress, kPressObject, {}, {}, player);
    }
    return GetSuspensionState();
}

int32_t cDiscipline::AddSeparateYellowCard(RecordRef player, RecordRef competition)
{
    if (!player.IsPlayer()) return 0;
    const int32_t cards = GetSeparateYellowCards();
    // Every third card counts: 3, 6, 9 and so on. Zero needs its own test because 0 % 3 is also 0.
    if (cards == 0 || cards % 3 != 0) return 0;

    const uint32_t now = Now();
    // The match count is set to 1, not added to, so separate bans do not pile up as ordinary ones
    // do. The start is the present minute, not the next midnight.
    SetField(m_separate, 11, 4, 1);
    SetField(m_separate, 15, 3, 1);
    if (m_separateStart == 0 || m_separateStart > now) m_separateStart = now;

    const RecordRef club = ActivePlayerClub(player);
    if (club.IsOfKind(kKindClub) && !IsMessageWaiting(kMsgPlayerSuspended, player))
    {
        Post(kMsgPlayerSuspended, kArgumentObject, player);
        if (IsCurrentUserClub(club))
            Post(kMsgClubPlayerSeparateSuspended, CoachOrBoard(club), player, competition);
    }
    return GetSeparateSuspensionState();
}

int32_t cDiscipline::AddRedCard(RecordRef competition, RecordRef player)
{
    if (!player.IsPlayer()) return 0;
    const uint32_t now = Now();
    const bool separate = IsSeparate(competition);
    if (separate)
    {
        SetField(m_separate, 11, 4, 1);
        SetField(m_separate, 15, 3, 1);
        if (m_separateStart == 0 || m_separateStart > now) m_separateStart = now;
    }
    else
    {
        // Each sending-off of the season costs one match more than the one before.
        SetField(m_ordinary, 0, 3, 1);
        // With no earlier red card this adds 1 match, with one earlier 2, with two earlier 3.
        // Matches still to serve are kept: 1 pending and one earlier red card give 1 + 1 + 1 = 3.
        SetField(m_ordinary, 23, 4, GetMatchesBanned() + 1 + GetRedCards());
        if (m_ordinaryStart == 0) m_ordinaryStart = NextMidnight(now);
    }

    const RecordRef club = ActivePlayerClub(player);
    if (club.IsOfKind(kKindClub))
    {
        if (IsCurrentUserClub(club))
        {
            Post(separate ? kMsgClubPlayerSeparateSentOff : kMsgClubPlayerSentOff,
                 CoachOrBoard(club), player, Game().users.GetCurrentUserRef());
            // Neither count includes the present card yet, so the press joins in from the third
            // sending-off of both groups together.
            if (GetRedCards() + GetSeparateRedCards() > 1)
                Post(kMsgDisciplinePress, kPressObject, {}, {}, player);
        }
        Post(kMsgPlayerSentOff, kArgumentObject, player);
    }
    return separate ? GetSeparateSuspensionState() : GetSuspensionState();
}

bool cDiscipline::IsSuspended(RecordRef competition) const
{
    const uint32_t start = IsSeparate(competition) ? m_separateStart : m_ordinaryStart;
    // Zero means no ban. The comparison is strict, so a ban that starts at midnight is not yet in
    // force in that very minute.
    return start != 0 && start < Now();
}

void cDiscipline::ServeMatch(RecordRef competition, RecordRef)
{
    // Without this test a player with no ban would go from 0 to -1 matches, which the four-bit
    // field stores as 15.
    if (!IsSuspended(competition)) return;
    if (IsSeparate(competition))
    {
        SetField(m_separate, 11, 4, GetSeparateMatchesBanned() - 1);
        if (GetSeparateMatchesBanned() != 0) return;
        SetField(m_separate, 15, 3, 0);
        m_separateStart = 0;
    }
    else
    {
        SetField(m_ordinary, 23, 4, GetMatchesBanned() - 1);
        // A ban of 2 stops here after the first match with 1 left; the second match brings it to 0
        // and clears the state and the start.
        if (GetMatchesBanned() != 0) return;
        SetField(m_ordinary, 0, 3, 0);
        m_ordinaryStart = 0;
    }
    // Both groups share this one flag in the separate word. It is set when a ban ends, not after
    // each match, and stays until ClearServedSuspension or Reset.
    m_separate |= kServedBit;
}

void cDiscipline::Write(cRecordWriter& writer, size_t offset) const
{
    // The words are saved raw, including the kept upper bits of the separate word. Read must use
    // the same order and offsets.
    writer.U32(offset + 0, m_ordinaryStart);
    writer.U32(offset + 4, m_separateStart);
    writer.U32(offset + 8, m_ordinary);
    writer.U32(offset + 12, m_separate);
}

void cDiscipline::Read(cRecordReader& reader, size_t offset)
{
    m_ordinaryStart = reader.U32(offset + 0);
    m_separateStart = reader.U32(offset + 4);
    m_ordinary = reader.U32(offset + 8);
    m_separate = reader.U32(offset + 12);
}
