// The club board: what it expects of the league season, what worries it about the human manager's club, and
// how it fills an empty manager post.
#include "game/clubs/board.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_types.h"
#include "game/people/manager.h"
#include "game/people/managers_table.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"

// AcceptsManager reads this only after it has seen that the candidate is the user, so computer
// managers still face the rating test while it is on.
bool g_ClubAlwaysAcceptManager = false;

namespace
{
// Board messages by expectation state 1..9 (0: none).
constexpr int32_t kExpectationMessages[10] = {0,
                                              kMsgBoardExpectsTitle,
                                              kMsgBoardExpectsTitleChallenge,
                                              kMsgBoardExpectsTopPlaces,
                                              kMsgBoardExpectsUpperHalf,
                                              kMsgBoardExpectsMidTable,
                                              kMsgBoardExpectsSurvival,
                                              kMsgBoardExpectsPromotion,
                                              kMsgBoardExpectsPromotionChallenge,
                                              kMsgBoardExpectsUpperTable};
// In tiers 2 to 4 the club's country is compared with this index to choose between the two
// lower-tier expectation tables. Tier 1 ignores the country.
constexpr uint32_t kBoardCountry = 29;
constexpr int32_t kMaxRankedClubs = 50;
// In game minutes, the unit of the clock value passed as now. AppointManagerIfDue compares with
// <=, so a post that has been empty for exactly this long still waits.
constexpr uint32_t kAppointmentWait = 7 * GameTime::kMinutesPerDay;
// The same number as the lowest finance concern, so a caller cannot tell "nothing to judge" from
// "no worry".
constexpr int32_t kNoMatter = 0;

// Transfer budget limits for one tier: at or below low the concern is 100, at or above high it is
// 0, and it falls in a straight line between them.
struct FinanceBounds
{
    int32_t low;
    int32_t high;
};
// Indexed by tier - 1, so a reader must first hold the tier to 1..5, as GetFinanceConcern does.
constexpr FinanceBounds kFinanceBounds[5] = {
    {-2000000, 20000000}, {-500000, 5000000}, {-200000, 2000000}, {-100000, 1000000}, {-100000, 1000000}};

// The board has no index of its own. It shares the club's index under another kind, which is how
// messages and standings tell the board from the club.
RecordRef BoardOf(const cClub& club)
{
    return RecordRef(club.GetIndex(), kKindClubBoard);
}
} // namespace

// Goes from the club's league to that league's stage reference and then to the stage node. It
// gives null when the club has no league, the reference is not a stage or no game is loaded, so
// callers must test the result.
cCompStage* RunningLeagueStage(const cClub& club)
{
    const cPnPComp* league = club.GetLeagueRef().GetLeague();
    const RecordRef stage = league ? league->GetStageRef() : RecordRef();
    if (!stage.IsOfKind(kKindCompStage) || !g_GameCore) return nullptr;
    return g_GameCore->compSystem.GetStageNode(stage.index);
}

