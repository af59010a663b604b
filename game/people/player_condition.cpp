/*
 * Keeps a player's condition, injuries, recent form and morale up to date, day by day and after
 * matches. Condition is packed into a shared attributes word and changed through one setter, which
 * daily recovery, injury and healing go through. An injury first costs condition, is then counted
 * down by the day step, and ends in a return to play or in the player being regenerated. The
 * after-match step reads season totals and fixtures and turns them into events and messages. Many
 * branches draw from a common random sequence, so the number and order of draws is part of the
 * behaviour.
 */
#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/squad_review.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/game_time.h"
#include "game/world/game_random.h"
#include "game/world/record_ref_list.h"
#include "game/world/save_record.h"

namespace
{
// Condition takes bits 7 to 13 of the attributes word. Seven bits can hold up to 127, so the
// reader has to clamp as well as the writer.
constexpr uint32_t kConditionShift = 7;
constexpr uint32_t kConditionMask = 0x7Fu << kConditionShift;
constexpr uint32_t kMaxRecent = 20;
} // namespace

namespace
{
// A fresh condition from the player generator, for a value of none: apart, so the common store stays small
// enough to be inlined into the daily recovery.
[[gnu::noinline]] int32_t DrawFreshCondition()
{
    // The state is fetched, advanced by the draw and stored again; without the store the next
    // fresh condition would repeat this one.
    uint32_t state = cPlayer::GetPlayerRandomState();
    const float u = GameRandom::NextFloat(state);
    cPlayer::SetPlayerRandomState(state);
    // The cast drops the fraction: a draw of 0.5 gives 60 + 17 = 77.
    return 60 + static_cast<int32_t>(35.0f * u);
}
} // namespace

// Zero or less is a request for a fresh random condition, not a low value. A caller who wants the
// lowest condition must pass 1.
void cPlayer::SetCondition(int32_t value)
{
    if (value > 100) value = 100;
    if (value <= 0) value = DrawFreshCondition();
    // The other attributes share this word, so just the seven condition bits are cleared before
    // the new value goes in; 100 is stored as 100 << 7 = 12800.
    m_Fields.attributes = (m_Fields.attributes & ~kConditionMask) | static_cast<uint32_t>(value)
                                                                        << kConditionShift;
}

int32_t cPlayer::GetCondition() const
{
    const int32_t c = static_cast<int32_t>((m_Fields.attributes & kConditionMask) >> kConditionShift);
    // A stored zero reads as 1, so adding a gain to the result cannot hand SetCondition a zero and
    // draw a fresh value by accident.
    return c == 0 ? 1 : (c > 100 ? 100 : c);
}


namespace
{
// Both terms for every rating byte and for the appearances a season's counters can hold, worked out once by
// the formulas themselves: a float division is rounded the same wherever it is done, so a value looked up is
// the one the division would give, and the daily pass of every player is spared two divisions.
constexpr int32_t kTabledAppearances = 5 * 63 + 1;
// The gain table has an entry for each value a byte can take, which is why its lookup needs no
// range check. The appearances table ends at 315 and its lookup does check.
struct ConditionTerms
{
    float gain[256];
    float share[kTabledAppearances];
    ConditionTerms()
    {
        for (int32_t r = 0; r < 256; ++r)
            gain[r] = static_cast<float>(r) / 100.0f * 8.0f;
        for (int32_t n = 0; n < kTabledAppearances; ++n)
            share[n] = static_cast<float>(n) / 35.0f * 0.25f;
    }
};
// Filled by a constructor at static initialisation, so the lookups must not be used by another
// file's static initialisers, whose order against this one is not fixed.
const ConditionTerms kConditionTerms;
} // namespace

// The gain is 8 points at a rating of 100 and in proportion below it: a rating of 50 gives 4.0.
float ConditionGainOfRating(uint8_t rating)
{
    return kConditionTerms.gain[rating];
}

