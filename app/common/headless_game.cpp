/*
 * Plays the game without a screen: it builds or loads a game core, gives the human manager a club,
 * advances day by day, answers inbox messages from a prepared plan and prints what happened. The
 * game lives in m_core, which a new game, a load or a delete replaces or drops, so nearly every
 * public method first checks that it is there. Days, saves and the day's other fixtures are
 * requests left with the core and served by Step, which is called here under g_GameStepLock. After
 * a day's steps the manager's own fixture is played, either once in the real-time engine or by the
 * quick simulator. Reports read the core and leave it unchanged, while taking deliveries remembers
 * which messages were already handed out.
 */
#include "app/common/headless_game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/common/season_awards.h"
#include "game/world/shown_text.h"
#include "engine/core/system.h"
#include "game/clubs/club.h"
#include "game/clubs/loans.h"
#include "game/world/save_stream.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/inbox/answer_hooks.h"
#include "game/inbox/conv_board.h"
#include "game/inbox/conv_league.h"
#include "game/inbox/conv_loans.h"
#include "game/inbox/conv_staff.h"
#include "game/inbox/conv_forms.h"
#include "game/inbox/conv_registry.h"
#include "game/inbox/conversation.h"
#include "game/inbox/standing_report.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "platform/path_resolver.h"

namespace
{
// The bound on steps for one day's advance. A day that has not reported completion after 64 steps
// ends the run instead of looping for ever.
constexpr int32_t kMaxStepsPerDay = 64;

// Native path to game path under the file system's root ("/").
std::string GamePath(const std::string& native)
{
    // The error-code overload does not throw for a path that cannot be resolved; the native path
    // is then passed on unchanged.
    std::error_code error;
    // With /home/a as the current folder, "saves/../x.sav" becomes "home/a/x.sav". The leading
    // slash is dropped because the path root "/" set by the constructor supplies it again.
    std::filesystem::path absolute = std::filesystem::absolute(native, error);
    if (error) return native;
    return absolute.lexically_normal().relative_path().string();
}

// The words of a failure name files by their game paths; the user gave them as native paths.
std::string WithNativeName(std::string words, const std::string& gamePath, const std::string& native)
{
    // An empty text is found at every position, so without this return the loop would go on
    // inserting the native path without end.
    if (gamePath.empty()) return words;
    // The search goes on behind the text just put in. A native path such as "/data/a.sav" contains
    // its own game path "data/a.sav", and searching from the same place would find it again for
    // ever.
    for (size_t at = words.find(gamePath); at != std::string::npos; at = words.find(gamePath, at + native.size()))
        words.replace(at, gamePath.size(), native);
    return words;
}

// Who a message is from, as the inbox screens name it.
std::string SenderName(const RecordRef& ref)
{
    // The kind is tested before IsSet, so a game notice is named "News" whether or not its
    // reference counts as set.
    if (ref.kind == kKindGameNotice) return "News";
    if (!ref.IsSet()) return "-";
    char name[96] = {};
    ref.GetName(name, sizeof name);
    return Shown(name);
}

// The editor of a pending form: the loan, friendly, staff and manager contract editors.
bool SetFormValue(cConversation& conversation, int32_t pending, const std::string& field, int32_t value)
{
    // The pending form's number picks the editor, and the editor writes into the conversation's
    // work buffer. AnswerDeliveredMessages comes here only after ConvSetFormValue has said it has
    // no such form; false makes it stop handing set lines to this form.
    switch (pending)
    {
    case 24: case 31:
        return SetLoanFormField(conversation.WorkBuffer(), field, value);
    case 52:
        return SetFriendlyFormField(conversation.WorkBuffer(), field, value);
    case 46: case 48: case 53: case 55: case 86: case 89: case 91: case 140:
        return SetStaffFormField(conversation.WorkBuffer(), field, value);
    case 117: case 124:
        return SetManagerContractFormField(conversation.WorkBuffer(), field, value);
    default:
        return false;
    }
}

// The clubs that have offered the manager their job and wait for his answer.
int32_t CountJobOffers(const cUserManager& user)
{
    const RecordRefList& applications = user.GetApplications();
    int32_t offers = 0;
    for (int32_t i = 0; i < applications.GetLength(); ++i)
    {
        const uint32_t entry = applications.GetRaw(i);
        // Both tests are needed: an entry with an empty low half is passed over even if its
        // offered flag is set, and an application without an offer does not count.
        if ((entry & 0xFFFF) != 0 && (entry & cUserManager::kApplicationOffered) != 0) ++offers;
    }
    return offers;
}
} // namespace

const std::vector<int32_t>& PlayableCountries()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<int32_t> countries(std::begin(cCountries::kPlayable), std::end(cCountries::kPlayable));
    return countries;
}

cHeadlessGame::cHeadlessGame(CoreFactory factory, PathMode paths) : m_factory(std::move(factory)), m_paths(paths)
{
    // With game paths the caller has set up the system and the path root, and neither is touched.
    // With native paths the root becomes "/" for the whole program until the destructor puts the
    // old one back, so runners whose lives overlap must end in the reverse order of their making.
    if (m_paths == PathMode::kGamePaths) return;
    GetSystem().Init();
    m_previousPathRoot = platform::GetPathRoot();
    platform::SetPathRoot("/");
}

cHeadlessGame::~cHeadlessGame()
{
    // The core goes first, so that its destruction still runs under the path root it has worked
    // with.
    m_core.reset();
    if (m_paths == PathMode::kNativePaths) platform::SetPathRoot(m_previousPathRoot);
}

std::string cHeadlessGame::PathOf(const std::string& path) const
{
    // Content folders and slot files pass through here before the core sees them; the caller's own
    // spelling is kept for failure texts.
    return m_paths == PathMode::kNativePaths ? GamePath(path) : path;
}

int32_t cHeadlessGame::MakeCore(const std::string& contentFolder, int32_t seed)
{
    // The old core is destroyed before the new one is made. The assignment alone would build the
    // new one while the old still lived.
    m_core.reset();
    m_core = m_factory ? m_factory() : std::make_unique<cGameCore>();
    // These belong to the core just dropped. m_traced holds the addresses of its messages, and a
    // new message at an old address would otherwise be taken for one already seen.
    m_lastStepResult = 0;
    m_lastStepStage = 0;
    m_traced.clear();
    m_lastFailure.clear();
    const cDateTime start(cGameCore::kStartDateWord);
    const std::string root = PathOf(contentFolder);
    cGameOptions options;
    options.language = m_language;
    // Language 0 means that none was chosen, and the core then gets no options at all rather than
    // options with a zero in them.
    const int32_t result =
        m_core->Init(root.c_str(), &start, seed, 0, nullptr, nullptr, m_language != 0 ? &options : nullptr, nullptr);
    m_core->informer.SetFilters(m_inboxFilters);
    return result;
}

