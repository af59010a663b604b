#include "game/match/match_team.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/clubs/club.h"
#include "game/clubs/tactics.h"
#include "game/competitions/fixture.h"
#include "game/inbox/informer.h"
#include "game/match/match_engine.h"
#include "game/people/injury.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"

namespace
{
constexpr int32_t kEventGoal = 55;
constexpr int32_t kEventCaution = 64;
constexpr int32_t kEventSendingOff = 65;
constexpr int32_t kEventInjury = 66;
// The physio's (or the board's) line on an injury in the human manager's match, and his report after it.
constexpr int32_t kCommentInjuryLight = 1226;
constexpr int32_t kCommentInjury = 1221;
constexpr int32_t kMsgMatchInjuryReport = 1898;
constexpr int32_t kTextOwnGoal = 328;
constexpr int32_t kTextSentOff = 335;
} // namespace

cMatchTeam::cMatchTeam()
{
    Reset();
}

cMatchTeam::~cMatchTeam()
{
    Reset();
}

void cMatchTeam::Reset()
{
    m_Engine = nullptr;
    m_Instructions = MatchInstructions{};
    for (cMatchPlayer& p : m_Pitch)
        p.Reset();
    for (cMatchPlayer& p : m_Bench)
        p.Reset();
    for (MatchGoal& g : m_Goals)
        g = MatchGoal{};
    for (MatchBooking& b : m_Bookings)
        b = MatchBooking{};
    for (MatchSubstitution& s : m_Substitutions)
        s = MatchSubstitution{};
    for (MatchTeamInjury& i : m_Injuries)
        i = MatchTeamInjury{};
    m_Possession = 0.0f;
    m_ZoneTimes[0] = m_ZoneTimes[1] = m_ZoneTimes[2] = 0.0f;
    for (uint8_t& slot : m_PlayerOrder)
        slot = kNoSlot;
    m_PlayerOrderKind = 0;
    m_CornerRight = m_CornerLeft = m_FreeKickLeft = m_FreeKickRight = m_FreeKickCentre = kNoSlot;
    m_DeepFreeKick = m_PenaltyTaker = m_Captain = kNoSlot;
    m_SettingC = 3;
    m_StateWord = kResetStateWord;
    m_ScoreText = m_HalfTimeText = MatchText{};
    for (MatchText& t : m_ScorerTexts)
        t = MatchText{};
    for (MatchText& t : m_StatTexts)
        t = MatchText{};
    for (float*& r : m_StatRatios)
        r = nullptr;
}

int32_t cMatchTeam::SetUp(cMatchEngine* engine)
{
    if (!engine || !engine->GetFixture() || !engine->GetFixture()->GetStage()) return 0;
    m_Engine = engine;
    if (!GetClub())
    {
        m_Engine = nullptr;
        return 0;
    }
    // Not built yet: the line-up and the set-piece roles of the team's set-up.
    return 1;
}

bool cMatchTeam::IsHomeTeam() const
{
    return m_Engine && &m_Engine->GetTeam(0) == this;
}

cMatchTeam* cMatchTeam::GetOpponent() const
{
    if (!m_Engine) return nullptr;
    return IsHomeTeam() ? &m_Engine->GetTeam(1) : &m_Engine->GetTeam(0);
}

bool cMatchTeam::MatchesSideFlag() const
{
    if (!m_Engine) return false;
    return IsHomeTeam() ? m_Engine->endsFlag == 0 : m_Engine->endsFlag == 1;
}

bool cMatchTeam::IsFirstTeamWhileFlagClear() const
{
    return IsHomeTeam() && m_Engine->kickOffFlag == 0;
}

RecordRef cMatchTeam::GetClubRef() const
{
    if (!m_Engine || !m_Engine->GetFixture()) return RecordRef();
    const cFixture* fixture = m_Engine->GetFixture();
    return IsHomeTeam() ? fixture->GetHomeClubRef() : fixture->GetAwayClubRef();
}

cClub* cMatchTeam::GetClub() const
{
    const RecordRef ref = GetClubRef();
    return ref.index ? ref.GetClub() : nullptr;
}

cManager* cMatchTeam::GetManager() const
{
    const cClub* club = GetClub();
    return club ? club->Personnel().GetManagerRef().GetManager() : nullptr;
}

bool cMatchTeam::IsHumanClub() const
{
    const cClub* club = GetClub();
    return club && club->IsHumanManaged();
}

RecordRef cMatchTeam::GetTacticRef() const
{
    if (const cManager* manager = GetManager())
        if (manager->GetTacticRef().index) return manager->GetTacticRef();
    if (const cClub* club = GetClub())
        if (club->GetTacticRef().index) return club->GetTacticRef();
    return RecordRef(1, kKindTactic);
}

