// The reactions the words of "standing.r2" number: most post follow-up messages about a player, some also
// change his squad status. The table is filled, but nothing in the game runs a reaction yet.
#include <cstdint>
#include <utility>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/inbox/standings.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/users.h"
#include "game/world/game_core.h"

namespace
{
// The sender of news about a player: the game's own notices.
constexpr RecordRef kNewsRef{0, 61};

enum ePlanFlags : uint8_t
{
    kClubArgument = 0x01,  // the player's club is the message's argument
    kNewsFirst = 0x02,     // the first message is news about {0, 61} naming the player, the second follows
                           // one to three days later
    kNotGoalkeeper = 0x04, // not for goalkeepers
    kStatusBit20 = 0x10,   // the squad status has bit 0x20
    kFromUserBoard = 0x20, // sent by the board of the user's club
    kAnswerOnly = 0x40,    // answers 1 and does nothing
};

// One entry of the reaction table that only posts: up to two messages, a chance in 100 (0: always), the
// number the first message carries, and its conditions.
struct ReactionPlan
{
    int16_t first = 0;
    int16_t second = 0;
    uint8_t chance = 0;
    uint8_t flags = 0;
    int8_t number = 0;
};

constexpr ReactionPlan Post(int16_t first, int16_t second = 0, uint8_t chance = 0, uint8_t flags = 0,
                            int8_t number = 0)
{
    return {first, second, chance, flags, number};
}

// The posting entries by table index; an entry of all zeros is either empty or has a reaction of its own
// (kCustom below).
constexpr int32_t kCount = cStandings::kReactionCount;
constexpr ReactionPlan kAnswer{0, 0, 0, kAnswerOnly, 0};

constexpr std::pair<int32_t, ReactionPlan> kPlans[] = {
    {0, Post(1)},
    {1, Post(4)},
    {2, Post(1624, 0, 1, kClubArgument)},
    {3, Post(1633, 0, 1, kClubArgument)},
    {4, Post(1627, 0, 1, kClubArgument)},
    {5, Post(1630, 0, 1)},
    {6, Post(1693, 1699, 4, kNewsFirst)},
    {9, Post(311, 0, 0, kStatusBit20)},
    {10, Post(1695, 1701, 0, kNewsFirst)},
    {11, Post(875, 0, 0, kClubArgument | kNotGoalkeeper)},
    {13, Post(1618, 0, 1, kClubArgument)},
    {14, Post(1621, 0, 1, kClubArgument)},
    {15, Post(1615, 0, 1)},
    {16, Post(1689, 1697, 49, kNewsFirst)},
    {18, Post(19, 0, 1)},
    {19, Post(25, 0, 1)},
    {20, Post(1691, 0, 1, kNewsFirst)},
    {26, Post(1043)},
    {27, Post(1046)},
    {28, Post(1049)},
    {29, Post(1054)},
    {30, Post(1057)},
    {31, Post(1060)},
    {33, Post(1052)},
    {34, kAnswer},
    {35, kAnswer},
    {36, kAnswer},
    {37, Post(1025)},
    {38, Post(1028)},
    {39, Post(1031)},
    {40, Post(1034)},
    {41, Post(13)},
    {43, Post(1010, 0, 0, 0, 1)},
    {44, Post(1010, 0, 0, 0, 2)},
    {45, Post(1010, 0, 0, 0, 3)},
    {46, Post(1010, 0, 0, 0, 4)},
    {47, Post(1010, 0, 0, 0, 5)},
    {48, Post(410)},
    {49, Post(1322)},
    {50, kAnswer},
    {52, Post(833)},
    {53, Post(830)},
    {54, Post(1112)},
    {55, Post(827)},
    {56, Post(824)},
    {57, Post(836)},
    {58, Post(839)},
    {59, Post(848)},
    {70, kAnswer},
    {71, kAnswer},
    {72, kAnswer},
    {73, kAnswer},
    {74, Post(1117, 0, 0, kFromUserBoard)},
    {75, Post(910, 0, 0, kFromUserBoard)},
    {76, Post(362)},
    {77, Post(365)},
    {78, kAnswer},
    {79, kAnswer},
    {80, Post(1107)},
    {81, Post(350)},
    {82, Post(353)},
    {83, kAnswer},
    {84, kAnswer},
    {85, kAnswer},
    {86, kAnswer},
    {87, kAnswer},
    {88, kAnswer},
    {89, kAnswer},
    {90, kAnswer},
    {91, kAnswer},
    {92, kAnswer},
    {93, kAnswer},
    {94, kAnswer},
};

constexpr ReactionPlan PlanOf(int32_t entry)
{
    for (const auto& [index, plan] : kPlans)
        if (index == entry) return plan;
    return {};
}

// Offer-state bits 15-18 of the word whose low 15 bits hold a rating total.
constexpr uint32_t kOfferStateBits = 0xFu << 15;
constexpr uint32_t kOfferStateBit28 = 1u << 28;

// A player a reaction may act on: not out on loan.
cPlayer* ReactingPlayer(const RecordRef* ref)
{
    cPlayer* player = ref && ref->IsPlayer() ? ref->GetPlayer() : nullptr;
    return player && !player->IsOnLoan() ? player : nullptr;
}

bool Chance(uint8_t inHundred)
{
    return inHundred == 0 || static_cast<int32_t>(NextRandom() % 100) >= 100 - inHundred;
}

// The post's one reference is the sender where there is one, else what the message is about; the subject
// then names what it is about. The generator's arguments: the reference where there is one, then the number
// where it is not 0. The posted message, or null.
cMessage* PostAbout(int32_t type, const RecordRef& about, const RecordRef& from = {},
                    const RecordRef& argument = {}, int32_t number = 0, const RecordRef& second = {})
{
    InformerPost post;
    post.type = type;
    post.about = from.IsSet() ? from : about;
    post.second = second.IsSet() ? second : (from.IsSet() ? about : RecordRef());
    int32_t count = 0;
    if (argument.IsSet()) post.args[count++] = argument;
    if (number != 0) post.args[count++] = number;
    return Game().informer.Post(post);
}

// A posted message is delivered after 1 + a draw modulo `spread` days.
void DelayBy(cMessage* message, uint32_t spread)
{
    if (message) message->delayDays = static_cast<uint8_t>(1 + NextRandom() % spread);
}

template <int32_t Entry> int32_t PlannedReaction(const RecordRef* ref)
{
    constexpr ReactionPlan plan = PlanOf(Entry);
    if (plan.flags & kAnswerOnly) return 1;
    cPlayer* player = ReactingPlayer(ref);
    if (!player) return 0;
    if ((plan.flags & kNotGoalkeeper) && GetPositionCategory(player->GetPosition()) == kPositionCategoryGK)
        return 0;
    if ((plan.flags & kStatusBit20) && !(player->GetSquadStatus() & 0x20)) return 0;
    if (!Chance(plan.chance)) return 0;
    const RecordRef club = player->GetClubRef();
    const RecordRef argument = (plan.flags & kClubArgument) ? club : RecordRef();
    const RecordRef from =
        (plan.flags & kFromUserBoard) ? ChairmanOf(Game().users.GetCurrentClubRef()) : RecordRef();
    if (plan.flags & kNewsFirst)
    {
        // The news names the player: its generator takes him as its argument.
        PostAbout(plan.first, kNewsRef, {}, *ref, plan.number, *ref);
        if (plan.second != 0) DelayBy(PostAbout(plan.second, *ref), 3);
        return 1;
    }
    PostAbout(plan.first, *ref, from, argument, plan.number);
    if (plan.second != 0) PostAbout(plan.second, *ref);
    return 1;
}

// The player's club has played league games and stands in the bottom part of its league: position x 100
// over the number of clubs above 14.
bool StandsLowInLeague(const cPlayer& player)
{
    const cClub* club = player.GetClubRef().GetClub();
    if (!club || !club->GetLeagueRef().IsOfKind(kKindLeague)) return false;
    StageTable table;
    if (!Game().compSystem.GetRunningStageTable(club->GetLeagueRef().index, table)) return false;
    for (size_t row = 0; row < table.rows.size(); ++row)
        if (table.rows[row].club == club->GetRef())
            return table.rows[row].gamesPlayed > 0 &&
                   static_cast<int32_t>(row + 1) * 100 / static_cast<int32_t>(table.rows.size()) > 14;
    return false;
}

bool HasOfferState(const cPlayer& player)
{
    return (player.Fields().seedWord & kOfferStateBits) != 0;
}

int32_t WantsAwayFromLowClub(const RecordRef* ref)
{
    cPlayer* player = ReactingPlayer(ref);
    if (!player || HasOfferState(*player) || player->IsTransferListed() || !StandsLowInLeague(*player))
        return 0;
    PostAbout(296, *ref);
    player->SetSquadStatus(2);
    DelayBy(PostAbout(135, kNewsRef, {}, *ref, 0, *ref), 2);
    return 1;
}

int32_t AsksForListing(const RecordRef* ref)
{
    cPlayer* player = ReactingPlayer(ref);
    if (!player || !StandsLowInLeague(*player)) return 0;
    if (player->GetSquadStatus() == 16) player->SetSquadStatus(32);
    if (player->IsTransferListed() || HasOfferState(*player)) return 1;
    player->SetSquadStatus(2);
    PostAbout(301, *ref);
    return 1;
}

int32_t ContractTalkAnswer(const RecordRef* ref)
{
    cPlayer* player = ReactingPlayer(ref);
    if (!player || HasOfferState(*player)) return 0;
    PostAbout(1328, *ref);
    return 1;
}

int32_t ContractTalkEvenOdd(const RecordRef* ref)
{
    cPlayer* player = ReactingPlayer(ref);
    if (!player || HasOfferState(*player)) return 0;
    PostAbout(NextRandom() % 2 == 0 ? 1331 : 306, *ref);
    return 1;
}

// Mends the physio's word on a long injury never being posted: its generator names the club's physio and
// the player, so the post hands it both.
int32_t PhysioOnLongInjury(const RecordRef* ref)
{
    cPlayer* player = ReactingPlayer(ref);
    if (!player) return 0;
    const cInjury& injury = player->Injury();
    if (!injury.IsActive() || 2u * injury.GetTimeSinceInjury() < injury.GetDuration()) return 0;
    const cClub* club = player->GetClubRef().GetClub();
    const RecordRef physio = club ? club->Personnel().GetPhysioRef() : RecordRef();
    Game().informer.Post(InformerPost{kMsgPhysioOutgrown, *ref, MessageArgs{physio, *ref}, {}, -1});
    return 1;
}

int32_t DropsToReserves(const RecordRef* ref)
{
    cPlayer* player = ReactingPlayer(ref);
    if (!player || player->IsTransferListed()) return 0;
    player->SetSquadStatus(4);
    PostAbout(16, *ref);
    return 1;
}

int32_t YoungOrSettled(const RecordRef* ref)
{
    cPlayer* player = ReactingPlayer(ref);
    if (!player) return 0;
    const bool young = player->GetAge() <= 20 && (player->Fields().seedWord & kOfferStateBit28) != 0;
    PostAbout(young ? 324 : 266, *ref);
    return 1;
}

int32_t ListedStatusNews(const RecordRef* ref)
{
    cPlayer* player = ReactingPlayer(ref);
    if (!player) return 0;
    if (player->GetSquadStatus() & 0x40)
        PostAbout(316, *ref);
    else if (player->GetSquadStatus() & 0x200)
        PostAbout(330, *ref);
    else
        return 0;
    return 1;
}

// The press keep quiet while the user's club has a fixture within three days or the inbox holds a message
// about a fixture.
bool MatchIsNear()
{
    cGameCore& game = Game();
    if (game.informer.FindMessageByKind(kKindFixture) != -1) return true;
    const RecordRef club = game.users.GetCurrentClubRef();
    if (!club.IsOfKind(kKindClub)) return false;
    const cFixture* next = game.compSystem.GetFixSystem().FindNextFixture(club, RecordRef());
    return next && next->GetKickOffMinutes() <= game.clock.GetTime() + 3 * cGameClock::kMinutesPerDay;
}

int32_t PressAboutPlayer(const RecordRef* ref)
{
    if (!ReactingPlayer(ref) || MatchIsNear()) return 0;
    PostAbout(10, *ref);
    PostAbout(1040, *ref);
    return 1;
}

template <int32_t Number> int32_t ClubNews(const RecordRef* ref)
{
    const cPlayer* player = ReactingPlayer(ref);
    if (!player) return 0;
    const RecordRef club = player->GetClubRef();
    InformerPost post{1098, kNewsRef, MessageArgs{Number, club}, *ref, -1};
    Game().informer.Post(post);
    if (Number == 4) PostAbout(1101, *ref, ChairmanOf(club));
    return 1;
}

template <int32_t... Entries>
constexpr void FillPlanned(ReactionFunction* table, std::integer_sequence<int32_t, Entries...>)
{
    ((table[Entries] = (PlanOf(Entries).first != 0 || (PlanOf(Entries).flags & kAnswerOnly))
                           ? &PlannedReaction<Entries>
                           : table[Entries]),
     ...);
}
} // namespace

void cStandings::InitReactionFunctions()
{
    for (ReactionFunction& function : m_reactions)
        function = nullptr;
    FillPlanned(m_reactions, std::make_integer_sequence<int32_t, kCount>{});
    m_reactions[7] = WantsAwayFromLowClub;
    m_reactions[8] = AsksForListing;
    m_reactions[17] = PhysioOnLongInjury;
    m_reactions[21] = ContractTalkAnswer;
    m_reactions[22] = ContractTalkEvenOdd;
    m_reactions[23] = DropsToReserves;
    m_reactions[24] = YoungOrSettled;
    m_reactions[25] = ListedStatusNews;
    m_reactions[32] = PressAboutPlayer;
    m_reactions[42] = PressAboutPlayer;
    m_reactions[95] = ClubNews<1>;
    m_reactions[96] = ClubNews<2>;
    m_reactions[97] = ClubNews<3>;
    m_reactions[98] = ClubNews<4>;
}