int32_t cHeadlessGame::MakeWorld(const std::string& contentFolder, int32_t seed,
                                 const std::vector<int32_t>& countries)
{
    int32_t result = MakeCore(contentFolder, seed);
    // The loop ends at the first failure, so a failed Init marks no country. An unknown id gives
    // 4, and the countries before it in the list stay marked as played.
    for (size_t i = 0; result == 0 && i < countries.size(); ++i)
    {
        cCountry* country = m_core->countries.Get(countries[i]);
        if (country)
            country->SetPlayed(true);
        else
        {
            m_lastFailure = "there is no country " + std::to_string(countries[i]) + "; the countries are";
            const char* separator = " ";
            // Ids start at 1 and may have gaps, which are skipped. Asking for 999 gives a text of
            // the form "there is no country 999; the countries are 1 (A), 2 (B)".
            for (int32_t id = 1; id <= cCountries::kCapacity; ++id)
                if (const cCountry* known = m_core->countries.Get(id))
                {
                    m_lastFailure += separator + std::to_string(id) + " (" + known->GetName() + ")";
                    separator = ", ";
                }
            result = 4;
        }
    }
    return result;
}

int32_t cHeadlessGame::NewGame(const std::string& contentFolder, int32_t seed,
                               const std::vector<int32_t>& countries)
{
    // The second part of the set-up runs only once the world is loaded and the chosen countries
    // are marked as played.
    if (const int32_t result = MakeWorld(contentFolder, seed, countries); result != 0) return result;
    return m_core->InitPart2(0);
}

void cHeadlessGame::DeleteGame()
{
    m_core.reset();
    // The traced addresses point into the inbox that went with the core, so they must not outlive
    // it.
    m_traced.clear();
}

int32_t cHeadlessGame::JoinAsManager(int32_t clubIndex, const char* fullName)
{
    // Cleared before any check, so that a refused join does not leave the terms of an earlier one
    // to be read.
    m_joinWage = m_joinYears = 0;
    // A record reference holds the index in 16 bits. Without the upper bound 65537 would be cut to
    // 1 and name another club.
    if (!m_core || clubIndex <= 0 || clubIndex > 0xFFFF) return 4;
    const RecordRef clubRef(static_cast<uint16_t>(clubIndex), kKindClub);
    const cClub* club = m_core->clubs.Get(clubIndex);
    if (!club) return 4;

    // The new manager's details travel in the global g_LogUser, not as arguments of the talk. His
    // nationality is taken from the country of the club.
    g_LogUser.SetFullName(fullName);
    g_LogUser.SetNationality(*club->GetCountryRef());
    g_LogUser.SetClubRef(clubRef);

    // As the new-game flow does it: a talk with the chosen club's board about the first contract, taking the
    // terms it proposes.
    cConversation talk;
    PrepareJobOffer(talk, clubRef);
    // The terms are read while the talk's buffer still holds the proposal. They reach m_joinWage
    // and m_joinYears only after the join has succeeded.
    const ManagerContractForm terms = ManagerContractForm::Read(talk.WorkBuffer());
    const int32_t answer = AcceptJobOffer(talk);
    talk.WorkBuffer().clear();
    // An accepted offer is not enough: the current user must really be at the chosen club before
    // the join counts.
    if (answer != 1 || m_core->users.GetCurrentClubRef() != clubRef) return 4;
    m_joinWage = terms.wage;
    m_joinYears = terms.years;
    return 0;
}

int32_t cHeadlessGame::JoinQuickGameClub(const char* fullName)
{
    m_joinWage = m_joinYears = 0;
    const cClub* club = m_core ? m_core->clubs.Get(kQuickGameClub) : nullptr;
    if (!club) return 4;
    const RecordRef clubRef(static_cast<uint16_t>(kQuickGameClub), kKindClub);
    g_LogUser.SetFullName(fullName);
    g_LogUser.SetNationality(*club->GetCountryRef());
    g_LogUser.SetClubRef(clubRef);
    const uint32_t now = m_core->clock.GetTime();
    cUserContract contract;
    // The contract ends a number of game minutes from now, with each year taken as 365 days and
    // leap days ignored: two years would be 730 days.
    contract.Init(kQuickGameWage, now + kQuickGameYears * 365u * cGameClock::kMinutesPerDay, RecordRef(), clubRef);
    contract.clauses[0] = 5000;
    contract.clauses[1] = 5000;
    contract.clauses[2] = 1000;
    contract.start = now;
    // The user must exist before the next line, since the contract names him as its person and his
    // reference can be fetched only once he is the current user.
    if (!g_LogUser.CreateUser()) return 4;
    contract.person = m_core->users.GetCurrentUserRef();
    g_LogUser.JoinClub(clubRef, &contract);
    if (m_core->users.GetCurrentClubRef() != clubRef) return 4;
    m_joinWage = kQuickGameWage;
    m_joinYears = kQuickGameYears;
    return 0;
}

bool cHeadlessGame::PlaysInLeague(int32_t clubIndex) const
{
    // An index outside 1 to 65535, a missing core and an unknown club all lead to null here, and
    // the null is carried on to the single test below.
    const cClub* club = m_core && clubIndex > 0 && clubIndex <= 0xFFFF ? m_core->clubs.Get(clubIndex) : nullptr;
    const cPnPComp* league = club ? m_core->compDefinitions.Find(club->GetLeagueRef()) : nullptr;
    if (!league || !league->IsLeague() || !league->IsInPlay()) return false;
    // It is the league's country that must be played, not the club's own: a club in a league of
    // another country follows that league.
    const cCountry* country = m_core->countries.Get(league->GetCountryRef().index);
    return country && country->IsPlayed();
}

int32_t cHeadlessGame::FirstLeagueClub() const
{
    if (!m_core) return 0;
    // The first match in the order of the club list wins. The 0 returned when there is none is an
    // index that JoinAsManager refuses.
    for (const cClub& club : m_core->clubs)
        if (PlaysInLeague(club.GetIndex())) return club.GetIndex();
    return 0;
}

