// A definition's awards: the history of its winners and what a league season's or a cup final's winners
// receive.
#include <array>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/competitions/comp_rankings.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/inbox/message_types.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"

namespace
{
// Turns finished stages and finished months of a definition into news, prize money, honours and
// history entries. StageAwards reads winner and runner-up from the stage's table for this year; a
// final ends there, while a league stage goes on to SeasonAwards. MonthlyAwards and SeasonAwards
// rank the fixtures through the same ranking call, post news for the first of each ranking and
// store him in m_Lists through RecordStatEntry. SeasonEndDiscipline stands apart and writes only
// to the board of a human-managed club.
constexpr int32_t kPrizeCategory = 45;
constexpr int32_t kEuropeanLeague = 31;
constexpr int32_t kEuropeanCup = 32;
constexpr int32_t kEuropeanLeaguePrize = 5000000;
constexpr int32_t kEuropeanCupPrize = 2500000;
constexpr int32_t kDomesticCupPrize = 1500000;
constexpr int32_t kLeagueCupPrize = 750000;
constexpr int32_t kSeasonAwardEvent = 2;
constexpr int32_t kDomesticCupEvent = 18;
constexpr int32_t kEuropeanCupEvent = 19;
constexpr int32_t kPlayerOfMonthEvent = 38;
constexpr int32_t kPlayerOfSeasonEvent = 39;
constexpr int32_t kDisciplinePlaces = 10;
constexpr int32_t kTeamPlaces = 11;
constexpr uint32_t kJuly = 7;

RecordRef BoardOf(const RecordRef& club)
{
    return RecordRef(club.index, kKindClubBoard);
}

// One of the three best players of the human manager's club, drawn from the game generator.
RecordRef OneOfTheBest(const cClub& club)
{
    RecordRef best[3];
    club.Personnel().GetTopThreePlayers(best);
    // The remainder by 3 picks slot 0, 1 or 2 and costs one draw, so each call moves the game
    // generator on by one number.
    return best[NextRandom() % 3];
}

// Takes a player or a club reference, as SeasonEndDiscipline passes both; a reference that leads
// to no club counts as not human.
bool IsAtHumanClub(const RecordRef& person)
{
    const cClub* club = person.ClubRefOf().GetClub();
    return club && club->IsHumanManaged();
}

// The winner of one ranking of this definition alone, with his value 1 per match; empty for none.
struct Winner
{
    RecordRef ref;
    int32_t total = 0;
    int32_t perMatch = 0;
};
Winner FirstOf(const RefValueList& list)
{
    Winner w;
    // An empty ranking leaves ref unset, which the callers turn away with IsPlayer or IsManager
    // before they post anything.
    if (list.GetLength() == 0) return w;
    const RefValueEntry e = list.GetAt(0);
    w.ref = e.ref;
    w.total = e.values[kStatValue1];
    // The quotient is cut to a whole number, and a winner without matches gets 0 instead of a
    // division by zero: a total of 205 over 30 matches gives 6.
    w.perMatch = e.values[kStatMatches] != 0 ? e.values[kStatValue1] / e.values[kStatMatches] : 0;
    return w;
}

// The winners of several rankings of this definition, ranked over one walk of its fixtures: the awards
// after them change nothing the rankings read.
template <size_t N>
std::array<Winner, N> RankFirsts(const std::array<int32_t, N>& types, int32_t number, int32_t window)
{
    std::array<RefValueList, N> lists;
    std::array<RefValueList*, N> into{};
    for (size_t k = 0; k < N; ++k)
    {
        // One place is enough because FirstOf reads entry 0 alone.
        lists[k].Allocate(1);
        into[k] = &lists[k];
    }
    Game().compDefinitions.RankCompStatsTogether(number, types.data(), into.data(), static_cast<int32_t>(N),
                                                 window);
    std::array<Winner, N> winners;
    for (size_t k = 0; k < N; ++k)
        winners[k] = FirstOf(lists[k]);
    return winners;
}
} // namespace

