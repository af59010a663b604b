// After the quick simulator's last cycle: the match is carried into the world (discipline, goals, ratings,
// season statistics, the gate), the fixture's match record is written and the clubs see who played.
#include "game/clubs/club.h"
#include "game/clubs/stadium.h"
#include "game/clubs/transfer_contract.h"
#include "game/competitions/fixture.h"
#include "game/competitions/match_record.h"
#include "game/competitions/pnp_comp.h"
#include "game/match/ham.h"
#include "game/people/player.h"
#include "game/world/game_core.h"

namespace
{
using S = cHAMPlayerSlot;
using T = cHAMSideTotals;

// The sum wraps inside its field: a carry out of the top bit is masked off instead of spilling
// into the neighbouring field. With shift 7 and width 5 the mask is 0xF80; a field holding 30 that
// gains 3 ends at 1, and the other bits of the word stay as they were.
uint32_t AddBits(uint32_t word, int shift, int width, uint32_t amount)
{
    // Shifting 1u by 32 is undefined in C++, so a full-width field gets its mask as a constant.
    const uint32_t mask = (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1) << shift;
    return (word & ~mask) | ((((word & mask) >> shift) + amount) << shift & mask);
}

// The domestic match count (7 bits) with the mark of a player past 14 such matches.
void SetDomesticMatches(PlayerFields& f, uint32_t count)
{
    // Bit 31 lies outside the count's bits 12 to 18, so mark and count can be rewritten
    // separately.
    constexpr uint32_t kOver14 = 1u << 31;
    f.counters = (f.counters & ~(0x7Fu << 12)) | (count & 0x7F) << 12;
    // Written both ways on each call, so the mark follows the count handed in: 14 clears it, 15
    // sets it.
    f.counters = count > 14 ? f.counters | kOver14 : f.counters & ~kOver14;
}
} // namespace

// The order matters. Clean sheets, goals and discipline read the team slots directly;
// BuildParticipants then makes the line-up in which the season figures, ratings, team totals and
// match record look players up. Ratings come before ComputeTeamTotals, so they use the shots on
// target without its top-up. The record comes after the attendance and the totals it copies.
void cHAM::RunAfterMatch()
{
    CreditCleanSheets();
    CreditGoals();
    UpdateDiscipline();
    // SettleAttendance takes the venue from the projection, so the final state has to be copied
    // over first.
    m_projection = m_running;
    SettleAttendance();
    m_running.BuildParticipants();
    UpdateSeasonStats();
    UpdateRatings();
    m_running.ComputeTeamTotals();
    WriteMatchRecord();
    // Runs after WriteMatchRecord, which puts substituted players back in their starting places;
    // the clubs receive the list in that order.
    for (int32_t side = 0; side < 2; ++side)
        if (cClub* club = side == 0 ? HomeClub() : AwayClub())
        {
            // BuildParticipants adds one participant per line-up entry, so the line-up's size is
            // the right bound here too.
            RecordRef refs[cHAMSheet::kLineupEntries];
            int32_t n = 0;
            for (const cHAMSide::Participant& p : m_running.participants[side])
                refs[n++] = p.player;
            club->UpdateSquadAfterMatch(refs, n);
        }
    // Both states and the fixture are dropped together. A new step that needs the match has to go
    // above this point.
    m_running = cHAMSide();
    m_projection = cHAMSide();
    m_fixture = nullptr;
}

// Reads the team slots because the line-up is not built yet. A club is considered only if it is
// human managed and its opponents scored nothing; its own goals play no part, so a 0-0 draw can
// credit both sides.
void cHAM::CreditCleanSheets()
{
    m_cleanSheets.clear();
    for (int32_t side = 0; side < 2; ++side)
    {
        const cClub* club = m_running.teams[side].club.GetClub();
        if (!club || !club->IsHumanManaged() || m_running.sheet.GetTotals(1 - side).Get(T::kGoals) != 0)
            continue;
        for (const S& slot : m_running.teams[side].GetSlots())
        {
            if (!slot.HasPlayer() || !slot.player.GetPlayer() || slot.Get(S::kSentOff) != 0) continue;
            // Only the home side's players need 70 minutes.
            if (side == 0 && slot.Get(S::kMinutes) < 70) continue;
            m_cleanSheets.push_back(slot.player);
            // The player is listed with or without such a contract; the contract's own count moves
            // only when one is found.
            if (cTransferContract* contract = ClauseContractOf(*slot.player.GetPlayer())) contract->AddCleanSheet();
        }
    }
}