int32_t cHeadlessGame::LoadGame(const std::string& contentFolder, const std::string& slotFile)
{
    // Both buffers are lent to the load by address and must live until LoadSavedGame returns.
    std::vector<uint8_t> buffer(kJobBufferSize), second(kJobBufferSize);
    const std::string file = PathOf(slotFile);
    const std::string root = PathOf(contentFolder);
    // The job's time is the load's alone, not the game database's before it.
    auto jobStart = std::chrono::steady_clock::now();
    // The fresh core is built and initialised apart from m_core. LoadSavedGame receives both the
    // running game and this function, so the set-up does not itself touch the running game.
    const PrepareCoreFn prepare = [&](std::unique_ptr<cGameCore>& fresh) {
        fresh = m_factory ? m_factory() : std::make_unique<cGameCore>();
        const cDateTime start(cGameCore::kStartDateWord);
        // The game language chosen for this runner holds for a loaded game too, as for a new one.
        cGameOptions options;
        options.language = m_language;
        const int32_t result = fresh->Init(root.c_str(), &start, 0, 0, nullptr, nullptr,
                                           m_language != 0 ? &options : nullptr, nullptr);
        // Restarts the clock once the database is in: with 5 seconds of Init and 2 of loading,
        // m_lastJobSeconds becomes 2. If LoadSavedGame never calls this function, the time counts
        // from the start set above.
        jobStart = std::chrono::steady_clock::now();
        return result;
    };
    // Held over the whole load, so that no other thread can step the core while it may be
    // exchanged. The mutex is recursive, so code further down on this thread may take it again.
    std::lock_guard<std::recursive_mutex> stepLock(g_GameStepLock);
    const int32_t result = LoadSavedGame(m_core, prepare,
                                         {file.c_str(), buffer.data(), second.data(), kJobBufferSize}, &m_lastFailure);
    m_lastFailure = WithNativeName(m_lastFailure, file, slotFile);
    m_lastJobSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - jobStart).count();
    // A load that was not served is told to the caller as busy, like a save that could not be
    // queued; other failures keep their own number. The step results below are reset only after a
    // load that worked.
    if (result == kLoadNotServed) return kBusy;
    if (result != 0) return result;
    m_lastStepResult = 0;
    m_lastStepStage = 0;
    return 0;
}

int32_t cHeadlessGame::SaveGame(const std::string& slotFile)
{
    // Set in advance, because three ways out leave it standing: no core, a refused request, and a
    // job that the step did not take.
    m_lastFailure = "there is no game to save, or it is busy";
    if (!m_core) return kBusy;
    // RequestSave only queues the job and keeps the addresses, so the buffers must stay alive
    // until RunJob has returned.
    std::vector<uint8_t> buffer(kJobBufferSize), second(kJobBufferSize);
    const std::string file = PathOf(slotFile);
    if (!m_core->RequestSave(file.c_str(), buffer.data(), second.data(), kJobBufferSize)) return kBusy;
    const int32_t result = RunJob();
    if (result == 0)
        m_lastFailure.clear();
    else if (result != kBusy)
    {
        // The save stream's own words are preferred, with the file named as the user gave it. If
        // there are none, the text for the result is used with its number behind it, as in "TEXT
        // (3)".
        const std::string& words = m_core->saveStream.GetFailure();
        m_lastFailure = !words.empty() ? WithNativeName(words, file, slotFile)
                                       : std::string(SaveResultText(result)) + " (" + std::to_string(result) + ")";
    }
    return result;
}

// The queued job is served by the next step, latches or not.
int32_t cHeadlessGame::RunJob()
{
    // Started before the lock is taken, so time spent waiting for another thread's step counts as
    // part of the job.
    const auto start = std::chrono::steady_clock::now();
    std::lock_guard<std::recursive_mutex> stepLock(g_GameStepLock);
    const int32_t result = m_core->Step(0, 0);
    m_lastJobSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A request still standing after the step was not taken up, which means busy whatever the step
    // answered. A halted core is the exception: there the step's own answer tells more and is
    // returned.
    if (m_core->GetRequest() != cGameCore::kRequestNone && !m_core->IsHalted()) return kBusy;
    return result;
}

bool cHeadlessGame::BeginDay(int32_t& completion)
{
    if (!m_core) return false;
    // Messages delivered so far are deleted before the new day starts, so a caller who wants them
    // must call TakeDeliveries before asking for the next day.
    if (m_clearsSeen)
    {
        m_core->informer.DeleteIdleMessages();
        // Every message traced was a delivered one.
        m_traced.clear();
    }
    // The core is given the address of this word and reports the end of the day through it. The
    // caller must keep the variable alive and go on stepping until it reads kCompletionDone.
    completion = 1;
    return m_core->RequestAdvance(cGameClock::kMinutesPerDay, &completion) != 0;
}

int32_t cHeadlessGame::AdvanceDays(int32_t days)
{
    if (!m_core) return 0;
    // The value returned is the number of whole days done. If the fourth of ten days halts, day is
    // 3 and 3 is returned.
    for (int32_t day = 0; day < days; ++day)
    {
        int32_t completion = 1;
        if (!BeginDay(completion)) return day;
        for (int32_t i = 0; completion != cGameCore::kCompletionDone; ++i)
        {
            // Reached after 64 steps without completion. The day is not counted, although part of
            // it may have been played.
            if (i == kMaxStepsPerDay) return day;
            std::lock_guard<std::recursive_mutex> stepLock(g_GameStepLock);
            const int32_t result = m_core->Step(0, 0);
            // A non-zero answer does not by itself end the day; only a halted core does. The
            // latest such answer is kept with its stage for PrintReport, and later steps that
            // answer 0 do not wipe it.
            if (result != 0)
            {
                m_lastStepResult = result;
                m_lastStepStage = m_core->GetStage();
            }
            if (m_core->IsHalted()) return day;
            // Nobody has to be shown the step here, so its latches are acknowledged at once, while
            // the lock that ClearStepLatches needs is still held.
            m_core->ClearStepLatches();
        }
        PlayUserMatchOfDay();
        // Playing the fixtures takes a step of its own, which may halt the core after the day's
        // advance had completed. Such a day is not counted either.
        if (m_core->IsHalted()) return day;
    }
    return days;
}