// Stores a winner in the first free slot of one history list. The lists are not grown here, so
// their size limits how many winners they hold. The result is 1 whether the entry was kept or
// dropped.
int32_t cPnPComp::RecordStatEntry(int32_t type, int32_t window, const RecordRef& subject, uint32_t value)
{
    int32_t list = -1;
    // Types 4 to 6 own a pair of lists each, the even one for window 2 and the odd one for window
    // 1: type 5 goes to list 2 or list 3. Type 8 has list 6, for window 2 alone. Any other pair
    // stays at -1 and is turned away below.
    if (window == 1 && type >= 4 && type <= 6)
        list = (type - 4) * 2 + 1;
    else if (window == 2 && type >= 4 && type <= 6)
        list = (type - 4) * 2;
    else if (window == 2 && type == 8)
        list = 6;
    if (list < 0 || m_Lists[list].empty() || !subject.IsSet()) return 1;

    std::vector<StatHistoryEntry>& entries = m_Lists[list];
    size_t slot = 0;
    // A subject index of 0 marks a free slot, so entries fill from the front in the order they are
    // won; a full list drops the new winner.
    while (slot < entries.size() && entries[slot].subject.index != 0)
        ++slot;
    if (slot == entries.size()) return 1;
    // An emptied list takes no winner of July: the month just ended belongs to the season before.
    if (slot == 0 && g_GameCore && g_GameCore->clock.GetDate().GetMonth() == kJuly) return 1;

    StatHistoryEntry entry;
    entry.subject = subject;
    entry.value = value;
    const cPerson* person = subject.GetPerson();
    // The club is stored with the entry, so the history still shows the club of that day after the
    // person moves.
    entry.club = person ? person->GetClubRef() : RecordRef();
    if (const cPlayer* player = subject.GetPlayer()) entry.firstDetail = player->Fields().knownAsId;
    // The two names are stored only when no known-as id was found, and not for a subject of the
    // user kind.
    if (entry.firstDetail == 0 && !subject.IsOfKind(kKindUser) && person)
    {
        entry.firstDetail = person->GetFirstNameId();
        entry.secondDetail = person->GetSurnameId();
    }
    entries[slot] = entry;
    return 1;
}

void cPnPComp::StageAwards(const cCompStage& stage)
{
    if (!IsInPlay() || !g_GameCore) return;
    cGameCore& game = *g_GameCore;
    const RecordRef winner = stage.ThisYear().GetClubRefAt(1);
    const RecordRef runnerUp = stage.ThisYear().GetClubRefAt(2);
    cUserManager* user = game.users.GetCurrentUser();
    // Set only when the current user's own club is the winner, so a non-null userClub also means
    // that user is non-null; the AddHonour calls below rely on this.
    const cClub* userClub = user && user->GetClubRef() == winner ? winner.GetClub() : nullptr;
    const int32_t number = GetNumber();
    const RecordRef news(0, kKindGameNotice);
    cInformer& inbox = game.informer;

    if (stage.GetRoundType() == cCompStage::kRoundFinal)
    {
        inbox.PostMessage(kMsgCupFinalWon, news, winner, m_Ref, runnerUp);
        // The news above goes out for any final in play; money, board messages and honours follow
        // only for the current user's club.
        if (!userClub) return;
        const RecordRef player = OneOfTheBest(*userClub);
        if (number == kEuropeanCup || number == kEuropeanLeague)
        {
            const bool league = number == kEuropeanLeague;
            inbox.PostMessage(league ? kMsgBoardEuropeanLeagueWon : kMsgBoardEuropeanCupWon, BoardOf(winner));
            inbox.PostMessage(league ? kMsgBoardEuropeanLeaguePrize : kMsgBoardEuropeanCupPrize,
                              BoardOf(winner));
            inbox.PostMessage(league ? kMsgPlayerEuropeanLeagueWon : kMsgPlayerEuropeanCupWon, player);
            game.progressor.RecordEvent(kEuropeanCupEvent, 1, m_Ref, 0, 0);
            ClubTransaction(winner, m_Ref, league ? kEuropeanLeaguePrize : kEuropeanCupPrize, kPrizeCategory);
        }
        else
        {
            // A cup that is neither of these two brings no prize money and no board message, but
            // still the player's message, the event and the honour.
            if (IsDomesticCup())
            {
                inbox.PostMessage(kMsgBoardDomesticCupPrize, BoardOf(winner), m_Ref);
                ClubTransaction(winner, m_Ref, kDomesticCupPrize, kPrizeCategory);
            }
            else if (IsLeagueCup())
            {
                inbox.PostMessage(kMsgBoardLeagueCupPrize, BoardOf(winner), m_Ref);
                ClubTransaction(winner, m_Ref, kLeagueCupPrize, kPrizeCategory);
            }
            inbox.PostMessage(kMsgPlayerCupWon, player, m_Ref);
            game.progressor.RecordEvent(kDomesticCupEvent, 1, m_Ref, 0, 0);
        }
        user->AddHonour(number);
        return;
    }

    if (stage.GetRoundType() != cCompStage::kRoundLeague) return;
    if (userClub)
    {
        inbox.PostMessage(kMsgBoardLeagueTitle, BoardOf(winner), m_Ref);
        inbox.PostMessage(kMsgPlayerLeagueTitle, OneOfTheBest(*userClub), m_Ref);
        user->AddHonour(number);
    }
    // A table without a first row names no champions: an unemployed manager's empty club would match it.
    if (winner.IsSet() && game.users.GetCurrentClubRef() == winner)
    {
        inbox.PostMessage(kMsgBoardChampions, BoardOf(winner));
        game.progressor.RecordEvent(kSeasonAwardEvent, 1, m_Ref, 0, 0);
    }
    SeasonAwards();
}

