#include "app/headless/headless_runner.h"
#include "app/headless/season_report.h"
#include "engine/scene/q_program_start.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "app/headless/season_awards.h"
#include "app/headless/shown_text.h"
#include "engine/core/q_log.h"
#include "engine/core/system.h"
#include "game/clubs/club.h"
#include "game/clubs/loans.h"
#include "game/world/save_stream.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/inbox/answer_hooks.h"
#include "game/inbox/conv_board.h"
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
constexpr int32_t kMaxStepsPerDay = 64;

// Native path to game path under the file system's root ("/").
std::string GamePath(const std::string& native)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(native, error);
    if (error) return native;
    return absolute.lexically_normal().relative_path().string();
}

// The words of a failure name files by their game paths; the user gave them as native paths.
std::string WithNativeName(std::string words, const std::string& gamePath, const std::string& native)
{
    if (gamePath.empty()) return words;
    for (size_t at = words.find(gamePath); at != std::string::npos; at = words.find(gamePath, at + native.size()))
        words.replace(at, gamePath.size(), native);
    return words;
}

FILE* s_verboseOut = nullptr;

// Who a message is from, as the inbox screens name it.
std::string SenderName(const RecordRef& ref)
{
    if (ref.kind == kKindGameNotice) return "News";
    if (!ref.IsSet()) return "-";
    char name[96] = {};
    ref.GetName(name, sizeof name);
    return Shown(name);
}

// 1..7 for a language name ("English" .. "Dutch"), 0 for any other.
int32_t LanguageOfName(const std::string& name)
{
    for (int32_t id = 1; id <= 7; ++id)
        if (name == GetSystem().locale.GetLanguageName(id)) return id;
    return 0;
}

void PrintTitle(const char* text)
{
    if (s_verboseOut) std::fputs(text, s_verboseOut);
}

// The engine's log lines go with the core's titles: printed with --verbose, else left out, the runner saying
// what failed in its own words (with no listener the log would print each line twice, to both outputs).
class cRunLog : public Quarry_lib::qLogListener
{
public:
    cRunLog() { Quarry_lib::qLog_Get().AddListener(this); }
    void Output(const char* line) override
    {
        if (s_verboseOut) std::fputs(line, s_verboseOut);
    }
};

bool ParseInt(const char* text, int32_t& out)
{
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != 0 || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int32_t>(value);
    return true;
}
// "A,B,,C" to its parts, empty ones included.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The editor of a pending form: the staff editor and the manager contract editor.
bool SetFormValue(cConversation& conversation, int32_t pending, const std::string& field, int32_t value)
{
    switch (pending)
    {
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
        if ((entry & 0xFFFF) != 0 && (entry & cUserManager::kApplicationOffered) != 0) ++offers;
    }
    return offers;
}
} // namespace

const std::vector<int32_t>& PlayableCountries()
{
    static const std::vector<int32_t> countries(std::begin(cCountries::kPlayable), std::end(cCountries::kPlayable));
    return countries;
}

cHeadlessGame::cHeadlessGame(CoreFactory factory) : m_factory(std::move(factory))
{
    GetSystem().Init();
    m_previousPathRoot = platform::GetPathRoot();
    platform::SetPathRoot("/");
}

cHeadlessGame::~cHeadlessGame()
{
    m_core.reset();
    platform::SetPathRoot(m_previousPathRoot);
}

int32_t cHeadlessGame::MakeCore(const std::string& contentFolder, int32_t seed)
{
    m_core.reset();
    m_core = m_factory ? m_factory() : std::make_unique<cGameCore>();
    m_lastStepResult = 0;
    m_lastStepStage = 0;
    m_traced.clear();
    const cDateTime start(cGameCore::kStartDateWord);
    const std::string root = GamePath(contentFolder);
    cGameOptions options;
    options.language = m_language;
    const int32_t result =
        m_core->Init(root.c_str(), &start, seed, 0, nullptr, nullptr, m_language != 0 ? &options : nullptr, nullptr);
    m_core->informer.SetFilters(m_inboxFilters);
    return result;
}

int32_t cHeadlessGame::NewGame(const std::string& contentFolder, int32_t seed,
                               const std::vector<int32_t>& countries)
{
    if (const int32_t result = MakeCore(contentFolder, seed); result != 0) return result;
    for (const int32_t id : countries)
    {
        cCountry* country = m_core->countries.Get(id);
        if (!country) return 4;
        country->SetPlayed(true);
    }
    return m_core->InitPart2(0);
}