// Ranks the club by rating among the clubs of its league stage, turns the rank into one of five
// bands and looks the band up in a table for the tier. Nothing is stored on the club: the state is
// returned, and it is sent as a message only when post is set. A club without a stage, or not in
// this year's table, gets state 5 and no message.
int32_t cClub::ReviewBoardExpectation(bool post)
{
    const cCompStage* stage = RunningLeagueStage(*this);
    const cPnPComp* league = stage ? stage->GetPnPComp() : nullptr;
    const RecordRef up = league ? league->GetUpRef() : RecordRef();
    if (!stage || !stage->ThisYear().ContainsClub(m_Ref)) return 5;

    // At most 50 clubs are ranked, whatever the table holds; equal ratings keep their table order.
    std::vector<const cClub*> clubs;
    for (const cCompTableRow& row : stage->ThisYear())
    {
        if (static_cast<int32_t>(clubs.size()) == kMaxRankedClubs) break;
        if (const cClub* club = row.GetClubRef().GetClub()) clubs.push_back(club);
    }
    std::stable_sort(clubs.begin(), clubs.end(),
                     [](const cClub* a, const cClub* b) { return a->GetRatingByte() > b->GetRatingByte(); });
    // The search compares addresses, so it relies on the table's references leading to this very
    // object and not to a copy.
    const auto at = std::find(clubs.begin(), clubs.end(), this);
    const int32_t n = static_cast<int32_t>(clubs.size());
    // A club beyond the 50 ranked is ranked last.
    const int32_t b = at == clubs.end() ? n + 1 : static_cast<int32_t>(at - clubs.begin()) + 1;
    // Whole-number limits of the bands. With 20 clubs they are 3, 6, 10 and 16, so rank 3 is band
    // 0, rank 4 is band 1 and rank 17 is band 4. In a very small league the first limit drops to 0
    // (6 * 15 / 100), and then no club reaches band 0.
    const int32_t q15 = n * 15 / 100, q30 = n * 30 / 100, q50 = n * 50 / 100, q80 = n * 80 / 100;
    const int32_t band = b <= q15 ? 0 : b <= q30 ? 1 : b <= q50 ? 2 : b <= q80 ? 3 : 4;

    // The three tables are indexed by band and hold states, which in turn index
    // kExpectationMessages. A new state needs an entry there too.
    static constexpr int32_t kTopTier[5] = {1, 3, 4, 5, 6};
    static constexpr int32_t kHomeCountry[5] = {7, 8, 9, 5, 6};
    static constexpr int32_t kOtherCountries[5] = {2, 8, 5, 5, 6};
    int32_t state = 0;
    const uint32_t tier = GetTier();
    // In the top tier a band 0 club must also be rated 80 or more for state 1; one rated 79 gets
    // state 2. Tiers outside 1 to 4 leave the state at 0, which posts nothing.
    if (tier == 1)
        state = band == 0 && m_Rating < 80 ? 2 : kTopTier[band];
    else if (tier >= 2 && tier <= 4)
        state = m_Country.index == kBoardCountry ? kHomeCountry[band] : kOtherCountries[band];

    if (post && state != 0 && g_GameCore)
    {
        // States 7 and 8 are the promotion messages, so they name the competition above instead of
        // the club's present league.
        const RecordRef about = state == 7 || state == 8 ? up : m_League;
        g_GameCore->informer.PostMessage(kExpectationMessages[state], BoardOf(*this), about);
    }
    return state;
}

// Judges the user's transfer budget, not the club's bank balance. It returns -1 for a club the
// human does not manage, and otherwise 0 (no worry) to 100.
int32_t cClub::GetFinanceConcern() const
{
    if (!IsHumanManaged() || !g_GameCore) return -1;
    const cUserManager* user = g_GameCore->users.GetCurrentUser();
    const uint32_t tier = GetTier();
    if (!user || tier < 1 || tier > 5) return kNoMatter;
    const FinanceBounds& bounds = kFinanceBounds[tier - 1];
    const int32_t m = user->GetTransferBudget();
    if (m <= bounds.low) return 100;
    if (m >= bounds.high) return 0;
    // The two returns above leave m strictly between the bounds, so x lies between 0 and 1. In
    // tier 2 a budget of 2,250,000 is 2,750,000 above the low bound in a span of 5,500,000, so x
    // is 0.5 and the concern is 50.
    const float x = static_cast<float>(m - bounds.low) / static_cast<float>(bounds.high - bounds.low);
    const int32_t concern = static_cast<int32_t>(100.0f - 100.0f * x);
    return std::clamp(concern, 0, 100);
}