// As the shell's fast-forward does on a fixture day: the core plays the rest of the human manager's
// competition of the day, then his own fixture is played without him watching.
void cHeadlessGame::PlayUserMatchOfDay()
{
    cFixSystem& fixtures = m_core->compSystem.GetFixSystem();
    const cDateTime today = m_core->clock.GetDate();
    // On a day without fixtures nothing is requested, which saves a step.
    if (!fixtures.GetDay(today)) return;
    // The job is asked for only when no other request is waiting, so that none is displaced. The
    // step then serves it before the manager's own fixture is looked for.
    if (m_core->GetRequest() == cGameCore::kRequestNone &&
        m_core->RequestJob(cGameCore::kRequestPlayFixtures))
    {
        std::lock_guard<std::recursive_mutex> stepLock(g_GameStepLock);
        m_core->Step(0, 0);
    }
    // The day is fetched again rather than kept from the first test, because a step may have run
    // in between and changed the fixtures.
    const cFixtureDay* day = fixtures.GetDay(today);
    const RecordRef club = m_core->users.GetCurrentClubRef();
    if (!day || !club.IsOfKind(kKindClub)) return;
    cFixture* own = day->FindClubFixture(club, RecordRef(), false);
    if (!own) return;
    if (m_liveOut && !m_liveDone)
    {
        // Marked before the attempt, so a refused match uses up the live try as well and later
        // fixtures go straight to the quick simulator.
        m_liveDone = true;
        std::string refusal;
        if (PlayLiveMatch(*own, refusal) == 1) return;
        // There is no return after this message: control falls through to PlayUserMatch, so the
        // fixture is played all the same. The refusal is empty when StartMatch failed, and the
        // sentence still reads whole.
        std::fprintf(m_liveOut, "The live match could not start%s; the quick simulator plays it\n", refusal.c_str());
    }
    own->PlayUserMatch();
}

namespace
{
std::string PlayerName(uint16_t index)
{
    char name[96] = {};
    RecordRef(index, kKindPlayer).GetName(name, sizeof name);
    return Shown(name);
}

// ": CLUB cannot field eleven eligible players (WHO and why)" for the first side the team check refuses.
std::string EligibilityRefusal(const cMatchEngine& engine)
{
    for (int32_t side = 0; side < 2; ++side)
    {
        const cMatchTeam& team = engine.GetTeam(side);
        const cMatchTeam::Unfit unfit = team.FindUnfit();
        if (unfit.reason == cMatchTeam::kFit) continue;
        // Slots count the players on the pitch first and then the bench, so slot kPitchPlayers + 2
        // is BenchPlayer(2).
        const bool onPitch = unfit.slot < cMatchTeam::kPitchPlayers;
        const cMatchPlayer& p = onPitch ? team.Player(unfit.slot)
                                        : team.BenchPlayer(unfit.slot - cMatchTeam::kPitchPlayers);
        // Indexed by the reason FindUnfit gives, so the order must follow the values of that
        // enumeration, and a new reason needs its words here.
        static const char* const kWhy[] = {"can play", "is no longer a player", "is injured", "is suspended"};
        std::string who = PlayerName(p.GetPerson().index) + " ";
        who += onPitch ? "" : "(on the bench) ";
        const cClub* club = team.GetClub();
        return std::string(": ") + (club ? club->GetName() : "?") + " cannot field eleven eligible players (" + who +
               kWhy[unfit.reason] + ")";
    }
    // Both sides passed the check, so the kick-off failed for some other cause and the caller's
    // message names none.
    return "";
}

// The live match as the match screens sum it up: result, scorers, cards and the teams' figures.
void PrintLiveMatch(std::FILE* out, const cMatchEngine& engine, const cFixture& fixture)
{
    const cMatchTeam* teams[2] = {&engine.GetTeam(0), &engine.GetTeam(1)};
    const cClub* clubs[2] = {teams[0]->GetClub(), teams[1]->GetClub()};
    const auto name = [](const cClub* club) { return club ? Shown(club->GetName()) : std::string("?"); };
    std::fprintf(out, "Live match: %s %d-%d %s", name(clubs[0]).c_str(), teams[0]->CountGoals(),
                 teams[1]->CountGoals(), name(clubs[1]).c_str());
    // The notes add up on one line, as in "Live match: A 1-1 B after extra time, 4-3 on
    // penalties".
    if (engine.GetFlags() & cMatchEngine::kFlagExtraTime) std::fputs(" after extra time", out);
    if (engine.GetFlags() & cMatchEngine::kFlagPenalties)
        std::fprintf(out, ", %d-%d on penalties", engine.shootOutScored[0], engine.shootOutScored[1]);
    std::fputc('\n', out);
    for (int32_t side = 0; side < 2; ++side)
    {
        const cMatchTeam& team = *teams[side];
        // All slots are looked at, since an empty one is known by its scorer 0 and not by a count.
        // Bookings below work the same way with player 0.
        for (int32_t i = 0; i < cMatchTeam::kGoalSlots; ++i)
            if (const MatchGoal& g = team.Goal(i); g.scorer)
                std::fprintf(out, "  Goal %s %d' %s%s\n", name(clubs[side]).c_str(), g.minute, PlayerName(g.scorer).c_str(),
                             g.ownGoal ? " (own goal)" : "");
        for (int32_t i = 0; i < cMatchTeam::kBookingSlots; ++i)
            if (const MatchBooking& b = team.Booking(i); b.player)
                std::fprintf(out, "  %s %s %d' %s\n", b.kind == MatchBooking::kSendingOff ? "Sent off" : "Booked",
                             name(clubs[side]).c_str(), b.minute, PlayerName(b.player).c_str());
    }
    for (int32_t side = 0; side < 2; ++side)
    {
        const cMatchTeam& team = *teams[side];
        std::fprintf(out, "  %s: possession %d%%, shots %d (on target %d), corners %d, fouls %d, offsides %d\n",
                     name(clubs[side]).c_str(), team.GetPossessionPercent(), team.SumShots(), team.SumShotsOnTarget(),
                     team.SumCorners(), team.SumFouls(), team.SumOffsides());
    }
    // Unlike the figures above, this comes from the fixture's match record, so WriteMatchRecord
    // has to run before this function.
    std::fprintf(out, "  Attendance %u\n", fixture.GetMatchRecord().GetAttendance());
}
} // namespace

// The whole match in the real-time engine without a screen, frame after frame at the fastest step, then the
// record written and the result handed on as the quick simulator's would be.
int32_t cHeadlessGame::PlayLiveMatch(cFixture& fixture, std::string& refusal)
{
    cMatchEngine& engine = m_core->matchEngine;
    // Without a started match there is nothing to reset. The refusal stays empty and the caller
    // uses the quick simulator.
    if (!engine.StartMatch(&fixture)) return 0;
    if (engine.KickOff(256.0f) != 1)
    {
        // The reason is read from the engine's teams and so must be put into words before Reset.
        refusal = EligibilityRefusal(engine);
        engine.Reset();
        return 0;
    }
    // The engine says nothing new while a line waits: each is printed (when asked) and taken down.
    const bool fullTime = engine.PlayToFullTime(
        [this](const cMatchEngine& said)
        {
            if (m_liveCommentary)
                std::fprintf(m_liveOut, "  %d' %s\n", said.GetDisplayMinute(), said.GetCommentaryText().c_str());
        });
    // The record is written only if full time was reached; a match broken off leaves no record
    // from here.
    const bool finished = fullTime && engine.WriteMatchRecord() == 1;
    if (finished) PrintLiveMatch(m_liveOut, engine, fixture);
    // Runs for finished and unfinished matches alike, and only after the summary, which still
    // reads the teams from the engine.
    engine.Reset();
    if (!finished) return 0;
    // The last step, once the record stands. An unfinished match never gets here, so the quick
    // simulator can still play the fixture without a result having been handed on twice.
    fixture.HandOnLiveResult();
    return 1;
}