int32_t cHeadlessGame::JoinAsManager(int32_t clubIndex, const char* fullName)
{
    m_joinWage = m_joinYears = 0;
    if (!m_core || clubIndex <= 0 || clubIndex > 0xFFFF) return 4;
    const RecordRef clubRef(static_cast<uint16_t>(clubIndex), kKindClub);
    const cClub* club = m_core->clubs.Get(clubIndex);
    if (!club) return 4;

    g_LogUser.SetFullName(fullName);
    g_LogUser.SetNationality(*club->GetCountryRef());
    g_LogUser.SetClubRef(clubRef);

    // As the new-game flow does it: a talk with the chosen club's board about the first contract, taking the
    // terms it proposes.
    cConversation talk;
    talk.SetSubject(RecordRef(clubRef.index, kKindClubBoard));
    ConvStartJobForm(&talk);
    const ManagerContractForm terms = ManagerContractForm::Read(talk.WorkBuffer());
    const int32_t answer = ConvStartJob(&talk);
    talk.WorkBuffer().clear();
    if (answer != 1 || m_core->users.GetCurrentClubRef() != clubRef) return 4;
    m_joinWage = terms.wage;
    m_joinYears = terms.years;
    return 0;
}

int32_t cHeadlessGame::LoadGame(const std::string& contentFolder, const std::string& slotFile)
{
    std::vector<uint8_t> buffer(kJobBufferSize), second(kJobBufferSize);
    const std::string file = GamePath(slotFile);
    const std::string root = GamePath(contentFolder);
    // The job's time is the load's alone, not the game database's before it.
    auto jobStart = std::chrono::steady_clock::now();
    const PrepareCoreFn prepare = [&](std::unique_ptr<cGameCore>& fresh) {
        fresh = m_factory ? m_factory() : std::make_unique<cGameCore>();
        const cDateTime start(cGameCore::kStartDateWord);
        // The game language chosen for this runner holds for a loaded game too, as for a new one.
        cGameOptions options;
        options.language = m_language;
        const int32_t result = fresh->Init(root.c_str(), &start, 0, 0, nullptr, nullptr,
                                           m_language != 0 ? &options : nullptr, nullptr);
        jobStart = std::chrono::steady_clock::now();
        return result;
    };
    std::lock_guard<std::recursive_mutex> stepLock(g_GameStepLock);
    const int32_t result = LoadSavedGame(m_core, prepare,
                                         {file.c_str(), buffer.data(), second.data(), kJobBufferSize}, &m_lastFailure);
    m_lastFailure = WithNativeName(m_lastFailure, file, slotFile);
    m_lastJobSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - jobStart).count();
    if (result == kLoadNotServed) return kBusy;
    if (result != 0) return result;
    m_lastStepResult = 0;
    m_lastStepStage = 0;
    return 0;
}

int32_t cHeadlessGame::SaveGame(const std::string& slotFile)
{
    m_lastFailure = "there is no game to save, or it is busy";
    if (!m_core) return kBusy;
    std::vector<uint8_t> buffer(kJobBufferSize), second(kJobBufferSize);
    const std::string file = GamePath(slotFile);
    if (!m_core->RequestSave(file.c_str(), buffer.data(), second.data(), kJobBufferSize)) return kBusy;
    const int32_t result = RunJob();
    if (result == 0)
        m_lastFailure.clear();
    else if (result != kBusy)
    {
        const std::string& words = m_core->saveStream.GetFailure();
        m_lastFailure = !words.empty() ? WithNativeName(words, file, slotFile)
                                       : std::string(SaveResultText(result)) + " (" + std::to_string(result) + ")";
    }
    return result;
}

// The queued job is served by the next step, latches or not.
int32_t cHeadlessGame::RunJob()
{
    const auto start = std::chrono::steady_clock::now();
    std::lock_guard<std::recursive_mutex> stepLock(g_GameStepLock);
    const int32_t result = m_core->Step(0, 0);
    m_lastJobSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (m_core->GetRequest() != cGameCore::kRequestNone && !m_core->IsHalted()) return kBusy;
    return result;
}

