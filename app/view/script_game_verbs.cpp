#include "app/view/script_game_verbs.h"

#include "app/common/headless_game.h"
#include "app/view/view_3d.h"
#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/tactics.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/inbox/message.h"
#include "game/match/match_engine.h"
#include "game/world/game_core.h"
#include "platform/sdl/window_system.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/menu_questions.h"
#include "ui/widgets/uip_spreadsheet.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <strings.h>
#include <vector>

namespace input_script
{
namespace
{

std::string s_scriptFolder;
std::vector<HeadlessAnswer> s_rules;

// Frames a verb waits after its input before it looks again: the flow moves pages over a few frames and the hub
// shows a game step over two updates.
constexpr int32_t kSettleFrames = 12;
// A page other than the ones a verb expects for this long means the game went somewhere the script did not.
constexpr int32_t kStrayFrames = 3000;
// Presses of the day button on one date: the match, the next day, and spares for a press the hub did not take.
constexpr int32_t kPressesADay = 8;
// A new page takes no input for its first 50 frames.
constexpr int32_t kNewPageFrames = 60;
// Frames after a key on the line-up list: the list runs a mark or a swap in its next data pass.
constexpr int32_t kListKeyFrames = 3;
// Presses of Play for one match: the first, the one after the line-up was mended, and spares.
constexpr int32_t kPlayPresses = 4;
// Keys on the line-up list for one match: a few swaps, each a walk down the list and back.
constexpr int32_t kListKeys = 600;

std::string PageShown(const cScriptPlayer& player)
{
    return player.Host().currentPage ? player.Host().currentPage() : std::string();
}

bool PageIs(const std::string& shown, const char* name)
{
    return strcasecmp(shown.c_str(), name) == 0;
}

// A verb that runs over many frames keeps its state here while its line runs; a new line starts afresh.
struct sLongVerb
{
    int32_t line = -1;
    int32_t settle = 0;
    int32_t stray = 0;
    bool seen = false;
    uint32_t date = 0;
    int32_t presses = 0;
    int32_t dayPresses = 0; // of the hub's match day button
    int32_t keys = 0;
    std::string page;    // the page shown at the last look
    RecordRef fixture;   // the match the verb starts