// Adds to running counts and sets nothing afresh, so a second call for the same match would count
// its goals twice.
void cHAM::CreditGoals()
{
    // Without a fixture the match is taken as domestic.
    const bool european = m_fixture && m_fixture->IsEuropean();
    for (int32_t side = 0; side < 2; ++side)
    {
        if (m_running.sheet.GetTotals(side).Get(T::kGoals) == 0) continue;
        for (const S& slot : m_running.teams[side].GetSlots())
        {
            const uint32_t g = slot.Get(S::kGoals);
            cPlayer* p = slot.HasPlayer() && g != 0 ? slot.player.GetPlayer() : nullptr;
            if (!p) continue;
            if (cTransferContract* contract = ClauseContractOf(*p)) contract->AddGoals(static_cast<int32_t>(g));
            PlayerFields& f = p->Fields();
            // Two fields of one word: domestic goals in bits 0 to 6, European goals in bits 7 to
            // 11, just below the domestic match count at bit 12. Two European goals on top of 3
            // make 5; past 31 that field starts again from 0.
            f.counters = european ? AddBits(f.counters, 7, 5, g) : AddBits(f.counters, 0, 7, g);
        }
    }
}

// ServeMatch goes through both whole squads, not just those who played, before a card of this
// match is entered. With the halves swapped, a fresh booking would already be on the player when
// ServeMatch runs for the match it came from.
void cHAM::UpdateDiscipline()
{
    const RecordRef competition = CompetitionRef();
    for (cClub* club : {HomeClub(), AwayClub()})
    {
        if (!club) continue;
        const RecordRefList& squad = club->Personnel().GetSquad();
        for (int32_t i = 0; i < squad.GetLength(); ++i)
            if (cPlayer* p = squad.Get(i).GetPlayer()) p->Discipline().ServeMatch(competition, squad.Get(i));
    }
    const bool european = m_fixture && m_fixture->IsEuropean();
    // With no fixture this and the European flag are both false, and bookings count in full.
    const bool friendly = m_fixture && m_fixture->IsFriendly();
    for (int32_t side = 0; side < 2; ++side)
        for (const S& slot : m_running.teams[side].GetSlots())
        {
            cPlayer* p = slot.HasPlayer() ? slot.player.GetPlayer() : nullptr;
            if (!p) continue;
            cDiscipline& d = p->Discipline();
            const int32_t fouls = static_cast<int32_t>(slot.Get(S::kFouls));
            // The card's minute doubles as the flag: 0 means no card.
            const bool sentOff = slot.Get(S::kSentOffMinute) != 0;
            const bool booked = slot.Get(S::kBookingMinute) != 0;
            // European fouls and cards have counters of their own. The continue keeps them out of
            // the domestic ones and also skips OnBooking.
            if (european)
            {
                d.SetSeparateFouls(d.GetSeparateFouls() + fouls);
                if (sentOff) d.SetSeparateRedCards(d.GetSeparateRedCards() + 1);
                if (booked) d.SetSeparateYellowCards(d.GetSeparateYellowCards() + 1);
                continue;
            }
            d.SetFouls(d.GetFouls() + fouls);
            if (sentOff) d.SetRedCards(d.GetRedCards() + 1);
            // A friendly still adds fouls and red cards; only the yellow card and OnBooking are
            // left out.
            if (booked && !friendly)
            {
                d.SetYellowCards(d.GetYellowCards() + 1);
                d.OnBooking(competition, slot.player);
            }
        }
}

// Returns 0 and leaves the sheet untouched when either club is missing. With a fixture and a tier
// crowd at both clubs the fixture settles the gate; otherwise the figure is estimated from the
// home club's base attendance and the ground's capacity.
int32_t cHAM::SettleAttendance()
{
    const cClub* home = HomeClub();
    const cClub* away = AwayClub();
    if (!home || !away) return 0;
    cHAMSheet& sheet = m_running.sheet;
    if (m_fixture && home->GetTierCrowd() != 0 && away->GetTierCrowd() != 0)
    {
        sheet.attendance = static_cast<int32_t>(m_fixture->SettleGate());
        return sheet.attendance;
    }
    const int32_t crowd = static_cast<int32_t>(home->GetBaseAttendance());
    const cStadium* stadium = m_projection.sheet.venue.GetStadium();
    const int32_t capacity = stadium ? stadium->GetCapacity() : 0;
    // Part of the seats left over by the base attendance is filled. With capacity 30,000, a base
    // of 20,000 and a draw of 0.5, the share is 0.55 of 10,000, so 5,500 more come and the
    // attendance is 25,500.
    const float x = (0.4f + 0.3f * HAMDraw::Uniform()) * static_cast<float>(capacity - crowd);
    sheet.header[0] = static_cast<int32_t>(x);
    sheet.header[1] = sheet.header[2] = 0;
    // The figure just computed, not the projection's stale one.
    sheet.attendance = sheet.header[0] + crowd;
    return sheet.attendance;
}

