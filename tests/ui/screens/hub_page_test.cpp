// The home hub's pieces that hold no page: the lozenge carousel's stops, the news scroll, the staff a club
// lacks and the dialogs a waiting conversation asks for.
#include "ui/screens/hub_page.h"

#include "sample_page_game.h"

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_input.h"
#include "ui/screens/menu_callbacks.h"
#include "ui/screens/search_criteria.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
struct Stop
{
    int32_t at; // the resting place, whole units towards 0
    int32_t row;
    bool restarted;
};

// The carousel's stops over enough updates for a few passes, from a new list.
std::vector<Stop> Stops(int32_t count, int32_t stops)
{
    hub::Carousel carousel;
    carousel.Restart(0);
    std::vector<Stop> seen;
    for (int32_t update = 0; update < 100000 && static_cast<int32_t>(seen.size()) < stops; ++update)
    {
        const int32_t waitBefore = carousel.wait;
        carousel.Step(count);
        if (waitBefore == 0 && carousel.wait >= 100)
            seen.push_back({static_cast<int32_t>(carousel.lastStop), carousel.row, carousel.wait == 200});
    }
    return seen;
}

TEST(HubCarousel, ShortListsPassWholeThenStartAgain)
{
    // One to three items, and four (which pass as the short lists do rather than stand still at row 4).
    for (const int32_t count : {1, 2, 3, 4})
    {
        const std::vector<Stop> stops = Stops(count, 8);
        ASSERT_EQ(stops.size(), 8u) << count;
        // Each stop rests just above its place; the unit it stops short of each time adds up over a pass.
        const int32_t expected[] = {-10, -500, -990, -1480};
        for (size_t i = 0; i < stops.size(); ++i)
        {
            EXPECT_NEAR(stops[i].at, expected[i % 4], 4) << count << " stop " << i;
            EXPECT_EQ(stops[i].row, 0) << count;
            EXPECT_EQ(stops[i].restarted, i % 4 == 3) << count << " stop " << i;
        }
    }
}

TEST(HubCarousel, LongListsStepTheirRowAtEachFarStop)
{
    const std::vector<Stop> stops = Stops(6, 16);
    ASSERT_EQ(stops.size(), 16u);
    // -11 and -501 at row 0; then each stop near -991 takes the next row back to -501, until row 5's stop
    // starts the pass again from row 0.
    const Stop expected[] = {{-10, 0, false}, {-500, 0, false}, {-990, 1, false}, {-990, 2, false},
                             {-990, 3, false}, {-990, 4, false}, {-990, 5, false}, {-990, 0, true},
                             {-10, 0, false}, {-500, 0, false}};
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_NEAR(stops[i].at, expected[i].at, 4) << i;
        EXPECT_EQ(stops[i].row, expected[i].row) << i;
        EXPECT_EQ(stops[i].restarted, expected[i].restarted) << i;
    }
}

TEST(HubNews, TwoRowsSettleAndMoreScroll)
{
    hub::NewsScroll news;
    news.Restart();
    for (int32_t i = 0; i < 2000; ++i)
        news.Step(2, 2, 1.0f);
    EXPECT_EQ(news.position, -200.0f);
    EXPECT_EQ(news.row, 0);

    news.Restart();
    int32_t furthestRow = 0;
    for (int32_t i = 0; i < 20000; ++i)
    {
        news.Step(6, 4, 1.0f);
        furthestRow = std::max(furthestRow, news.row);
    }
    EXPECT_EQ(furthestRow, 3); // rows 0..3 lead in turn while three more remain below
}

