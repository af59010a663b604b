// What the human manager does when the player asks for something or answers a message.
#include "game/people/user_manager.h"

#include <iterator>

#include "game/clubs/club.h"
#include "game/clubs/contracts.h"
#include "game/clubs/transfer_offer.h"
#include "game/people/coach.h"
#include "game/people/fast_forward.h"
#include "game/people/player.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"

// Shared between StartFastForward, which sets the active mark and the stop switches, and
// RequestFastForwardStop, which raises the stop word.
FastForwardState g_FastForward;
bool g_RunForever = false;

// Only leaves a request: neither the clock nor the active mark is changed here.
void RequestFastForwardStop()
{
    g_FastForward.stopWord = 1;
}

namespace
{
constexpr uint16_t kKindNewsSender = 61;
constexpr RecordRef kNewsSender(0, kKindNewsSender);
constexpr int32_t kCompensationCategory = 27;

// The template of the chairman's waiting message.
constexpr int32_t kTemplateChairmanWaiting = 1804;

// The news message and the chairman's message for a sacked member of staff who was paid: {news, chairman}.
struct SackMessages
{
    // Compared with the kind of the sacked person; a kind without a row brings no message at all.
    uint16_t kind;
    int32_t news;
    int32_t chairman; // 0: none
};
constexpr SackMessages kSackMessages[] = {
    {kKindScout, kMsgUserSackedScoutNews, kMsgUserSackedScoutChairman},
    {kKindCoach, kMsgUserSackedCoachNews, kMsgUserSackedCoachChairman},
    {kKindPhysio, kMsgUserSackedPhysioNews, kMsgUserSackedPhysioChairman},
    {kKindCommercialManager, kMsgUserSackedCommercialManagerNews, 0},
};

// Null for a reference of another kind as well as for a player who cannot be found, so callers
// need one test.
cPlayer* PlayerOf(const RecordRef& ref)
{
    return ref.IsPlayer() ? ref.GetPlayer() : nullptr;
}

bool WindowClosed(const cClub& club)
{
    // Status 1 is the one for which TrackTransferWindow reports the window closed; any other
    // counts as not closed here.
    return Game().transfers.GetWindowStatus(club, 0) == 1;
}

// The post of the staff member's kind holds him.
bool HoldsPost(const cClubPersonnel& staff, const RecordRef& person)
{
    // Looks from the club's side, by its posts, where SackStaff otherwise goes by the person's own
    // club link. A kind without a post answers false.
    switch (person.kind)
    {
    case kKindScout:
        return staff.GetScoutRef() == person;
    case kKindCoach:
        return staff.GetCoachRef() == person;
    case kKindPhysio:
        return staff.GetPhysioRef() == person;
    case kKindCommercialManager:
        return staff.GetCommercialManagerRef() == person;
    default:
        return false;
    }
}

// The club of the user whose turn it is, which need not be the club of the manager a method is
// called on. Null when there is no such user or he has no club.
cClub* CurrentUserClub()
{
    const cUserManager* user = GetCurrentUserManager();
    return user ? user->GetClub() : nullptr;
}
} // namespace

// --- Staff
// -------------------------------------------------------------------------------------------------------------