void cHeadlessGame::PrintLoadFailures(std::FILE* out) const
{
    if (!m_core) return;
    const uint32_t failures = m_core->GetLoadFailures();
    // Each bit of the mask stands for one load, and the bit itself, not its position, is the key
    // to its title.
    for (int32_t bit = 0; bit < kCoreLoadCount; ++bit)
        if (failures & (1u << bit)) std::fprintf(out, "Load failed: %s\n", GetCoreLoadTitle(1u << bit));
    // The core loads these without a title and goes on without them; a game then has no character skills and
    // its people rate 0.
    const cGameCore& core = *m_core;
    if (core.charSkillTypes.GetCount() == 0) std::fputs("Load failed: Character skills\n", out);
    bool typesLoaded = false;
    for (int32_t type = 0; type < cCharacteristicsTable::kTypeRowCount; ++type)
        typesLoaded = typesLoaded || core.characteristics.GetTypeRowAt(type).type != 0;
    // One filled type row is enough for the types to count as loaded. The line is printed if the
    // table has no entries or if all its type rows are empty.
    if (core.characteristics.GetCount() == 0 || !typesLoaded)
        std::fputs("Load failed: Characteristics\n", out);
}

namespace
{
// The season's money of the human manager's club by its ledger lines, and the state of his centres.
void PrintClubBusiness(std::FILE* out, const cUserManager& user)
{
    const cClubFinance& ledger = user.Ledger();
    // The figures of the finance page's season column: its staff and player wages, its sponsors line (which
    // takes the other income too), its television line (three ledger lines) and its gate receipts.
    const auto line = [&ledger](int32_t n) { return ledger.GetLine(cClubFinance::kThisSeason, n); };
    constexpr int32_t kTelevision[3] = {1, 2, 3};
    constexpr int32_t kGate = 5, kSponsors = 4, kOtherIncome = 10, kStaffWages = 16, kPlayerWages = 17;
    std::fprintf(out,
                 "Ledger this season: staff wages %d, player wages %d, sponsors and other income %d, television %d, "
                 "gate %d\n",
                 line(kStaffWages), line(kPlayerWages), line(kSponsors) + line(kOtherIncome),
                 line(kTelevision[0]) + line(kTelevision[1]) + line(kTelevision[2]), line(kGate));
    static constexpr const char* kNames[4] = {"training", "medical", "business", "stadium"};
    std::fprintf(out, "Centres:");
    // Centres are numbered from 1 and the names from 0, hence n - 1 below. The order of kNames
    // must stay that of the centre numbers.
    for (int32_t n = 1; n <= 4; ++n)
    {
        const cFacility* centre = user.Centres().GetCentre(n);
        // The condition is a fraction turned into a rounded percentage: 0.746 gives 74.6, plus 0.5
        // is 75.1, cut to 75.
        if (centre->IsInstalled())
            std::fprintf(out, "%s %s level %d at %d%%", n == 1 ? "" : ",", kNames[n - 1], centre->GetLevel(),
                         static_cast<int>(centre->GetCondition() * 100.0f + 0.5f));
        else
            std::fprintf(out, "%s %s none", n == 1 ? "" : ",", kNames[n - 1]);
    }
    std::fprintf(out, "\n");
}

// The moves between two clubs that the market completed in the last year, and the biggest fee among them.
void PrintTransfers(const cGameCore& core, std::FILE* out)
{
    const uint32_t now = core.clock.GetTime();
    int32_t moves = 0;
    const cCompletedTransfer* biggest = nullptr;
    for (int32_t i = 0; i < cTransferList::kCompletedCount; ++i)
    {
        const cCompletedTransfer& t = core.transfers.GetCompleted(i);
        // 525600 minutes are 365 days of 1440. With now at 600000 a move at 74400 still counts and
        // one at 74399 does not. The subtraction is unsigned, so a time later than now wraps to a
        // huge number and is left out. A move with no buyer or no seller is not one between clubs.
        if (!t.InUse() || !t.buyer.IsSet() || !t.seller.IsSet() || now - t.time > 525600) continue;
        ++moves;
        // Strictly greater, so of several equal fees the one met first in the list is named.
        if (!biggest || t.fee > biggest->fee) biggest = &t;
    }
    std::fprintf(out, "Transfers in the last year: %d", moves);
    if (biggest)
    {
        char player[64], from[64], to[64];
        biggest->player.GetName(player, sizeof player);
        biggest->seller.GetName(from, sizeof from);
        biggest->buyer.GetName(to, sizeof to);
        std::fprintf(out, ", biggest fee %d (%s, %s to %s)", biggest->fee, Shown(player).c_str(),
                     Shown(from).c_str(), Shown(to).c_str());
    }
    std::fprintf(out, "\n");
    // Loans: the entries the market is negotiating and the players away on loan today.
    int32_t talks = 0, away = 0;
    // An entry counts in exactly one of the two sums: on loan is away, and any other state is a
    // talk under way.
    for (const cLoanOffer* e = core.loans.First(); e; e = core.loans.Next(e))
        (e->GetState() == cLoanOffer::kOnLoan ? away : talks) += 1;
    std::fprintf(out, "Loans: %s away on loan, %s under way\n", Counted(away, "player").c_str(),
                 Counted(talks, "loan").c_str());
}
} // namespace