TEST(HubDialogs, AWaitingFunctionAsksForItsDialog)
{
    const struct
    {
        int32_t function, request;
    } cases[] = {{52, 1}, {28, 2}, {38, 2}, {23, 3}, {40, 3}, {31, 4}, {24, 5}, {117, 6}, {124, 6},
                 {46, 7}, {140, 7}, {14, 8}, {21, 8}, {105, 9}, {0, 0}, {100, 0}, {29, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(hub::HubRequestOfFunction(c.function), c.request) << c.function;
}

// The first person of the kind in the world's tables.
RecordRef FirstOfKind(uint16_t kind)
{
    for (uint16_t index = 1; index < 5000; ++index)
        if (RecordRef ref(index, kind); ref.LookupPerson() != nullptr) return ref;
    return RecordRef();
}

TEST_F(TestGameTest, AClubWithoutStaffReportsTheScoutFirst)
{
    cClub& club = *Core().clubs.Get(1);
    cClubPersonnel& staff = club.Personnel();
    const RecordRef scout = FirstOfKind(kKindScout), coach = FirstOfKind(kKindCoach),
                    physio = FirstOfKind(kKindPhysio);
    ASSERT_TRUE(scout.IsSet() && coach.IsSet() && physio.IsSet());
    // A club the world made without staff lacks the scout first, then the physio, then the coach.
    staff.RemovePerson(staff.GetScoutRef(), 1);
    staff.RemovePerson(staff.GetPhysioRef(), 1);
    staff.RemovePerson(staff.GetCoachRef(), 1);
    EXPECT_EQ(hub::MissingStaffKind(club), kKindScout);
    ASSERT_EQ(staff.HireScout(scout), 1);
    EXPECT_EQ(hub::MissingStaffKind(club), kKindPhysio);
    ASSERT_EQ(staff.HirePhysio(physio), 1);
    EXPECT_EQ(hub::MissingStaffKind(club), kKindCoach);
    ASSERT_EQ(staff.HireCoach(coach), 1);
    EXPECT_EQ(hub::MissingStaffKind(club), 0);
}

// Leaving the hub (or coming back to it) starts every search afresh: the criteria and the name the search
// screens kept are back to "any" and empty.
TEST_F(TestGameTest, TheHubsResetStartsTheSearchesAfresh)
{
    ASSERT_NE(g_GameCore, nullptr);
    g_PlayerSearchCriteria.ageBand = 4;
    g_PlayerSearchCriteria.scoutCoverage = 1;
    g_PlayerSearchCriteria.nationality = RecordRef(1, kKindCountry);
    g_StaffSearchCriteria.options[0] = 3;
    g_SearchNameText[0] = 'A';
    g_SearchNameText[1] = 0;
    MenuCB_Home(nullptr, 2);
    EXPECT_EQ(g_PlayerSearchCriteria.ageBand, PlayerSearchCriteria().ageBand);
    EXPECT_EQ(g_PlayerSearchCriteria.scoutCoverage, 0);
    EXPECT_FALSE(g_PlayerSearchCriteria.nationality.IsSet());
    EXPECT_EQ(g_StaffSearchCriteria.options[0], StaffSearchCriteria().options[0]);
    EXPECT_EQ(g_SearchNameText[0], 0);
}

// The hub page over the sample page, with the page functions registered as at start-up.
class HubPageTest : public SamplePageGameTest
{
protected:
    void SetUp() override
    {
        static const bool registered = (RegisterMenuCallbacks(), true);
        (void)registered;
        SamplePageGameTest::SetUp();
        Open("GAMEHUB.MNB");
    }
};

// A finished run of the day's stages is taken up by the page: the first update only notes it (and clears the
// core's mark), so a mark left by a step is never seen twice.
TEST_F(HubPageTest, TheFirstUpdateAfterAStepClearsTheCoresMark)
{
    g_WorldUpdated.store(1);
    Settle(1);
    EXPECT_EQ(g_WorldUpdated.load(), 0);
    Settle(2);
    EXPECT_EQ(g_WorldUpdated.load(), 0);
}

// The focused portrait is the selection the hub publishes; Accept on any other element publishes nothing.
TEST_F(HubPageTest, AcceptOnAnythingButAPortraitKeepsThePublishedSelection)
{
    cUI_Base* press = page->FindObjectByName("staff_press");
    cUI_Base* nextDay = page->FindObjectByName("PCB_next_day");
    ASSERT_NE(press, nullptr);
    ASSERT_NE(nextDay, nullptr);
    g_FocusedElement = press;
    Settle(1);
    EXPECT_EQ(g_HubSelectedSender, RecordRef(0, 34));
    g_FocusedElement = nextDay;
    g_LastReleasedInput = kInputAccept;
    Settle(1);
    EXPECT_EQ(g_HubSelectedSender, RecordRef(0, 34));
    // Focus alone publishes the element's record.
    Settle(1);
    EXPECT_EQ(g_HubSelectedSender, nextDay->dataHandle);
    g_FocusedElement = nullptr;
}
} // namespace