int32_t cHeadlessGame::AdvanceDays(int32_t days)
{
    if (!m_core) return 0;
    for (int32_t day = 0; day < days; ++day)
    {
        if (m_clearsSeen)
        {
            m_core->informer.DeleteIdleMessages();
            // Every message traced was a delivered one.
            m_traced.clear();
        }
        int32_t completion = 1;
        if (!m_core->RequestAdvance(cGameClock::kMinutesPerDay, &completion)) return day;
        for (int32_t i = 0; completion != cGameCore::kCompletionDone; ++i)
        {
            if (i == kMaxStepsPerDay) return day;
            std::lock_guard<std::recursive_mutex> stepLock(g_GameStepLock);
            const int32_t result = m_core->Step(0, 0);
            if (result != 0)
            {
                m_lastStepResult = result;
                m_lastStepStage = m_core->GetStage();
            }
            if (m_core->IsHalted()) return day;
            m_core->ClearStepLatches();
        }
        PlayUserMatchOfDay();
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
    if (!fixtures.GetDay(today)) return;
    if (m_core->GetRequest() == cGameCore::kRequestNone &&
        m_core->RequestJob(cGameCore::kRequestPlayFixtures))
    {
        std::lock_guard<std::recursive_mutex> stepLock(g_GameStepLock);
        m_core->Step(0, 0);
    }
    const cFixtureDay* day = fixtures.GetDay(today);
    const RecordRef club = m_core->users.GetCurrentClubRef();
    if (!day || !club.IsOfKind(kKindClub)) return;
    cFixture* own = day->FindClubFixture(club, RecordRef(), false);
    if (!own) return;
    if (m_liveOut && !m_liveDone)
    {
        m_liveDone = true;
        std::string refusal;
        if (PlayLiveMatch(*own, refusal) == 1) return;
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
        const bool onPitch = unfit.slot < cMatchTeam::kPitchPlayers;
        const cMatchPlayer& p = onPitch ? team.Player(unfit.slot)
                                        : team.BenchPlayer(unfit.slot - cMatchTeam::kPitchPlayers);
        static const char* const kWhy[] = {"can play", "a place in the eleven is empty", "is no longer a player",
                                           "is injured", "is suspended"};
        std::string who = unfit.reason == cMatchTeam::kEmptyPlace ? "" : PlayerName(p.GetPerson().index) + " ";
        who += onPitch ? "" : "(on the bench) ";
        const cClub* club = team.GetClub();
        return std::string(": ") + (club ? club->GetName() : "?") + " cannot field eleven eligible players (" + who +
               kWhy[unfit.reason] + ")";
    }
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
    if (engine.GetFlags() & cMatchEngine::kFlagExtraTime) std::fputs(" after extra time", out);
    if (engine.GetFlags() & cMatchEngine::kFlagPenalties)
        std::fprintf(out, ", %d-%d on penalties", engine.shootOutScored[0], engine.shootOutScored[1]);
    std::fputc('\n', out);
    for (int32_t side = 0; side < 2; ++side)
    {
        const cMatchTeam& team = *teams[side];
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
    std::fprintf(out, "  Attendance %u\n", fixture.GetMatchRecord().GetAttendance());
}
} // namespace

// The whole match in the real-time engine without a screen, frame after frame at the fastest step, then the
// record written and the result handed on as the quick simulator's would be.
int32_t cHeadlessGame::PlayLiveMatch(cFixture& fixture, std::string& refusal)
{
    cMatchEngine& engine = m_core->matchEngine;
    if (!engine.StartMatch(&fixture)) return 0;
    if (engine.KickOff(256.0f) != 1)
    {
        refusal = EligibilityRefusal(engine);
        engine.Reset();
        return 0;
    }
    // A whole match is some thousands of records; a frame shows at least one.
    constexpr int32_t kMaxFrames = 2000000;
    for (int32_t frame = 0; frame < kMaxFrames && engine.GetPeriodState() != 13; ++frame)
    {
        engine.Advance(256.0f);
        // As the match screen shows a line and takes it down: the engine says nothing new while one waits.
        if (!engine.HasCommentary()) continue;
        if (m_liveCommentary)
            std::fprintf(m_liveOut, "  %d' %s\n", engine.GetDisplayMinute(), engine.GetCommentaryText().c_str());
        engine.ClearCommentary();
    }
    const bool finished = engine.GetPeriodState() == 13 && engine.WriteMatchRecord() == 1;
    if (finished) PrintLiveMatch(m_liveOut, engine, fixture);
    engine.Reset();
    if (!finished) return 0;
    fixture.HandOnLiveResult();
    return 1;
}

void cHeadlessGame::PrintLoadFailures(std::FILE* out) const
{
    if (!m_core) return;
    const uint32_t failures = m_core->GetLoadFailures();
    for (int32_t bit = 0; bit < kCoreLoadCount; ++bit)
        if (failures & (1u << bit)) std::fprintf(out, "Load failed: %s\n", GetCoreLoadTitle(1u << bit));
    // The core loads these without a title and goes on without them; a game then has no character skills and
    // its people rate 0.
    const cGameCore& core = *m_core;
    if (core.charSkillTypes.GetCount() == 0) std::fputs("Load failed: Character skills\n", out);
    bool typesLoaded = false;
    for (int32_t type = 0; type < cCharacteristicsTable::kTypeRowCount; ++type)
        typesLoaded = typesLoaded || core.characteristics.GetTypeRowAt(type).type != 0;
    if (core.characteristics.GetCount() == 0 || !typesLoaded)
        std::fputs("Load failed: Characteristics\n", out);
}

namespace
{
// The season's money of the human manager's club by its ledger lines, and the state of his centres.
void PrintClubBusiness(std::FILE* out, const cUserManager& user)
{
    const cClubFinance& ledger = user.Ledger();
    const auto line = [&ledger](int32_t category)
    { return ledger.GetLine(cClubFinance::kThisSeason, cClubFinance::LineOfCategory(category)); };
    // Staff and manager wages share a line; the players' wages have their own.
    constexpr int32_t kStaffWages = 10, kPlayerWages = 0, kSponsor = 29, kTelevision = 25;
    constexpr int32_t kGateLine = 5;
    std::fprintf(out, "Ledger this season: wages %d, sponsor %d, television %d, gate %d\n",
                 line(kStaffWages) + line(kPlayerWages), line(kSponsor), line(kTelevision),
                 ledger.GetLine(cClubFinance::kThisSeason, kGateLine));
    static constexpr const char* kNames[4] = {"training", "medical", "business", "stadium"};
    std::fprintf(out, "Centres:");
    for (int32_t n = 1; n <= 4; ++n)
    {
        const cFacility* centre = user.Centres().GetCentre(n);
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
        if (!t.InUse() || !t.buyer.IsSet() || !t.seller.IsSet() || now - t.time > 525600) continue;
        ++moves;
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
    for (const cLoanOffer* e = core.loans.First(); e; e = core.loans.Next(e))
        (e->GetState() == cLoanOffer::kOnLoan ? away : talks) += 1;
    std::fprintf(out, "Loans: %d players away on loan, %d loans under way\n", away, talks);
}
} // namespace

void cHeadlessGame::PrintReport(std::FILE* out) const
{
    if (!m_core) return;
    const cGameCore& core = *m_core;
    const cDateTime date = core.clock.GetDate();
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
            std::fprintf(out, "Manager: %s at club %u (%s), job security %d\n",
                         Shown(user->FormatFullName()).c_str(), club.index, Shown(name).c_str(),
                         user->GetJobSecurity());
            PrintClubBusiness(out, *user);
        }
        else
            std::fprintf(out, "Manager: %s without a club, job security %d, %d job offers\n",
                         Shown(user->FormatFullName()).c_str(), user->GetJobSecurity(), CountJobOffers(*user));
    }
    const int32_t delivered = core.informer.CountIdleMessages();
    std::fprintf(out, "Inbox: %d delivered, %d waiting\n", delivered, core.informer.CountMessages() - delivered);
    PrintTransfers(core, out);
    PrintSeasonAwards(core, out);
    PrintLoadFailures(out);
    if (m_lastStepResult != 0 && !core.IsHalted())
    {
        const char* name = GetStageName(m_lastStepStage);
        std::fprintf(out, "A step answered %d at stage %d (%s)\n", m_lastStepResult, m_lastStepStage,
                     name ? name : "none");
    }
    if (core.IsHalted())
    {
        const char* name = GetStageName(core.GetHaltStage());
        std::fprintf(out, "Halted: stage %d (%s) answered %d; the game cannot go on\n", core.GetHaltStage(),
                     name ? name : "second pass after loading", core.GetHaltResult());
    }
}

