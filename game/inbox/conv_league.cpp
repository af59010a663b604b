/*
 * Answers the conversation functions about the user's club and its league. Some post follow-up
 * messages, some turn the table position, the match days left or the honours won into a small
 * answer number, and one pair handles a friendly. For the friendly, ConvFriendlyForm leaves an
 * empty form in the work buffer, SetFriendlyFormField fills it in by name and ConvArrangeFriendly
 * reads it back. The message functions share FollowUpParties, the table questions LeagueStage, and
 * kLeagueFunctions ties the functions to their ids.
 */
#include "game/inbox/conv_league.h"

#include <algorithm>

#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "game/clubs/board.h"
#include "game/clubs/club.h"
#include "game/competitions/comp_calendar.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/inbox/conv_common.h"
#include "game/inbox/conv_registry.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/inbox/standings.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/hook_slots.h"
#include "game/world/record_ref_list.h"

// The layout is fixed by offset: the opponent at 0, the date at 4, the flag at 8. The buffer is
// replaced by exactly kSize bytes, so whatever it held before is gone.
void FriendlyForm::Write(std::vector<uint8_t>& form) const
{
    form.assign(kSize, 0);
    conv::PutRef(form, 0, opponent);
    conv::PutU32(form, 4, date);
    form[8] = away;
}

FriendlyForm FriendlyForm::Read(const std::vector<uint8_t>& form)
{
    FriendlyForm f;
    if (form.size() < kSize) return f;
    f.opponent = conv::GetRef(form, 0);
    f.date = conv::GetU32(form, 4);
    f.away = form[8];
    return f;
}

// Works on a copy of the form and writes it back only at the end, so a refused value leaves the
// buffer as it was.
bool SetFriendlyFormField(std::vector<uint8_t>& buffer, const std::string& field, int32_t value)
{
    if (buffer.size() < FriendlyForm::kSize) return false;
    FriendlyForm form = FriendlyForm::Read(buffer);
    if (field == "date")
    {
        // 20240229 splits into 2024, 2 and 29. The month is checked before DaysInMonth is asked
        // with it, and a negative number already fails on the year.
        const int year = value / 10000, month = value / 100 % 100, day = value % 100;
        if (year < cDateTime::kFirstYear || year > cDateTime::kLastYear || month < 1 || month > 12 || day < 1 ||
            day > DaysInMonth(month, year))
            return false;
        const uint32_t minutes = cDateTime(year, month, day).GetMinutes();
        if (minutes == cDateTime::kInvalidMinutes) return false;
        form.date = minutes;
    }
    else if (field == "opponent")
    {
        const cClub* club = g_GameCore != nullptr && value > 0 && value <= 0xFFFF ? g_GameCore->clubs.Get(value) : nullptr;
        if (club == nullptr) return false;
        form.opponent = club->GetRef();
    }
    else if (field == "away" && (value == 0 || value == 1))
        form.away = static_cast<uint8_t>(value);
    else
        return false;
    form.Write(buffer);
    return true;
}

// Each threshold is a share of n rounded down. With 20 clubs they are 1, 2, 10, 18 and 19, so
// position 1 answers 2, 2 to 9 answer 3, 10 to 17 answer 4, 18 answers 5 and the last two answer
// 6. An absent club, at -1, falls below the first threshold and answers 1.
int32_t LeaguePercentileAnswer(int32_t p, int32_t n)
{
    int32_t t5 = n * 5 / 100, t10 = n * 10 / 100, t90 = n * 90 / 100, t95 = n * 95 / 100;
    const int32_t t50 = n * 50 / 100;
    // Below 20 clubs, 5 percent rounds down to 0. The first threshold is then lifted to 1 and the
    // second moves up with it: 10 clubs get 1 and 2 instead of 0 and 1.
    if (t5 == 0)
    {
        t5 = 1;
        ++t10;
    }
    if (t95 == n)
    {
        --t90;
        --t95;
    }
    if (p < t5) return 1;
    if (p < t10) return 2;
    if (p < t50) return 3;
    if (p < t90) return 4;
    if (p < t95) return 5;
    return 6;
}

