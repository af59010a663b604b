// A definition's awards: the history of its winners and what a league season's or a cup final's winners
// receive.
#include <array>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_types.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"

namespace
{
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
    return best[NextRandom() % 3];
}
} // namespace

int32_t cPnPComp::RecordStatEntry(int32_t type, int32_t window, const RecordRef& subject, uint32_t value)
{
    int32_t list = -1;
    if (window == 1 && type >= 4 && type <= 6)
        list = (type - 4) * 2 + 1;
    else if (window == 2 && type >= 4 && type <= 6)
        list = (type - 4) * 2;
    else if (window == 2 && type == 8)
        list = 6;
    if (list < 0 || m_Lists[list].empty() || !subject.IsSet()) return 1;

    std::vector<StatHistoryEntry>& entries = m_Lists[list];
    size_t slot = 0;
    while (slot < entries.size() && entries[slot].subject.index != 0)
        ++slot;
    if (slot == entries.size()) return 1;
    // An emptied list takes no winner of July: the month just ended belongs to the season before.
    if (slot == 0 && g_GameCore && g_GameCore->clock.GetDate().GetMonth() == kJuly) return 1;

    StatHistoryEntry entry;
    entry.subject = subject;
    entry.value = value;
    const cPerson* person = subject.GetPerson();
    entry.club = person ? person->GetClubRef() : RecordRef();
    if (const cPlayer* player = subject.GetPlayer()) entry.firstDetail = player->Fields().knownAsId;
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
    const cClub* userClub = user && user->GetClubRef() == winner ? winner.GetClub() : nullptr;
    const int32_t number = GetNumber();
    const RecordRef news(0, kKindGameNotice);
    cInformer& inbox = game.informer;

    if (stage.GetRoundType() == cCompStage::kRoundFinal)
    {
        inbox.PostMessage(kMsgCupFinalWon, news, winner, m_Ref, runnerUp);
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
    if (winner.IsSet() && game.users.GetCurrentClubRef() == winner)
    {
        inbox.PostMessage(kMsgBoardChampions, BoardOf(winner));
        game.progressor.RecordEvent(kSeasonAwardEvent, 1, m_Ref, 0, 0);
    }
    // Not built yet: the season awards from the statistics rankings (player, young player and manager of the
    // season, the top scorer and the best eleven) and the monthly awards; the rankings are not computed yet.
}
