/*
 * Fills the game's popups with entries, one builder for each popup kind. InstallPopupBuilders puts
 * the builders into g_PopupBuilders, where the kind is the index; a submenu entry names the kind
 * that opens next, and its record reaches that builder as the asking entry. Builders gather
 * entries in an Entries list and copy them to the popup in one go with Finish. Page entries carry
 * a flow node, action entries a code for RunPopupAction. Whether an entry is enabled is worked out
 * while building, from the game's state and the messages in the inbox.
 */
#include "ui/widgets/uip_popup_builders.h"

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/people/coach.h"
#include "game/people/disclosers.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/scout.h"
#include "game/people/scout_assignments.h"
#include "game/people/staff_work.h"
#include "game/people/user_manager.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/live_match_flags.h"
#include "ui/widgets/uip_tree.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace
{
// Flow nodes the popups open.
enum : uint32_t
{
    // OnOwnPage also compares the two player nodes with the page on top, so they serve both as
    // targets and as a test.
    kNodePlayerOwn = 16493,
    kNodePlayerOther = 16494,
    kNodeCupRedirected = 611,
    kNodeFixture = 1184,
    kNodeLeagueClubQuestion = 21333,
    kNodeUserManager = 609,
};

// The entries a builder lays down one after another.
class EntryWriter
{
public:
    // Keeps references only, so the popup and the vector must outlive the writer; Entries::Finish
    // uses it as a temporary within one expression.
    EntryWriter(cUIP_Tree& popup, const std::vector<cUIP_TreeCell>& entries) : m_popup(popup), m_entries(entries) {}

    // Copies the gathered entries into the popup: 1 (the popup stays even without entries).
    int32_t Finish()
    {
        const auto count = static_cast<int32_t>(m_entries.size());
        // The cells are allocated for the exact count before copying, because GetEntry is then
        // used for each index below it.
        AllocPopupCells(m_popup, nullptr, count);
        for (int32_t i = 0; i < count; ++i)
            *m_popup.GetEntry(i) = m_entries[static_cast<size_t>(i)];
        return 1;
    }

private:
    cUIP_Tree& m_popup;
    const std::vector<cUIP_TreeCell>& m_entries;
};

// Collects entries before the popup's cells are allocated, since their number depends on the
// conditions each builder meets. The references its methods return point into the vector and may
// be invalid once another entry is added, so finish changing one entry before adding the next.
class Entries
{
public:
    cUIP_TreeCell& Page(int32_t caption, uint32_t node, const RecordRef& record, bool enabled = true,
                        uint32_t nodeKind = 1)
    {
        cUIP_TreeCell& e = Add(caption, record, enabled);
        e.kind = cUIP_TreeCell::kPage;
        e.targetNode = MakePopupNode(node, nodeKind);
        return e;
    }
    // The action is an index into the handler table of the popup actions; a disabled entry is
    // shown but RunPopupAction refuses it.
    cUIP_TreeCell& Action(int32_t caption, int32_t action, const RecordRef& record, bool enabled = true)
    {
        cUIP_TreeCell& e = Add(caption, record, enabled);
        e.kind = cUIP_TreeCell::kAction;
        e.action = action;
        return e;
    }
    // The kind is an index into g_PopupBuilders: 7 opens the popup of BuildManagerMenuPopup, for
    // example.
    cUIP_TreeCell& SubMenu(int32_t caption, int32_t kind, const RecordRef& record)
    {
        cUIP_TreeCell& e = Add(caption, record, true);
        e.kind = cUIP_TreeCell::kSubMenu;
        e.subMenuKind = kind;
        return e;
    }
    // An entry whose caption is a name of the game data rather than an interface text.
    cUIP_TreeCell& Named(const char* name, const RecordRef& record)
    {
        // Leaves the entry's kind unset; the caller has to make it a page or a submenu.
        cUIP_TreeCell& e = Add(0, record, true);
        e.SetText(name);
        return e;
    }
    cUIP_TreeCell& Blank()
    {
        list.emplace_back();
        return list.back();
    }
    int32_t Finish(cUIP_Tree& popup) { return EntryWriter(popup, list).Finish(); }

    std::vector<cUIP_TreeCell> list;

private:
    cUIP_TreeCell& Add(int32_t caption, const RecordRef& record, bool enabled)
    {
        cUIP_TreeCell& e = Blank();
        // Caption 0 leaves the text empty for callers that set a name or title of their own.
        if (caption != 0) e.SetText(GetInterfaceText(caption));
        e.record = record;
        e.enabled = enabled ? 1 : 0;
        return e;
    }
};

cUserManager* User()
{
    return g_GameCore != nullptr ? g_GameCore->users.GetCurrentUser() : nullptr;
}

RecordRef UserClubRef()
{
    return g_GameCore != nullptr ? g_GameCore->users.GetCurrentClubRef() : RecordRef();
}

// Uses the core unchecked, so a builder must have made sure of it first.
bool Pending(int32_t type, const RecordRef& from)
{
    return g_GameCore->informer.FindMessageOfTypeFrom(type, from) >= 0;
}

bool Redundant(cUserManager& user, const RecordRef& subject, int32_t type)
{
    return user.IsMessageRedundant(subject, type) != 0;
}

cFR_Menu* TopPage()
{
    return g_FlowSystem != nullptr ? g_FlowSystem->runner.FindTopActivePage() : nullptr;
}

// The current page's squad list asked for the popup: pick and cancel-pick entries are offered.
bool OffersPicks(const cUI_Base* owner)
{
    if (owner == nullptr || g_UIRoot == nullptr) return false;
    const cUI_Scene* page = g_UIRoot->GetCurrentScene();
    if (page == nullptr || page->flowNode == nullptr) return false;
    std::string file = page->flowNode->fileName;
    // Lower case makes the name tests below independent of how the file name is written. The
    // lambda takes an unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool squadPage = file.find("tactics") != std::string::npos || file.find("myclub") != std::string::npos ||
                           file.find("shrtlist") != std::string::npos;
    // Shifting drops the low byte: 22101 gives 86, 9813 gives 38 and 8533 gives 33, the three
    // lists in which the pick handlers search. A list added in one place has to be added in the
    // other.
    const uint32_t id = owner->handle >> 8;
    return squadPage && (id == 86 || id == 38 || id == 33);
}

// The owner list has a row picked for a swap (its marked row parameter).
bool HasPickedRow(cUI_Base* owner)
{
    cUI_ListBinding* holder = owner != nullptr ? owner->GetValueHolder() : nullptr;
    return holder != nullptr && holder->GetParam(1) >= 0;
}

// The cancel entry stays visible without a picked row but is disabled. Codes 28 and 29 are
// PickForSwap and CancelPick.
void AddPicks(Entries& e, cUI_Base* owner, const RecordRef& player)
{
    if (!OffersPicks(owner)) return;
    e.Action(465, 28, player);
    e.Action(466, 29, player, HasPickedRow(owner));
}

// The player's own page is on top already.
bool OnOwnPage(const RecordRef& player)
{
    const cFR_Menu* top = TopPage();
    if (top == nullptr) return false;
    // Keeps the low 24 bits, so an id of 0x0100406D compares as 0x406D, which is 16493. The record
    // must match too, because another player's page uses the same node.
    const uint32_t number = top->GetId() & 0xFFFFFF;
    return (number == kNodePlayerOwn || number == kNodePlayerOther) && top->dataHandle == player;
}

// The scout entry of a country, competition or club: toggles the task; a club without a scout shows it
// disabled.
void AddScoutToggle(Entries& e, int32_t action, const RecordRef& target)
{
    cScout* scout = GetUserScout();
    if (scout == nullptr)
    {
        e.Action(490, action, target, false);
        return;
    }
    // A target already being scouted can be given up even when the scout's task list is full; only
    // a new task needs a free place.
    if (scout->FindTask(target) != nullptr)
        e.Action(491, action, target);
    else
        e.Action(490, action, target, scout->IsTaskListFull() == 0);
}

bool IsLiveMatchInPlay()
{
    return g_GameCore->matchEngine.IsInPlay();
}

// --- Builders

int32_t BuildHubFavouritesPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell*)
{
    // The submenu kinds lead on to the manager, coach, scout, physio, country, cup, page-set and
    // bookmark popups. Their records are empty, since those builders find the manager and his
    // staff themselves.
    Entries e;
    e.Page(438, 24248, RecordRef());
    e.SubMenu(439, 7, RecordRef());
    e.SubMenu(246, 8, RecordRef());
    e.SubMenu(418, 9, RecordRef());
    e.SubMenu(230, 10, RecordRef());
    e.SubMenu(442, 2, RecordRef());
    e.SubMenu(443, 5, RecordRef());
    e.SubMenu(408, 11, RecordRef());
    e.SubMenu(565, 14, RecordRef());
    for (cUIP_TreeCell& entry : e.list)
        entry.showIcon = 1;
    return e.Finish(popup);
}