// DailyUpdate calls this on a new month without asking what the definition is, so the test for a
// league sits here.
int32_t cPnPComp::MonthlyAwards()
{
    if (!IsLeague() || !g_GameCore) return 1;
    cGameCore& game = *g_GameCore;
    const RecordRef news(0, kKindGameNotice);
    const int32_t number = GetNumber();

    // The names unpack in the order of the types passed, so the two lists must be changed
    // together.
    const auto [players, young, managers] =
        RankFirsts<3>({kStatPlayers, kStatYoungPlayers, kStatManagers}, number, kWindowMonth);
    if (const Winner& w = players; w.ref.IsPlayer())
    {
        game.informer.PostMessage(kMsgPlayerOfMonth, news, w.ref);
        RecordStatEntry(kStatPlayers, kWindowMonth, w.ref, static_cast<uint32_t>(w.perMatch));
        const cPlayer* player = w.ref.GetPlayerByIndex();
        const cClub* club = player ? player->GetClubRef().GetClub() : nullptr;
        // The news goes out for any winning player, but the progress event needs a human-managed
        // club that plays in this very league.
        if (club && club->IsHumanManaged() && club->GetLeagueRef() == m_Ref)
            game.progressor.RecordEvent(kPlayerOfMonthEvent, 1, w.ref, 0, 0);
    }
    if (const Winner& w = young; w.ref.IsPlayer())
    {
        game.informer.PostMessage(kMsgYoungPlayerOfMonth, news, w.ref);
        RecordStatEntry(kStatYoungPlayers, kWindowMonth, w.ref, static_cast<uint32_t>(w.perMatch));
    }
    if (const Winner& w = managers; w.ref.IsManager())
    {
        game.informer.PostMessage(kMsgManagerOfMonth, news, w.ref);
        RecordStatEntry(kStatManagers, kWindowMonth, w.ref, static_cast<uint32_t>(w.perMatch));
    }
    return 1;
}