void cHeadlessGame::PrintReport(std::FILE* out) const
{
    if (!m_core) return;
    const cGameCore& core = *m_core;
    const cDateTime date = core.clock.GetDate();
    // Whole days only, counted from 0: 36 hours after the start the report says day 1.
    const uint32_t days = (core.clock.GetTime() - core.clock.GetStartMinute()) / cGameClock::kMinutesPerDay;
    std::fprintf(out, "Date: %04d-%02d-%02d %02d:%02d (day %u of the game, seed %d)\n", date.GetYear(),
                 date.GetMonth(), date.GetDay(), date.GetHour(), date.GetMinute(), days, core.GetGameSeed());
    std::fprintf(out, "World: %d countries, %d cities, %d stadiums, %d clubs, %d players\n",
                 core.countries.GetCount(), core.cities.GetCount(), core.stadiums.GetCount(), core.clubs.GetCount(),
                 core.players.GetCount());
    if (const cUserManager* user = core.users.GetCurrentUser())
    {
        const RecordRef club = user->GetClubRef();
        char name[64];
        club.GetName(name, sizeof name);
        if (club.IsOfKind(kKindClub))
        {
            // Two figures answer to the name: his own, which every match moves, and the one the manager page
            // shows, 100 less the chairman's opinion of him.
            const auto board = static_cast<int32_t>(100.0f - core.standings.GetQuestionScore(ChairmanOf(club), 0));
            std::fprintf(out, "Manager: %s at club %u (%s), job security %d, as the board sees it %d\n",
                         Shown(user->FormatFullName()).c_str(), club.index, Shown(name).c_str(),
                         user->GetJobSecurity(), board);
            PrintClubBusiness(out, *user);
        }
        else
            std::fprintf(out, "Manager: %s without a club, job security %d, %d job offers\n",
                         Shown(user->FormatFullName()).c_str(), user->GetJobSecurity(), CountJobOffers(*user));
    }
    // Idle messages are the delivered ones and the rest are waiting: of 12 messages with 9 idle, 3
    // wait.
    const int32_t delivered = core.informer.CountIdleMessages();
    std::fprintf(out, "Inbox: %d delivered, %d waiting\n", delivered, core.informer.CountMessages() - delivered);
    PrintTransfers(core, out);
    PrintSeasonAwards(core, out);
    PrintLoadFailures(out);
    // Left out for a halted core, whose stage and answer are printed below; otherwise the same
    // failure could appear twice.
    if (m_lastStepResult != 0 && !core.IsHalted())
    {
        const char* name = GetStageName(m_lastStepStage);
        std::fprintf(out, "A step answered %d at stage %d (%s)\n", m_lastStepResult, m_lastStepStage,
                     name ? name : "none");
    }
    if (core.IsHalted())
    {
        // A halt can come from a place that has no stage name, and the null is then printed as the
        // second pass after loading.
        const char* name = GetStageName(core.GetHaltStage());
        std::fprintf(out, "Halted: stage %d (%s) answered %d; the game cannot go on\n", core.GetHaltStage(),
                     name ? name : "second pass after loading", core.GetHaltResult());
    }
}

std::vector<DeliveredMessage> cHeadlessGame::TakeDeliveries()
{
    std::vector<DeliveredMessage> fresh;
    if (!m_core) return fresh;
    const cInformer& inbox = m_core->informer;
    const cDateTime today = m_core->clock.GetDate();
    std::vector<const cMessage*> delivered;
    // Slots are numbered from 1, so the capacity itself is still a valid slot.
    for (int32_t slot = 1; slot <= cInformer::kInboxCapacity; ++slot)
    {
        const cMessage* message = inbox.GetMessage(slot);
        if (!message || !message->IsDelivered()) continue;
        // Old and new messages both go into this list, because it replaces m_traced as a whole. A
        // message left out here would be reported again by the next call.
        delivered.push_back(message);
        // Messages are told apart by address, not by content, so two with the same headline are
        // both reported.
        if (std::find(m_traced.begin(), m_traced.end(), message) != m_traced.end()) continue;
        // The date is that of this call, not one kept in the message. For true delivery days the
        // method has to be called after each day.
        fresh.push_back({today, message->about, message->type, message->headline, message->body});
    }
    // Deleted messages leave the list, so a new message in their place is taken again.
    m_traced = std::move(delivered);
    return fresh;
}

namespace
{
std::string DateText(const cDateTime& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.GetYear(), date.GetMonth(), date.GetDay());
    return text;
}

// Who a message is from (or what it is about), as the inbox report counts them.
const char* SenderGroup(const RecordRef& about)
{
    // PrintInboxLog compares these texts by address, so each group must have one return statement.
    // That is why the two kinds of manager share theirs: the same words written twice might be
    // counted as two groups.
    switch (about.kind)
    {
    case kKindGameNotice: return "news";
    case kKindClubBoard: return "from the board";
    case kKindPhysio: return "from the physio";
    case kKindCoach: return "from the coach";
    case kKindScout: return "from the scout";
    case kKindCommercialManager: return "from the commercial manager";
    case kKindPressCharacter: return "from the press";
    case kKindPlayer: return "from players";
    case kKindComputerManager:
    case kKindUser: return "from managers";
    case kKindClub: return "from clubs";
    case kKindFixture: return "about fixtures";
    default: return "others";
    }
}
} // namespace

void PrintDeliveries(const std::vector<DeliveredMessage>& messages, std::FILE* out)
{
    for (const DeliveredMessage& m : messages)
        std::fprintf(out, "%s %s [%d] %s\n", DateText(m.date).c_str(), SenderName(m.about).c_str(), m.type,
                     Shown(m.headline).c_str());
}

void PrintInboxLog(const std::vector<DeliveredMessage>& messages, int32_t last, std::FILE* out)
{
    // A plain list searched from the front keeps the groups in the order they first appeared,
    // which the stable sort below relies on for ties.
    std::vector<std::pair<const char*, int32_t>> groups;
    for (const DeliveredMessage& m : messages)
    {
        const char* group = SenderGroup(m.about);
        auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == group; });
        if (found == groups.end())
            groups.emplace_back(group, 1);
        else
            ++found->second;
    }
    // The biggest groups first; equal ones in the order they first wrote.
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string counts;
    for (const auto& [group, count] : groups)
        counts += (counts.empty() ? ": " : ", ") + std::to_string(count) + " " + group;
    std::fprintf(out, "Inbox over the run: %s%s\n", Counted(static_cast<int32_t>(messages.size()), "message").c_str(),
                 counts.c_str());
    // A negative number asks for none and too large a number for all. With 30 messages and last at
    // 5, shown is 5 and the loop runs from index 25 to 29.
    const size_t shown = std::min(messages.size(), static_cast<size_t>(std::max(last, 0)));
    if (shown == 0) return;
    std::fprintf(out, "The last %s:\n", Counted(static_cast<int32_t>(shown), "message").c_str());
    for (size_t i = messages.size() - shown; i < messages.size(); ++i)
    {
        const DeliveredMessage& m = messages[i];
        std::fprintf(out, "  %s, from %s: %s\n", DateText(m.date).c_str(), SenderName(m.about).c_str(),
                     Shown(m.headline).c_str());
        // The body as its lines, each indented under its headline.
        const std::string body = Shown(m.body);
        // A missing line break counts as one at the end of the text, and blank lines are skipped.
        // For "a\n\nb" the first turn prints a, the second finds end equal to start at 2 and
        // prints nothing, and the third prints b and moves start past the end.
        for (size_t start = 0; start < body.size();)
        {
            const size_t end = std::min(body.find('\n', start), body.size());
            if (end > start) std::fprintf(out, "    %.*s\n", static_cast<int>(end - start), body.c_str() + start);
            start = end + 1;
        }
    }
}