cTactic* cMatchTeam::GetTactic() const
{
    if (!g_GameCore) return nullptr;
    return g_GameCore->tactics.GetSlot(GetTacticRef().index);
}

int32_t cMatchTeam::GetFixtureKit() const
{
    if (!m_Engine || !m_Engine->GetFixture()) return 9;
    return m_Engine->GetFixture()->GetKitColour(IsHomeTeam() ? 0 : 1);
}

int32_t cMatchTeam::GetFixtureKitDetail() const
{
    if (!m_Engine || !m_Engine->GetFixture()) return 9;
    return m_Engine->GetFixture()->GetKitDetailColour(IsHomeTeam() ? 0 : 1);
}

void cMatchTeam::SetAllPlayersActive()
{
    for (cMatchPlayer& p : m_Pitch)
        p.SetActive(1);
}

int32_t cMatchTeam::GetFormationValue1() const
{
    return m_Engine ? m_Engine->GetFormations().GetFormationValue1(GetTacticRef()) : 0;
}
int32_t cMatchTeam::GetFormationValue2() const
{
    return m_Engine ? m_Engine->GetFormations().GetFormationValue2(GetTacticRef()) : 0;
}
int32_t cMatchTeam::GetFormationValue3() const
{
    return m_Engine ? m_Engine->GetFormations().GetFormationValue3(GetTacticRef()) : 0;
}

cMatchPlayer* cMatchTeam::FindPlayer(const RecordRef& person)
{
    for (cMatchPlayer& p : m_Pitch)
        if (p.GetPerson() == person) return &p;
    for (cMatchPlayer& p : m_Bench)
        if (p.GetPerson() == person) return &p;
    return nullptr;
}

bool cMatchTeam::WasSubstitutedOn(const RecordRef& player) const
{
    if (!player.IsOfKind(kKindPlayer)) return false;
    for (const MatchSubstitution& s : m_Substitutions)
        if (s.off != 0 && s.on == player.index) return true;
    return false;
}

bool cMatchTeam::HasBall() const
{
    if (!m_Engine) return false;
    const cMatchPlayer* holder = m_Engine->GetBall().GetHolder();
    for (const cMatchPlayer& p : m_Pitch)
        if (holder == &p) return true;
    return false;
}

void cMatchTeam::RecordGoal(cMatchPlayer* scorer, bool ownGoal)
{
    if (!scorer || !m_Engine || !scorer->GetPlayer()) return;
    for (MatchGoal& g : m_Goals)
        if (g.scorer == 0)
        {
            g.scorer = scorer->GetPerson().index;
            g.minute = static_cast<uint8_t>(m_Engine->GetMatchMinute() & 0x7F);
            g.ownGoal = ownGoal;
            break;
        }
    m_Engine->LogEvent(kEventGoal, scorer->GetPerson());
    PublishScorers();
}

void cMatchTeam::RecordBooking(cMatchPlayer* player, int32_t kind)
{
    if (!player || !m_Engine || (kind != MatchBooking::kCaution && kind != MatchBooking::kSendingOff)) return;
    for (MatchBooking& b : m_Bookings)
        if (b.player == 0)
        {
            b.player = player->GetPerson().index;
            b.minute = static_cast<uint8_t>(m_Engine->GetMatchMinute() & 0x7F);
            b.kind = static_cast<uint8_t>(kind);
            break;
        }
    if (kind == MatchBooking::kSendingOff)
    {
        m_Engine->LogEvent(kEventSendingOff, player->GetPerson());
        ReassignRole(player->GetSlot());
    }
    else
        m_Engine->LogEvent(kEventCaution, player->GetPerson());
    PublishScorers();
}

void cMatchTeam::RecordInjury(cMatchPlayer* player, const cInjury* injury)
{
    if (!player || !injury || !m_Engine) return;
    cPlayer* person = player->GetPlayer();
    if (!person) return;
    const int32_t type = person->Injury().GetType();
    for (MatchTeamInjury& i : m_Injuries)
        if (i.player == 0)
        {
            i.player = player->GetPerson().index;
            i.type = static_cast<uint8_t>(type);
            i.minute = static_cast<uint8_t>(m_Engine->GetMatchMinute());
            break;
        }
    m_Engine->LogEvent(kEventInjury, player->GetPerson());
    PublishScorers();
    if (!IsHumanClub())
    {
        SubstituteInjured(player);
        return;
    }
    const cClub* club = GetClub();
    RecordRef speaker = club->Personnel().GetPhysioRef();
    if (!speaker.index) speaker = RecordRef(club->GetRef().index, kKindClubBoard);
    const int32_t grade = GetInjuryType(type).grade;
    m_Engine->SetCommentary(grade == 'A' || grade == 'B' ? kCommentInjuryLight : kCommentInjury, speaker,
                            player->GetPerson());
    const cMatchTeam* opponent = GetOpponent();
    if (g_GameCore)
        g_GameCore->informer.PostMessage(kMsgMatchInjuryReport, speaker, player->GetPerson(),
                                         opponent ? opponent->GetClubRef() : RecordRef());
}