void cHeadlessGame::TraceDeliveries(std::FILE* out)
{
    if (!m_core) return;
    const cInformer& inbox = m_core->informer;
    const cDateTime date = m_core->clock.GetDate();
    std::vector<const cMessage*> delivered;
    for (int32_t slot = 1; slot <= cInformer::kInboxCapacity; ++slot)
    {
        const cMessage* message = inbox.GetMessage(slot);
        if (!message || !message->IsDelivered()) continue;
        delivered.push_back(message);
        if (std::find(m_traced.begin(), m_traced.end(), message) != m_traced.end()) continue;
        std::fprintf(out, "%04d-%02d-%02d %s [%d] %s\n", date.GetYear(), date.GetMonth(), date.GetDay(),
                     SenderName(message->about).c_str(), message->type, Shown(message->headline).c_str());
    }
    // Deleted messages leave the list, so a new message in their place is traced again.
    m_traced = std::move(delivered);
}

void cHeadlessGame::PrintInbox(std::FILE* out) const
{
    if (!m_core) return;
    const cInformer& inbox = m_core->informer;
    for (int32_t slot = 1; slot <= cInformer::kInboxCapacity; ++slot)
        if (const cMessage* message = inbox.GetMessage(slot); message && message->IsDelivered())
            std::fprintf(out, "%3d %s [%d] %s\n", slot, SenderName(message->about).c_str(), message->type,
                         Shown(message->headline).c_str());
    std::fprintf(out, "Waiting: %d\n", inbox.CountMessages() - inbox.CountIdleMessages());
}

bool cHeadlessGame::PrintMessage(std::FILE* out, int32_t slot) const
{
    const cMessage* message = m_core ? m_core->informer.GetMessage(slot) : nullptr;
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
    for (const ConvFormField& field : ConvFormFields(id))
    {
        ConvEditEntry entry;
        if (!ConvReadFormField(conv, id, field, entry)) continue;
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
    const PlayerSelectionForm* form = conv.GetPlayerSelection();
    std::fprintf(out, "  Selection:");
    for (int32_t i = 0; i < PlayerSelectionForm::kSlots; ++i)
        if (form->players[i].IsSet()) std::fprintf(out, " slot%d=%s", i + 1, SenderName(form->players[i]).c_str());
    std::fprintf(out, "\n");
    for (const auto& [field, wanted] : values)
        if (ConvSetSelectionValue(conv, field.c_str(), wanted) == kConvSetDone)
            std::fprintf(out, "  Set %s=%d\n", field.c_str(), wanted != 0 ? 1 : 0);
    ConvApplyPlayerSelection(conv);
    conv.ClosePlayerSelection();
}
} // namespace