// One entry per flagged country, each opening the sub-menu of the kind.
void AddCountries(Entries& e, int32_t subMenuKind)
{
    // Shared by the league and cup paths: kind 3 leads from a country to its leagues, kind 6 to
    // its cups. A country that cannot be resolved still gets an entry, with an empty name.
    RecordRefList countries(20);
    g_GameCore->countries.ListFlagged(&countries);
    for (int32_t i = 0; i < countries.GetLength(); ++i)
    {
        const RecordRef ref = countries.Get(i);
        const cCountry* country = ref.GetCountry();
        cUIP_TreeCell& entry = e.Named(country != nullptr ? country->GetName() : "", ref);
        entry.kind = cUIP_TreeCell::kSubMenu;
        entry.subMenuKind = subMenuKind;
        entry.showIcon = 1;
    }
}

// First step of the path from country to league to club, kinds 2, 3 and 4. Without a flagged
// country the answer is 0 and no cells are laid down.
int32_t BuildCountryListPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell*)
{
    if (g_GameCore == nullptr) return 0;
    Entries e;
    AddCountries(e, 3);
    return e.list.empty() ? 0 : e.Finish(popup);
}

int32_t BuildCountryLeaguesPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell* asking)
{
    if (g_GameCore == nullptr || asking == nullptr) return 0;
    // Only the index of the asking record is used; the kind is forced to country.
    const cCountry* country = RecordRef(asking->record.index, kKindCountry).GetCountry();
    if (country == nullptr) return 0;
    RecordRefList leagues(20);
    country->ListLeagues(&leagues, 1);
    if (leagues.GetLength() == 0) return 0;
    Entries e;
    for (int32_t i = 0; i < leagues.GetLength(); ++i)
    {
        const RecordRef ref = leagues.Get(i);
        const cPnPComp* league = ref.GetCompetition();
        if (league == nullptr)
        {
            // A blank entry stands in for a league that cannot be resolved, so the entries keep
            // the positions of the list.
            e.Blank();
            continue;
        }
        cUIP_TreeCell& entry = e.Named(league->GetLongName(), ref);
        entry.kind = cUIP_TreeCell::kSubMenu;
        entry.subMenuKind = 4;
        entry.showIcon = 1;
    }
    return e.Finish(popup);
}

