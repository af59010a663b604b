/*
 * Holds one match between two clubs and carries its result to all who depend on it. A background
 * match is simulated in Play, while one whose record is already filled enters through
 * HandOnLiveResult; both pass through EnterResult, which updates players, clubs and the stage's
 * standings before the managers are told. Questions of extra time, penalties, replays and the
 * winner are answered from the match record, the stage's rules and, for a second leg, the first
 * leg looked up in the fixture system. Clubs are kept as indices and looked up on demand, so a
 * missing club has to be expected at each use.
 */
#include "game/competitions/fixture.h"

#include "game/clubs/club.h"
#include "game/competitions/comp_calendar.h"
#include "game/clubs/match_attendance.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/match/ham.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"
#include "game/world/kit_colours.h"

void cFixture::Reset()
{
    m_record.Clear();
    m_stage = nullptr;
    m_stageIndex = 0;
    m_home = m_away = 0;
    m_hour = m_minute = 0;
    m_number = 0;
    m_importance = kDefaultImportance;
    m_leg = 0;
    m_spare = m_friendly = false;
    m_dayMinutes = 0;
    m_calendarDay = 0;
    m_compDay = nullptr;
}

// Passing null drops the link to the calendar record but leaves the calendar day number as it was.
void cFixture::SetCompDay(const cCompDay* day)
{
    m_compDay = day;
    if (day) SetCalendarDay(day->dayIndex);
}

// A fixture without a calendar record counts as movable, so a clash may shift it to another day.
bool cFixture::IsOnFixedDate() const
{
    return m_compDay && m_compDay->Has(cCompDay::kFixedDate);
}

// The index is stored beside the pointer and must change with it, because the checksum reads the
// index alone.
void cFixture::SetStage(cCompStage* stage)
{
    m_stage = stage;
    m_stageIndex = stage ? stage->GetId().index : 0;
}

RecordRef cFixture::GetStageRef() const
{
    return m_stage ? m_stage->GetId() : RecordRef();
}

cPnPComp* cFixture::GetPnPComp() const
{
    return m_stage ? m_stage->GetPnPComp() : nullptr;
}

// Adds up stored values and no pointers, so the sum does not depend on where the stage or calendar
// record lies in memory.
uint32_t cFixture::GetChecksum() const
{
    return m_number + m_home + (m_friendly ? 1u : 0u) + (m_spare ? 1u : 0u) + m_minute + m_hour +
           m_importance + m_away + m_leg + m_stageIndex + m_record.GetChecksum();
}

cDateTime cFixture::GetKickOffTime() const
{
    cDateTime time;
    time.SetMinutes(m_dayMinutes);
    // Only the date comes from the day's minutes; the hour and minute are the fixture's own and
    // replace whatever time of day was there.
    time.Set(time.GetYear(), time.GetMonth(), time.GetDay(), static_cast<int>(m_hour),
             static_cast<int>(m_minute));
    return time;
}

int32_t cFixture::GetCompWeek() const
{
    const cPnPComp* comp = GetPnPComp();
    const uint32_t start = comp ? comp->GetSeasonStart() : 0;
    // 10080 is the number of minutes in a week, and weeks count from 1: a kick-off 10079 minutes
    // after the season's start is in week 1, one at 10080 in week 2.
    return static_cast<int32_t>((GetKickOffMinutes() - start) / 10080u) + 1;
}

RecordRef cFixture::GetOpponentRef(const RecordRef& club) const
{
    // Strangers are turned away first, since the line below would otherwise answer with the home
    // club for them.
    if (club.index != m_home && club.index != m_away) return RecordRef();
    return club.index == m_home && club.kind == kKindClub ? GetAwayClubRef() : GetHomeClubRef();
}

namespace
{
// Index 0 stands for no club, so it is never looked up.
cClub* ClubAt(uint32_t index)
{
    if (index == 0 || !g_GameCore) return nullptr;
    return g_GameCore->clubs.Get(static_cast<int32_t>(index));
}
} // namespace

cClub* cFixture::GetHomeClub() const
{
    return ClubAt(m_home);
}
cClub* cFixture::GetAwayClub() const
{
    return ClubAt(m_away);
}

bool cFixture::IsLeagueFixture() const
{
    const cPnPComp* comp = GetPnPComp();
    return comp && comp->HasLeagueFlag();
}
bool cFixture::IsCupRound() const
{
    return m_stage && m_stage->GetRoundType() != cCompStage::kRoundLeague;
}
bool cFixture::IsRoundTypeTwoToFour() const
{
    const uint32_t round = m_stage ? m_stage->GetRoundType() : 0;
    return round >= 2 && round <= 4;
}
bool cFixture::IsEuropean() const
{
    const cPnPComp* comp = GetPnPComp();
    return comp && comp->IsEuropean();
}
bool cFixture::IsTwoLegged() const
{
    // A league round is ruled out even when its play amount is above 1: its repeat meetings are
    // separate matches, not legs to be added together.
    return m_stage && m_stage->GetRoundType() != cCompStage::kRoundLeague && m_stage->GetPlayAmount() > 1;
}