void cHeadlessGame::AnswerDelivered(std::vector<HeadlessAnswer>& plans, std::FILE* out)
{
    if (!m_core) return;
    cInformer& inbox = m_core->informer;
    const cDateTime date = m_core->clock.GetDate();
    for (size_t p = 0; p < plans.size();)
    {
        const HeadlessAnswer plan = plans[p];
        int32_t slot = 0;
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
        std::fprintf(out, "%04d-%02d-%02d %s [%d] %s: %s\n", date.GetYear(), date.GetMonth(), date.GetDay(),
                     plan.accept ? "Accept" : "Dismiss", message->type, SenderName(message->about).c_str(),
                     Shown(message->headline).c_str());
        const int32_t result = AnswerMessage(*m_core, slot, plan.accept);
        std::fprintf(out, "  Hook: %d\n", result);
        cUserManager* user = m_core->users.GetCurrentUser();
        if (!user) continue;
        cConversation& conv = user->Conversation();
        if (conv.GetPlayerSelection())
        {
            AnswerSelection(out, conv, plan.formValues);
            continue;
        }
        if (conv.IsIdle()) continue;
        std::fprintf(out, "  Conversation %d\n", conv.GetScriptNumber());
        size_t reply = 0, value = 0;
        for (int32_t step = 0; step < 200 && !conv.IsIdle(); ++step)
        {
            cConversationChoices& choices = conv.Choices();
            if (choices.speech[0] && std::strcmp(choices.speech, " ") != 0) std::fprintf(out, "  Says: %s\n", Shown(choices.speech).c_str());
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
                for (; value < plan.formValues.size(); ++value)
                {
                    const auto& [field, wanted] = plan.formValues[value];
                    ConvEditEntry stored;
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
                choices.speech[0] = 0;
                conv.Resume(choices);
                std::fprintf(out, "  Answer: %d\n", conv.GetLastEvaluatorResult());
                continue;
            }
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
                const int32_t n = plan.replies[reply++];
                if (n >= 1 && n <= count)
                {
                    chosen = options[n - 1];
                    given = true;
                }
            }
            std::fprintf(out, "  Reply: %d%s\n", given ? plan.replies[reply - 1] : 1, given ? "" : " (default)");
            choices.Clear();
            choices.chosen = chosen;
            if (conv.SelectAnswer(choices) == 0)
            {
                std::fprintf(out, "  No way on\n");
                choices.Clear();
                break;
            }
        }
        if (!conv.IsIdle())
        {
            std::fprintf(out, "  Stopped\n");
            conv.Reset();
        }
        std::fprintf(out, "  Result: %d\n", conv.GetResult());
    }
}

bool ParseAnswerFile(const std::string& text, std::vector<HeadlessAnswer>& out, std::string& error)
{
    size_t start = 0;
    int lineNumber = 0;
    bool open = false;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        char word[16] = {}, field[64] = {}, extra[2] = {};
        int value = 0;
        const int n = std::sscanf(line.c_str(), "%15s", word);
        if (n != 1) continue;
        const std::string w = word;
        const auto fault = [&](const std::string& what) {
            error = "answer file line " + std::to_string(lineNumber) + ": " + what;
            return false;
        };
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

const char* HeadlessUsage()
{
    return "Usage: tolvane-headless [options]\n"
           "  --content DIR   the compiled game content (default: the build's sample content)\n"
           "  --seed N        seed of a new game (default 1)\n"
           "  --days N        days to advance (default 1)\n"
           "  --load FILE     continue the game saved in FILE instead of starting a new one\n"
           "  --save FILE     save the game to FILE at the end\n"
           "  --countries A,B,...  ids of the countries a new game chooses (default: the six playable ones; an\n"
           "                  empty list chooses none)\n"
           "  --user-club N   a new game's human manager joins the club with index N\n"
           "  --live-match N  the human manager (of club N; he joins it in a new game) watches his next fixture:\n"
           "                  it is played in the real-time engine and its report printed; without --days the\n"
           "                  run stops after that match (a season at most); the commentary is printed as\n"
           "                  it comes (minute, line)\n"
           "  --quiet         the live match's report without its commentary\n"
           "  --bench-save N  at the end, save and load the game N times and print the least and the median\n"
           "                  time of each job\n"
           "  --language NAME the game language: English, French, German, Italian, Spanish, Russian or Dutch\n"
           "  --no-filters    the inbox keeps every message, relevant to the manager or not\n"
           "  --trace-inbox   print each message on the day it is delivered (date, sender, type, headline)\n"
           "  --inbox         at the end, list the inbox (slot, sender, type, headline) and the waiting count\n"
           "  --keep-inbox    delivered messages stay from day to day (a full inbox then takes no more); by\n"
           "                  default each day's advance deletes them, the manager having seen them\n"
           "  --show-message SLOT  at the end, print the message in the inbox slot whole\n"
           "  --verbose       print the game core's progress titles\n"
           "  --standings     after the run, print the standing scores of the human manager's chairman, staff\n"
           "                  and players\n"
           "  --answer accept:TYPE | dismiss:TYPE  answer the next delivered message of the type (repeatable)\n"
           "  --answers FILE  answers from a file: 'accept TYPE' or 'dismiss TYPE', then 'say N' (the reply\n"
           "                  taken in its conversation) and 'set FIELD VALUE' lines, and 'done'; the fields of\n"
           "                  the bid form: fee, appearances, appearance-percent, goals, goal-percent, sell-on,\n"
           "                  up-front, instalments; of the contract form: wage, years, goal-bonus,\n"
           "                  signing-on-fee, clean-sheet-bonus, star, veteran, young; position; and slot1..slot12\n"
           "                  of a player selection (1 selects)\n";
}

bool CheckContentFolder(const std::string& folder, std::string& why)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status))
        why = "there is no such folder";
    else if (!fs::is_directory(status))
        why = "it is not a folder";
    else
    {
        // The content's files are named in any letter case, as the path resolver finds them.
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        {
            std::string name = entry->path().filename().string();
            for (char& c : name)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (name == "ASSETS" && entry->is_directory(error)) return true;
        }
        why = error ? "it cannot be read (" + error.message() + ")" : "it holds no game content (no ASSETS folder)";
    }
    return false;
}