float ConditionShareOfAppearances(int32_t appearances)
{
    // Counts outside the table fall through to the same formula, so the table's size affects speed
    // and not results. 35 appearances give a share of 0.25.
    if (appearances >= 0 && appearances < kTabledAppearances) return kConditionTerms.share[appearances];
    return static_cast<float>(appearances) / 35.0f * 0.25f;
}

// Gives a computer club's player his daily gain. With a rating of 80 the gain starts at 6.4; a
// draw of 0.5 takes an eighth and leaves 5.6; 35 appearances take a quarter and leave 4.2, so
// condition rises by 4. Every path returns 1, so the result tells the caller nothing.
int32_t cPlayer::RecoverCondition(const cGameDay& today, cClub* club)
{
    if (!club || club->IsHumanManaged()) return 1;
    // An injured player spends the day on his injury and gets no ordinary recovery, even if the
    // injury ends today.
    if (IsInjured())
    {
        InjuryDayStep(today, club);
        return 1;
    }
    float a = ConditionGainOfRating(club->GetRatingByte());
    // Only gains above 2.0, that is ratings of 26 and up, are varied, by at most about a quarter.
    // Lower ratings use no random number, so moving the draw out of this test would shift the
    // sequence.
    if (a > 2.0f)
    {
        const float u = GameRandom::ToUnitFloat(NextRandom());
        a -= a * (u * 0.25f);
    }
    a -= a * ConditionShareOfAppearances(GetSeasonAppearances());
    // The fraction is dropped, so a gain below 1 adds nothing that day. SetCondition caps the sum
    // at 100.
    SetCondition(GetCondition() + static_cast<int32_t>(a));
    return 1;
}

void cPlayer::RecordResult(bool won)
{
    // The newest result enters at bit 0 and the older ones move up one place; anything but a win
    // is recorded as 0.
    m_Fields.recentMask = m_Fields.recentMask * 2 + (won ? 1u : 0u);
    if (m_Fields.recentCount < kMaxRecent) ++m_Fields.recentCount;
}

// Counts the set bits among the recorded results: 9 wins in 12 matches give 75. Under 10 matches
// the answer is 100, so a short record does not count against him.
int32_t cPlayer::GetRecentFormPercent() const
{
    const uint32_t count = m_Fields.recentCount > kMaxRecent ? kMaxRecent : m_Fields.recentCount;
    if (count < 10) return 100;
    const uint32_t wins =
        static_cast<uint32_t>(__builtin_popcount(m_Fields.recentMask & ((1u << count) - 1)));
    return static_cast<int32_t>(wins * 100 / count);
}

bool cPlayer::HasBrokenRun() const
{
    // 0x7FE is ten ones above a zero in the lowest bit: ten wins in a row and then a newest match
    // that was not won. One more result of either kind ends the state.
    return m_Fields.recentCount > 10 && (m_Fields.recentMask & 0x7FF) == 0x7FE;
}

int32_t cPlayer::GetAverageRating() const
{
    // The total is put together from two packed words and the match count from two counters. The
    // result is in hundredths, as PostMoraleMessages divides it by 100: a total of 13000 over 20
    // matches gives 650, read there as 6.5. No matches gives 0.
    const uint32_t sum = (m_Fields.ratingsA >> 14) + (m_Fields.seedWord & 0x7FFF);
    const uint32_t matches = ((m_Fields.counters >> 12) & 0x7F) + ((m_Fields.counters >> 19) & 0x1F);
    return matches == 0 ? 0 : static_cast<int32_t>(sum / matches);
}

// --- Injuries