// Measures how far the club stands from the board's target place as a share of the league's size.
// On target is 50, places below the target raise the value and places above lower it. It returns
// -1 when the club is not human managed, has no running stage or has no target.
int32_t cClub::GetPositionConcern() const
{
    if (!IsHumanManaged()) return -1;
    const cCompStage* stage = RunningLeagueStage(*this);
    const uint32_t target = GetBoardTarget();
    if (!stage || target == 0) return -1;
    const cCompTable& table = stage->GetDisplayTable();
    const int32_t p = table.FindClubPosition(m_Ref) > 0 ? table.FindClubPosition(m_Ref) : -1;
    // The stage's own team count is preferred; the table's row count stands in when that is 0.
    const int32_t n =
        stage->GetTeamAmount() != 0 ? static_cast<int32_t>(stage->GetTeamAmount()) : table.GetRowCount();
    // Tested before the team count, so a club on target gets 50 even when no count is known.
    if (p == static_cast<int32_t>(target)) return 50;
    if (n <= 0) return -1;
    const float fn = static_cast<float>(n);
    const float share = static_cast<float>(p) / fn - static_cast<float>(target) / fn;
    // With 20 clubs, a target of 5 and place 15, share is 0.5 and the result is 75. To pass the 90
    // used by CheckEndOfSeasonWarnings the club must be more than 16 places below its target:
    // target 3 and place 20 give 92.
    return static_cast<int32_t>((share + 1.0f) * 0.5f * 100.0f);
}

// Posts up to two warnings, one on money and one on league place. The result tells only whether
// the club was looked at: 0 for a club that is not human managed or when no game is loaded,
// otherwise 1, even when nothing was posted.
int32_t cClub::CheckEndOfSeasonWarnings()
{
    if (!IsHumanManaged() || !g_GameCore) return 0;
    if (m_League.index == 0 || !m_League.GetLeague()) return 1;
    cInformer& inbox = g_GameCore->informer;
    // A warning still in the inbox blocks a second one, so repeated calls do not pile up copies.
    // The -1 of the concern methods cannot pass the test against 90.
    if (!inbox.HasMessageFromOrAbout(kMsgUserFinanceDown12, m_Ref) && GetFinanceConcern() > 90)
        inbox.PostMessage(kMsgUserFinanceDown12, m_Ref);
    if (!inbox.HasMessageFromOrAbout(kMsgUserGoneAway, m_Ref) && GetPositionConcern() > 90)
        inbox.PostMessage(kMsgUserGoneAway, m_Ref);
    return 1;
}

// Reads the standings' score for question 0 under the board's reference. No game, or a score of
// zero or less, is reported as 1, and a score above 100 as 100.
int32_t cClub::GetBoardOpinion() const
{
    if (!g_GameCore) return 1;
    const float score = g_GameCore->standings.GetQuestionScore(BoardOf(*this), 0);
    if (score <= 0.0f) return 1;
    if (score > 100.0f) return 100;
    return static_cast<int32_t>(score);
}

// Compares the manager's rating with the club's; a reference that leads to no manager counts as 0.
// A gap of up to 10 below the club is accepted, more than 60 is refused, and between them the dice
// decide, so asking twice can give two answers and moves the random sequence on.
bool cClub::AcceptsManager(const RecordRef& managerRef, int32_t clubRating)
{
    const cManager* manager = managerRef.GetManager();
    const int32_t v = manager ? manager->GetRatingPercent() : 0;
    const int32_t d = v - clubRating;
    if (managerRef.IsOfKind(kKindUser))
    {
        if (g_ClubAlwaysAcceptManager) return true;
        if (IsClosedToApplications()) return false;
    }
    if (d >= -10) return true;
    if (d < -60) return false;
    // The chance falls by a fifth for every band of ten below the club, and stays at two fifths beyond -30.
    const uint32_t highest = d >= -20 ? 3 : d >= -30 ? 2 : 1;
    // The remainder is 0 to 4, so a limit of 3 accepts four times in five. A manager of 55 at a
    // club of 80 has a gap of -25, which gives the limit 2 and three chances in five.
    return NextRandom() % 5 <= highest;
}