// Builds two lists in step from the occupied slots: the participants, who carry a reference and a
// position, and the line-up entries, which carry the figures. Later steps walk the first and look
// up the second by player.
void cHAMSide::BuildParticipants()
{
    for (int32_t side = 0; side < 2; ++side)
    {
        participants[side].clear();
        int32_t n = 0;
        for (const S& slot : teams[side].GetSlots())
        {
            if (!slot.HasPlayer()) continue;
            participants[side].push_back(
                Participant{RecordRef(slot.player.index, kKindPlayer), slot.position});
            // A copy: what ComputeTeamTotals and WriteMatchRecord change afterwards is this entry,
            // not the team slot.
            sheet.lineup[side][n++] = slot;
        }
        sheet.SetLineupCount(side, n);
    }
}

// Does nothing for a competition that has no statistics class. Needs the line-up from
// BuildParticipants; a participant without an entry there, or no longer active, is passed over.
void cHAM::UpdateSeasonStats()
{
    int32_t statsClass = -1;
    if (!LookupSeasonStatsClass(CompetitionRef(), statsClass)) return;
    for (int32_t side = 0; side < 2; ++side)
        for (const cHAMSide::Participant& part : m_running.participants[side])
        {
            cPlayer* p = part.player.GetPlayer();
            const S* slot = m_running.sheet.FindLineupEntry(part.player);
            if (!p || !p->IsActive() || !slot) continue;
            SeasonMatchFigures f;
            f.minutes = slot->Get(S::kMinutes);
            // Tackles are filled from the contribution field and pass completion from the mark,
            // the same pairing that the rating and the match record use.
            f.tackles = slot->Get(S::kContribution);
            f.passCompletion = slot->Get(S::kMark);
            // Adding 0.5 before the cut rounds to the nearest whole number: 6.4 is stored as 6,
            // 6.5 as 7.
            f.rating = static_cast<uint32_t>(m_running.GetPlayerRating(part.player, side) + 0.5f);
            f.sendingsOff = slot->Get(S::kSentOff);
            f.cautions = slot->Get(S::kCautions);
            f.goals = slot->Get(S::kGoals);
            f.shots = slot->Get(S::kShots);
            f.shotsOnTarget = slot->Get(S::kOnTarget);
            p->SeasonStats().AddMatchFigures(statsClass, f);
        }
}

// Unlike the season statistics, this leaves out a participant with 0 minutes, so he gains neither
// a rating nor an appearance.
void cHAM::UpdateRatings()
{
    const bool european = m_fixture && m_fixture->IsEuropean();
    for (int32_t side = 0; side < 2; ++side)
        for (const cHAMSide::Participant& part : m_running.participants[side])
        {
            cPlayer* p = part.player.GetPlayer();
            const S* slot = m_running.sheet.FindLineupEntry(part.player);
            if (!p || !p->IsActive() || !slot || slot->Get(S::kMinutes) == 0) continue;
            const float rating = m_running.GetPlayerRating(part.player, side);
            // Rounded to a whole mark first and scaled afterwards, so 6.7 adds 700, not 670.
            const uint32_t r = static_cast<uint32_t>(rating + 0.5f) * 100;
            PlayerFields& f = p->Fields();
            if (european)
            {
                // European matches are counted in bits 19 to 23 of the counters and their ratings
                // summed in bits 0 to 14 of seedWord. The continue keeps them out of the domestic
                // sums, the contract's appearances and the domestic match count.
                f.counters = AddBits(f.counters, 19, 5, 1);
                f.seedWord = AddBits(f.seedWord, 0, 15, r);
                continue;
            }
            f.ratingsB = AddBits(f.ratingsB, 0, 12, r);
            // Bits 29 to 31 of the word whose low 15 bits hold the European sum; the two fields do
            // not touch.
            f.seedWord = AddBits(f.seedWord, 29, 3, 1);
            f.ratingsA = AddBits(f.ratingsA, 0, 14, r);
            // The same word holds two sums, one in the low 14 bits and one in the 18 above, and
            // both take this rating.
            f.ratingsA = AddBits(f.ratingsA, 14, 18, r);
            f.flags = AddBits(f.flags, 3, 5, 1);
            if (cTransferContract* contract = ClauseContractOf(*p)) contract->AddAppearance();
            // Goes through the helper and not AddBits because the mark in bit 31 has to move with
            // the count: the fifteenth match sets it.
            SetDomesticMatches(f, ((f.counters >> 12) & 0x7F) + 1);
        }
}