int32_t cUserManager::SackStaff(const RecordRef& staff)
{
    // The order matters: compensation is read and paid while the contract exists, the messages go
    // out, and only then is the person released and the sacking counted.
    cClub* club = GetClub();
    if (!club || !staff.IsSet()) return 0;
    const RecordRef clubRef = club->GetRef();
    cPerson* person = staff.GetPerson();
    const bool ours = person && person->GetClubRef() == clubRef;

    int32_t compensation = 0;
    if (ours)
    {
        // Has to be read before RemovePerson, which drops the contract the sum comes from.
        compensation = person->GetContractValue();
        if (compensation != 0) ClubTransaction(staff, clubRef, compensation, kCompensationCategory);
    }

    // Only someone found and belonging to this club can have a compensation other than 0, so
    // person is not null inside this block.
    if (compensation != 0)
    {
        // The chairman writes only about staff rated strictly above the club; equal ratings bring
        // the news alone.
        const bool ratedAbove = person->GetRatingPercent() > static_cast<int32_t>(club->GetRatingByte());
        for (const SackMessages& messages : kSackMessages)
        {
            if (messages.kind != staff.kind) continue;
            InformerPost news;
            news.type = messages.news;
            news.about = kNewsSender;
            news.args[0] = clubRef;
            news.args[1] = GetRef();
            news.args[2] = staff;
            Game().informer.Post(news);
            if (ratedAbove && messages.chairman != 0)
            {
                PostUserMessage(messages.chairman, ChairmanOf(clubRef), staff);
            }
        }
    }

    // Only his own club's staff are released: releasing another club's man through this club would clear his
    // club link and contracts while his club's post still names him. The release drops his contract with the
    // club along with his other contracts.
    if (ours || HoldsPost(club->Personnel(), staff)) club->Personnel().RemovePerson(staff, 0);

    const uint32_t now = Game().clock.GetTime();
    const uint32_t since = club->Personnel().GetManagerSince();
    // Paid sackings count only after more than a month in the post. The test now >= since keeps
    // the unsigned difference from wrapping to a huge tenure.
    if (compensation != 0 && now >= since && now - since > GameTime::kMinutesPerMonth)
    {
        // The count lies in two bits from bit 4. A second paid sacking makes it 2, stored as 0x20;
        // DailyUpdate then posts the message about it and clears it, as it also does at a new
        // month.
        const uint32_t count = ((m_FlagsA & kPaidSackings) >> 4) + 1;
        m_FlagsA = (m_FlagsA & ~kPaidSackings) | ((count & 3u) << 4);
    }
    // Says that the request was handled, not that somebody was released: staff of another club end
    // here too.
    return 1;
}

int32_t cUserManager::ApplyStaffContract(const StaffContractTerms& terms)
{
    // The terms are passed on as they are; whoever calls this must have settled them beforehand.
    Game().contracts.AssignStaffTerms(terms.person, terms.club, terms.wage, terms.end);
    return 1;
}

void cUserManager::PrepareScoutContractTalk(const RecordRef& scout, StaffTalkRecord& talk)
{
    // Starts from a fresh record so that nothing of an earlier talk carries over.
    talk = StaffTalkRecord();
    talk.staff = scout;
    talk.wageMinimum = 10000;
    talk.wageCeiling = 500000;
    const RecordRef club = GetClubRef();
    if (cPerson* person = scout.GetPerson()) talk.offeredWage = person->GetWageDemand(club, 0);
    PersonContract current;
    // The opening wage is never below his present one with this club: a demand of 40000 against a
    // current 55000 becomes 55000. current is read only after FindContract has succeeded.
    if (Game().contracts.FindContract(scout, club, current) &&
        static_cast<int64_t>(current.wage) > talk.offeredWage)
        talk.offeredWage = static_cast<int32_t>(current.wage);
    talk.values[0] = 0;
    talk.values[1] = 1;
    talk.values[2] = 8;
    // Seeded from the scout's reference, so reopening the talk gives the same length each time
    // instead of a new draw.
    uint32_t state = SeedOfRef(scout);
    // The remainder is 0 or 1, so the contract runs for 2 or 3 years.
    talk.years = 2 + static_cast<int32_t>(GameRandom::Next(state) % 2);
    talk.last = 1;
}

// Answers 0 when the person cannot be found, otherwise the person's own answer to the offer.
// Anything but acceptance leaves the contract and the pending list unchanged, so the talk can go
// on.
int32_t cUserManager::ConcludeScoutContractTalk(StaffTalkRecord& talk)
{
    cPerson* person = talk.staff.GetPerson();
    if (!person) return 0;
    const RecordRef club = GetClubRef();
    const int32_t answer =
        person->EvaluateContractOffer(static_cast<uint32_t>(talk.offeredWage), talk.years, club, 0);
    if (answer != cPerson::kOfferAccept) return answer;
    // Without a club there is no contract to write; the scout still leaves the pending list below.
    if (cClub* employer = club.IsOfKind(kKindClub) ? club.GetClub() : nullptr)
    {
        cStaffContract contract;
        // The term starts at the game's present time, not at the end of an earlier contract.
        contract.Init(club, talk.staff, talk.offeredWage, talk.years, Game().clock.GetTime());
        employer->Personnel().ReplaceStaffContract(talk.staff, contract);
    }
    RemoveFromPendingList(talk.staff);
    return cPerson::kOfferAccept;
}