int32_t cMatchTeam::CountGoals(int32_t from, int32_t to) const
{
    int32_t count = 0;
    for (const MatchGoal& g : m_Goals)
    {
        if (g.scorer == 0) break;
        if (from != -1 && g.minute < from) continue;
        if (to != -1 && g.minute > to) continue;
        ++count;
    }
    return count;
}

int32_t cMatchTeam::CountFirstHalfGoals() const
{
    if (!m_Engine || m_Engine->GetPeriodState() <= 6) return 0;
    int32_t count = 0;
    for (const MatchGoal& g : m_Goals)
    {
        if (g.scorer == 0) break;
        count += g.minute < 46;
    }
    return count;
}

int32_t cMatchTeam::CountBookings(int32_t kind) const
{
    int32_t count = 0;
    for (const MatchBooking& b : m_Bookings)
    {
        if (b.player == 0) break;
        count += kind == 2 || b.kind == kind;
    }
    return count;
}

int32_t cMatchTeam::GetSubstitutionCount() const
{
    int32_t count = 0;
    while (count < kSubstitutionSlots && m_Substitutions[count].off != 0)
        ++count;
    return count;
}

int32_t cMatchTeam::GetInjuryCount() const
{
    int32_t count = 0;
    while (count < kInjurySlots && m_Injuries[count].player != 0)
        ++count;
    return count;
}

int32_t cMatchTeam::Sum(int32_t (cMatchPlayer::*counter)() const) const
{
    int32_t sum = 0;
    for (const cMatchPlayer& p : m_Pitch)
        sum += (p.*counter)();
    for (const cMatchPlayer& p : m_Bench)
        sum += (p.*counter)();
    return sum;
}

int32_t cMatchTeam::SumFouls() const
{
    return Sum(&cMatchPlayer::GetFouls);
}
int32_t cMatchTeam::SumCorners() const
{
    return Sum(&cMatchPlayer::GetCorners);
}
int32_t cMatchTeam::SumOffsides() const
{
    return Sum(&cMatchPlayer::GetOffsides);
}
int32_t cMatchTeam::SumShots() const
{
    return Sum(&cMatchPlayer::GetAttempts);
}
int32_t cMatchTeam::SumShotsOnTarget() const
{
    return Sum(&cMatchPlayer::GetOnTarget);
}
int32_t cMatchTeam::SumTackles() const
{
    return Sum(&cMatchPlayer::GetTackles);
}

int32_t cMatchTeam::CountShootOutGoals() const
{
    int32_t count = 0;
    for (const cMatchPlayer& p : m_Pitch)
        count += p.HasStatsWord2Flag(cMatchPlayer::kShootOutScored) &&
                 !p.HasStatsWord2Flag(cMatchPlayer::kShootOutMissed);
    return count;
}

int32_t cMatchTeam::CountShootOutKicks() const
{
    int32_t count = 0;
    for (const cMatchPlayer& p : m_Pitch)
        count += p.HasStatsWord2Flag(cMatchPlayer::kShootOutScored) ||
                 p.HasStatsWord2Flag(cMatchPlayer::kShootOutMissed);
    return count;
}

int32_t cMatchTeam::GetPassCompletion() const
{
    const int32_t tried = Sum(&cMatchPlayer::GetPassesTried);
    const int32_t completed = Sum(&cMatchPlayer::GetPassesCompleted);
    if (tried == 0 || completed == 0) return 0;
    return completed * 100 / tried;
}

int32_t cMatchTeam::GetPossessionPercent() const
{
    if (!m_Engine) return 50;
    const float T = m_Engine->GetClock();
    if (T <= 0.0f) return 50;
    const cMatchTeam* other = GetOpponent();
    const float O = m_Possession, P = other ? other->m_Possession : 0.0f;
    const float N = T - O - P;
    const float share = (N > 0.0f ? (O + N / 2.0f) : O) / T * 100.0f;
    return static_cast<int32_t>(std::floor(share + 0.5f));
}

void cMatchTeam::AddPossessionTime(const Vector3f& ball, float ticks)
{
    if (!m_Engine) return;
    const int32_t third = m_Engine->GetPitch().GetThird(ball);
    if (m_Engine->ShownStep().periodState <= 3) return;
    m_Possession += ticks;
    m_ZoneTimes[third] += ticks;
}