namespace
{
// The whole of an answer file; false with the reason in error (a folder, a file that cannot be read or is
// larger than an answer file could sensibly be).
bool ReadAnswerFile(const char* path, std::string& text, std::string& error)
{
    constexpr size_t kMaxAnswerFile = 1u << 20;
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code))
    {
        error = std::string("cannot read answer file ") + path +
                (std::filesystem::is_directory(path, code) ? ": it is a folder" : ": there is no such file");
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
    {
        error = std::string("cannot read answer file ") + path + ": " + std::strerror(errno);
        return false;
    }
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= kMaxAnswerFile;)
        text.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        error = std::string("cannot read answer file ") + path;
    else if (text.size() > kMaxAnswerFile)
        error = std::string("answer file ") + path + " is larger than 1 MB";
    return error.empty();
}
} // namespace

int ParseHeadlessArguments(int argc, const char* const* argv, HeadlessOptions& options, std::string& error)
{
    bool seedGiven = false, countriesGiven = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || arg == "-h")
        {
            error = HeadlessUsage();
            return kHeadlessUsage;
        }
        if (arg == "--verbose" || arg == "--no-filters" || arg == "--trace-inbox" || arg == "--inbox" ||
            arg == "--keep-inbox")
        {
            options.verbose = options.verbose || arg == "--verbose";
            options.noFilters = options.noFilters || arg == "--no-filters";
            options.traceInbox = options.traceInbox || arg == "--trace-inbox";
            options.listInbox = options.listInbox || arg == "--inbox";
            options.keepInbox = options.keepInbox || arg == "--keep-inbox";
            continue;
        }
        if (arg == "--standings" || arg == "--quiet")
        {
            options.standings = options.standings || arg == "--standings";
            options.quiet = options.quiet || arg == "--quiet";
            continue;
        }
        if (arg != "--content" && arg != "--load" && arg != "--save" && arg != "--seed" && arg != "--days" &&
            arg != "--countries" && arg != "--user-club" && arg != "--bench-save" && arg != "--language" &&
            arg != "--show-message" && arg != "--answer" && arg != "--answers" && arg != "--live-match")
        {
            error = "unknown option " + arg;
            return kHeadlessUsage;
        }
        if (!value)
        {
            error = "missing value after " + arg;
            return kHeadlessUsage;
        }
        ++i;
        if (arg == "--content")
            options.contentFolder = value;
        else if (arg == "--load")
            options.loadFile = value;
        else if (arg == "--save")
            options.saveFile = value;
        else if (arg == "--countries")
        {
            countriesGiven = true;
            options.countries.clear();
            // An empty list chooses no country: only the European competitions are in play.
            for (const std::string& part : *value ? SplitList(value) : std::vector<std::string>())
            {
                int32_t id = 0;
                if (!ParseInt(part.c_str(), id) || id <= 0)
                {
                    error = std::string("bad country list: ") + value;
                    return kHeadlessUsage;
                }
                options.countries.push_back(id);
            }
        }
        else if (arg == "--seed")
        {
            seedGiven = true;
            if (!ParseInt(value, options.seed))
            {
                error = std::string("bad seed: ") + value;
                return kHeadlessUsage;
            }
        }
        else if (arg == "--bench-save")
        {
            if (!ParseInt(value, options.benchSave) || options.benchSave <= 0)
            {
                error = std::string("bad number of save runs: ") + value;
                return kHeadlessUsage;
            }
        }
        else if (arg == "--language")
        {
            if ((options.language = LanguageOfName(value)) == 0)
            {
                error = std::string("unknown language: ") + value;
                return kHeadlessUsage;
            }
        }
        else if (arg == "--show-message")
        {
            if (!ParseInt(value, options.showMessage) || options.showMessage < 1 ||
                options.showMessage > cInformer::kInboxCapacity)
            {
                error = std::string("bad inbox slot: ") + value;
                return kHeadlessUsage;
            }
        }
        else if (arg == "--answer")
        {
            const std::string text = value;
            const size_t colon = text.find(':');
            const std::string how = text.substr(0, colon);
            int32_t type = 0;
            if (colon == std::string::npos || (how != "accept" && how != "dismiss") ||
                !ParseInt(text.c_str() + colon + 1, type) || type <= 0)
            {
                error = "bad answer (accept:TYPE or dismiss:TYPE): " + text;
                return kHeadlessUsage;
            }
            options.answers.push_back(HeadlessAnswer{how == "accept", type, {}, {}});
        }
        else if (arg == "--answers")
        {
            std::string text;
            if (!ReadAnswerFile(value, text, error) || !ParseAnswerFile(text, options.answers, error))
                return kHeadlessUsage;
        }
        else if (arg == "--live-match")
        {
            if (!ParseInt(value, options.liveMatch) || options.liveMatch <= 0 || options.liveMatch > 0xFFFF)
            {
                error = std::string("bad club index: ") + value;
                return kHeadlessUsage;
            }
        }
        else if (arg == "--user-club")
        {
            if (!ParseInt(value, options.userClub) || options.userClub <= 0 || options.userClub > 0xFFFF)
            {
                error = std::string("bad club index: ") + value;
                return kHeadlessUsage;
            }
        }
        else if (!ParseInt(value, options.days) || options.days < 0)
        {
            error = std::string("bad number of days: ") + value;
            return kHeadlessUsage;
        }
        else
            options.daysGiven = true;
    }
    // A loaded game keeps what it was saved with: options that only shape a new game would be ignored.
    if (!options.loadFile.empty())
    {
        const char* ignored = seedGiven ? "--seed" : countriesGiven ? "--countries" : options.userClub ? "--user-club" : nullptr;
        if (ignored)
        {
            error = std::string(ignored) + " cannot be used with --load: a loaded game keeps the seed, countries and " +
                    "manager it was saved with";
            return kHeadlessUsage;
        }
    }
    if (options.liveMatch != 0)
    {
        // Only the human manager's match is held back from the quick simulator for the engine.
        if (options.userClub == 0 && options.loadFile.empty()) options.userClub = options.liveMatch;
        if (options.userClub != 0 && options.userClub != options.liveMatch)
        {
            error = "--live-match must name the human manager's club";
            return kHeadlessUsage;
        }
        if (!options.daysGiven) options.days = 366;
    }
    if (options.contentFolder.empty())
    {
        error = "no content folder given";
        return kHeadlessUsage;
    }
    return 0;
}