// A score from 50 to 55 gives 0 whatever the rating. Passing the low test does not rule out the
// high type: with a score of 60 it still returns highType.
int32_t PlayerReactionType(bool lowRating, float score, int32_t lowType, int32_t highType)
{
    if (lowRating && score < 50) return lowType;
    return score > 55 ? highType : 0;
}

// For 20 clubs the limits are 6 and 13: positions 1 to 5 answer 1, 6 to 12 answer 2 and 13 to 20
// answer 3. An absent club, at -1, answers 1.
int32_t LeagueThirdAnswer(int32_t p, int32_t n)
{
    if (p < n * 33 / 100) return 1;
    return p >= n * 66 / 100 ? 3 : 2;
}

namespace
{
constexpr RecordRef kNotices(0, kKindGameNotice);

// --- Messages that follow a conversation

// The club key and the second subject, or false (nothing is posted) when either is missing.
bool FollowUpParties(const cConversation& c, RecordRef& club, RecordRef& second)
{
    club = conv::UserClubKey(c);
    second = conv::SecondSubject();
    return club.IsSet() && second.IsSet();
}

void Post(int32_t type, const RecordRef& from, const MessageArgs& args, uint8_t delayDays)
{
    if (cMessage* message = Game().informer.Post(InformerPost{type, from, args, {}, -1}))
        message->delayDays = delayDays;
}

template <int32_t Number> int32_t ConvPostSubjectMessage(cConversation* c)
{
    RecordRef club, second;
    if (FollowUpParties(*c, club, second))
        Game().informer.PostMessage(1792, kNotices, club, second, Number);
    return 0;
}

template <int32_t Type> int32_t ConvPostPairMessage(cConversation* c)
{
    RecordRef club, second;
    if (FollowUpParties(*c, club, second)) Post(Type, kNotices, MessageArgs{club, second}, 2);
    return 0;
}

int32_t ConvPostMessage1655(cConversation* c)
{
    return ConvPostPairMessage<1655>(c);
}

int32_t ConvPostMessage1653(cConversation* c)
{
    return ConvPostPairMessage<1653>(c);
}

template <int32_t Number> int32_t ConvPostMessage1641(cConversation* c)
{
    RecordRef club, second;
    if (FollowUpParties(*c, club, second)) Post(1641, kNotices, MessageArgs{club, second, Number}, 2);
    return 0;
}

// The player's own word after the first message: low marks for a player who feels slighted, high for one who
// agrees; nothing in between.
void PlayerAnswers(const RecordRef& second, int32_t number, bool (*low)(float rating), int32_t lowType,
                   int32_t highType)
{
    const cPlayer* player = second.GetPlayer();
    if (!player) return;
    const float s = Game().standings.GetQuestionScore(second, 9);
    // The average is kept in hundredths: 675 becomes 6.75, the scale the rating tests compare on.
    const float r = static_cast<float>(player->GetAverageRating()) / 100.0f;
    const int32_t type = PlayerReactionType(low(r), s, lowType, highType);
    if (type == 0) return;
    cMessage* message = Game().informer.PostMessage(type, second, number);
    // Three or four days, so the player's word is set later than the notice's two. The random
    // number is drawn only when a message was really posted.
    if (message) message->delayDays = static_cast<uint8_t>(3 + NextRandom() % 2);
}

template <int32_t Type, int32_t Number> int32_t ConvPlayerReaction(cConversation* c)
{
    RecordRef club, second;
    if (!FollowUpParties(*c, club, second)) return 0;
    Post(Type, kNotices, MessageArgs{club, second}, 2);
    PlayerAnswers(second, Number, [](float r) { return r < 6.75f; }, 1673, 1681);
    return 0;
}

bool AboveSeven(float r)
{
    return r > 7.0f;
}
bool AboveSevenAndAHalf(float r)
{
    return r > 7.5f;
}

template <int32_t Number, bool (*High)(float)> int32_t ConvPlayerReactionHigh(cConversation* c)
{
    RecordRef club, second;
    if (!FollowUpParties(*c, club, second)) return 0;
    Post(1641, kNotices, MessageArgs{club, second, Number}, 2);
    PlayerAnswers(second, Number, High, 1657, 1665);
    return 0;
}

// --- The league

// The user's club's running league stage and its position there; false (the question answers 1) without a
// league, definition or stage.
const cCompStage* LeagueStage(const cClub& club, int32_t& position)
{
    // The position is written only when a stage is found, so callers start it at -1.
    const cCompStage* stage = RunningLeagueStage(club);
    if (stage) position = stage->GetDisplayTable().FindClubPosition(club.GetRef());
    return stage;
}

int32_t ConvLeaguePercentileAnswer(cConversation* c)
{
    const cClub* club = conv::UserClub(*c);
    if (!club) return 0;
    int32_t p = -1;
    const cCompStage* stage = LeagueStage(*club, p);
    return stage ? LeaguePercentileAnswer(p, stage->GetDisplayTable().GetRowCount()) : 1;
}

int32_t ConvLeagueThirdAnswer(cConversation* c)
{
    const cClub* club = conv::UserClub(*c);
    if (!club) return 0;
    int32_t p = -1;
    const cCompStage* stage = LeagueStage(*club, p);
    return stage ? LeagueThirdAnswer(p, static_cast<int32_t>(stage->GetTeamAmount())) : 1;
}

int32_t ConvSeasonEndAnswer(cConversation* c)
{
    const cClub* club = conv::UserClub(*c);
    if (!club) return 0;
    int32_t p = -1;
    const cCompStage* stage = LeagueStage(*club, p);
    if (!stage) return 1;
    // Nine match days left answer 2, ten still answer 1.
    return stage->CountRemainingMatchDays(Game().clock.GetDate()) < 10 ? 2 : 1;
}

int32_t ConvCompetitionStatusAnswer(cConversation* c)
{
    const cUserManager* user = conv::User(*c);
    const RecordRef club = user ? user->GetClubRef() : RecordRef();
    // Unlike the other league questions, a missing user or club answers 3 here, not 0.
    if (!club.IsOfKind(kKindClub) || club.index == 0) return 3;
    const int32_t cls = cPnPCompSystem::GetClubTier(club);
    return cls == 2 ? 1 : cls == 1 ? 2 : 3;
}

// The club tops the table of some stage of the competition definition (its first ten stages).
bool TopsDefinition(const RecordRef& club, int32_t number)
{
    cGameCore& game = Game();
    const cPnPComp* definition = game.compDefinitions.Find(number);
    if (!definition) return false;
    RecordRefList stages;
    const int32_t count = std::min(definition->ListStagesByRoundType(stages), 10);
    for (int32_t i = 0; i < count; ++i)
        if (const cCompStage* stage = game.compSystem.GetStageNode(stages.Get(i).index))
            if (stage->GetDisplayTable().FindClubPosition(club) == 1) return true;
    return false;
}

// The first hit decides the group: definition 31 gives 1 to 4, definition 32 gives 5 to 8, the
// league without either 9 or 10, a cup alone 11. With none of these, the season's league state
// gives 14, 16 or 17.
int32_t ConvHonoursAnswer(cConversation* c)
{
    const cClub* club = conv::UserClub(*c);
    if (!club) return 0;
    const RecordRef ref = club->GetRef();
    const bool first = TopsDefinition(ref, 31), second = TopsDefinition(ref, 32);
    int32_t position = -1;
    const bool league = LeagueStage(*club, position) && position == 1;
    bool cup = false;
    // Each row holds a country's index and up to two cup definitions; 0 fills an empty place and
    // is not looked up. A country without a row leaves cup false.
    static constexpr struct
    {
        uint16_t country;
        int32_t cups[2];
    } kCups[] = {{29, {29, 30}}, {34, {63, 64}}, {36, {62, 0}}, {45, {67, 0}}, {76, {65, 66}}, {82, {61, 0}}};
    for (const auto& row : kCups)
        if (row.country == club->GetCountryRef()->index)
            for (const int32_t number : row.cups)
                cup = cup || (number != 0 && TopsDefinition(ref, number));
    // Within a pair the lower answer is the one with a cup: definition 31 and the league give 1
    // with a cup and 2 without.
    const int32_t withCup = cup ? 0 : 1;
    if (first) return (league ? 1 : 3) + withCup;
    if (second) return (league ? 5 : 7) + withCup;
    if (league) return 9 + withCup;
    if (cup) return 11;
    const uint32_t status = club->GetSeasonLeagueState();
    return status == 1 ? 14 : status == 2 ? 16 : 17;
}

// --- Friendlies

void ConvFriendlyForm(cConversation* c)
{
    FriendlyForm().Write(c->WorkBuffer());
}

int32_t ConvArrangeFriendly(cConversation* c)
{
    cClub* club = conv::UserClub(*c);
    const cCompStage* stage = club ? RunningLeagueStage(*club) : nullptr;
    if (!stage) return 0;
    const FriendlyForm form = FriendlyForm::Read(c->WorkBuffer());
    // An untouched form or a buffer too short to read has the date 0. Nothing is arranged then,
    // and the answer is the same 1 as when open dates remain.
    if (form.date == 0) return 1;
    cGameCore& game = Game();
    cDateTime date;
    date.SetMinutes(form.date);
    const cCompDay* day = game.compSystem.GetCalendar().FindDayRecord(*stage, date, false);
    // The form's flag means away and the argument is its opposite: away 0 passes 1.
    club->ArrangeFriendly(day, form.opponent, form.away == 0 ? 1 : 0);
    // The dates still open as the request page offers them: a day gone by is no date for another friendly.
    return club->ListFriendlyDates().empty() ? 2 : 1;
}

} // namespace