// --- Requests
// ----------------------------------------------------------------------------------------------------------

int32_t cUserManager::IsMessageRedundant(const RecordRef& subject, int32_t type)
{
    const cClub* club = GetClub();
    const cGameCore& game = Game();
    // Answers 1 when the message should not be posted. A manager without a club and an inbox
    // without a free slot count as such, whatever the type.
    if (!club || !game.informer.HasFreeSlot()) return 1;
    const cPlayer* player = PlayerOf(subject);
    // Applies to every type of message, so nothing is asked about a player who is out on loan or
    // in the background.
    if (player && (player->IsOnLoan() || player->IsBackground())) return 1;

    const RecordRef clubRef = club->GetRef();
    const int32_t* related = nullptr;
    size_t relatedCount = 0;
    static constexpr int32_t kVoteRelated[] = {kMsgUserVoteRefused, kMsgUserVoteNotNeeded};
    static constexpr int32_t kStaffRelated[] = {1353, 1341, 1343, 1345, 1347, 1349, 1351};

    // Offers decide for themselves and return. The other cases leave the switch for the inbox
    // tests below, some with a list of related types that would also make the message redundant.
    switch (type)
    {
    case kMsgUserVoteGiven:
        // AskVoteOfConfidence sets this mark and DailyUpdate clears it at a new month, so one
        // decided vote rules out another in the same month.
        if (m_FlagsA & kVoteOfConfidence) return 1;
        related = kVoteRelated;
        relatedCount = std::size(kVoteRelated);
        break;
    case kMsgUserLoanOffer:
    {
        // A loan needs the window open at both ends: this club's is tested here, the player's
        // club's further down.
        if (game.loans.HasOpenEntry(clubRef, subject) || WindowClosed(*club)) return 1;
        if (!player) return 0;
        const cClub* playerClub = player->GetClubRef().GetClub();
        if (!playerClub || WindowClosed(*playerClub)) return 1;
        // A player whose contract is ending is not offered for loan.
        return (player->GetSquadStatus() & cPlayer::kStatusContractEnding) ? 1 : 0;
    }
    case kMsgUserTransferOffer:
    case kMsgUserPreContractOffer:
    {
        // One live offer from this club for the player rules out both kinds.
        if (game.transfers.HasLiveOffer(clubRef, subject)) return 1;
        if (!player || type == kMsgUserTransferOffer) return 0;
        // The reverse of the loan rule: a pre-contract makes sense only while the player's
        // contract is ending.
        if (!(player->GetSquadStatus() & cPlayer::kStatusContractEnding)) return 1;
        return player->Fields().prevLoanClub != 0 ? 1 : 0;
    }
    case kMsgUserStaffRequest:
        related = kStaffRelated;
        relatedCount = std::size(kStaffRelated);
        break;
    case kMsgUserScoutJob:
    case kMsgUserPhysioJob:
    case kMsgUserCoachJob:
    {
        const uint16_t kind = type == kMsgUserScoutJob    ? kKindScout
                              : type == kMsgUserPhysioJob ? kKindPhysio
                                                          : kKindCoach;
        // The post is looked up at the current user's club, while the tests above used this
        // manager's own.
        const cClub* userClub = CurrentUserClub();
        if (subject.IsOfKind(kind) && userClub)
        {
            const cClubPersonnel& staff = userClub->Personnel();
            const RecordRef held = kind == kKindScout    ? staff.GetScoutRef()
                                   : kind == kKindPhysio ? staff.GetPhysioRef()
                                                         : staff.GetCoachRef();
            // A post that is already filled needs no applicant. A subject of another kind skips
            // this test and is judged by the inbox alone.
            if (held.IsSet()) return 1;
        }
        break;
    }
    default:
        break;
    }

    const cInformer& inbox = game.informer;
    if (inbox.HasMessageFromOrAbout(type, subject) || inbox.HasMessageOfTypeAbout(type, subject)) return 1;
    // Related types are looked up only by sender or subject; the broader test above is for the
    // message's own type.
    for (size_t i = 0; i < relatedCount; ++i)
        if (inbox.HasMessageFromOrAbout(related[i], subject)) return 1;
    return 0;
}