namespace
{
constexpr uint32_t kMinutesPerDay = GameTime::kMinutesPerDay;
constexpr int32_t kPhysioRecoverySkill = 46;
constexpr int32_t kFirstIllness = 34;
constexpr RecordRef kNoObject{1, 61};
constexpr RecordRef kArgumentObject{0, 61};
constexpr RecordRef kPressObject{1, kKindPressCharacter};

// The standings' score of a question for a person; -1 (it does not apply) outside a game.
float QuestionScore(const RecordRef& person, int32_t question)
{
    const cGameCore* game = g_GameCore;
    return game ? game->standings.GetQuestionScore(person, question) : -1.0f;
}

float UnitDraw()
{
    return GameRandom::ToUnitFloat(NextRandom());
}

RecordRef BoardOf(const cClub& club)
{
    return RecordRef(club.GetIndex(), kKindClubBoard);
}

// Does nothing outside a game. A counter of 0 means the post keeps the counter it was constructed
// with.
void Post(int32_t type, const RecordRef& object, const RecordRef& arg0 = {}, const RecordRef& arg1 = {},
          uint8_t counter = 0)
{
    cGameCore* game = g_GameCore;
    if (!game) return;
    InformerPost post;
    post.type = type;
    post.about = object;
    post.args[0] = arg0;
    post.args[1] = arg1;
    if (counter != 0) post.counter = counter;
    game->informer.Post(post);
}
} // namespace

void cPlayer::InjureAtOnce(int32_t type, uint32_t now)
{
    cInjury injury;
    injury.SetType(type);
    injury.RollDuration();
    injury.SetDateInjured(now);
    ApplyInjury(injury);
    // Whatever loss ApplyInjury worked out, he ends at the bottom. The value is 1 because 0 would
    // draw a fresh condition.
    SetCondition(1);
}

void cPlayer::ApplyInjury(const cInjury& injury)
{
    // Type 0 means no injury, so the record is stored without any loss of condition, event or
    // search for a replacement.
    if (injury.GetType() == 0)
    {
        m_Injury = injury;
        return;
    }
    cClub* club = GetClub();
    float loss = static_cast<float>(GetInjuryType(injury.GetType()).conditionLoss);
    const RecordRef physioRef = club ? club->Personnel().GetPhysioRef() : RecordRef();
    if (const cPerson* physio = physioRef.GetPerson())
    {
        // The physio's aptitude softens the loss, by half at an aptitude of 1: a loss of 40 with
        // an aptitude of 0.5 becomes 40 - 10 = 30.
        const float k = physio->GetSkillAptitude(kPhysioRecoverySkill);
        if (k > 0.0f) loss -= loss * 0.5f * k;
    }
    // A loss beyond the condition leaves him at the bottom; it never draws him a fresh condition.
    const int32_t condition = GetCondition() - static_cast<int32_t>(loss);
    SetCondition(condition < 1 ? 1 : condition);
    m_Injury = injury;
    if (!club) return;
    if (club->IsHumanManaged())
    {
        // A human manager gets an event to react to; the search for a loan replacement below is
        // for computer clubs.
        if (cGameCore* game = g_GameCore)
            game->progressor.RecordEvent(kEventInjury, 0, GetRef(), 0, 0, RecordRef(), RecordRef());
        return;
    }
    const int32_t rating = club->GetRating();
    // Two bits of the player's own seed word decide, not a draw: values 0 and 1 of the four let
    // the search go on. A club rated 70 looks for the same position between 60 and 80.
    if (club->GetFinancialStatus() <= 2 && ((m_Fields.seedWord >> 27) & 3) < 2)
        if (g_GameCore) AiFindLoanTarget(*club, GetPosition(), rating - 10, rating + 10);
}

void cPlayer::EndInjury()
{
    // The type is kept in the low byte of the last-injury word before the record is cleared below;
    // afterwards it could no longer be read.
    m_Fields.lastInjuryWord =
        (m_Fields.lastInjuryWord & ~0xFFu) | (static_cast<uint32_t>(m_Injury.GetType()) & 0xFF);
    // Type, dates, durations and the diagnosed flag go; the recovery value, the return condition and the
    // other flags stay.
    uint8_t bytes[cInjury::kRecordSize];
    // The record is edited in its saved form: written to bytes, changed there and read back. The
    // offsets below are those of cInjury's record, so a change to that layout must be followed
    // here. The word at 20 is left out of the list and survives.
    cRecordWriter writer(bytes, sizeof bytes);
    m_Injury.Write(writer, 0);
    cRecordReader reader(bytes, sizeof bytes);
    writer.U32(0, reader.U32(0) & ~(static_cast<uint32_t>(cInjury::kDiagnosed) << 8));
    for (size_t at : {4, 8, 12, 16, 24, 28})
        writer.U32(at, 0);
    cRecordReader cleared(bytes, sizeof bytes);
    m_Injury.Read(cleared, 0);
}