int32_t BuildLeagueClubsPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell* asking)
{
    if (g_GameCore == nullptr || asking == nullptr) return 0;
    const cPnPComp* league = asking->record.GetCompetition();
    const cCompStage* stage = league != nullptr ? league->GetStage() : nullptr;
    if (stage == nullptr) return 0;
    // The stage's table is sorted in a local copy, so opening the popup does not reorder the table
    // itself.
    cCompTable sorted;
    stage->GetDisplayTable().CopyToAndSort(sorted, 10);
    // Before the first season has a table to show, the stage's own table lists its clubs.
    if (sorted.GetRowCount() == 0) stage->ThisYear().CopyToAndSort(sorted, 10);
    // The list is given room for at least one club even when both tables are empty; the length
    // test below then ends the builder.
    RecordRefList clubs(std::max(sorted.GetRowCount(), 1));
    sorted.GetClubList(clubs);
    if (clubs.GetLength() == 0) return 0;
    Entries e;
    for (int32_t i = 0; i < clubs.GetLength(); ++i)
    {
        const RecordRef ref = clubs.Get(i);
        const cClub* club = ref.GetClub();
        if (club == nullptr)
        {
            e.Blank();
            continue;
        }
        cUIP_TreeCell& entry = e.Named(club->GetName(), ref);
        entry.kind = cUIP_TreeCell::kPage;
        // The node is made with kind 4 instead of the default 1, and the club travels in the
        // entry's record.
        entry.targetNode = MakePopupNode(kNodeLeagueClubQuestion, 4);
    }
    return e.Finish(popup);
}