const cFixture* cFixture::GetFirstLeg() const
{
    // Legs count from 0, so 1 is the second leg. The search takes the stage's earliest fixture of
    // today's home club, which relies on the first leg being dated before this one.
    if (m_leg != 1 || !m_stage || !g_GameCore) return nullptr;
    return g_GameCore->compSystem.GetFixSystem().FindFirstStageFixture(m_stage, m_home);
}

RecordRef cFixture::GetVenue() const
{
    const cClub* host = ClubAt(GetVenueHost());
    return host ? host->GetStadiumRef() : RecordRef();
}

// Gives the index of the club whose ground is used, normally the home club's, or 0 when that club
// is missing. Most fixed choices for a final have a substitute for when the ground's owner is
// playing.
uint32_t cFixture::GetVenueHost() const
{
    if (!GetHomeClub()) return 0;
    uint32_t host = m_home;
    const cPnPComp* comp = GetPnPComp();
    const uint32_t round = m_stage ? m_stage->GetRoundType() : 0;
    const uint32_t country = comp ? comp->GetCountryRef().index : 0;
    if (comp && round == cCompStage::kRoundFinal)
    {
        const uint32_t number = comp->GetNumber();
        if (number != 31 && number != 32)
        {
            switch (country)
            {
            case 29:
                // With clubs 10 and 12 both in the final the ground is club 2's, with only 10 it
                // is 12's, and otherwise 10's.
                host = HasClub(10) && HasClub(12) ? 2 : HasClub(10) ? 12 : 10;
                break;
            case 34:
                host = HasClub(186) ? 185 : 186;
                break;
            case 36:
                host = HasClub(147) ? 140 : 147;
                break;
            case 45:
                host = 245;
                break;
            case 76:
                host = HasClub(99) ? 983 : 99;
                break;
            case 82:
                host = HasClub(294) ? 297 : 294;
                break;
            default:
                break;
            }
        }
        else
        {
            // The European final goes to one of a few grounds, never a finalist's; the draw is fixed by the
            // home club so that every look at the venue agrees.
            uint32_t list[5] = {364, 145, 10, 283, 192};
            uint32_t length = 5;
            for (uint32_t club : {m_home, m_away})
                for (uint32_t i = 0; i < length; ++i)
                    if (list[i] == club)
                    {
                        // Closing the gap keeps the remaining candidates in order. With 10 at home
                        // to 145 the list shrinks to 364, 283, 192 and length to 3. Two clubs can
                        // remove at most two entries, so the draw below has at least three to
                        // choose from.
                        for (uint32_t j = i + 1; j < length; ++j)
                            list[j - 1] = list[j];
                        --length;
                        break;
                    }
            uint32_t state = m_home == 0 ? 1 : m_home & 0x7FFFFFFFu;
            if (length > 0) host = list[GameRandom::Next(state) % length];
        }
    }
    else if (round == 4 && country == 29)
        host = 10;
    return host;
}

// Tries the first colours of both clubs, then a change by the visitors, by both, and last by the
// home club alone. Either side's call walks the same pairs, so the two answers belong together. 9
// is returned for a missing club, a side other than 0 or 1, or when all four pairs clash.
int32_t cFixture::GetKitColour(int32_t side) const
{
    const cClub* home = GetHomeClub();
    const cClub* away = GetAwayClub();
    if (!home || !away || (side != 0 && side != 1)) return 9;
    const int32_t h1 = home->GetKitColour(0), h2 = home->GetKitColour(8);
    const int32_t a1 = away->GetKitColour(0), a2 = away->GetKitColour(8);
    const int32_t pairs[4][2] = {{h1, a1}, {h1, a2}, {h2, a2}, {h2, a1}};
    for (const auto& pair : pairs)
        if (!KitColoursClash(pair[0], pair[1])) return pair[side];
    return 9;
}

int32_t cFixture::GetKitDetailColour(int32_t side) const
{
    const cClub* club = side == 0 ? GetHomeClub() : side == 1 ? GetAwayClub() : nullptr;
    if (!GetHomeClub() || !GetAwayClub() || !club) return 9;
    // Detail slot 3 goes with main colour slot 0, and slot 13 with slot 8. The choice is made by
    // comparing colours, so a club with the same colour in both main slots gets slot 3.
    return GetKitColour(side) == club->GetKitColour(0) ? club->GetKitColour(3) : club->GetKitColour(13);
}