namespace
{
void PrintTimes(std::FILE* out, const char* job, std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    const size_t n = seconds.size();
    const double median = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
    std::fprintf(out, "%s: min %.1f ms, median %.1f ms over %zu runs\n", job, seconds.front() * 1000,
                 median * 1000, n);
}

// Saves the game to a scratch file and loads it back, runs times, and prints the job times. False when a
// job failed (reported).
bool BenchSave(cHeadlessGame& game, const HeadlessOptions& options, std::FILE* out)
{
    std::error_code error;
    const std::filesystem::path file = std::filesystem::temp_directory_path(error) /
                                       ("tolvane-bench-save-" + std::to_string(getpid()) + ".sav");
    if (error)
    {
        std::fprintf(out, "Bench save: no scratch folder (%s)\n", error.message().c_str());
        return false;
    }
    std::vector<double> saves, loads;
    bool good = true;
    for (int32_t run = 0; good && run < options.benchSave; ++run)
    {
        const int32_t saved = game.SaveGame(file.string());
        saves.push_back(game.GetLastJobSeconds());
        const int32_t loaded = saved == 0 ? game.LoadGame(options.contentFolder, file.string()) : 0;
        loads.push_back(game.GetLastJobSeconds());
        if (saved != 0 || loaded != 0)
        {
            std::fprintf(out, "Bench save: %s %s failed: %s\n", saved != 0 ? "saving" : "loading",
                         file.string().c_str(), game.GetLastFailure().c_str());
            good = false;
        }
    }
    std::filesystem::remove(file, error);
    if (!good) return false;
    PrintTimes(out, "Save", saves);
    PrintTimes(out, "Load", loads);
    return true;
}
} // namespace

namespace
{
// On a season's last day, its report.
void ReportSeasonEnd(const cHeadlessGame& game, std::FILE* out)
{
    const cGameCore& core = *game.GetCore();
    if (!IsSeasonReportDay(core)) return;
    const cDateTime today = core.clock.GetDate();
    char title[64];
    std::snprintf(title, sizeof title, "Season %d/%02d ends", today.GetYear() - 1, today.GetYear() % 100);
    PrintSeasonReport(core, title, out);
}

int32_t AdvanceReportingSeasons(cHeadlessGame& game, int32_t days, std::FILE* out)
{
    int32_t done = 0;
    while (done < days && game.AdvanceDays(1) == 1)
    {
        ++done;
        ReportSeasonEnd(game, out);
    }
    return done;
}
} // namespace