// Uses g_GameCore without a test, so the caller must have made sure of a game first, as
// StageAwards does.
void cPnPComp::SeasonAwards()
{
    cGameCore& game = *g_GameCore;
    const RecordRef news(0, kKindGameNotice);
    const int32_t number = GetNumber();

    // The best eleven is ranked in the same walk as the season's winners.
    std::array<RefValueList, 5> lists;
    // The first four rankings need only their winner; the fifth keeps up to 11 places for the best
    // eleven.
    for (size_t k = 0; k < lists.size(); ++k)
        lists[k].Allocate(k == 4 ? kTeamPlaces : 1);
    RefValueList& team = lists[4];
    {
        static constexpr int32_t kTypes[] = {kStatPlayers, kStatYoungPlayers, kStatManagers, kStatScorers,
                                             kStatTeamOfSeason};
        // The pointers must stand in the same order as kTypes, and the 5 below must match the
        // length of both arrays.
        RefValueList* into[] = {&lists[0], &lists[1], &lists[2], &lists[3], &team};
        game.compDefinitions.RankCompStatsTogether(number, kTypes, into, 5, kWindowSeason);
    }
    if (const Winner w = FirstOf(lists[0]); w.ref.IsPlayer())
    {
        game.informer.PostMessage(kMsgPlayerOfSeason, news, w.ref);
        RecordStatEntry(kStatPlayers, kWindowSeason, w.ref, static_cast<uint32_t>(w.perMatch));
        if (w.ref.GetPlayerByIndex() && IsAtHumanClub(w.ref))
            game.progressor.RecordEvent(kPlayerOfSeasonEvent, 1, w.ref, 0, 0);
    }
    if (const Winner w = FirstOf(lists[1]); w.ref.IsPlayer())
    {
        game.informer.PostMessage(kMsgYoungPlayerOfSeason, news, w.ref);
        RecordStatEntry(kStatYoungPlayers, kWindowSeason, w.ref, static_cast<uint32_t>(w.perMatch));
    }
    if (const Winner w = FirstOf(lists[2]); w.ref.IsManager())
    {
        if (cManager* manager = w.ref.GetManager()) manager->AddAward();
        game.informer.PostMessage(kMsgManagerOfSeason, news, w.ref);
        RecordStatEntry(kStatManagers, kWindowSeason, w.ref, static_cast<uint32_t>(w.perMatch));
    }
    if (const Winner w = FirstOf(lists[3]); w.ref.IsPlayer())
    {
        // The news carries the scorer's total while the history stores his value per match: with
        // 30 in 20 matches the news gets 30 and the entry 1.
        game.informer.PostMessage(kMsgTopScorerOfSeason, news, w.ref, w.total);
        RecordStatEntry(kStatScorers, kWindowSeason, w.ref, static_cast<uint32_t>(w.perMatch));
    }

    // The best eleven: the news names the human manager's player in it, or clubmates side by side.
    if (team.GetLength() == 0) return;
    int32_t ours = 0;
    RecordRef lastOurs, lastShared;
    bool shared = false;
    // Counts the players at human-managed clubs and looks for two places with the same club. Later
    // places overwrite earlier ones, so if the only clubmates stand in places 2 and 7, the one in
    // place 7 is named.
    for (int32_t i = 0; i < team.GetLength(); ++i)
    {
        const RecordRef player = team.GetAt(i).ref;
        const RecordRef club = player.ClubRefOf();
        if (IsAtHumanClub(player))
        {
            ++ours;
            lastOurs = player;
        }
        for (int32_t j = 0; j < team.GetLength(); ++j)
            // Two players without a club are not clubmates.
            if (j != i && club.IsSet() && team.GetAt(j).ref.ClubRefOf() == club)
            {
                shared = true;
                lastShared = player;
            }
    }
    // With two or more players from human-managed clubs in the team, the clubmates news names the
    // last of them rather than a player of some other pair.
    if (ours > 1) lastShared = lastOurs;
    const cClub* userClub = game.users.GetCurrentClub();
    if (userClub && ours == 0)
    {
        if (userClub->GetLeagueRef() == m_Ref)
            game.informer.PostMessage(kMsgTeamOfSeasonNoneOfYours, news, m_Ref);
    }
    else if (ours == 1)
    {
        game.informer.PostMessage(kMsgTeamOfSeasonOneOfYours, news, lastOurs);
        // A single player of his own ends it here, so the clubmates news is not sent as well. With
        // none or several, the code goes on to the check for clubmates.
        return;
    }
    if (shared) game.informer.PostMessage(kMsgTeamOfSeasonClubmates, news, lastShared);
}

int32_t cPnPComp::SeasonEndDiscipline()
{
    if (!g_GameCore) return 1;
    cGameCore& game = *g_GameCore;
    const int32_t number = GetNumber();
    RefValueList players(kDisciplinePlaces);
    // Ranks this definition alone, hence the count of 1 beside the address of a single number.
    // Only the first place is looked at: if that player is not at a human-managed club, nobody
    // further down is reported.
    game.compDefinitions.RankPlayerDiscipline(&number, 1, &players);
    if (players.GetLength() > 0)
    {
        const RecordRef player = players.GetAt(0).ref;
        if (player.IsPlayer() && IsAtHumanClub(player))
            game.informer.PostMessage(kMsgBoardPlayerDiscipline, BoardOf(player.ClubRefOf()), player);
    }
    RefValueList clubs(kDisciplinePlaces);
    game.compDefinitions.RankClubDiscipline(&number, 1, &clubs);
    if (clubs.GetLength() > 0)
    {
        const RecordRef club = clubs.GetAt(0).ref;
        if (club.IsOfKind(kKindClub) && IsAtHumanClub(club))
            game.informer.PostMessage(kMsgBoardClubDiscipline, BoardOf(club), club);
    }
    return 1;
}