// Takes the home and away goals of this match. In a second leg the first leg's scores are added
// crosswise, as today's home club was the visitor then.
bool cFixture::NeedsExtraTime(int32_t a, int32_t b) const
{
    if (!m_stage) return false;
    if (!IsTwoLegged()) return a == b && m_stage->HasExtraTime();
    const cFixture* first = GetFirstLeg();
    if (m_leg != 1 || !first) return false;
    const int32_t d = first->GetMatchRecord().GetScore(1);
    const int32_t e = b + first->GetMatchRecord().GetScore(0);
    if (a + d != e) return false;
    // Away goals can settle a level tie here. After a 2-1 first leg, a 1-0 today makes it 2-2,
    // with d = 1 against b = 0, so under setting 1 there is no extra time.
    if (m_stage->GetAwayGoals() == 1 && b != d) return false;
    return m_stage->HasExtraTime();
}

bool cFixture::NeedsPenalties(int32_t a, int32_t b) const
{
    if (!m_stage) return false;
    if (!IsTwoLegged()) return a == b && m_stage->GetPenalties() != 0;
    const cFixture* first = GetFirstLeg();
    if (m_leg != 1 || !first) return false;
    const int32_t c = first->GetMatchRecord().GetScore(1);
    if (a + c != b + first->GetMatchRecord().GetScore(0)) return false;
    const uint32_t awayGoals = m_stage->GetAwayGoals();
    // Setting 2 differs from 1 only in timing: unequal away goals do not prevent extra time, but
    // they do prevent penalties.
    if ((awayGoals == 1 || awayGoals == 2) && b != c) return false;
    return m_stage->GetPenalties() != 0;
}

// Only a tie of a single match can be replayed; a two-legged one is settled by the other rules.
bool cFixture::NeedsReplay(int32_t a, int32_t b) const
{
    if (!m_stage || IsTwoLegged()) return false;
    return a == b && m_stage->IsReplayAllowed();
}

bool cFixture::IsDecidedOnPenalties() const
{
    return m_stage && m_stage->GetPenalties() != 0 && m_record.GetShootout();
}

// Compares goals, over both legs for a second leg, then a shootout, then away goals. The result is
// empty only when a level match has neither a shootout that counts nor a first leg to consult.
RecordRef cFixture::GetWinner() const
{
    int32_t a = m_record.GetScore(0);
    int32_t d = m_record.GetScore(1);
    int32_t c = 0;
    const bool secondLeg = IsTwoLegged() && m_leg == 1;
    const cFixture* first = secondLeg ? GetFirstLeg() : nullptr;
    if (first)
    {
        const cMatchRecord& f = first->GetMatchRecord();
        // Either order of grounds is handled: c becomes the first-leg goals of today's home club,
        // and the opponent's go into d. After a 2-1 first leg on the other ground and a 1-0 today,
        // c = 1 and both totals are 2, so 1 away goal against 0 sends the home club through.
        if (first->GetHomeIndex() == m_home)
        {
            c = f.GetScore(0);
            d += f.GetScore(1);
        }
        else
        {
            d += f.GetScore(0);
            c = f.GetScore(1);
        }
        a += c;
    }
    if (a > d) return GetHomeClubRef();
    if (a < d) return GetAwayClubRef();
    if (IsDecidedOnPenalties())
        return m_record.GetShootoutScore(0) > m_record.GetShootoutScore(1) ? GetHomeClubRef()
                                                                           : GetAwayClubRef();
    if (first)
    {
        // Level on aggregate: away goals, then the second leg's home club.
        const int32_t b = m_record.GetScore(1);
        if (c > b) return GetHomeClubRef();
        if (c < b) return GetAwayClubRef();
        return GetHomeClubRef();
    }
    return RecordRef();
}

namespace
{
// The order of the tests decides: a European competition with the league flag counts as league,
// and whatever fits no test falls back to league too.
int32_t CrowdKindOf(const cFixture& f)
{
    if (f.IsFriendly()) return kCrowdFriendly;
    if (f.IsLeagueFixture()) return kCrowdLeague;
    if (f.IsEuropean()) return kCrowdEuropean;
    const cPnPComp* comp = f.GetPnPComp();
    return comp && comp->GetRef().kind == kKindCup ? kCrowdCup : kCrowdLeague;
}

RecordRef ManagerRefOf(const cClub* club)
{
    return club ? club->Personnel().GetManagerRef() : RecordRef();
}

void TellManager(const RecordRef& ref, const cFixture& fixture)
{
    if (!ref.IsOfKind(kKindComputerManager) && !ref.IsOfKind(kKindUser)) return;
    if (cManager* manager = ref.GetManager()) manager->OnMatchPlayed(fixture);
}
} // namespace