// The human manager's application is dealt with first, and if it is accepted no computer manager
// is looked at. Otherwise the best free computer manager above the club's rating is returned, or
// an empty reference when nobody fits.
RecordRef cClub::FindManagerCandidate()
{
    const int32_t r = std::clamp(static_cast<int32_t>(m_Rating), 1, 100);
    cGameCore& game = Game();
    if (cUserManager* user = game.users.GetCurrentUser(); user && user->HasAppliedTo(m_Ref))
    {
        if (AcceptsManager(user->GetRef(), r)) return user->GetRef();
        // An application already marked as offered gets no refusal message.
        const RecordRef* application = user->FindApplication(m_Ref);
        if (application && !(application->ToWord() & cUserManager::kApplicationOffered))
            game.informer.PostMessage(kMsgBoardRefusesApplication, m_Ref);
    }

    RecordRef candidate;
    int32_t best = -1;
    for (const cManager& manager : game.managers)
    {
        if (manager.GetClubRef().IsSet() || manager.IsHumanManager()) continue;
        if (m_Personnel.IsFormerManagerOrDeparture(manager.GetRef())) continue;
        const int32_t h = manager.GetRatingPercent();
        // Both tests are strict: a manager rated the same as the club is passed over, and of two
        // equally rated managers the first accepted stays.
        if (h <= best || h <= r) continue;
        const bool home = manager.GetCountryRef() == m_Country;
        // A manager from the club's own country is taken at once. One from elsewhere needs a
        // rating above 80 and then has an even chance (4 to 7 out of 0 to 7). The random number is
        // drawn only for such a manager, so changing the order of these tests changes the random
        // sequence.
        if (home || (h > 80 && NextRandom() % 8 > 3))
        {
            candidate = manager.GetRef();
            best = h;
        }
    }
    return candidate;
}

// Fills an empty post once the waiting time is over. A computer manager is signed at once, while
// the human manager only gets an offer, which stays in m_PendingManager until ResolveManagerOffer
// clears it.
void cClub::AppointManagerIfDue(uint32_t now)
{
    const RecordRef current = m_Personnel.GetManagerRef();
    if (current.IsOfKind(kKindComputerManager) || current.IsOfKind(kKindUser)) return;
    // A pending offer waits for the human manager's answer.
    if (m_PendingManager.IsSet()) return;
    const uint32_t left = m_Personnel.GetManagerLeft();
    // A leaving time of 0 means there is nothing to wait for. The zero test must come first,
    // because now - left would otherwise count from the start of the clock.
    if (left != 0 && now - left <= kAppointmentWait) return;

    const RecordRef candidate = FindManagerCandidate();
    if (!candidate.IsSet()) return;
    if (candidate.IsOfKind(kKindComputerManager))
    {
        m_Personnel.SignPerson(candidate);
        return;
    }
    cGameCore& game = Game();
    cUserManager* user = candidate.GetUser();
    if (!user) return;
    // A user who already has a club hears of the offer through his own club's board; one without a
    // club gets an answer to his application, unless it is already marked as offered.
    if (const cClub* own = user->GetClubRef().GetClub())
    {
        // The offer's key is this club.
        game.informer.Post(
            InformerPost{kMsgBoardJobOfferToManager, BoardOf(*own), MessageArgs{m_Ref}, m_Ref, -1});
    }
    else if (const RecordRef* application = user->FindApplication(m_Ref);
             application && !(application->ToWord() & cUserManager::kApplicationOffered))
        game.informer.PostMessage(kMsgBoardAcceptsApplication, m_Ref);
    // Set whichever message was sent, and it keeps later calls from making another offer
    // meanwhile.
    m_PendingManager = candidate;
}

// Dismissal and replacement do not happen in the same call: a manager found here ends the review,
// so a successor is sought on a later one. A human-managed club's manager is not dismissed here.
void cClub::ReviewManagerPost(uint32_t now)
{
    if (cManager* manager = m_Personnel.GetManagerRef().GetManager())
    {
        if (!IsHumanManaged() && manager->IsUnderThreat()) manager->Dismiss();
        return;
    }
    if (m_PendingManager.index == 0 || m_PendingManager.kind == 0) AppointManagerIfDue(now);
}