// Ids 1 to 4 carry the numbers 4 down to 1. A row fills either its first function, which answers
// directly, or the last two, which prepare the form and evaluate it after the edit.
const ConvRegistryRow kLeagueFunctions[] = {
    {1, ConvPostSubjectMessage<4>, nullptr, nullptr},
    {2, ConvPostSubjectMessage<3>, nullptr, nullptr},
    {3, ConvPostSubjectMessage<2>, nullptr, nullptr},
    {4, ConvPostSubjectMessage<1>, nullptr, nullptr},
    {52, nullptr, ConvFriendlyForm, ConvArrangeFriendly},
    {69, ConvLeaguePercentileAnswer, nullptr, nullptr},
    {70, ConvCompetitionStatusAnswer, nullptr, nullptr},
    {71, ConvPostMessage1655, nullptr, nullptr},
    {72, ConvPostMessage1653, nullptr, nullptr},
    {73, ConvPlayerReaction<1651, 2>, nullptr, nullptr},
    {74, ConvPlayerReaction<1649, 1>, nullptr, nullptr},
    {75, ConvPostMessage1641<4>, nullptr, nullptr},
    {76, ConvPostMessage1641<3>, nullptr, nullptr},
    {77, ConvPlayerReactionHigh<2, AboveSeven>, nullptr, nullptr},
    {78, ConvPlayerReactionHigh<1, AboveSevenAndAHalf>, nullptr, nullptr},
    {81, ConvLeagueThirdAnswer, nullptr, nullptr},
    {85, ConvSeasonEndAnswer, nullptr, nullptr},
    {109, ConvHonoursAnswer, nullptr, nullptr},
};

void RegisterLeagueConversationFunctions()
{
    RegisterConversationRows(kLeagueFunctions);
}