int32_t BuildCupCountriesPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell*)
{
    if (g_GameCore == nullptr) return 0;
    Entries e;
    // This entry has an empty record, and BuildCountryCupsPopup answers any record that is not a
    // country with the European competitions.
    e.SubMenu(325, 6, RecordRef());
    AddCountries(e, 6);
    // A size of 1 means that no country was added after the fixed first entry, and then no popup
    // is made.
    return e.list.size() == 1 ? 0 : e.Finish(popup);
}

int32_t BuildCountryCupsPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell* asking)
{
    if (g_GameCore == nullptr) return 0;
    // Sized to the capacity of the competition system, so that the result fits however many
    // definitions match.
    RecordRefList comps(cPnPCompSystem::kCapacity);
    const cPnPCompSystem& definitions = g_GameCore->compDefinitions;
    if (asking != nullptr && asking->record.IsOfKind(kKindCountry))
        definitions.GetComps(comps, asking->record, true);
    else
        definitions.GetEuropeanComps(comps);
    if (comps.GetLength() == 0) return 0;
    Entries e;
    for (int32_t i = 0; i < comps.GetLength(); ++i)
    {
        const RecordRef ref = comps.Get(i);
        const cPnPComp* comp = ref.GetCompetition();
        cUIP_TreeCell& entry = e.Named(comp != nullptr ? comp->GetLongName() : "", ref);
        entry.kind = cUIP_TreeCell::kPage;
        entry.targetNode = MakePopupNode(kNodeCupRedirected);
    }
    return e.Finish(popup);
}

int32_t BuildManagerMenuPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell*)
{
    cUserManager* user = User();
    // Answers 1 without laying down entries when there is no manager; the coach, scout and physio
    // menus do the same when that person is missing.
    if (user == nullptr) return 1;
    const RecordRef me = user->GetRef();
    Entries e;
    e.Page(450, 609, me);
    // A manager without a club gets only his own page, because the other entries are offered only
    // with a club.
    if (UserClubRef().IsOfKind(kKindClub))
    {
        e.Page(442, 1033, me);
        e.Page(407, 11301, me);
        e.Page(196, 17820, me);
        // An empty shortlist leads to node 19146 instead of 1037. BuildBookmarksPopup makes the
        // same choice for saved pages, so the two must agree.
        e.Page(454, user->CountShortlistedPlayers() >= 1 ? 1037 : 19146, me);
        e.Page(453, 16233, me);
        e.Page(441, 647, me);
    }
    return e.Finish(popup);
}

int32_t BuildCoachMenuPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell*)
{
    const cCoach* coach = g_GameCore != nullptr ? GetUserCoach() : nullptr;
    if (coach == nullptr) return 1;
    const RecordRef ref = coach->GetRef();
    Entries e;
    e.Page(435, 11647, ref);
    e.Page(444, 608, ref);
    e.Page(434, 1035, ref);
    return e.Finish(popup);
}

int32_t BuildScoutMenuPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell*)
{
    const cScout* scout = g_GameCore != nullptr ? GetUserScout() : nullptr;
    if (scout == nullptr) return 1;
    const RecordRef ref = scout->GetRef();
    Entries e;
    e.Page(435, 11759, ref);
    e.Page(526, 1038, ref);
    return e.Finish(popup);
}

int32_t BuildPhysioMenuPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell*)
{
    const cPhysio* physio = g_GameCore != nullptr ? GetUserPhysio() : nullptr;
    if (physio == nullptr) return 1;
    const RecordRef ref = physio->GetRef();
    Entries e;
    e.Page(435, 13867, ref);
    e.Page(527, 13866, ref);
    e.Page(262, 12105, ref);
    // Without treatment records the entry opens node 19147 instead of 17817, again as in the
    // bookmarks.
    e.Page(540, physio->HasNoTreatmentRecords() ? 19147 : 17817, ref);
    return e.Finish(popup);
}

int32_t BuildPageSetPopup11(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell*)
{
    Entries e;
    e.Page(449, 16760, RecordRef());
    e.Page(389, 2511, RecordRef());
    e.Page(448, 16759, RecordRef());
    return e.Finish(popup);
}

