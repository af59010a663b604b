/*
 * Drives the inbox of a small game whose user manages club 1, from posting and template filters
 * through delays, purges and deletions to saving and loading. A post fills the informer's shared
 * parameter block, the filters read their subject from that block, and the finished message takes
 * the lowest free slot, counted from 1. Deleting leaves a gap and doesn't move the other messages,
 * so many checks name exact slots. Several tests switch the filters off first, so that their posts
 * don't depend on the templates' filter bits.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fix_system.h"
#include "game/inbox/message_types.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/record_ref_list.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"

namespace
{
// Types whose generators take no argument, and one that takes a club.
constexpr int32_t kPlainType = 1;    // templates 1..3
constexpr int32_t kClubType = 34;    // a1 club -> club1
constexpr int32_t kTickerType = 4;   // templates 4..6, made class 1 below

class InformerTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(game.JoinAsManager(1), 0);
        // Taking the job can post news of its own. The purge empties the inbox, so that the first
        // post of a test lands in slot 1 and counts start from zero.
        inbox().PurgeAll();
    }
    cInformer& inbox() const { return Core().informer; }
    cClub& UserClub() const { return *Core().clubs.Get(1); }

    // Every template of the type's list gets the same filters.
    void SetFilters(std::initializer_list<int32_t> ids, uint32_t filters) const
    {
        for (int32_t id : ids)
            inbox().GetTemplate(id)->filterFlags = filters;
    }
    // Gives null when no template passes the filters or when the inbox is full.
    cMessage* PostPlain() const { return inbox().PostMessage(kPlainType, RecordRef(0, kKindGameNotice)); }
    // A player of another club, and one of the user's.
    cPlayer* PlayerOf(bool userClub) const
    {
        // A player without a club also differs from the user's club, so the kind check keeps him
        // from being returned as another club's player.
        for (cPlayer& p : Core().players)
            if ((p.GetClubRef() == UserClub().GetRef()) == userClub && p.GetClubRef().IsOfKind(kKindClub))
                return &p;
        return nullptr;
    }
    // Works on a copy of the clock, so the game's own date stays as it is while Daily is handed
    // whatever day a test needs. Messages age only when the new-day flag is set.
    cGameClock NewDay(cDateTime date) const
    {
        cGameClock clock = Core().clock;
        clock.Start(date);
        clock.SetFlags(cGameClock::kNewDay);
        return clock;
    }
};

TEST_F(InformerTest, APostBecomesAnExpandedMessage)
{
    const RecordRef club = UserClub().GetRef();
    // The second argument is kept as what the message is about, while the club after it goes to
    // the generator. The two differ here, so a mix-up would show.
    cMessage* message = inbox().PostMessage(kClubType, RecordRef(1, kKindClubBoard), club);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->type, kClubType);
    EXPECT_EQ(message->about, RecordRef(1, kKindClubBoard));
    ASSERT_NE(message->messageTemplate, nullptr);
    // The draw may take template 34, 35 or 36, so the checks on the text have to hold for each of
    // them.
    EXPECT_GE(message->messageTemplate->id, 34);
    EXPECT_LE(message->messageTemplate->id, 36);
    EXPECT_NE(message->body.find(UserClub().GetName()), std::string::npos) << message->body;
    // The cast matters because isupper is undefined for negative values, which a plain char above
    // 127 can have.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(message->body[0])));
    EXPECT_EQ(inbox().FindMessageSlot(message), 1);

    // A type without a generator leaves the parameter block alone.
    const MessageParams before = inbox().GetParams();
    EXPECT_EQ(inbox().PostMessage(0, club), nullptr);
    EXPECT_EQ(inbox().PostMessage(1037, club), nullptr);
    EXPECT_EQ(inbox().GetParams().club1, before.club1);
    // A refused argument posts nothing.
    EXPECT_EQ(inbox().PostMessage(kClubType, club, RecordRef(1, kKindPlayer)), nullptr);
    EXPECT_EQ(inbox().CountMessages(), 1);
}

TEST_F(InformerTest, PostersSetTheSubjectAndTheDelay)
{
    // In order: the type, what the message is about, the generator's arguments (none here), the
    // subject and the delay in days.
    InformerPost post{kPlainType, RecordRef(0, kKindGameNotice), {}, RecordRef(5, kKindPlayer), 3};
    cMessage* message = inbox().Post(post);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->subject, RecordRef(5, kKindPlayer));
    EXPECT_EQ(message->delayDays, 3);
    EXPECT_EQ(inbox().GetPostLog().back().type, kPlainType);
    // The message is about notice 0, so only its subject can make this lookup match.
    EXPECT_TRUE(inbox().HasMessageOfTypeAbout(kPlainType, RecordRef(5, kKindPlayer)));
}

TEST_F(InformerTest, RelevanceOfTemplates)
{
    cClub& user = UserClub();
    cPlayer* other = PlayerOf(false);
    ASSERT_NE(other, nullptr);
    const int32_t rating = user.GetRatingByte();
    const int32_t ability = other->CalcAbility();
    cClub* otherClub = other->GetClubRef().GetClub();
    // Worked out from the data, because the first player found outside the user's club may or may
    // not play in the same league.
    const bool sameLeague = otherClub->GetLeagueRef() == user.GetLeagueRef();
    cMessageTemplate tmpl;

    struct Case
    {
        const char* name;
        uint32_t filters;
        RecordRef club1, person1;
        int32_t expected;
    };
    // The club cases use the user's own club, which shares its own league and country, so those
    // two must pass. Bit 3 fails even there, although the club's rating equals itself, and bit 5
    // fails for a player subject wherever he plays. 0x7E sets bits 1 to 6 together, the filters
    // that need a subject, so none of them passes without one.
    const Case cases[] = {
        {"bit 0 with nothing", kFilterAlwaysA, {}, {}, 1},
        {"bit 7 with nothing", kFilterAlwaysB, {}, {}, 1},
        {"bit 8 with a club", kFilterWithoutClub, {}, {}, 0},
        {"club subject, bit 3 only", kFilterRatingMatch, user.GetRef(), {}, 0},
        {"club subject, same league", kFilterSameLeague, user.GetRef(), {}, 1},
        {"club subject, same country", kFilterSameCountry, user.GetRef(), {}, 1},
        {"player subject, bit 5 only", kFilterSameCountry, {}, other->GetRef(), 0},
        {"player subject, league", kFilterSameLeague, {}, other->GetRef(), sameLeague ? 1 : 0},
        {"no subject, bits 1-6", 0x7Eu, {}, {}, 0},
    };
    for (const Case& c : cases)
    {
        tmpl.filterFlags = c.filters;
        // The whole block is cleared for each case, so that club1 and person1 are the only
        // references the filter can find.
        ClearMessageParams(inbox().Params());
        inbox().Params().club1 = c.club1;
        inbox().Params().person1 = c.person1;
        EXPECT_EQ(inbox().IsRelevant(tmpl), c.expected) << c.name;
    }

    // Rating and star bands, by moving the club's rating around the player's ability.
    ClearMessageParams(inbox().Params());
    inbox().Params().person1 = other->GetRef();
    tmpl.filterFlags = kFilterRatingMatch;
    // The band includes both ends. With an ability of 70, club ratings from 65 to 75 match, while
    // 64 and 76 don't. The sum has to stay within a byte for the cast to keep its value.
    for (int32_t delta : {-6, -5, 5, 6})
    {
        user.SetRatingByte(static_cast<uint8_t>(ability + delta));
        EXPECT_EQ(inbox().IsRelevant(tmpl), delta >= -5 && delta <= 5 ? 1 : 0) << "R" << delta;
    }
    // The rating goes back to its old value before the shortlist is tried.
    user.SetRatingByte(static_cast<uint8_t>(rating));

    tmpl.filterFlags = kFilterShortlisted;
    // The player set for the rating band is still person1, so the new shortlist entry is the only
    // thing that changes between the two answers.
    EXPECT_EQ(inbox().IsRelevant(tmpl), 0);
    Core().users.GetCurrentUser()->AddToShortlist(other->GetRef());
    EXPECT_EQ(inbox().IsRelevant(tmpl), 1);
}

// Bit 6: the subject club is the user's next league opponent, or the subject player plays for it.
TEST_F(InformerTest, TheNextLeagueOpponentPasses)
{
    cClub& user = UserClub();
    // A player of another club of the user's league.
    cPlayer* other = nullptr;
    // The loop has no break, so the test on other keeps the first match and lets the remaining
    // players go by.
    for (cPlayer& p : Core().players)
        if (const cClub* club = p.GetClubRef().IsOfKind(kKindClub) ? p.GetClubRef().GetClub() : nullptr;
            !other && club && club != &user && club->GetLeagueRef() == user.GetLeagueRef())
            other = &p;
    ASSERT_NE(other, nullptr);
    const RecordRef opponent = other->GetClubRef();
    cCompStage stage;
    stage.SetId(RecordRef(4000, kKindCompStage));
    // The filter looks for a league opponent, so the stage is tied to the user's own league.
    stage.SetDefinition(user.GetLeagueRef());
    cFixSystem& fixtures = Core().compSystem.GetFixSystem();
    fixtures.Init();
    const uint32_t today = Core().clock.GetDate().GetDateMinutes();
    cMessageTemplate tmpl;
    tmpl.filterFlags = kFilterNextOpponent;
    const auto relevant = [&](const RecordRef& club, const RecordRef& player)
    {
        ClearMessageParams(inbox().Params());
        inbox().Params().club1 = club;
        inbox().Params().person1 = player;
        return inbox().IsRelevant(tmpl);
    };
    // The same club fails while no fixture is set, which shows that the pass further down comes
    // from the added fixture.
    EXPECT_EQ(relevant(opponent, {}), 0);
    // The offset is 7 * 1440 + 900 = 10980 minutes, which is seven days and 15 hours ahead.
    ASSERT_NE(fixtures.AddFixture(0, today + 7 * 1440 + 900, &stage, opponent.index, user.GetRef().index, 0),
              nullptr);
    EXPECT_EQ(relevant(opponent, {}), 1);
    EXPECT_EQ(relevant({}, other->GetRef()), 1);
    // Asks about club 2, or about club 3 when 2 is the opponent, so the club is neither the
    // opponent nor the user's club 1.
    EXPECT_EQ(relevant(RecordRef(static_cast<uint16_t>(opponent.index == 2 ? 3 : 2), kKindClub), {}), 0);
    EXPECT_EQ(relevant({}, PlayerOf(true)->GetRef()), 0);
    // The fixture was added with the address of the local stage, so the fixtures are cleared while
    // that stage still exists.
    fixtures.Clear();
}

TEST_F(InformerTest, StarPlayersFromAbility85)
{
    cPlayer* other = PlayerOf(false);
    ASSERT_NE(other, nullptr);
    cMessageTemplate tmpl;
    tmpl.filterFlags = kFilterStar;
    ClearMessageParams(inbox().Params());
    inbox().Params().person1 = other->GetRef();
    // The ability follows the peak ability and the development factor: walk the peak across 85.
    bool seen84 = false, seen85 = false;
    for (int32_t peak = 60; peak <= 99; ++peak)
    {
        other->SetPeakAbility(peak);
        const int32_t ability = other->CalcAbility();
        if (ability != 84 && ability != 85) continue;
        EXPECT_EQ(inbox().IsRelevant(tmpl), ability == 85 ? 1 : 0) << ability;
        (ability == 84 ? seen84 : seen85) = true;
    }
    // Guards the loop itself: if the ability jumped over 84 or 85, the check inside would be
    // skipped and the test would prove nothing.
    EXPECT_TRUE(seen84 && seen85);
}

TEST_F(InformerTest, WithoutAClubOnlyBit8Passes)
{
    // A second game in which nobody has taken a club, since the fixture's own user already has
    // one. Without a club even the two bits that otherwise pass with no subject are refused.
    TestGame noUser;
    cInformer& other = noUser.Core().informer;
    cMessageTemplate tmpl;
    tmpl.filterFlags = kFilterAlwaysA | kFilterAlwaysB;
    EXPECT_EQ(other.IsRelevant(tmpl), 0);
    tmpl.filterFlags = kFilterWithoutClub;
    EXPECT_EQ(other.IsRelevant(tmpl), 1);
}

TEST_F(InformerTest, TheFiltersSwitchLetsEverythingThrough)
{
    // With no filter bit set a template has nothing to pass on, so all three templates of the type
    // fail and the post gives null.
    SetFilters({1, 2, 3}, 0);
    EXPECT_EQ(PostPlain(), nullptr);
    // The developer switch, for every inbox of the program.
    g_MessageFilters = false;
    EXPECT_NE(PostPlain(), nullptr);
    // The switch is global and would carry over into other tests. EXPECT goes on after a failure,
    // so this line is still reached when the check above fails.
    g_MessageFilters = true;
    EXPECT_EQ(PostPlain(), nullptr);
    // This game's own.
    inbox().SetFilters(false);
    EXPECT_NE(PostPlain(), nullptr);
}

TEST_F(InformerTest, AFullInboxTakesNoMore)
{
    for (int32_t i = 0; i < cInformer::kInboxCapacity; ++i)
        ASSERT_NE(PostPlain(), nullptr) << i;
    EXPECT_FALSE(inbox().HasFreeSlot());
    EXPECT_EQ(PostPlain(), nullptr);
    // Frees one slot in the middle of a full inbox. The next post has to reuse exactly that slot,
    // which needs a capacity of at least 40.
    inbox().DeleteMessage(inbox().GetMessage(40));
    cMessage* again = PostPlain();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(inbox().FindMessageSlot(again), 40);
}

TEST_F(InformerTest, DelayedMessagesArriveOnTheirDay)
{
    // A post may draw any of the three templates, so all of them get the delay.
    for (int32_t id : {1, 2, 3})
        inbox().GetTemplate(id)->SetDelayDays(2);
    cMessage* message = PostPlain();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(inbox().CountIdleMessages(), 0);
    RecordRefList list(8);
    EXPECT_EQ(inbox().ListIdleMessages(list), 0);
    const cDateTime day(2007, 7, 1);
    // Traces a delay of 2: this new day leaves 1, the second call leaves it at 1, and the new day
    // after that brings it to 0. Only then is the message counted and listed as idle.
    inbox().Daily(NewDay(day));
    EXPECT_EQ(inbox().CountIdleMessages(), 0);
    cGameClock sameDay = NewDay(day);
    sameDay.ClearFlags(cGameClock::kNewDay);
    inbox().Daily(sameDay); // not a new day: nothing ages
    EXPECT_EQ(inbox().CountIdleMessages(), 0);
    inbox().Daily(NewDay(cDateTime(2007, 7, 2)));
    EXPECT_EQ(inbox().CountIdleMessages(), 1);
    EXPECT_EQ(inbox().ListIdleMessages(list), 1);
    // The listed reference carries the message's slot as its index.
    EXPECT_EQ(list.Get(0), RecordRef(1, kKindInboxMessage));
}

TEST_F(InformerTest, TheGreetingIsPostedOn22DecemberOnly)
{
    // The checks below read the exact size and entry 0 of the post log, so the test starts from a
    // cleared informer.
    inbox().Clear();
    inbox().Daily(NewDay(cDateTime(2007, 12, 21)));
    EXPECT_TRUE(inbox().GetPostLog().empty());
    inbox().Daily(NewDay(cDateTime(2007, 12, 22)));
    ASSERT_EQ(inbox().GetPostLog().size(), 1u);
    EXPECT_EQ(inbox().GetPostLog()[0].type, kMsgSeasonGreetings);
    EXPECT_EQ(inbox().GetPostLog()[0].about, RecordRef(0, kKindGameNotice));
}

// The hook is a plain function with no state of its own, so the types it was called for are
// gathered in this global. Each test that uses it has to clear it first.
std::vector<int32_t> g_dismissed;
int32_t RecordDismissal(cMessage* message)
{
    g_dismissed.push_back(message->type);
    return 0;
}

TEST_F(InformerTest, APendingPurgeRunsTheTimedHooksThenEmptiesTheInbox)
{
    inbox().SetFilters(false);
    const RecordRef club = UserClub().GetRef();
    // The hook is set only on the template whose id equals the type, while a post of type 34 may
    // draw any of 34 to 36. The expected list therefore relies on the hook being looked up by the
    // message's type and not by the drawn template.
    for (int32_t type : {28, 34, 37, 257, 1})
        inbox().GetTemplate(type)->dismissHook = RecordDismissal;
    g_dismissed.clear();
    for (int32_t type : {28, 34, 37, 257, 1})
        ASSERT_NE(inbox().PostMessage(type, club, club), nullptr) << type;
    // The flag only asks for the purge. The work is done by the next Daily, which also takes the
    // flag down so that it happens once.
    inbox().informerFlags |= cInformer::kFlagPurgePending;
    inbox().Daily(NewDay(cDateTime(2007, 7, 1)));
    // Type 1 carries the same hook but is missing here: it isn't one of the timed types, so its
    // message is deleted without a call.
    EXPECT_EQ(g_dismissed, (std::vector<int32_t>{28, 34, 37, 257}));
    EXPECT_EQ(inbox().CountMessages(), 0);
    EXPECT_EQ(inbox().informerFlags & cInformer::kFlagPurgePending, 0u);
    EXPECT_NE(inbox().informerFlags & cInformer::kFlagLastHookDismissed, 0u);

    // Without a hook the dismissal answers 4 and leaves the flags.
    inbox().informerFlags = 0;
    cMessage* plain = inbox().PostMessage(16, club); // a type without hooks
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(inbox().RunDismissHook(plain), 4);
    EXPECT_EQ(inbox().informerFlags, 0u);
}

TEST_F(InformerTest, SenderGroups)
{
    inbox().SetFilters(false);
    cPlayer* own = PlayerOf(true);
    cPlayer* other = PlayerOf(false);
    ASSERT_TRUE(own && other);
    // The four posts fill slots 1 to 4 in this order, and the checks below use those numbers.
    inbox().PostMessage(kPlainType, own->GetRef());
    inbox().PostMessage(kPlainType, other->GetRef());
    inbox().PostMessage(kPlainType, UserClub().GetRef());
    inbox().PostMessage(kPlainType, RecordRef(1, kKindClubBoard));
    RecordRefList list;
    EXPECT_EQ(inbox().ListMessagesFrom(3, &list), 1);
    EXPECT_EQ(list.Get(0).index, 1);
    EXPECT_EQ(inbox().ListMessagesFrom(15, &list), 2); // the other club's player and the club
    // Without a list the call still gives the count.
    EXPECT_EQ(inbox().ListMessagesFrom(13, nullptr), 1);
    EXPECT_EQ(inbox().ListMessagesFrom(23, &list), 1);
    // The list was filled by earlier calls and not cleared in between, yet entry 0 is now the
    // board's message in slot 4. Each call starts the list afresh.
    EXPECT_EQ(list.Get(0), RecordRef(4, kKindInboxMessage));
    EXPECT_EQ(inbox().ListMessagesFrom(0, &list), 0);
    EXPECT_EQ(inbox().CountOutsideMessages(), 2);
}

TEST_F(InformerTest, TheTickerJoinsClass1HeadlinesWhileTheyFit)
{
    inbox().SetFilters(false);
    // Messages of class-1 templates answer the ticker; the headlines are set here to keep the sums plain.
    for (int32_t id : {4, 5, 6})
        inbox().GetTemplate(id)->flags |= 1u << cMessageTemplate::kClassShift;
    // A message outside class 1 comes first, to show that the ticker passes over it.
    PostPlain();
    cMessage* first = inbox().PostMessage(kTickerType, RecordRef(0, kKindGameNotice));
    cMessage* second = inbox().PostMessage(kTickerType, RecordRef(0, kKindGameNotice));
    ASSERT_TRUE(first && second && first->AnswersClass(1));
    first->headline = "First";
    second->headline = "Second";
    second->delayDays = 1; // waiting messages join the ticker too

    char big[64];
    // Two headlines are joined, so the 1 says that there is text and isn't a count.
    EXPECT_EQ(inbox().JoinClass1Headlines(big, sizeof big), 1);
    EXPECT_STREQ(big, "First -- Second");
    // "First -- " takes 9 characters and its end mark a tenth. "Second" would bring the total to
    // 16 bytes, more than the 12 here, so it is left out whole instead of being cut, and the
    // separator before it stays.
    char small[12];
    EXPECT_EQ(inbox().JoinClass1Headlines(small, sizeof small), 1);
    EXPECT_STREQ(small, "First -- ");
    EXPECT_EQ(inbox().JoinClass1Headlines(nullptr, 8), 0);
    EXPECT_EQ(inbox().ListClass1Messages(nullptr), 1);
}

TEST_F(InformerTest, DeletionsByReference)
{
    inbox().SetFilters(false);
    const RecordRef board(1, kKindClubBoard), player(7, kKindPlayer);
    // The first two messages share the board as what they are about and the player as subject, and
    // differ only in type. Any difference in what survives comes from the type.
    InformerPost post{kPlainType, board, {}, player, -1};
    inbox().Post(post);
    post.type = 40; // kept by the subject deletion
    inbox().Post(post);
    inbox().PostMessage(kPlainType, RecordRef(0, kKindGameNotice));
    // An unset reference names no subject, so it deletes nothing instead of matching messages that
    // have none.
    EXPECT_EQ(inbox().DeleteMessagesForSubject(RecordRef()), 0);
    EXPECT_EQ(inbox().CountMessages(), 3);
    inbox().DeleteMessagesForSubject(player);
    EXPECT_EQ(inbox().CountMessages(), 2);
    // Type 40 is still in slot 2, although the message before it is gone.
    EXPECT_EQ(inbox().FindMessageOfType(40), 2);
    inbox().PurgeMessagesFor(UserClub().GetRef());
    EXPECT_EQ(inbox().CountMessages(), 2); // 40 stays; a notice is not the club's
    // This deletion makes no exception for type 40, so only the notice is left.
    inbox().DeleteMessagesAbout(board);
    EXPECT_EQ(inbox().CountMessages(), 1);
}

TEST_F(InformerTest, TheScreensDeletionsAndTheListsSelection)
{
    inbox().SetFilters(false);
    PostPlain();
    inbox().PostMessage(40, RecordRef(1, kKindClubBoard));
    PostPlain();
    // The first of the type goes, the other stays; a type not in the inbox answers 4.
    EXPECT_EQ(inbox().DeleteFirstMessageOfType(kPlainType), 0);
    EXPECT_EQ(inbox().GetMessage(1), nullptr);
    // The second plain message keeps slot 3 after slot 1 is emptied.
    EXPECT_EQ(inbox().FindMessageOfType(kPlainType), 3);
    EXPECT_EQ(inbox().DeleteFirstMessageOfType(977), 4);
    EXPECT_EQ(inbox().CountMessages(), 2);

    // The selection names a slot up to the number of messages; -1, 0 and beyond it name none.
    const int32_t kept = g_InboxSelection;
    // The two messages left are in slots 2 and 3, so a selection of 3 gives null although that
    // slot is filled: the limit is the count, not the highest slot.
    for (const int32_t selection : {-1, 0, 3})
    {
        g_InboxSelection = selection;
        EXPECT_EQ(inbox().GetSelectedMessage(), nullptr) << selection;
    }
    g_InboxSelection = 2;
    EXPECT_EQ(inbox().GetSelectedMessage(), inbox().GetMessage(2));
    g_InboxSelection = kept;

    EXPECT_EQ(inbox().DeleteAllMessages(), 0);
    EXPECT_EQ(inbox().CountMessages(), 0);
}

TEST_F(InformerTest, ALoadKeepsEachMessageInItsSlot)
{
    inbox().SetFilters(false);
    std::vector<cMessage*> posted;
    for (int i = 0; i < 5; ++i)
        posted.push_back(PostPlain());
    // Leaves messages in slots 2 and 5 only, with gaps before and between them.
    for (int slot : {1, 3, 4})
        inbox().DeleteMessage(inbox().GetMessage(slot));
    cMessage* two = inbox().GetMessage(2);
    cMessage* five = inbox().GetMessage(5);
    ASSERT_TRUE(two && five);
    // Longer than a saved body can be. Loading gives back the first 349 characters, so the percent
    // sign at the end is lost as well.
    two->body = std::string(400, 'b') + "%";
    two->subject = RecordRef(9, kKindTransferOffer);
    five->headline = "Fifth";
    five->delayDays = 2;
    inbox().currentMessage = 5;
    inbox().SetCarriedNumber(517);

    const std::filesystem::path file = FreshTestFolder() / "SLOT.SAV";
    ASSERT_EQ(game.Runner().SaveGame(file.string()), 0);
    ASSERT_EQ(game.Runner().LoadGame(TOLVANE_SAMPLE_ROOT, file.string()), 0);

    // The gaps stay where they were, so the next post takes slot 1 as it would have in the saved game.
    cInformer& loaded = Core().informer;
    // The pointers taken before the load belong to the old messages, so everything is fetched
    // again by slot.
    EXPECT_EQ(loaded.CountMessages(), 2);
    ASSERT_NE(loaded.GetMessage(2), nullptr);
    ASSERT_NE(loaded.GetMessage(5), nullptr);
    EXPECT_EQ(loaded.GetMessage(2)->body, std::string(349, 'b'));
    EXPECT_EQ(loaded.GetMessage(2)->subject, RecordRef(9, kKindTransferOffer));
    EXPECT_EQ(loaded.GetMessage(5)->headline, "Fifth");
    EXPECT_EQ(loaded.GetMessage(5)->delayDays, 2);
    EXPECT_EQ(loaded.GetMessage(5)->type, kPlainType);
    EXPECT_EQ(loaded.currentMessage, 5);
    EXPECT_EQ(loaded.GetCarriedNumber(), 517);
    // Switched off again, so that the post doesn't depend on whether a load keeps this setting.
    loaded.SetFilters(false);
    EXPECT_EQ(loaded.FindMessageSlot(loaded.PostMessage(kPlainType, RecordRef(0, kKindGameNotice))), 1);
}

TEST_F(InformerTest, ASavedMessageWithoutItsTemplateIsSkipped)
{
    inbox().SetFilters(false);
    PostPlain();
    cMessage* orphan = PostPlain();
    PostPlain();
    cMessageTemplate unknown;
    unknown.id = 2008; // no such template in the messages
    ASSERT_EQ(inbox().GetTemplate(2008), nullptr);
    // The save refers to a template that a load can't find. The template is a local object and has
    // to exist for as long as the message points to it.
    orphan->messageTemplate = &unknown;
    inbox().currentMessage = 2;

    const std::filesystem::path file = FreshTestFolder() / "SLOT.SAV";
    ASSERT_EQ(game.Runner().SaveGame(file.string()), 0);
    ASSERT_EQ(game.Runner().LoadGame(TOLVANE_SAMPLE_ROOT, file.string()), 0);
    EXPECT_EQ(Core().informer.CountMessages(), 2);
    // The current message was slot 2, the one skipped, so the load resets it to -1 instead of
    // leaving it on an empty slot.
    EXPECT_EQ(Core().informer.currentMessage, -1);
}
TEST_F(InformerTest, AJoinAnswersTheJobMessagesAndLeavingPurgesTheClubs)
{
    inbox().SetFilters(false);
    cUserManager& user = *Core().users.GetCurrentUser();
    const RecordRef other(2, kKindClub);
    // Puts a recording hook in place, so that dismissing the offer has no effect beyond the entry
    // in g_dismissed.
    inbox().GetTemplate(257)->dismissHook = RecordDismissal;
    g_dismissed.clear();
    ASSERT_NE(inbox().PostMessage(kMsgUserJobOffer, other, other), nullptr);
    ASSERT_NE(PostPlain(), nullptr);
    // Taking the club runs the job offer's hook and then removes the offer, while the plain notice
    // stays.
    user.SetClub(other);
    EXPECT_EQ(g_dismissed, (std::vector<int32_t>{kMsgUserJobOffer}));
    EXPECT_EQ(inbox().FindMessageOfType(kMsgUserJobOffer), -1);
    // Every appointment is news; set aside, the notice is all that is left.
    EXPECT_TRUE(inbox().HasMessageOfType(kMsgManagerJoinsClub));
    inbox().DeleteMessagesOfType(kMsgManagerJoinsClub);
    EXPECT_EQ(inbox().CountMessages(), 1);

    // The board is that of club 2, which the user now manages, so leaving that club has to remove
    // its message.
    ASSERT_NE(inbox().PostMessage(kPlainType, RecordRef(2, kKindClubBoard)), nullptr);
    user.Resign();
    inbox().DeleteMessagesOfType(kMsgManagerJoinsClub); // the computer manager who follows him
    EXPECT_EQ(inbox().CountMessages(), 1); // the board's message goes, the notice stays
    EXPECT_EQ(inbox().FindMessageByKind(kKindClubBoard), -1);
}

// Dismissing the gone-away message (and the finance message, which shares its hook) takes him from his club as
// a sacking does, and not at all while user sackings are switched off.
TEST_F(InformerTest, DismissingTheLeavingMessagesTakesHimFromHisClubUnlessSackingsAreOff)
{
    inbox().SetFilters(false);
    ASSERT_NE(inbox().GetTemplate(kMsgUserGoneAway)->dismissHook, nullptr);
    EXPECT_EQ(inbox().GetTemplate(kMsgUserFinanceDown12)->dismissHook,
              inbox().GetTemplate(kMsgUserGoneAway)->dismissHook);
    cUserManager& user = *Core().users.GetCurrentUser();
    const int32_t security = user.GetJobSecurity();
    cMessage* message = inbox().PostMessage(kMsgUserGoneAway, RecordRef(1, kKindClubBoard));
    ASSERT_NE(message, nullptr);
    g_UserSackingsOff = 1;
    // The hook answers 0 whether or not he leaves, so only the club reference tells the two
    // outcomes apart.
    EXPECT_EQ(inbox().RunDismissHook(message), 0);
    EXPECT_EQ(user.GetClubRef(), UserClub().GetRef());
    // Needed for the second half, and because the switch is global and would otherwise stay on for
    // later tests.
    g_UserSackingsOff = 0;
    EXPECT_EQ(inbox().RunDismissHook(message), 0);
    EXPECT_FALSE(user.GetClubRef().IsSet());
    // The 7 points are lost once over both calls, so 50 would become 43. The call made with
    // sackings off cost nothing.
    EXPECT_EQ(user.GetJobSecurity(), security - 7);
}
} // namespace