void cHeadlessGame::PrintInbox(std::FILE* out) const
{
    if (!m_core) return;
    const cInformer& inbox = m_core->informer;
    // The slot is printed because it is the number PrintMessage takes.
    for (int32_t slot = 1; slot <= cInformer::kInboxCapacity; ++slot)
        if (const cMessage* message = inbox.GetMessage(slot); message && message->IsDelivered())
            std::fprintf(out, "%3d %s [%d] %s\n", slot, SenderName(message->about).c_str(), message->type,
                         Shown(message->headline).c_str());
    std::fprintf(out, "Waiting: %d\n", inbox.CountMessages() - inbox.CountIdleMessages());
}

bool cHeadlessGame::PrintMessage(std::FILE* out, int32_t slot) const
{
    const cMessage* message = m_core ? m_core->informer.GetMessage(slot) : nullptr;
    // Only an empty slot or a missing core is refused. Delivery is not tested, so a message still
    // waiting can be printed as well.
    if (!message) return false;
    std::fprintf(out, "Message %d\nFrom: %s\nAbout: %u:%u\nSubject: %s\nType: %d\nHeadline: %s\nBody: %s\n", slot,
                 SenderName(message->about).c_str(), message->about.kind, message->about.index,
                 message->subject.IsSet() ? SenderName(message->subject).c_str() : "-", message->type,
                 Shown(message->headline).c_str(), Shown(message->body).c_str());
    return true;
}

namespace
{
// The pending form's fields with their values and limits ("money" marks a field moved by money steps).
void PrintForm(std::FILE* out, cConversation& conv, int32_t id)
{
    std::fprintf(out, "  Form %d", id);
    // The three loan terms are not taken from the field list below but read straight from the work
    // buffer, and are left out if it does not hold a readable loan.
    if (LoanForm loan; (id == 24 || id == 31) && LoanForm::Read(conv.WorkBuffer(), loan))
        std::fprintf(out, " length=%d share=%d option=%d", loan.kind.value, loan.share.value, loan.option.value);
    for (const ConvFormField& field : ConvFormFields(id))
    {
        ConvEditEntry entry;
        // A field that cannot be read at the moment is left out of the line rather than printed
        // with a made-up value.
        if (!ConvReadFormField(conv, id, field, entry)) continue;
        // A field reads like " NAME=10 [5..20 by 5]", with "money" in place of the step when the
        // step is 0.
        std::fprintf(out, " %s=%d [%d..%d %s]", field.name, entry.value, entry.minimum, entry.maximum,
                     entry.step == 0 ? "money" : ("by " + std::to_string(entry.step)).c_str());
    }
    std::fprintf(out, "\n");
}

// The player selection an answer opened: its players, the slots the answer sets, then the selection is
// applied and closed.
void AnswerSelection(std::FILE* out, cConversation& conv,
                     const std::vector<std::pair<std::string, int32_t>>& values)
{
    // The caller has already checked that a selection is open, so the pointer is not tested here.
    const PlayerSelectionForm* form = conv.GetPlayerSelection();
    std::fprintf(out, "  Selection:");
    for (int32_t i = 0; i < PlayerSelectionForm::kSlots; ++i)
        if (form->players[i].IsSet()) std::fprintf(out, " slot%d=%s", i + 1, SenderName(form->players[i]).c_str());
    std::fprintf(out, "\n");
    // Values that the selection does not accept are passed over without a message. Any non-zero
    // value counts as chosen and is printed as 1.
    for (const auto& [field, wanted] : values)
        if (ConvSetSelectionValue(conv, field.c_str(), wanted) == kConvSetDone)
            std::fprintf(out, "  Set %s=%d\n", field.c_str(), wanted != 0 ? 1 : 0);
    // Applied first and closed after, even when no value was set: the selection then stands as the
    // answer opened it.
    ConvApplyPlayerSelection(conv);
    conv.ClosePlayerSelection();
}
} // namespace

void cHeadlessGame::AnswerDelivered(std::vector<HeadlessAnswer>& plans, std::FILE* out)
{
    // Plans that were used are erased from the caller's list, so the same list can be handed in
    // day after day.
    if (m_core) AnswerDeliveredMessages(*m_core, plans, out);
}

// The lines "accept 12", "say 2", "set wage 500" and "done" give one answer of type 12 with the
// reply 2 and the form value wage 500. On a fault the function returns false, and the answers read
// before it stay in out.
bool ParseAnswerFile(const std::string& text, std::vector<HeadlessAnswer>& out, std::string& error)
{
    size_t start = 0;
    int lineNumber = 0;
    bool open = false;
    // The last line needs no line break: its end is the size of the text, start becomes one more
    // and the loop stops. A closing line break only adds an empty line, which is skipped.
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        // The spare word catches anything behind the expected values. "accept 12 x" makes sscanf
        // return 2 instead of 1 and is refused.
        char word[16] = {}, field[64] = {}, extra[2] = {};
        int value = 0;
        const int n = std::sscanf(line.c_str(), "%15s", word);
        if (n != 1) continue;
        const std::string w = word;
        // Returns false as well as filling in the error, so that a faulty line can be left with
        // one return statement.
        const auto fault = [&](const std::string& what) {
            error = "answer file line " + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        // A new answer may begin while another is still open; it simply takes over the say and set
        // lines that follow. "done" is therefore optional, and so is one at the end of the text.
        if (w == "accept" || w == "dismiss")
        {
            if (std::sscanf(line.c_str(), "%*s %d %1s", &value, extra) != 1 || value <= 0)
                return fault("expected '" + w + " TYPE'");
            out.push_back(HeadlessAnswer{w == "accept", value, {}, {}});
            open = true;
        }
        else if (w == "say")
        {
            if (!open) return fault("'say' outside an answer");
            // Replies are kept in the order written and used up one for each choice. Whether the
            // option exists is only known during the conversation.
            if (std::sscanf(line.c_str(), "%*s %d %1s", &value, extra) != 1 || value < 1 || value > 4)
                return fault("expected 'say N' with N 1..4");
            out.back().replies.push_back(value);
        }
        else if (w == "set")
        {
            if (!open) return fault("'set' outside an answer");
            if (std::sscanf(line.c_str(), "%*s %63s %d %1s", field, &value, extra) != 2)
                return fault("expected 'set FIELD VALUE'");
            out.back().formValues.emplace_back(field, value);
        }
        else if (w == "done")
        {
            if (!open) return fault("'done' outside an answer");
            open = false;
        }
        else
            return fault("unknown command '" + w + "'");
    }
    return true;
}