int32_t BuildPageSetPopup12(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell*)
{
    Entries e;
    e.Page(390, 613, RecordRef());
    // The one entry here that needs a club; the other two are offered without one.
    if (UserClubRef().IsOfKind(kKindClub)) e.Page(445, 615, RecordRef());
    e.Page(453, 16233, RecordRef());
    return e.Finish(popup);
}

int32_t BuildTransferMenuPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell*)
{
    Entries e;
    if (g_GameCore != nullptr)
        e.Page(452, g_GameCore->transfers.CountCompletedTransfers() > 0 ? 647 : 7283, RecordRef());
    else
        e.Blank();
    e.Page(447, 7284, RecordRef());
    return e.Finish(popup);
}

int32_t BuildBookmarksPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell*)
{
    cUserManager* user = User();
    const int32_t count = user != nullptr ? static_cast<int32_t>(user->GetBookmarkCount()) : 0;
    Entries e;
    // With nothing to show the popup still gets one entry, whose text says so, instead of being
    // empty.
    if (count <= 0 || g_FlowSystem == nullptr)
    {
        cUIP_TreeCell& none = e.Page(0, 28330, RecordRef());
        none.SetTextAsIs(GetInterfaceText(503));
        return e.Finish(popup);
    }
    // A count above zero proves that there is a manager and so a core, which makes this call
    // possible without another test.
    const cPhysio* physio = GetUserPhysio();
    for (int32_t i = 0; i < std::min(count, cUserManager::kBookmarkCount); ++i)
    {
        const FlowBookmark& mark = user->GetBookmarks()[i];
        uint32_t node = mark.node;
        const uint32_t number = node & 0xFFFFFF;
        // A bookmark may have been saved while the shortlist had players. The low 24 bits are then
        // replaced and the top byte kept: 0x0100040D (1037) becomes 0x01004ACA (19146).
        if (number == 1037 && user->CountShortlistedPlayers() == 0) node = (node & 0xFF000000u) | 19146;
        if (number == 17817 && physio != nullptr && physio->HasNoTreatmentRecords())
            node = (node & 0xFF000000u) | 19147;
        char title[128];
        g_FlowSystem->bookmarks.GetTitle(i, title, sizeof title);
        cUIP_TreeCell& entry = e.Blank();
        entry.kind = cUIP_TreeCell::kPage;
        entry.record = mark.ref;
        // The saved node already has its top byte, so it is stored directly and does not go
        // through MakePopupNode.
        entry.targetNode = node;
        entry.SetText(title);
    }
    return e.Finish(popup);
}

// The reduced player popup: the picks and his page.
int32_t BuildPlayerMenuEntries(cUIP_Tree& popup, cUI_Base* owner, const cUIP_TreeCell* asking)
{
    if (asking == nullptr || User() == nullptr) return 0;
    const cPlayer* player = asking->record.GetPlayer();
    if (player == nullptr) return 0;
    Entries e;
    AddPicks(e, owner, asking->record);
    // The page entry is left out when that page is already on top, and is disabled for a
    // background player. If the picks are missing as well, the list is empty and the answer is 0.
    if (!OnOwnPage(asking->record)) e.Page(435, kNodePlayerOwn, asking->record, !player->IsBackground());
    return e.list.empty() ? 0 : e.Finish(popup);
}