void cMatchTeam::BindScoreTexts(const MatchText& score, const MatchText& halfTime)
{
    m_ScoreText = score;
    m_HalfTimeText = halfTime;
}

void cMatchTeam::BindScorerText(int32_t line, const MatchText& text)
{
    if (line >= 0 && line < kScorerLines) m_ScorerTexts[line] = text;
}

void cMatchTeam::BindStat(int32_t stat, const MatchText& text, float* ratio)
{
    if (stat < 0 || stat >= kStatCount) return;
    m_StatTexts[stat] = text;
    m_StatRatios[stat] = ratio;
}

void cMatchTeam::WriteLine(const MatchText& target, const char* text) const
{
    if (target.text && target.size) std::snprintf(target.text, target.size, "%s", text);
}

int32_t cMatchTeam::StatValue(int32_t stat) const
{
    switch (stat)
    {
    case kStatShots:
        return SumShots();
    case kStatOnTarget:
        return SumShotsOnTarget();
    case kStatCorners:
        return SumCorners();
    case kStatOffsides:
        return SumOffsides();
    case kStatFouls:
        return SumFouls();
    case kStatCautions:
        return CountBookings(MatchBooking::kCaution);
    case kStatSendingsOff:
        return CountBookings(MatchBooking::kSendingOff);
    case kStatPossession:
        return GetPossessionPercent();
    default:
        return 0;
    }
}

void cMatchTeam::PublishStats()
{
    if (!m_Engine) return;
    for (int32_t i = 0; i < kStatCount; ++i)
        if (!m_StatTexts[i].text || m_StatTexts[i].size == 0 || !m_StatRatios[i]) return;
    const cMatchTeam* other = GetOpponent();
    char text[16];
    for (int32_t i = 0; i < kStatCount; ++i)
    {
        const int32_t mine = StatValue(i);
        std::snprintf(text, sizeof text, "%d", mine);
        WriteLine(m_StatTexts[i], text);
        if (i == kStatPossession)
            *m_StatRatios[i] = static_cast<float>(mine) / 100.0f;
        else
        {
            const int32_t sum = mine + (other ? other->StatValue(i) : 0);
            *m_StatRatios[i] = sum == 0 ? 0.0f : static_cast<float>(mine) / static_cast<float>(sum);
        }
    }
}

void cMatchTeam::PublishScorers()
{
    if (!m_Engine || !m_ScoreText.text || !m_HalfTimeText.text || !m_ScorerTexts[0].text) return;
    char text[128];
    const int32_t goals = CountGoals();
    std::snprintf(text, sizeof text, "%d", goals);
    WriteLine(m_ScoreText, text);
    if (m_Engine->GetPeriodState() > 6)
    {
        std::snprintf(text, sizeof text, "%d", CountFirstHalfGoals());
        WriteLine(m_HalfTimeText, text);
    }

    // One line per scorer, in the order of first goals; then one per sending-off.
    std::string lines[kScorerLines];
    uint16_t lineScorer[kScorerLines] = {};
    int32_t used = 0;
    const auto surname = [](uint16_t index)
    {
        const cPlayer* player = RecordRef(index, kKindPlayer).GetPlayer();
        return player ? player->GetSurname() : "";
    };
    for (int32_t g = 0; g < goals; ++g)
    {
        const MatchGoal& goal = m_Goals[g];
        int32_t line = 0;
        while (line < used && lineScorer[line] != goal.scorer)
            ++line;
        if (line == used)
        {
            if (used == kScorerLines) continue;
            lineScorer[used++] = goal.scorer;
            std::snprintf(text, sizeof text, "%s %d", surname(goal.scorer), goal.minute);
            lines[line] = text;
        }
        else
        {
            std::snprintf(text, sizeof text, ", %d", goal.minute);
            lines[line] += text;
        }
        if (goal.ownGoal)
        {
            lines[line] += ' ';
            lines[line] += GetInterfaceText(kTextOwnGoal);
        }
    }
    for (const MatchBooking& b : m_Bookings)
    {
        if (b.player == 0 || used == kScorerLines) break;
        if (b.kind != MatchBooking::kSendingOff) continue;
        std::snprintf(text, sizeof text, "%s %s %d", surname(b.player), GetInterfaceText(kTextSentOff),
                      b.minute);
        lines[used++] = text;
    }
    for (int32_t i = 0; i < kScorerLines; ++i)
        if (i < used)
            WriteLine(m_ScorerTexts[i], lines[i].c_str());
        else if (i < goals)
            WriteLine(m_ScorerTexts[i], " ");
    PublishStats();
}