void cUserManager::SetPressState(int32_t state)
{
    const uint32_t value = static_cast<uint32_t>(state) & 7u;
    // The state takes three bits from bit 3, so 5 is stored as 0x28. Larger values are cut to
    // their low three bits.
    m_FlagsB = (m_FlagsB & ~kPressState) | value << 3;
    // State 5 is not kept: it posts its message at once, from a sender drawn from 0 to 4095, and
    // the state falls back to 0.
    if (value != 5) return;
    PostUserMessage(kMsgUserPressCharacter,
                    RecordRef(static_cast<uint16_t>(NextRandom() & 4095), kKindPressCharacter));
    m_FlagsB &= ~kPressState;
}

void cUserManager::OfferCoachFriendlies()
{
    cClub* club = CurrentUserClub();
    if (!club) return;
    const RecordRef coachRef = club->Personnel().GetCoachRef();
    cCoach* coach = coachRef.IsCoach() ? coachRef.GetCoach() : nullptr;
    // The mark on the coach keeps him from asking a second time.
    if (!coach || (coach->GetCoachFlags() & cCoach::kFlagFriendliesAsked)) return;
    cGameCore& game = Game();
    if (!game.compSystem.LeagueFixturesDrawn()) return;

    // With this setting the coach acts without asking and arranges 2 to 4 matches, as the
    // remainder is 0, 1 or 2.
    if (m_FlagsA & kCoachArrangesFriendlies)
    {
        coach->ArrangeFriendlies(2 + static_cast<int32_t>(NextRandom() % 3));
        return;
    }
    coach->SetCoachFlags(coach->GetCoachFlags() | cCoach::kFlagFriendliesAsked);
    InformerPost message;
    message.type = kMsgUserCoachFriendlies;
    message.about = coach->GetRef();
    const cDateTime today = game.clock.GetDate();
    // In June this is the number of days to 7 July: 36 on the 1st and 7 on the 30th. From July on
    // the counter keeps its default.
    if (today.GetMonth() < 7) message.counter = 37 - today.GetDay();
    game.informer.Post(message);
}

void cUserManager::RequestChairmanTalk()
{
    cInformer& inbox = Game().informer;
    InformerPost message;
    message.type = kMsgUserChairmanTalk;
    message.about = ChairmanOf(GetClubRef());
    message.second = GetRef();
    // The counter tells the two forms of the talk apart: 1 when the chairman already has a message
    // waiting, 0 when the user comes unasked.
    message.counter = inbox.HasMessageFromTemplate(kTemplateChairmanWaiting) ? 1 : 0;
    inbox.Post(message);
}

void cUserManager::RequestChairmanMeeting919()
{
    PostUserMessage(kMsgUserChairmanMeeting919, ChairmanOf(GetClubRef()));
}

void cUserManager::RequestChairmanMeeting922()
{
    PostUserMessage(kMsgUserChairmanMeeting922, ChairmanOf(GetClubRef()));
}

void cUserManager::AskVoteOfConfidence()
{
    cInformer& inbox = Game().informer;
    InformerPost message;
    message.about = ChairmanOf(GetClubRef());
    // A manager who is not under threat is turned down without the monthly mark, so he may ask
    // again later in the month.
    if (!IsUnderThreatBy(10))
    {
        message.type = kMsgUserVoteNotNeeded;
        inbox.Post(message);
        return;
    }
    // An even chance; only a vote that is given raises job security, by 5.
    if (NextRandom() % 2 == 0)
        message.type = kMsgUserVoteRefused;
    else
    {
        message.type = kMsgUserVoteGiven;
        SetJobSecurity(GetJobSecurity() + 5);
    }
    // Set for a refusal as well as for a vote given, since either one settles the question for the
    // month.
    m_FlagsA |= kVoteOfConfidence;
    inbox.Post(message);
}