// Ends an offer made by AppointManagerIfDue. On acceptance the contract with the present club is
// removed before the new one is copied in; on refusal the manager is noted among the club's
// departures. A null contract means that no new one is added.
void cClub::ResolveManagerOffer(const RecordRef& manager, bool accepted, const cUserContract* contract)
{
    // Emptied before manager is used, so the caller must pass its own copy and not a reference to
    // m_PendingManager itself.
    m_PendingManager = {};
    if (!accepted)
    {
        m_Personnel.AddDeparture(manager);
        return;
    }
    if (!g_GameCore) return;
    cContractList& contracts = g_GameCore->contracts;
    if (const cPerson* person = manager.GetPerson(); person && person->GetClubRef().IsSet())
        contracts.RemoveContract(manager, person->GetClubRef());
    if (contract) contracts.AddCopy(*contract);
}

// Returns false only while an offer is pending. True does not prove that an application was made,
// as it is also returned when there is no user.
bool cClub::ApplyForManagerJob()
{
    if (m_PendingManager.kind != 0) return false;
    if (cUserManager* user = g_GameCore ? g_GameCore->users.GetCurrentUser() : nullptr)
        user->ApplyForJob(m_Ref, 0);
    return true;
}

// --- The chairman
// ---------------------------------------------------------------------------------------------

uint32_t cClub::GetChairmanByte() const
{
    // Only the user's own club uses the seed stored with the user; for other clubs the byte is 0.
    const cUserManager* user = g_GameCore ? g_GameCore->users.GetCurrentUser() : nullptr;
    return user && IsHumanManaged() && user->GetClubRef() == m_Ref ? user->GetClubProfileSeed() : 0u;
}

// The chairman's names are not kept on the club. First name and surname are both picked from this
// sum, so a change to any part of it changes the chairman.
uint32_t cClub::GetChairmanSeed() const
{
    if (!g_GameCore) return GetIndex();
    return GetIndex() + static_cast<uint32_t>(g_GameCore->GetGameSeed()) + GetChairmanByte();
}

void cClub::PostChairmanGreeting()
{
    if (g_GameCore) g_GameCore->informer.PostMessage(kMsgBoardNewChairman, ChairmanOf(m_Ref), m_Ref);
}

// Does nothing except at the club the user manages, since the new chairman is just a new seed
// stored with that user.
void cClub::ReplaceChairman()
{
    cUserManager* user = g_GameCore ? g_GameCore->users.GetCurrentUser() : nullptr;
    if (!user || !IsHumanManaged() || user->GetClubRef() != m_Ref) return;
    const uint8_t old = user->GetClubProfileSeed();
    uint8_t seed = static_cast<uint8_t>(NextRandom() & 0xFF);
    // Drawing the old seed again would bring back the same chairman, so it is moved by 31 within
    // the byte: 10 becomes 235.
    if (seed == old) seed = static_cast<uint8_t>(seed - 31);
    user->SetClubProfileSeed(seed);
    // The new seed must be stored first, so that a name read for the greeting is the new
    // chairman's.
    PostChairmanGreeting();
    user->SetJobSecurity(user->GetJobSecurity() + 10);
}

uint32_t cClub::GetChairmanFirstNameId() const
{
    return g_GameCore ? g_GameCore->nameGenerator.PickReadFirstName(GetChairmanSeed(), m_Country) : 0;
}

const char* cClub::GetChairmanFirstName() const
{
    return GetDataText(static_cast<int32_t>(GetChairmanFirstNameId()));
}

const char* cClub::GetChairmanSurname() const
{
    const uint32_t id =
        g_GameCore ? g_GameCore->nameGenerator.PickReadSurname(GetChairmanSeed(), m_Country) : 0;
    return GetDataText(static_cast<int32_t>(id));
}

void cClub::GetChairmanName(char* buffer, size_t size) const
{
    if (buffer && size) std::snprintf(buffer, size, "%s %s", GetChairmanFirstName(), GetChairmanSurname());
}

void cClub::GetChairmanShortName(char* buffer, size_t size) const
{
    const char* first = GetChairmanFirstName();
    // Takes the first byte of the first name as the initial, so "John Smith" becomes "J Smith". An
    // empty first name prints a space in its place.
    if (buffer && size)
        std::snprintf(buffer, size, "%c %s", first && *first ? *first : ' ', GetChairmanSurname());
}