void cPlayer::HealInjury(int32_t condition)
{
    // A condition of -1 means the injury's own return value, which is read before EndInjury clears
    // the record.
    SetCondition(condition == -1 ? m_Injury.GetRecoveryRate(GetRef()) : condition);
    EndInjury();
}

// Takes one day off the injury and, once it has run out, decides between the end of his career and
// a return. RecoverCondition calls it for computer clubs alone; the branches for a human club
// serve other callers.
void cPlayer::InjuryDayStep(const cGameDay& today, cClub* club)
{
    const bool human = club && club->IsHumanManaged();
    // A human manager's physio counts the injury down himself.
    if (human && club->Personnel().GetPhysioRef().IsOfKind(kKindPhysio)) return;
    m_Injury.Recover(static_cast<float>(kMinutesPerDay), today.time);
    // Still injured, or no injury to begin with: nothing more happens today and no random number
    // is used.
    if (m_Injury.GetType() == 0 || m_Injury.IsActive()) return;

    const InjuryType& type = GetInjuryType(m_Injury.GetType());
    // The chance is a percentage: at 95, a draw above 0.95 ends his career. He is then
    // regenerated, and the return skips the healing steps meant for a player who comes back.
    if (UnitDraw() > static_cast<float>(type.fullRecoveryChance) / 100.0f)
    {
        if (human) Post(kMsgPlayerInjuryEndsCareer, BoardOf(*club), GetRef());
        Regenerate();
        return;
    }
    // Whole weeks and four-week months, rounded down. 90 days are 12 weeks and 3 months, enough
    // for the long-injury messages; 63 days are 9 weeks and 2 months, marked long but still short
    // of the three months tested below.
    const uint32_t days = (today.time - m_Injury.GetDateInjured()) / kMinutesPerDay;
    bool longInjury = false;
    uint32_t months = 0;
    if (days > 14)
    {
        const uint32_t weeks = days / 7;
        if (weeks > 8)
        {
            months = weeks / 4;
            longInjury = true;
        }
    }
    if (human)
    {
        // A long absence takes precedence over illness, so an illness of three months or more is
        // reported as a long injury.
        int32_t message = kMsgPlayerBackFromInjury;
        if (longInjury && months >= 3)
            message = kMsgPlayerBackFromLongInjury;
        else if (m_Injury.IsIllness())
            message = kMsgPlayerBackFromIllness;
        Post(message, BoardOf(*club), GetRef());
    }
    else if (club && longInjury && months >= 3)
        Post(kMsgOtherClubPlayerBack, kNoObject, GetRef());
    // Must come before EndInjury, since the value is taken from the injury about to be cleared.
    SetCondition(m_Injury.GetRecoveryRate(GetRef()));
    EndInjury();
}

// True means the roll came up, not that he was hurt: with no club or without a full squad it
// returns true and leaves him fit.
bool cPlayer::CheckRelapse(cClub* club)
{
    const int32_t last = GetLastInjuryType();
    if (IsInjured() || last == 0) return false;
    const float u = UnitDraw();
    // Turns a yearly percentage into a chance for each call, so it expects one call a day: 73
    // gives 73 / 36500 = 0.002.
    if (u >= static_cast<float>(GetInjuryType(last).recurrencePerYear) / 36500.0f) return false;
    if (!club || !club->HasFullSquad()) return true;
    cInjury injury;
    injury.Start(last, 1);
    ApplyInjury(injury);
    RecordRef object;
    if (!club->IsHumanManaged())
        object = kArgumentObject;
    else if (club->Personnel().GetPhysioRef().IsSet())
        object = club->Personnel().GetPhysioRef();
    else
        object = BoardOf(*club);
    Post(kMsgPlayerInjuryRelapse, object, GetRef());
    return true;
}