    void StartFor(int32_t scriptLine)
    {
        if (line == scriptLine) return;
        *this = sLongVerb();
        line = scriptLine;
    }
    sStepResult Done()
    {
        line = -1;
        return {1, false, false};
    }
};

// Clicks the middle of the element, as the manager chooses a button (a click acts as Enter on it) or takes the
// focus of a list; false when the page lacks it.
bool Press(cScriptPlayer& player, const char* name)
{
    float x = 0.0f, y = 0.0f;
    if (!FindElementPoint(name, x, y)) return false;
    using Kind = platform::WindowEvent::Kind;
    player.InjectPointer(Kind::MouseMove, 0, x, y, 0);
    player.InjectPointer(Kind::MouseDown, platform::kMouseLeft, x, y, 0);
    player.InjectPointer(Kind::MouseUp, platform::kMouseLeft, x, y, 1);
    return true;
}

// Taps the key: down now, up on the next frame.
void Tap(cScriptPlayer& player, const char* name)
{
    platform::WindowEvent down;
    down.kind = platform::WindowEvent::Kind::KeyDown;
    down.key = ScriptKeyCode(name);
    platform::WindowEvent up = down;
    up.kind = platform::WindowEvent::Kind::KeyUp;
    player.Inject(down, 0);
    player.Inject(up, 1);
}

sStepResult Again()
{
    return {0, true, false};
}

sStepResult Failed(std::string& error, const std::string& reason)
{
    error = reason;
    return {0, false, true};
}

// The rules' answers to today's delivered messages, played to their ends; a message whose conversation took
// it over and ended is put away, as the inbox page does when its conversation is over. False with the reason
// when an important message is left that no rule answers.
bool AnswerInbox(cGameCore& core, std::string& error)
{
    for (int32_t round = 0; round < cInformer::kInboxCapacity; ++round)
    {
        std::vector<HeadlessAnswer> plans = s_rules;
        AnswerDeliveredMessages(core, plans, stdout);
        if (plans.size() == s_rules.size()) break;
    }
    cInformer& inbox = core.informer;
    for (int32_t slot; (slot = inbox.FindMessageOfClass(3, 0)) > 0;)
    {
        cMessage* message = inbox.GetMessage(slot);
        if (message == nullptr || !message->answered)
        {
            error = "no rule answers the important message of type " +
                    std::to_string(message != nullptr ? message->type : 0) + " (\"" +
                    (message != nullptr ? message->headline : std::string()) + "\")";
            return false;
        }
        inbox.DeleteMessage(message);
    }
    return true;
}

// A player the manager may name for the competition's match: at his club, neither injured nor suspended for it.
// (The tactic's own check cannot tell while the page is open: a hurt player in the club's selection has the club
// pick it again, and every player the new pick leaves out then fails as not selected.)
bool CanPlay(const RecordRef& club, const RecordRef& ref, const RecordRef& competition)
{
    const cPlayer* player = ref.GetPlayer();
    return player != nullptr && player->GetClubRef() == club && !player->IsInjured() &&
           !player->Discipline().IsSuspended(competition);
}

// The exchange on the line-up list that mends the line-up a step: the row of the first player of the line-up or
// the bench who cannot play, and the row of the player a manager puts in his place - the first player of the
// list outside the line-up and the bench who can play, with the place's kind of position (a substitute's own),
// else the first one who can play. `out` stays -1 when every named player can play. False with the reason when
// there is no mend.
struct sRowSwap
{
    int32_t out = -1;
    int32_t in = -1;
};

bool FindLineupSwap(const cTactic& tactic, const RecordRef& club, const cUI_ListBinding& list,
                    const RecordRef& competition, sRowSwap& swap, std::string& error)
{
    swap = sRowSwap();
    RecordRef unfit;
    int32_t category = kPositionCategoryNone;
    bool found = false;
    for (int32_t p = 0; p < cTactic::kPlaceCount && !found; ++p)
        if (!CanPlay(club, tactic.GetPlayer(p), competition))
        {
            found = true;
            unfit = tactic.GetPlayer(p);
            category = GetPositionCategory(tactic.Place(p).code);
        }
    for (int32_t j = 0; j < cTactic::kSubstituteCount && !found; ++j)
        if (!CanPlay(club, tactic.GetSubstitute(j), competition))
        {
            found = true;
            unfit = tactic.GetSubstitute(j);
            const cPlayer* player = unfit.GetPlayer();
            category = player != nullptr ? GetPositionCategory(player->GetPosition()) : kPositionCategoryNone;
        }
    if (!found) return true;
    if (!unfit.IsSet())
    {
        error = "the line-up has an empty place, which no exchange of rows fills";
        return false;
    }
    int32_t anyFit = -1;
    for (int32_t row = 0; row < list.GetCount(); ++row)
    {
        const RecordRef ref = list.GetItemRef(row);
        if (ref == unfit) swap.out = row;
        if (tactic.FindPlayer(ref) >= 0 || tactic.FindSubstitute(ref) >= 0 || !CanPlay(club, ref, competition))
            continue;
        const cPlayer* player = ref.GetPlayer();
        if (swap.in < 0 && player != nullptr && GetPositionCategory(player->GetPosition()) == category) swap.in = row;
        if (anyFit < 0) anyFit = row;
    }
    if (swap.in < 0) swap.in = anyFit;
    if (swap.out < 0 || swap.in < 0)
    {
        error = swap.out < 0 ? "the line-up list lacks a player of the line-up" : "no player is left who can play";
        return false;
    }
    return true;
}

// One step of the manager's mend on the tactics page: each player of the line-up or the bench who cannot play
// goes - the cursor a row nearer the row it wants, his row marked (key 9), Enter on his replacement's row (the
// two rows exchange places) - and then Back, as leaving the page hands the line-up to the club's selection.
// False with the reason when it cannot be mended.
bool MendLineupStep(cScriptPlayer& player, cGameCore& core, sLongVerb& state, std::string& error)
{
    const cUI_Scene* page = g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
    auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(page != nullptr ? page->FindObjectByName("PCSS_LINE-UP") : nullptr);
    const cFixture* fixture = core.compSystem.GetFixSystem().GetFixture(state.fixture);
    const cPnPComp* competition = fixture != nullptr ? fixture->GetPnPComp() : nullptr;
    const cUserManager* user = core.users.GetCurrentUser();
    const cTactic* tactic = user != nullptr ? user->GetTacticSlot(user->GetTacticRef().index) : nullptr;
    if (sheet == nullptr || sheet->GetValueHolder() == nullptr || competition == nullptr || tactic == nullptr)
    {
        error = sheet == nullptr ? "the tactics page has no line-up list"
                                 : "the match has no competition or the manager no tactic";
        return false;
    }
    sRowSwap swap;
    if (!FindLineupSwap(*tactic, core.users.GetCurrentClubRef(), *sheet->GetValueHolder(), competition->GetRef(), swap,
                        error))
        return false;
    if (swap.out < 0)
    {
        if (!Press(player, "Back"))
        {
            error = "the tactics page has no Back";
            return false;
        }
        state.settle = kSettleFrames;
        return true;
    }
    if (++state.keys > kListKeys)
    {
        error = "the line-up list does not take the exchange of its rows";
        return false;
    }
    state.settle = kListKeyFrames;
    if (g_FocusedElement != sheet) return Press(player, "PCSS_LINE-UP");
    // A row marked by other hands is unmarked first.
    const int32_t marked = sheet->GetMarkedRow();
    const int32_t goal = marked == -1 ? swap.out : marked == swap.out ? swap.in : marked;
    const int32_t at = sheet->GetSelectedItem();
    Tap(player, at < goal ? "Down" : at > goal ? "Up" : goal == swap.in ? "Enter" : "9");
    return true;
}

} // namespace

void SetScriptFolder(const std::string& folder)
{
    s_scriptFolder = folder;
}

bool ParseAnswerRules(sScriptLine& line, std::string& error)
{
    if (line.args.size() != 1)
    {
        error = "answers takes the answer file's name";
        return false;
    }
    line.name = line.args[0];
    return true;
}

sStepResult RunAnswerRules(cScriptPlayer&, const sScriptLine& line, std::string& error)
{
    std::filesystem::path path(line.name);
    if (path.is_relative() && !s_scriptFolder.empty()) path = std::filesystem::path(s_scriptFolder) / path;
    std::ifstream file(path, std::ios::binary);
    if (!file) return Failed(error, path.string() + " cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    std::vector<HeadlessAnswer> rules;
    if (!ParseAnswerFile(text.str(), rules, error)) return {0, false, true};
    s_rules = std::move(rules);
    return {1, false, false};
}

bool ParsePlayUntil(sScriptLine& line, std::string& error)
{
    int year = 0, month = 0, day = 0;
    char extra = 0;
    if (line.args.size() != 1 || std::sscanf(line.args[0].c_str(), "%d-%d-%d%c", &year, &month, &day, &extra) != 3 ||
        year < 1900 || year > 4000 || month < 1 || month > 12 || day < 1 || day > 31)
    {
        error = "play-until takes a date, YYYY-MM-DD";
        return false;
    }
    // The date as one ordered number.
    line.count = (year * 16 + month) * 32 + day;
    return true;
}

sStepResult RunPlayUntil(cScriptPlayer& player, const sScriptLine& line, std::string& error)
{
    static sLongVerb state;
    state.StartFor(line.line);
    cGameCore* core = g_GameCore;
    if (core == nullptr) return Failed(error, "play-until needs a game");
    if (!GameIdle()) return Again();
    const std::string shown = PageShown(player);
    if (PageIs(shown, "prematch")) return state.Done();
    if (!PageIs(shown, "gamehub"))
    {
        if (++state.stray > kStrayFrames) return Failed(error, "the days stopped on the page " + shown);
        return Again();
    }
    state.stray = 0;
    if (state.settle > 0)
    {
        --state.settle;
        return Again();
    }
    const cDateTime today = core->clock.GetDate();
    if ((today.GetYear() * 16 + today.GetMonth()) * 32 + today.GetDay() >= line.count) return state.Done();
    {
        // The inbox is answered between steps, as the hub's own pages answer it.
        std::unique_lock<std::recursive_mutex> stepLock(g_GameStepLock, std::try_to_lock);
        if (!stepLock.owns_lock()) return Again();
        if (!AnswerInbox(*core, error)) return {0, false, true};
    }
    if (state.date != today.GetDateMinutes())
    {
        state.date = today.GetDateMinutes();
        player.Trace("day " + std::to_string(today.GetYear()) + "-" + std::to_string(today.GetMonth()) + "-" +
                     std::to_string(today.GetDay()));
        state.presses = 0;
    }
    if (++state.presses > kPressesADay)
        return Failed(error, "the day button does not move the game on from " + std::to_string(today.GetYear()) +
                                 "-" + std::to_string(today.GetMonth()) + "-" + std::to_string(today.GetDay()));
    // The day button shown, as the manager presses it: the next day, or on a match day the match.
    const cUI_Scene* page = g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
    const cUI_Base* matchDay = page != nullptr ? page->FindObjectByName("BUTTON_MATCH_DAY") : nullptr;
    if (!Press(player, matchDay != nullptr && matchDay->IsShown() != 0 ? "PCB_match_day" : "PCB_next_day"))
    {
        // A page over the hub (a dialog it spawned) has the input for now.
        --state.presses;
        if (++state.stray > kStrayFrames) return Failed(error, "the hub shows no day button");
        return Again();
    }
    state.settle = kSettleFrames;
    return Again();
}

namespace
{
// The arguments from the first on, joined, as a name in double quotes: false (with the error) otherwise.
bool ReadQuotedName(sScriptLine& line, size_t first, const char* verb, std::string& error)
{
    std::string text;
    for (size_t i = first; i < line.args.size(); ++i)
        text += (i > first ? " " : "") + line.args[i];
    if (text.size() < 3 || text.front() != '"' || text.back() != '"')
    {
        error = std::string(verb) + " takes a player's short name in double quotes";
        return false;
    }
    line.name = text.substr(1, text.size() - 2);
    return true;
}

// The user's club with the game's step lock held, or null with the step's answer (again later, or failed).
const cClub* LockedUserClub(std::unique_lock<std::recursive_mutex>& stepLock, const char* verb, std::string& error,
                            sStepResult& answer)
{
    cGameCore* core = g_GameCore;
    if (core == nullptr)
    {
        answer = Failed(error, std::string(verb) + " needs a game");
        return nullptr;
    }
    stepLock = std::unique_lock<std::recursive_mutex>(g_GameStepLock, std::try_to_lock);
    if (!GameIdle() || !stepLock.owns_lock())
    {
        answer = Again();
        return nullptr;
    }
    const cClub* club = core->users.GetCurrentClub();
    if (club == nullptr) answer = Failed(error, std::string(verb) + ": the manager has no club");
    return club;
}
bool InSquad(const cClub& club, const std::string& name)
{
    const RecordRefList& squad = club.Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const cPlayer* player = squad.Get(i).GetPlayer(); player != nullptr && player->FormatShortName() == name)
            return true;
    return false;
}
} // namespace

bool ParseExpectSquad(sScriptLine& line, std::string& error)
{
    return ReadQuotedName(line, 0, "expect-squad", error);
}

sStepResult RunExpectSquad(cScriptPlayer&, const sScriptLine& line, std::string& error)
{
    std::unique_lock<std::recursive_mutex> stepLock;
    sStepResult answer;
    const cClub* club = LockedUserClub(stepLock, "expect-squad", error, answer);
    if (club == nullptr) return answer;
    if (InSquad(*club, line.name)) return {1, false, false};
    return Failed(error, "no player \"" + line.name + "\" in the squad");
}

bool ParseExpectOnLoan(sScriptLine& line, std::string& error)
{
    return ReadQuotedName(line, 0, "expect-on-loan", error);
}

sStepResult RunExpectOnLoan(cScriptPlayer&, const sScriptLine& line, std::string& error)
{
    std::unique_lock<std::recursive_mutex> stepLock;
    sStepResult answer;
    const cClub* club = LockedUserClub(stepLock, "expect-on-loan", error, answer);
    if (club == nullptr) return answer;
    if (InSquad(*club, line.name)) return Failed(error, "\"" + line.name + "\" is still in the squad");
    const cPlayers& players = g_GameCore->players;
    for (int32_t i = 1; i <= players.GetHighestIndex(); ++i)
        if (const cPlayer* player = players.Get(i); player != nullptr && player->IsOnLoan() &&
                                                    player->cPerson::GetClubRef() == club->GetRef() &&
                                                    player->FormatShortName() == line.name)
            return {1, false, false};
    return Failed(error, "no player \"" + line.name + "\" of the club out on loan");
}

bool ParseExpectLineup(sScriptLine& line, std::string& error)
{
    const int32_t places = cTactic::kPlaceCount + cTactic::kSubstituteCount;
    char* end = nullptr;
    const long place = line.args.empty() ? 0 : std::strtol(line.args[0].c_str(), &end, 10);
    if (line.args.empty() || *end != '\0' || place < 1 || place > places)
    {
        error = "expect-lineup takes a place 1.." + std::to_string(places) + ", then a player's short name";
        return false;
    }
    line.count = static_cast<int32_t>(place);
    return ReadQuotedName(line, 1, "expect-lineup", error);
}

sStepResult RunExpectLineup(cScriptPlayer&, const sScriptLine& line, std::string& error)
{
    std::unique_lock<std::recursive_mutex> stepLock;
    sStepResult answer;
    if (LockedUserClub(stepLock, "expect-lineup", error, answer) == nullptr) return answer;
    cUserManager* user = GetCurrentUserManager();
    const cTactic* tactic = user != nullptr ? user->GetTacticSlot(user->GetTacticRef().index) : nullptr;
    if (tactic == nullptr) return Failed(error, "expect-lineup: the manager has no tactic");
    const int32_t index = line.count - 1;
    const RecordRef person =
        index < cTactic::kPlaceCount ? tactic->GetPlayer(index) : tactic->GetSubstitute(index - cTactic::kPlaceCount);
    const cPlayer* player = person.IsOfKind(kKindPlayer) ? person.GetPlayer() : nullptr;
    const std::string shown = player != nullptr ? player->FormatShortName() : std::string("nobody");
    if (shown == line.name) return {1, false, false};
    return Failed(error, "place " + std::to_string(line.count) + " of the line-up holds \"" + shown + "\", not \"" +
                             line.name + "\"");
}

bool ParseWatchMatch(sScriptLine& line, std::string& error)
{
    line.count = 0;
    if (line.args.empty()) return true;
    if (line.args.size() == 1 && line.args[0] == "half-time")
    {
        line.count = 1;
        return true;
    }
    error = "watch-match takes nothing or half-time";
    return false;
}

sStepResult RunWatchMatch(cScriptPlayer& player, const sScriptLine& line, std::string& error)
{
    static sLongVerb state;
    state.StartFor(line.line);
    const std::string shown = PageShown(player);
    if (!PageIs(shown, "match"))
    {
        if (state.seen) return state.Done();
        if (++state.stray > kStrayFrames) return Failed(error, "no live match came; the page is " + shown);
        return Again();
    }
    state.seen = true;
    if (state.settle > 0)
    {
        --state.settle;
        return Again();
    }
    const cUI_Scene* page = g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
    const cUI_Base* menu = page != nullptr ? page->FindObjectByName("MENU_ACTIONS") : nullptr;
    const bool menuShown = menu != nullptr && menu->IsShown() != 0;
    // "half-time" ends on the half-time break's menu, unanswered.
    if (line.count == 1 && menuShown && g_GameCore != nullptr && g_GameCore->matchEngine.GetPeriodState() == 7)
        return state.Done();
    if (menuShown && Press(player, "PCB_start")) state.settle = kSettleFrames;
    return Again();
}

bool ParseStartMatch(sScriptLine& line, std::string& error)
{
    if (line.args.empty()) return true;
    error = "start-match takes nothing";
    return false;
}

sStepResult RunStartMatch(cScriptPlayer& player, const sScriptLine& line, std::string& error)
{
    static sLongVerb state;
    state.StartFor(line.line);
    cGameCore* core = g_GameCore;
    if (core == nullptr) return Failed(error, "start-match needs a game");
    const std::string shown = PageShown(player);
    // The live match runs the game on while its page is up.
    if (PageIs(shown, "match")) return state.Done();
    if (!GameIdle()) return Again();
    if (shown != state.page)
    {
        player.Trace("start-match on the page " + shown);
        state.page = shown;
        state.settle = kNewPageFrames;
        state.stray = 0;
    }
    if (state.settle > 0)
    {
        --state.settle;
        return Again();
    }
    std::unique_lock<std::recursive_mutex> stepLock(g_GameStepLock, std::try_to_lock);
    if (!stepLock.owns_lock()) return Again();
    if (PageIs(shown, "prematch"))
    {
        if (!state.fixture.IsSet()) state.fixture = g_PreMatchFixture;
        if (++state.presses > kPlayPresses) return Failed(error, "Play does not start the match");
        if (!Press(player, "Play")) return Failed(error, "the pre-match page has no Play");
        state.settle = kSettleFrames;
        return Again();
    }
    if (!state.fixture.IsSet()) return Failed(error, "start-match starts on the pre-match page; the page is " + shown);
    if (PageIs(shown, "tactics"))
        return MendLineupStep(player, *core, state, error) ? Again() : sStepResult{0, false, true};
    if (PageIs(shown, "gamehub"))
    {
        // Back from the tactics page, the match day is entered again; without the match day's button the match
        // was played quick (the manager skips his matches).
        const cUI_Scene* page = g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
        const cUI_Base* matchDay = page != nullptr ? page->FindObjectByName("BUTTON_MATCH_DAY") : nullptr;
        if (matchDay == nullptr || matchDay->IsShown() == 0) return state.Done();
        // The same presses as Play's: a match day the hub keeps offering without starting it stops the run.
        if (++state.dayPresses > kPlayPresses) return Failed(error, "the match day does not start the match");
        if (Press(player, "PCB_match_day"))
        {
            player.Trace("start-match presses the match day");
            state.settle = kSettleFrames;
            return Again();
        }
    }
    if (++state.stray > kStrayFrames) return Failed(error, "the match did not start; the page is " + shown);
    return Again();
}

} // namespace input_script