void cUserManager::SelectExpiringContracts(cConversation& conversation)
{
    // The form is opened even without a club, so the answer flags set below always have a form to
    // refer to.
    PlayerSelectionForm& form = conversation.OpenPlayerSelection();
    int32_t count = 0;
    if (const cClub* club = CurrentUserClub())
    {
        const uint32_t horizon = Game().clock.GetTime() + GameTime::kMinutesPerYear;
        const RecordRefList& squad = club->Personnel().GetSquad();
        // Squad order decides who is shown: once the slots are full, later players are left out.
        for (int32_t i = 0; i < squad.GetLength() && count < PlayerSelectionForm::kSlots; ++i)
        {
            const cPlayer* player = PlayerOf(squad.Get(i));
            // The bound is inclusive and has no lower end, so a contract that ends today or has
            // already run out is listed too.
            if (player && player->GetContractEnd() <= horizon) form.players[count++] = player->GetRef();
        }
    }
    cInformer& inbox = Game().informer;
    inbox.answerFlags |= cInformer::kAnswerPlayerSelection;
    // The full number of slots is given, not the number of players found.
    inbox.answerSelectionSize = PlayerSelectionForm::kSlots;
}

// --- Fast forward
// ------------------------------------------------------------------------------------------------------

bool cUserManager::GetFastForwardWindow(uint32_t* first, uint32_t* second)
{
    if (!first || !second) return false;
    *first = *second = 0;
    const cGameCore& game = Game();
    const cInformer& inbox = game.informer;
    if (inbox.HasMessageOfType(kMsgUserGoneAway)) return false;
    const uint32_t now = game.clock.GetTime();
    const cClub* club = GetClub();
    if (!club)
    {
        // A waiting job offer has to be answered before an unemployed manager may run ahead.
        if (inbox.HasMessageOfType(kMsgUserJobOffer)) return false;
        *first = now + kUnemployedFastForward;
        return true;
    }
    const RecordRef league = club->GetLeagueRef();
    // Allowed without any dates: both outputs stay 0.
    if (!league.IsOfKind(kKindLeague)) return true;

    // The clock stands exactly where the last run was to end, so another may not start in the same
    // minute.
    if (game.clock.GetRunUntil() == now) return false;
    uint32_t start = 0;
    uint32_t end = 0;
    game.compDefinitions.GetLeagueSeasonDates(league, start, end);
    const uint32_t kickOff = game.compSystem.GetFixSystem().GetFirstLeagueKickOff(league);
    // Ends a day before the first league match: a kick-off on 14 August at 15:00 gives 13 August
    // at 15:00. Without a fixture the season's start date is used.
    uint32_t from = kickOff != 0 ? kickOff - GameTime::kMinutesPerDay : start;
    // With neither date known, 1 August of the present year stands in.
    if (from == 0)
    {
        cDateTime today;
        today.SetMinutes(now);
        from = cDateTime(today.GetYear(), 8, 1).GetMinutes();
    }
    // The second bound is 18 June of the year in which the season ends, at the end date's time of
    // day.
    cDateTime last;
    last.SetMinutes(end);
    *first = from;
    *second = cDateTime(last.GetYear(), 6, 18, last.GetHour(), last.GetMinute()).GetMinutes();
    // Running ahead is allowed only outside the season; both bounds themselves are still inside
    // it.
    return now < *first || now > *second;
}

// Answers 0 and changes nothing when the window does not allow it; otherwise sets the clock's end
// time and the shared marks and answers 1.
int32_t cUserManager::StartFastForward(int32_t stopSwitch)
{
    uint32_t first = 0;
    uint32_t second = 0;
    if (!GetFastForwardWindow(&first, &second)) return 0;
    cGameClock& clock = Game().clock;
    const uint32_t now = clock.GetTime();
    // A club outside a league has no window edge: a year from now, not a year from the clock's origin.
    if (first == 0) first = now;
    // After the season the first bound already lies behind, so the run goes to the same point a
    // year later. For a club outside a league first equals now, which gives a year from today.
    clock.SetRunUntil(first > now ? first : first + GameTime::kMinutesPerYear);
    g_FastForward.active = 1;
    g_FastForward.stopSwitches[0] = g_FastForward.stopSwitches[1] = stopSwitch;
    // While the game runs ahead nobody answers for the user's club: its transfers and loans wait.
    g_UserTransferOffers = true;
    // Background transfers run only if a stop switch was given, and are turned off otherwise,
    // whatever they were before.
    g_BackgroundTransfers = stopSwitch != 0;
    return 1;
}