bool cPlayer::CheckIllness(cClub* club)
{
    if (IsInjured()) return false;
    // One remainder in 5000 lets the illness through, so the chance is 0.02 percent for each call.
    if (NextRandom() % 5000 != 999) return false;
    // A club with fewer than 17 available players is spared, yet the result is still true, as in
    // CheckRelapse.
    if (!club || CountAvailablePlayers(*club) < 17) return true;
    cInjury illness;
    // Picks one of the four types 34 to 37. The 0 passed here is where CheckRelapse passes 1.
    illness.Start(kFirstIllness + static_cast<int32_t>(NextRandom() % 4), 0);
    ApplyInjury(illness);
    return true;
}

// The lesson is completed first and its result returned whatever follows; the risk of injury falls
// on this player, who teaches, not on the learner as such.
int32_t cPlayer::TeachSkill(cCharacter* learner, uint32_t skillType, uint32_t points)
{
    const int32_t taught = cPerson::TeachSkill(learner, skillType, points);
    if ((m_Fields.flags & kFlagBackground) || IsInjured()) return taught;
    const float u1 = UnitDraw();
    const float u2 = UnitDraw();
    // Both numbers are drawn before either is tested, so the sequence moves by two each time. With
    // an aptitude of 0.4 the risk is 0.6 * 0.0005, or 3 in 10000 lessons.
    if (u1 < GetSkillAptitude(skillType) || u2 < 0.9995f) return taught;
    cClub* club = GetClub();
    if (!club || club->Personnel().CountInjuredOfType(0) >= 2) return taught;
    // A fresh record (dated now) with a rolled duration; it is not started as a relapse or an illness is.
    cInjury injury;
    injury.SetType(PickRandomInjuryType(3, GetPosition() == 5 ? 1 : 0));
    injury.RollDuration();
    ApplyInjury(injury);
    if (club->IsHumanManaged())
    {
        const RecordRef physio = club->Personnel().GetPhysioRef();
        Post(kMsgPlayerTrainingInjury, physio.IsSet() ? physio : BoardOf(*club), GetRef());
    }
    return taught;
}

// --- Match form, after-match step and morale

namespace
{
constexpr int32_t kRatingsListCapacity = 128;
constexpr int32_t kMatchesForMorale = 15;
constexpr uint32_t kMilestoneGoals10 = 1u << 22;
constexpr uint32_t kMilestoneGoals20 = 1u << 23;
constexpr uint32_t kMilestoneSendingsOff5 = 1u << 24;
constexpr uint32_t kMilestoneSendingsOff10 = 1u << 25;

int32_t SeasonMatches(const PlayerFields& f)
{
    // The same two counters that GetAverageRating divides by; they must be read alike in both
    // places.
    return static_cast<int32_t>(((f.counters >> 12) & 0x7F) + ((f.counters >> 19) & 0x1F));
}
} // namespace

// Writes ratings times ten, so 7.5 becomes 75, and returns how many it wrote. The fixture count is
// the length of the whole list, including matches he missed, so it can exceed the result. Outside
// a club both are 0.
int32_t cPlayer::GetRecentMatchRatings(int32_t* values, int32_t capacity, int32_t& fixtureCount,
                                       const RecordRef& competition) const
{
    fixtureCount = 0;
    const RecordRef club = GetClubRef();
    if (!club.IsOfKind(kKindClub)) return 0;
    RecordRefList fixtures(kRatingsListCapacity);
    const cFixSystem& fixSystem = Game().compSystem.GetFixSystem();
    fixSystem.ListClubFixtures(club, competition, fixtures);
    int32_t written = 0;
    for (int32_t i = 0; i < fixtures.GetLength(); ++i)
    {
        PlayerFixtureFacts facts;
        if (!fixSystem.GetPlayerFacts(fixtures.Get(i), GetRef(), club, facts) || !facts.played) continue;
        if (!values || written >= capacity) continue;
        // A match marked as played in which he was not in the lineup still takes a place in the
        // array, with 0.
        values[written++] = facts.inLineup ? static_cast<int32_t>(facts.rating * 10.0f) : 0;
    }
    fixtureCount = fixtures.GetLength();
    return written;
}