// Chooses between three popups: the reduced one around a match, the one for a player at the human
// manager's club, and the one for other players. The conditions repeated in the entries are
// gathered first, so that each entry can combine them.
int32_t BuildPlayerPopup(cUIP_Tree& popup, cUI_Base* owner, const cUIP_TreeCell* asking)
{
    cUserManager* user = User();
    // User() gives null without a core, so this test also covers the unchecked uses of g_GameCore
    // further down.
    if (asking == nullptr || user == nullptr) return 0;
    const RecordRef ref = asking->record;
    cPlayer* player = ref.GetPlayer();
    if (player == nullptr) return 0;
    const cFR_Menu* top = TopPage();
    // While the match is in play, or with a fixture's page on top, the entries that would change
    // contracts and listings are withheld.
    if (IsLiveMatchInPlay() || (top != nullptr && top->dataHandle.kind == kKindFixture))
        return BuildPlayerMenuEntries(popup, owner, asking);

    cGameCore& game = *g_GameCore;
    const bool samePage = OnOwnPage(ref);
    const bool background = player->IsBackground();
    const bool loaned = player->IsOnLoan();
    const uint32_t status = player->GetSquadStatus();
    const bool pending = game.transfers.IsMoveCompleting(ref);
    Entries e;
    AddPicks(e, owner, ref);
    if (player->IsAtUserClub())
    {
        // The 0x60 mask is the one under which ToggleTransferList refuses to withdraw a listing,
        // so the entry is not offered where the handler would do nothing.
        const bool listable = status != 0x800 && (status & 0x60) == 0 && !background && !pending && !loaned;
        // Caption and handler both follow IsTransferListed: the text names the change that action
        // 6 will make from the present state.
        e.Action(player->IsTransferListed() ? 412 : 411, 6, ref, listable);
        e.Action(player->IsLoanListed() ? 414 : 415, 7, ref, listable);
        e.Page(425, 7681, ref, !background && !pending && !loaned);
        e.Action(419, 8, ref, !Redundant(*user, ref, 333) && !pending);
        e.Action(420, 9, ref, !Redundant(*user, ref, 321) && !pending && !loaned);
        e.Action(422, 11, ref,
                 game.transfers.FindByPlayer(ref) == nullptr && !Redundant(*user, ref, 269) && !pending && !loaned);
        e.Action(423, 12, ref, !Redundant(*user, ref, 386));
        if (!samePage) e.Page(435, kNodePlayerOwn, ref, !background);
        return e.Finish(popup);
    }
    // Stays enabled in each case, since the handler both adds and removes. The caption tells which
    // of the two it will be.
    e.Action(user->FindInShortlist(ref) == -1 ? 416 : 417, 1, ref);
    const bool freeAgent = status == 0x800;
    // A player with status 0x800 is barred from this bid if he has a previous loan club on record;
    // other players are not held to that test.
    e.Action(424, 5, ref, !Redundant(*user, ref, 450) && !(freeAgent && player->Fields().prevLoanClub != 0) && !loaned);
    e.Action(415, 3, ref, !Redundant(*user, ref, 420) && !loaned);
    // Stays 0 when there is no discloser table, and the entry with action 4 is then disabled.
    int32_t disclosed = 0;
    if (const cDiscloserTable* disclosers = GetDiscloserTable())
        disclosers->CanSee(4, ref, RecordRef(), &disclosed);
    // Needs status 0x800, so for a player with another status this entry is shown but disabled.
    e.Action(426, 4, ref, !Redundant(*user, ref, 1830) && freeAgent && disclosed != 0 && !loaned);
    // Without a scout the entry is left out here, while AddScoutToggle shows it disabled for
    // countries, competitions and clubs.
    if (cScout* scout = GetUserScout(); scout != nullptr && !background)
    {
        if (scout->FindTask(ref) != nullptr)
            e.Action(491, 30, ref);
        else
            e.Action(490, 30, ref, !IsPlayerScoutedEnough(*player) && scout->IsTaskListFull() == 0);
    }
    if (!samePage) e.Page(435, kNodePlayerOther, ref, !background);
    return e.Finish(popup);
}

int32_t BuildEmptyPopup(cUIP_Tree&, cUI_Base*, const cUIP_TreeCell*)
{
    return 1;
}