// Answers 1 for the home side, 2 for the away side and 0 for neither. Only in a cup, and only when
// exactly one of the clubs has no league matches, is a side named; two such clubs cancel out.
int32_t cFixture::GetHeldBackSide() const
{
    // The fixture keeps no flag 0x40, so no cup fixture is let off the rule.
    const cPnPComp* comp = GetPnPComp();
    if (!comp || comp->GetRef().kind != kKindCup || !g_GameCore) return 0;
    const cClub* homeClub = GetHomeClub();
    const cClub* awayClub = GetAwayClub();
    const bool home = homeClub && homeClub->HasNoLeagueMatches();
    const bool away = awayClub && awayClub->HasNoLeagueMatches();
    if (home == away) return 0;
    return home ? 1 : 2;
}

// Returns 1 when the match was played and 0 when it was not. The simulation must finish before
// EnterResult, which reads the line-ups from the record.
int32_t cFixture::Play(bool userMatch)
{
    cHAM* ham = g_GameCore ? g_GameCore->GetHAM() : nullptr;
    // A match the simulator refuses (a club missing, too few players) stays unplayed.
    if (!ham || ham->SetUp(this) == 4) return 0;
    ham->Play();
    // A background match tells the managers in post before the clubs' after-match steps; the human
    // manager's own fixture those in post after them.
    RecordRef homeManager = ManagerRefOf(GetHomeClub());
    RecordRef awayManager = ManagerRefOf(GetAwayClub());
    EnterResult();
    if (userMatch)
    {
        homeManager = ManagerRefOf(GetHomeClub());
        awayManager = ManagerRefOf(GetAwayClub());
    }
    TellManager(homeManager, *this);
    TellManager(awayManager, *this);
    return 1;
}

// For a match whose result is already in the record, so nothing is simulated. Call it once per
// match, as each call runs the after-match steps again.
int32_t cFixture::HandOnLiveResult()
{
    if (!IsPlayed()) return 0;
    EnterResult();
    // A friendly counts for neither manager: no record, no ledger, no job security.
    if (m_friendly) return 1;
    TellManager(ManagerRefOf(GetHomeClub()), *this);
    TellManager(ManagerRefOf(GetAwayClub()), *this);
    return 1;
}

void cFixture::EnterResult()
{
    UpdateParticipants();
    // Friendlies stay out of the stage's standings, though their players and clubs are still
    // updated above.
    if (!m_friendly && m_stage) m_stage->ThisYear().EnterResult(m_stage, *this);
    // Moves the change count after the standings are updated, so rankings worked out from played
    // fixtures are known to be stale.
    if (g_GameCore) g_GameCore->compSystem.GetFixSystem().NoteChange();
}

void cFixture::UpdateParticipants()
{
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t i = 0; i < cMatchRecord::kLineupSize; ++i)
        {
            const cLineupEntry entry = m_record.GetLineupEntry(side, i);
            // Line-up entries with no minutes did not take part, so those players get no
            // after-match update.
            if (entry.minutes == 0) continue;
            if (cPlayer* player = entry.GetPlayer().GetPlayer()) player->AfterMatch();
        }
    if (cClub* home = GetHomeClub()) home->AfterMatch(*this);
    if (cClub* away = GetAwayClub()) away->AfterMatch(*this);
}

// Without both clubs it returns 0 and leaves the recorded attendance alone. A fixture without a
// stage uses an attendance factor of 1.
uint32_t cFixture::SettleGate()
{
    cClub* home = GetHomeClub();
    if (!home || !GetAwayClub()) return 0;
    // Settling only counts the crowd: every played match pays its gate once, through both clubs' after-match
    // update (the home share to the home club, the away share to the visitor); booking here as well paid the
    // human club each home gate twice.
    uint32_t crowd = home->ComputeMatchAttendance(GetAwayClubRef(), m_importance, CrowdKindOf(*this),
                                                  m_stage ? m_stage->GetAttendanceFactor() : 1.0f,
                                                  GetVenue().index, false, false);
    // Season ticket holders come on top of the computed crowd, for domestic league matches outside
    // round types 2 to 4: 20000 computed and 5000 holders are recorded as 25000.
    if (!m_friendly && IsLeagueFixture() && !IsEuropean() && !IsRoundTypeTwoToFour())
        crowd += home->GetSeasonTicketHolders();
    m_record.SetAttendance(crowd);
    return crowd;
}

cStadium* cFixture::GetVenueStadium() const
{
    const RecordRef venue = GetVenue();
    return venue.IsOfKind(kKindStadium) ? venue.GetStadium() : nullptr;
}

bool cFixture::IsLiveMatch() const
{
    // Compares addresses, so only this very object counts as live, not another fixture with equal
    // contents.
    return g_GameCore && g_GameCore->matchEngine.GetFixture() == this;
}