// Gathers the line-up figures into a frame and leaves the formula to RatePlayer. The side must be
// the player's own, since it decides which goals count as scored and which as conceded. A player
// without a line-up entry rates 0.
float cHAMSide::GetPlayerRating(const RecordRef& player, int32_t side) const
{
    const S* slot = sheet.FindLineupEntry(player);
    if (!slot) return 0.0f;
    RatingFrame frame;
    frame.player = player;
    frame.positionCode = slot->position;
    // Holds the goals of the player's own side, not goals put into his own net.
    frame.ownGoals = static_cast<int32_t>(sheet.GetTotals(side).Get(T::kGoals));
    frame.goalsAgainst = static_cast<int32_t>(sheet.GetTotals(1 - side).Get(T::kGoals));
    frame.saves = static_cast<int32_t>(slot->Get(S::kSaves));
    frame.fouls = static_cast<int32_t>(slot->Get(S::kFouls));
    frame.onTarget = static_cast<int32_t>(slot->Get(S::kOnTarget));
    // Derived, not stored: 5 shots with 3 on target leave 2 off target.
    frame.offTarget = static_cast<int32_t>(slot->Get(S::kShots)) - frame.onTarget;
    frame.goals = static_cast<int32_t>(slot->Get(S::kGoals));
    frame.tackles = static_cast<int32_t>(slot->Get(S::kContribution));
    frame.passCompletion = static_cast<int32_t>(slot->Get(S::kMark));
    return cMatchRecord::RatePlayer(frame);
}

// Sums the line-up entries and overwrites the side's totals, so BuildParticipants must have run.
// Goals are not summed; they are the fixed figure that the shots on target are then raised to
// meet.
void cHAMSide::ComputeTeamTotals()
{
    for (int32_t side = 0; side < 2; ++side)
    {
        T& totals = sheet.GetTotals(side);
        S* block = sheet.GetLineupBlock(side);
        const int32_t n = sheet.lineupCount[side];
        const auto sum = [&](HAMField f)
        {
            uint32_t s = 0;
            for (int32_t i = 0; i < n; ++i)
                s += block[i].Get(f);
            return s;
        };
        totals.Set(T::kShots, sum(S::kShots));
        totals.Set(T::kOnTarget, sum(S::kOnTarget));
        totals.Set(T::kPasses, sum(S::kPasses));
        totals.Set(T::kBlocked, sum(S::kBlocked));
        totals.Set(T::kCounterB, sum(S::kRestarts));
        totals.Set(T::kContribution, sum(S::kContribution));
        // A goal is a shot on target: top up from the eleventh entry backwards.
        const uint32_t goals = totals.Get(T::kGoals);
        // Each entry gets at most one extra shot on target. With 14 entries, 3 goals and 1 shot on
        // target, entries 10 and 9 gain one each and the loop stops. With eleven or more entries,
        // entry 0 is never reached.
        for (int32_t i = std::min(n, 11) - 1, visited = 0;
             i >= 0 && visited < 10 && totals.Get(T::kOnTarget) < goals; --i, ++visited)
        {
            S& slot = block[i];
            slot.Add(S::kOnTarget, 1);
            totals.Add(T::kOnTarget, 1);
            // Keeps shots from falling below shots on target: an entry at 2 and 2 becomes 3 and 3,
            // one at 4 shots and 2 on target only moves to 3 on target.
            if (slot.Get(S::kShots) < slot.Get(S::kOnTarget))
            {
                slot.Add(S::kShots, 1);
                totals.Add(T::kShots, 1);
            }
        }
    }
}