void cPlayer::AfterMatch()
{
    if (!GetClubRef().IsOfKind(kKindClub)) return;
    const cFixSystem& fixSystem = Game().compSystem.GetFixSystem();
    const cClub* club = GetClub();
    const bool human = club && club->IsHumanManaged();
    if (human)
    {
        // Each milestone once a season; the players table clears the marks at the season's reset.
        const int32_t goals = m_Fields.seasonStats.GetGoals(RecordRef(), kStatsAll);
        const int32_t sendingsOff = m_Fields.seasonStats.GetRedCards(RecordRef(), kStatsAll);
        const struct
        {
            int32_t count, reached;
            uint32_t mark;
            int32_t event;
        } milestones[] = {
            {goals, 10, kMilestoneGoals10, kEventGoalMilestone},
            {goals, 20, kMilestoneGoals20, kEventGoalMilestone},
            {sendingsOff, 5, kMilestoneSendingsOff5, kEventSendingOffMilestone},
            {sendingsOff, 10, kMilestoneSendingsOff10, kEventSendingOffMilestone},
        };
        // Each row has its own mark, so a player who goes from 9 goals to 20 between two calls
        // gets both events, each carrying the actual count of 20.
        for (const auto& m : milestones)
            if (m.count >= m.reached && !(m_Fields.flags & m.mark))
            {
                m_Fields.flags |= m.mark;
                Game().progressor.RecordEvent(m.event, 0, GetRef(), 0, m.count, RecordRef(),
                                              RecordRef());
            }
    }
    if (SeasonMatches(m_Fields) < kMatchesForMorale) return;
    PostMoraleMessages();
    if (GetPositionCategory(GetPosition()) != kPositionCategoryATT) return;

    // The drought: his club's latest league matches he played in without scoring, up to his last goal. Only
    // a human club's player hears of it, so only his is counted (the count only reads); the number of
    // matches looked at is drawn for every player all the same.
    const int32_t recent = 10 + static_cast<int32_t>(NextRandom() % 5);
    int32_t drought = 0;
    if (human)
    {
        RecordRefList fixtures(32);
        fixSystem.ListRecentLeagueFixtures(GetClubRef(), recent, fixtures);
        // Walks back from the end of the list. Matches he took no part in are passed over: they
        // neither add to the drought nor end it. Blank, missed, blank after a goal makes 2.
        for (int32_t i = fixtures.GetLength() - 1; i >= 0; --i)
        {
            PlayerFixtureFacts facts;
            if (!fixSystem.GetPlayerFacts(fixtures.Get(i), GetRef(), GetClubRef(), facts)) continue;
            if (!facts.played || !facts.clubTookPart || !facts.inLineup) continue;
            if (facts.goals > 0) break;
            ++drought;
        }
    }
    const int32_t g = m_Fields.seasonStats.GetGoals(RecordRef(), kStatsLeague);
    const int32_t a = m_Fields.seasonStats.GetAppearances(RecordRef(), kStatsLeague);
    // 12 league goals in 16 appearances make exactly 0.75 and qualify. The draw stands last, so it
    // is made just for those who do.
    if (g > 0 && a > 10 && static_cast<float>(g) / static_cast<float>(a) >= 0.75f && NextRandom() % 10 == 0)
    {
        // Built by hand because Post takes references as arguments, while two of these are plain
        // numbers.
        InformerPost post;
        post.type = kMsgPlayerScoringRate;
        post.about = kArgumentObject;
        post.args[0] = GetRef();
        post.args[1] = g;
        post.args[2] = a;
        Game().informer.Post(post);
    }
    // Between 10 and 14 matches were looked at, so when 10 was drawn he must have played in all of
    // them without a goal.
    if (human && drought >= 10 && NextRandom() % 5 == 0) Post(kMsgPlayerDrought, kPressObject, GetRef());
}