int32_t BuildPersonPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell* asking)
{
    if (asking == nullptr || g_GameCore == nullptr) return 0;
    const RecordRef ref = asking->record;
    const bool board = ref.IsClubBoard();
    // The kind's flags decide whether the record is a person; index 0 means nobody and is refused.
    const bool person = ref.index != 0 && (GetRecordKindInfo(ref.kind).flags & kRecordKindIsPerson) != 0;
    if (!board && !person) return 0;
    const RecordRef clubRef = UserClubRef();
    cUserManager* user = User();
    if (!clubRef.IsOfKind(kKindClub) || user == nullptr) return 0;
    Entries e;
    if (!board)
    {
        const cPerson* who = ref.LookupPerson();
        if (who == nullptr) return 0;
        // Someone from another club gets a single entry, disabled while any of three message types
        // from him is pending. The board's record skips this check, as it is not looked up as a
        // person.
        if (who->GetClubRef() != clubRef)
        {
            e.Action(395, 20, ref, !Pending(407, ref) && !Pending(347, ref) && !Pending(359, ref));
            return e.Finish(popup);
        }
    }
    const RecordRef boardRef = ChairmanOf(clubRef);
    const RecordRef me = user->GetRef();
    // One shared condition: while this message is redundant for the manager himself, all four
    // board requests are disabled.
    const bool talkRedundant = Redundant(*user, me, 40);
    switch (ref.kind)
    {
    case kKindScout:
        e.Action(394, 21, ref, !Pending(344, ref) && !Pending(1857, ref));
        e.Action(393, 22, ref,
                 ref.LookupPerson()->IsContractOlderThanMonth() != 0 && !Pending(1857, ref) && !Pending(344, ref));
        e.Page(435, 11759, ref);
        break;
    case kKindCoach:
    case kKindPhysio:
    {
        const bool coach = ref.kind == kKindCoach;
        const cPerson* staff = coach ? static_cast<const cPerson*>(ref.GetCoach()) : ref.GetPhysio();
        if (staff == nullptr) return 0;
        // Coach and physio differ in the message type that blocks their entries, so it is chosen
        // once and tested in both.
        const int32_t staffMessage = coach ? 404 : 356;
        e.Action(394, 21, ref, !Pending(staffMessage, ref) && !Pending(1857, ref));
        e.Action(393, 22, ref,
                 staff->IsContractOlderThanMonth() != 0 && !Pending(1857, ref) && !Pending(staffMessage, ref));
        const bool flagged = staff->IsHired();
        // A flagged member shows the same caption for both jobs, but the action stays separate: 26
        // for a coach and 31 for a physio, matching the kind that each handler checks.
        e.Action(flagged ? 531 : (coach ? 533 : 532), coach ? 26 : 31, ref);
        e.Page(435, coach ? 11647 : 13867, ref);
        break;
    }
    case kKindClubBoard:
        // The requests go to the reference that ChairmanOf gives for the manager's club, not to
        // the record that opened the popup.
        e.Action(394, 13, boardRef, !Redundant(*user, boardRef, 922) && !talkRedundant);
        e.Action(398, 14, boardRef, !Redundant(*user, boardRef, 919) && !talkRedundant);
        e.Action(399, 15, boardRef, !Redundant(*user, boardRef, 1809) && !talkRedundant);
        e.Action(400, 16, boardRef,
                 !talkRedundant && !Redundant(*user, boardRef, 922) && user->IsContractOlderThanMonth() != 0);
        break;
    default: break;
    }
    return e.Finish(popup);
}

int32_t BuildStadiumPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell* asking)
{
    if (asking == nullptr || !asking->record.IsOfKind(kKindStadium) || g_GameCore == nullptr) return 0;
    const cClub* club = UserClubRef().GetClub();
    Entries e;
    // Code 0 is below the range RunPopupAction accepts, so choosing this entry runs no handler.
    // Other stadiums get a popup without entries.
    if (club != nullptr && club->GetStadiumRef() == asking->record) e.Action(401, 0, asking->record);
    return e.Finish(popup);
}

int32_t BuildFixturePopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell* asking)
{
    if (asking == nullptr || !asking->record.IsOfKind(kKindFixture) || g_GameCore == nullptr) return 0;
    const cFixture* fixture = asking->record.GetFixture();
    Entries e;
    if (fixture == nullptr) return e.Finish(popup);
    // A fixture that is not the live match gets only its page; the control entries below act on
    // the engine and would not concern it.
    if (!fixture->IsLiveMatch())
    {
        e.Page(257, kNodeFixture, fixture->GetRef());
        return e.Finish(popup);
    }
    const cMatchEngine& engine = g_GameCore->matchEngine;
    const int32_t s = engine.GetRunState(), p = engine.GetPhase();
    // Mirrors the resume test in ControlMatch: state 10 counts only when no stop is pending any
    // more.
    const bool resumable = s == 10 && g_MatchStopPending == 0;
    if (resumable || p == 1 || p == 13 || p == 7 || s == 8)
    {
        // The captions follow what ControlMatch will do: 406 to resume or at full time, 405 while
        // play runs, otherwise 404. With state 8, phase 3 and g_MatchRun at 1 the result is 405;
        // in phase 7 it stays 404.
        int32_t caption = 404;
        if (resumable || p == 13)
            caption = 406;
        else if (p != 1 && p != 7)
            caption = g_MatchRun != 0 ? 405 : 404;
        e.Action(caption, 18, asking->record);
    }
    // The pause entry is left out in states 3 and 10; in other states it is offered whatever the
    // phase.
    if (s != 10 && s != 3) e.Action(407, 17, asking->record);
    e.Action(408, 19, asking->record);
    return e.Finish(popup);
}