void AnswerDeliveredMessages(cGameCore& core, std::vector<HeadlessAnswer>& plans, std::FILE* out)
{
    cInformer& inbox = core.informer;
    const cDateTime date = core.clock.GetDate();
    // The index moves on only past a plan that found no message. After an erase the next plan has
    // slid into the same place.
    for (size_t p = 0; p < plans.size();)
    {
        // A copy, because the entry is erased from the list before its replies and form values are
        // used.
        const HeadlessAnswer plan = plans[p];
        int32_t slot = 0;
        // Finds the lowest slot with a delivered, unanswered message of the wanted type. A plan
        // without one stays in the list for a later call.
        for (int32_t s = 1; s <= cInformer::kInboxCapacity && slot == 0; ++s)
            if (const cMessage* m = inbox.GetMessage(s); m && m->IsDelivered() && !m->answered && m->type == plan.type)
                slot = s;
        if (slot == 0)
        {
            ++p;
            continue;
        }
        plans.erase(plans.begin() + static_cast<std::ptrdiff_t>(p));
        const cMessage* message = inbox.GetMessage(slot);
        // Printed before the message is answered; its pointer is not used after AnswerMessage,
        // which may change the inbox.
        std::fprintf(out, "%04d-%02d-%02d %s [%d] %s: %s\n", date.GetYear(), date.GetMonth(), date.GetDay(),
                     plan.accept ? "Accept" : "Dismiss", message->type, SenderName(message->about).c_str(),
                     Shown(message->headline).c_str());
        const int32_t result = AnswerMessage(core, slot, plan.accept);
        std::fprintf(out, "  Hook: %d\n", result);
        cUserManager* user = core.users.GetCurrentUser();
        if (!user) continue;
        cConversation& conv = user->Conversation();
        // An answer can open a player selection instead of a talk. It is dealt with on its own,
        // and the plan's replies are not used.
        if (conv.GetPlayerSelection())
        {
            AnswerSelection(out, conv, plan.formValues);
            continue;
        }
        if (conv.IsIdle()) continue;
        std::fprintf(out, "  Conversation %d\n", conv.GetScriptNumber());
        size_t reply = 0, value = 0;
        // At most 200 turns, forms included, so a talk that leads back to itself still ends. It is
        // then reported as stopped and reset below.
        for (int32_t step = 0; step < 200 && !conv.IsIdle(); ++step)
        {
            cConversationChoices& choices = conv.Choices();
            if (choices.speech[0] && std::strcmp(choices.speech, " ") != 0) std::fprintf(out, "  Says: %s\n", Shown(choices.speech).c_str());
            // Node 0 has nothing further to answer, so its speech is printed and the talk ends
            // here.
            if (conv.GetCurrentNode() == 0)
            {
                choices.Clear();
                break;
            }
            if (choices.pendingFunction != 0)
            {
                const int32_t id = choices.pendingFunction;
                PrintForm(out, conv, id);
                // Set lines go to this form while it knows their field; the rest wait for a later form. The
                // staff and manager contract forms have their own editors.
                bool changed = false;
                // The position in the set lines is kept from form to form. With length, share and
                // wage, a loan form may take the first two and leave wage to the next form. The
                // order matters: a line that no form accepts holds back all lines behind it.
                for (; value < plan.formValues.size(); ++value)
                {
                    const auto& [field, wanted] = plan.formValues[value];
                    ConvEditEntry stored;
                    // The common editor is tried first, and SetFormValue only if it does not
                    // handle this form. The first reports the value actually stored, which may
                    // differ from the one wanted; the second reports just the one wanted.
                    const int32_t set = ConvSetFormValue(conv, id, field.c_str(), wanted, &stored);
                    if (set == kConvSetDone)
                        std::fprintf(out, "  Set %s=%d\n", field.c_str(), stored.value);
                    else if (set == kConvSetNoForm && SetFormValue(conv, id, field, wanted))
                        std::fprintf(out, "  Set %s=%d\n", field.c_str(), wanted);
                    else
                        break;
                    changed = true;
                }
                if (!changed) std::fprintf(out, "  Form unchanged (default)\n");
                // Emptied so that the speech already printed is not printed again on the next turn
                // if Resume leaves it alone.
                choices.speech[0] = 0;
                conv.Resume(choices);
                std::fprintf(out, "  Answer: %d\n", conv.GetLastEvaluatorResult());
                continue;
            }
            // Maps the numbers printed to the real option places, since empty options get no
            // number. With places 0 and 2 filled, "say 2" picks options[1], which is place 2.
            int32_t options[cConversationChoices::kOptionCount];
            int32_t count = 0;
            for (int32_t i = 0; i < cConversationChoices::kOptionCount; ++i)
                if (choices.options[i][0])
                {
                    options[count++] = i;
                    std::fprintf(out, "    %d. %s\n", count, Shown(choices.options[i]).c_str());
                }
            int32_t chosen = count > 0 ? options[0] : 0;
            bool given = false;
            if (reply < plan.replies.size())
            {
                // A reply is used up even when it is out of range; the first option is then taken
                // and printed as the default. The same happens once the replies have run out.
                const int32_t n = plan.replies[reply++];
                if (n >= 1 && n <= count)
                {
                    chosen = options[n - 1];
                    given = true;
                }
            }
            std::fprintf(out, "  Reply: %d%s\n", given ? plan.replies[reply - 1] : 1, given ? "" : " (default)");
            // Cleared before the choice is stored, so that the texts of this turn are gone and the
            // chosen place is not wiped with them.
            choices.Clear();
            choices.chosen = chosen;
            if (conv.SelectAnswer(choices) == 0)
            {
                std::fprintf(out, "  No way on\n");
                choices.Clear();
                break;
            }
        }
        // Reached with the talk still open after node 0, a refused choice or 200 turns. The reset
        // frees the user's one conversation for the next plan.
        if (!conv.IsIdle())
        {
            std::fprintf(out, "  Stopped\n");
            conv.Reset();
        }
        std::fprintf(out, "  Result: %d\n", conv.GetResult());
    }
}