// Rewrites the fixture's record from nothing. It also changes the running match: participants
// trade places, and cards that do not fit the record are cleared from the line-up entries.
void cHAM::WriteMatchRecord()
{
    if (!m_fixture) return;
    cMatchRecord& record = m_fixture->GetMatchRecord();
    record.Clear();
    cHAMSheet& sheet = m_running.sheet;
    for (int32_t side = 0; side < 2; ++side)
    {
        const T& totals = sheet.GetTotals(side);
        // The goal records' flag byte marks a penalty, not an own goal: the simulator scores no own goals.
        for (const T::Goal& g : totals.goals)
            if (g.scorer.index != 0)
                record.AddGoal(side, g.scorer.index, static_cast<uint32_t>(g.minute), false);
        // Kind 0 marks an unused injury record. The index is kept, so an injury sits at the same
        // number in the match record.
        for (int32_t i = 0; i < T::kInjuryRecords; ++i)
            if (totals.injuries[i].kind != 0)
                record.SetInjury(side, i,
                                 MatchInjury{totals.injuries[i].player.index,
                                             static_cast<uint32_t>(totals.injuries[i].kind),
                                             totals.injuries[i].minute});
        // A substitution left the incoming player in the outgoing one's place: each substituted player takes
        // his place back from his replacement, the places keeping their position bytes.
        std::vector<cHAMSide::Participant>& list = m_running.participants[side];
        // Say B came on for A: B stands at place 5 and A at place 12. On reaching A the loop finds
        // B and swaps the two, so A is back at 5 and B at 12.
        for (size_t i = 0; i < list.size(); ++i)
        {
            const S* slot = sheet.FindLineupEntry(list[i].player);
            if (!slot || slot->Get(S::kSubMinute) == 0) continue;
            const uint32_t replacement = slot->Get(S::kReplacedBy);
            for (cHAMSide::Participant& other : list)
                if (other.player.index == replacement)
                {
                    // Only the players are swapped, so each takes on the position of the place he
                    // moves to.
                    std::swap(other.player, list[i].player);
                    break;
                }
        }
        // The place in the list becomes the place in the record, which is why the swaps above must
        // be finished first. Places past the record's size are not written.
        for (size_t i = 0; i < list.size() && i < static_cast<size_t>(cMatchRecord::kLineupSize); ++i)
        {
            S* found = sheet.FindLineupEntry(list[i].player);
            if (!found) continue;
            S& slot = *found;
            const uint32_t player = list[i].player.index;
            if (slot.Get(S::kSubMinute) != 0)
                record.AddSubstitution(side, slot.Get(S::kReplacedBy), player, slot.Get(S::kSubMinute));
            // A booking the record has no room for is taken off the player, so his figures agree with it.
            if (slot.Get(S::kCautions) != 0 && record.AddBooking(side, player, slot.Get(S::kBookingMinute), 0) == 0)
            {
                slot.Set(S::kCautions, 0);
                slot.Set(S::kBookingMinute, 0);
            }
            // AddBooking is called only for a player with the card, and a return of 0 means it was
            // not stored. The last argument is 0 for a caution and 1 for a sending-off.
            if (slot.Get(S::kSentOff) != 0 && record.AddBooking(side, player, slot.Get(S::kSentOffMinute), 1) == 0)
            {
                slot.Set(S::kSentOff, 0);
                slot.Set(S::kSentOffMinute, 0);
            }
            cLineupEntry e;
            e.player = player;
            e.minutes = slot.Get(S::kMinutes);
            e.passCompletion = slot.Get(S::kMark);
            e.passes = slot.Get(S::kPasses);
            e.tackles = slot.Get(S::kContribution);
            // Taken from the participant, not the line-up entry, so it is the position of the
            // place after the swaps.
            e.position = static_cast<int8_t>(list[i].position);
            // The match statistics table belongs to the game core; without one the entry keeps its
            // default index.
            if (g_GameCore)
                e.statsIndex =
                    Game().matchStats.Intern(slot.Get(S::kShots), slot.Get(S::kOnTarget), slot.Get(S::kFouls),
                                             slot.Get(S::kSaves), slot.Get(S::kRestarts));
            const uint32_t marks = slot.Get(S::kShootout);
            // A kick taken and scored is stored as 2; other combinations keep the low two bits as
            // they are.
            e.shootOutKick = (marks & S::kKickTaken) && (marks & S::kKickScored) ? 2 : marks & 3;
            record.SetLineupEntry(side, static_cast<int32_t>(i), e);
        }
        record.SetCorners(side, totals.Get(T::kCorners));
    }
    // The attendance marks the fixture as played: a played match always records one.
    record.SetAttendance(static_cast<uint32_t>(std::max(1, sheet.attendance)));
    record.SetExtraTime((m_running.flags & cHAMSide::kExtraTime) != 0);
    record.SetShootout((m_running.flags & cHAMSide::kShootout) != 0);
}