void cPlayer::PostMoraleMessages()
{
    // Lets about one call in ten through. The match count is tested first, so a player below it
    // uses no random number.
    if (SeasonMatches(m_Fields) < kMatchesForMorale || NextRandom() % 100 < 90) return;
    cStandings& standings = Game().standings;
    const cClub* club = GetClub();
    const bool human = club && club->IsHumanManaged();
    const uint8_t counter = human ? 0 : 2;
    const float s = standings.GetQuestionScore(GetRef(), human ? 9 : 1);
    const float average = static_cast<float>(GetAverageRating()) / 100.0f;
    // A score above 35 ends the matter for good and bad form alike, including the praise further
    // down.
    if (s > 35.0f) return;
    if (average < 6.5f)
    {
        if (club)
        {
            // Rivals for his place: the same position, content, and as good as he is within ten.
            const RecordRefList& squad = club->Personnel().GetSquad();
            for (int32_t i = 0; i < squad.GetLength(); ++i)
            {
                const RecordRef ref = squad.Get(i);
                if (!ref.IsOfKind(kKindPlayer) || ref == GetRef()) continue;
                const cPerson* person = ref.GetPerson();
                if (!person) continue;
                const cPlayer& rival = *static_cast<const cPlayer*>(person);
                if (rival.GetPosition() != GetPosition() || standings.GetQuestionScore(ref, 1) <= 50.0f) continue;
                const int32_t gap = rival.GetAbility() - GetAbility();
                if (gap < -10 || gap > 10) continue;
                Post(kMsgPlayerRivalForPlace, kArgumentObject, GetRef(), ref, counter);
                // At a computer club the first rival found is the whole message. At a human club
                // every rival is reported, and the message about his role follows.
                if (!human) return;
            }
        }
        Post(kMsgPlayerUnhappyRole, kArgumentObject, GetRef(), RecordRef(), counter);
    }
    // Averages from 6.5 up to 8.5 produce nothing.
    if (average >= 8.5f)
    {
        int32_t message = 0;
        switch (GetPositionCategory(GetPosition()))
        {
        case kPositionCategoryATT:
            message = kMsgPlayerInFormAttacker;
            break;
        case kPositionCategoryDEF:
            message = kMsgPlayerInFormDefender;
            break;
        case kPositionCategoryMID:
            message = GetPosition() >= 12 && GetPosition() <= 14 ? kMsgPlayerInFormCentralMidfielder
                                                                 : kMsgPlayerInFormMidfielder;
            break;
        case kPositionCategoryGK:
            message = kMsgPlayerInFormGoalkeeper;
            break;
        default:
            return;
        }
        Post(message, kArgumentObject, GetRef(), RecordRef(), counter);
    }
}

// Four question scores are turned round, so that a high score lowers morale, then averaged and
// scaled. Scores of 40, 60, 50 and 50 add up to 200, which is half the scale: 40 on a scale of 80.
int32_t cPlayer::GetMorale() const
{
    const cClub* club = GetClub();
    static constexpr int32_t kHumanQuestions[4] = {2, 8, 5, 9};
    static constexpr int32_t kComputerQuestions[4] = {0, 3, 4, 1};
    const int32_t* questions = club && club->IsHumanManaged() ? kHumanQuestions : kComputerQuestions;
    float sum = 0.0f;
    for (int32_t i = 0; i < 4; ++i)
        sum += 100.0f - QuestionScore(GetRef(), questions[i]);
    // The floor is on the sum, so one very high score can be offset by the others. GetStandingMean
    // floors each part instead.
    if (sum < 0.0f) sum = 0.0f;
    return static_cast<int32_t>(sum * 0.25f / 100.0f * static_cast<float>(GetMoraleScale()));
}

// Each half is floored before averaging: scores of 30 and 120 give 70 and 0, so 35.
int32_t cPlayer::GetStandingMean() const
{
    float a = 100.0f - QuestionScore(GetRef(), 2);
    float b = 100.0f - QuestionScore(GetRef(), 3);
    if (a < 0.0f) a = 0.0f;
    if (b < 0.0f) b = 0.0f;
    return static_cast<int32_t>((a + b) * 0.5f);
}