int RunHeadless(const HeadlessOptions& options, std::FILE* out, cHeadlessGame::CoreFactory factory)
{
    // The same start-up as every other program.
    RunProgramStartUp();
    s_verboseOut = options.verbose ? out : nullptr;
    g_CoreLogSink = PrintTitle;
    const cRunLog runLog;
    cHeadlessGame game(std::move(factory));
    game.SetLanguage(options.language);
    game.SetInboxFilters(!options.noFilters);
    game.SetClearsSeenMessages(!options.keepInbox);

    int exitCode = kHeadlessOk;
    std::string why;
    if (!CheckContentFolder(options.contentFolder, why))
    {
        std::fprintf(out, "The game's content could not be loaded from %s: %s\n", options.contentFolder.c_str(),
                     why.c_str());
        exitCode = kHeadlessNoWorld;
    }
    else if (!options.loadFile.empty())
    {
        const int32_t result = game.LoadGame(options.contentFolder, options.loadFile);
        if (result != 0)
        {
            std::fprintf(out, "Loading %s failed: %s\n", options.loadFile.c_str(), game.GetLastFailure().c_str());
            game.PrintReport(out);
            exitCode = kHeadlessFileFailed;
        }
        else
            std::fprintf(out, "Loaded %s\n", options.loadFile.c_str());
    }
    else
    {
        const int32_t result = game.NewGame(options.contentFolder, options.seed, options.countries);
        if (result != 0)
        {
            const cGameCore* core = game.GetCore();
            const std::string words = core && !core->GetContentFailure().empty()
                                          ? core->GetContentFailure()
                                          : "the initialisation answered " + std::to_string(result);
            std::fprintf(out, "The game world could not be loaded from %s: %s\n", options.contentFolder.c_str(),
                         words.c_str());
            game.PrintLoadFailures(out);
            exitCode = kHeadlessNoWorld;
        }
        else
        {
            std::fprintf(out, "New game, seed %d\n", game.GetCore()->GetGameSeed());
            if (options.userClub != 0 && game.JoinAsManager(options.userClub) != 0)
            {
                std::fprintf(out, "No manager could join club %d\n", options.userClub);
                exitCode = kHeadlessNoWorld;
            }
            else if (options.userClub != 0)
                std::fprintf(out, "The board of club %d agreed a wage of %d a year for %d year%s\n",
                             options.userClub, game.GetJoinWage(), game.GetJoinYears(),
                             game.GetJoinYears() == 1 ? "" : "s");
        }
    }

    if (exitCode == kHeadlessOk)
    {
        int32_t done = 0;
        int32_t days = options.days;
        if (options.liveMatch != 0) game.PlayNextMatchLive(out, !options.quiet);
        if (options.traceInbox || !options.answers.empty() || options.liveMatch != 0)
        {
            // Day by day, so that each message is printed and answered on its delivery day; those of the
            // game's start (the join's) before the first day, which deletes them.
            std::vector<HeadlessAnswer> answers = options.answers;
            if (options.traceInbox) game.TraceDeliveries(out);
            if (!answers.empty()) game.AnswerDelivered(answers, out);
            while (done < days && game.AdvanceDays(1) == 1)
            {
                ++done;
                ReportSeasonEnd(game, out);
                if (options.traceInbox) game.TraceDeliveries(out);
                if (!answers.empty()) game.AnswerDelivered(answers, out);
                if (options.liveMatch != 0 && !options.daysGiven && game.IsLiveMatchDone()) days = done;
            }
        }
        else
            done = AdvanceReportingSeasons(game, days, out);
        std::fprintf(out, "Advanced %d of %d days\n", done, days);
        game.PrintReport(out);
        // Between a season's end and the next season's start the season-end report has said it all.
        if (IsLeagueSeasonRunning(*game.GetCore()))
            PrintSeasonReport(*game.GetCore(), "Season to date", out, true);
        if (options.listInbox) game.PrintInbox(out);
        if (options.showMessage != 0 && !game.PrintMessage(out, options.showMessage))
            std::fprintf(out, "No message in slot %d\n", options.showMessage);
        if (options.standings) PrintStandingsReport(*game.GetCore(), out);
        if (game.GetCore()->IsHalted() || done != days) exitCode = kHeadlessHalted;
    }

    if (exitCode == kHeadlessOk && options.benchSave > 0 && !BenchSave(game, options, out))
        exitCode = kHeadlessFileFailed;

    if (exitCode == kHeadlessOk && !options.saveFile.empty())
    {
        const int32_t result = game.SaveGame(options.saveFile);
        if (result != 0)
        {
            std::fprintf(out, "Saving %s failed: %s\n", options.saveFile.c_str(), game.GetLastFailure().c_str());
            exitCode = kHeadlessFileFailed;
        }
        else
            std::fprintf(out, "Saved %s\n", options.saveFile.c_str());
    }

    g_CoreLogSink = DiscardCoreLog;
    s_verboseOut = nullptr;
    return exitCode;
}