int32_t BuildCountryPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell* asking)
{
    if (asking == nullptr || g_GameCore == nullptr) return 0;
    const cCountry* country = asking->record.GetCountry();
    if (country == nullptr) return 0;
    const RecordRef ref = asking->record;
    Entries e;
    AddScoutToggle(e, 32, ref);
    // Both conditions must hold for node 22756; a country that fails either one opens 22757.
    e.Page(435, (country->GetFlags() & 1) != 0 && country->IsPlayable() ? 22756 : 22757, ref);
    return e.Finish(popup);
}

int32_t BuildCompetitionPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell* asking)
{
    if (asking == nullptr || g_GameCore == nullptr) return 0;
    const cPnPComp* comp = asking->record.GetCompetition();
    if (comp == nullptr) return 0;
    const RecordRef ref = asking->record;
    Entries e;
    AddScoutToggle(e, 33, ref);
    // The page depends on whether the competition is in play, while the scouting entry is offered
    // in both cases.
    e.Page(435, (comp->GetFlags() & cPnPComp::kFlagInPlay) != 0 ? 23056 : 23055, ref);
    return e.Finish(popup);
}

int32_t BuildClubPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell* asking)
{
    if (asking == nullptr || g_GameCore == nullptr) return 0;
    const cClub* club = asking->record.GetClub();
    if (club == nullptr) return 0;
    const RecordRef ref = club->GetRef();
    Entries e;
    // Clubs run by a human manager get no scouting entry, and their page is a different node.
    if (!club->IsHumanManaged()) AddScoutToggle(e, 34, ref);
    e.Page(435, club->IsHumanManaged() ? 21329 : 21330, ref);
    return e.Finish(popup);
}

int32_t BuildCompetitionFixturePopup(cUIP_Tree&, cUI_Base*, const cUIP_TreeCell*)
{
    // It asks for a league or cup and then for that record to be a fixture: it never makes a popup.
    return 0;
}

int32_t BuildUserManagerPopup(cUIP_Tree& popup, cUI_Base*, const cUIP_TreeCell* asking)
{
    cUserManager* user = User();
    if (asking == nullptr || !asking->record.IsOfKind(kKindUser) || user == nullptr) return 0;
    Entries e;
    // The page opens for the current manager's own reference, even if the asking record named
    // another user.
    e.Page(435, kNodeUserManager, user->GetRef());
    return e.Finish(popup);
}
} // namespace

// Must run before a popup is opened through the table. The indexes are the numbers that SubMenu
// and AddCountries are given, so moving a builder means changing those callers too.
int32_t InstallPopupBuilders()
{
    PopupBuilder* b = g_PopupBuilders;
    // Kinds 0 and 20 have no builder, and their slots are cleared explicitly.
    b[0] = b[20] = nullptr;
    b[1] = BuildHubFavouritesPopup;
    b[2] = BuildCountryListPopup;
    b[3] = BuildCountryLeaguesPopup;
    b[4] = BuildLeagueClubsPopup;
    b[5] = BuildCupCountriesPopup;
    b[6] = BuildCountryCupsPopup;
    b[7] = BuildManagerMenuPopup;
    b[8] = BuildCoachMenuPopup;
    b[9] = BuildScoutMenuPopup;
    b[10] = BuildPhysioMenuPopup;
    b[11] = BuildPageSetPopup11;
    b[12] = BuildPageSetPopup12;
    b[13] = BuildTransferMenuPopup;
    b[14] = BuildBookmarksPopup;
    b[15] = BuildPlayerPopup;
    b[16] = BuildEmptyPopup;
    b[17] = BuildPersonPopup;
    b[18] = BuildStadiumPopup;
    b[19] = BuildFixturePopup;
    b[21] = BuildCountryPopup;
    b[22] = BuildCompetitionPopup;
    b[23] = BuildClubPopup;
    b[24] = BuildCompetitionFixturePopup;
    b[25] = BuildUserManagerPopup;
    return 1;
}
