// The player's bookmarks on the human manager of a small real game, their titles and their place in the
// manager's save record.
#include "game/people/person.h"
#include "game/people/user_manager.h"
#include "game/world/save_stream.h"
#include "support/test_game.h"
#include "ui/runtime/ui_bookmarks.h"
#include "ui_page_fixture.h"

namespace
{
using namespace ui_test;

constexpr uint32_t MenuNode(uint32_t number)
{
    return 1u << 24 | number;
}

class BookmarksTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        ASSERT_EQ(game.JoinAsManager(1), 0);
        ASSERT_NE(GetCurrentUserManager(), nullptr);
    }
    TestGame game;
    cUI_Bookmarks& marks = ui.flow.bookmarks;
};

TEST_F(BookmarksTest, AddFindAndRemoveKeepTheOrder)
{
    const RecordRef club(3, kKindClub), player(9, kKindPlayer);
    EXPECT_EQ(marks.Add(0, club), -1);               // no node kind
    EXPECT_EQ(marks.Add(7u << 24 | 1, club), -1);    // kind beyond 6
    EXPECT_EQ(marks.Add(1u << 24, club), -1);        // no node number
    for (uint32_t n = 1; n <= 15; ++n)
        EXPECT_EQ(marks.Add(MenuNode(n), n % 2 != 0 ? club : player), static_cast<int32_t>(n - 1));
    EXPECT_EQ(marks.Add(MenuNode(16), club), -1); // the 16th is refused
    EXPECT_EQ(marks.Find(MenuNode(4), player), 3);
    EXPECT_EQ(marks.Find(MenuNode(4), club), -1);

    EXPECT_EQ(marks.Remove(MenuNode(2), player), 1);
    EXPECT_EQ(marks.Remove(MenuNode(2), player), 0);
    EXPECT_EQ(marks.Find(MenuNode(3), club), 1);
    // The same record in adjacent entries: both go.
    EXPECT_EQ(marks.Add(MenuNode(20), club), 14);
    marks.RemoveReference(club);
    ASSERT_EQ(marks.GetCount(), 6);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(marks.Find(MenuNode(static_cast<uint32_t>(4 + 2 * i)), player), i);
    marks.Clear();
    EXPECT_EQ(marks.GetCount(), 0);
    EXPECT_EQ(GetCurrentUserManager()->GetBookmarkCount(), 0u);
}

TEST_F(BookmarksTest, APersonWhoLeavesTheGameTakesHisBookmarksWithHim)
{
    const RecordRef club(3, kKindClub), player(9, kKindPlayer), other(10, kKindPlayer);
    marks.Add(MenuNode(1), player);
    marks.Add(MenuNode(2), club);
    marks.Add(MenuNode(3), player);
    marks.Add(MenuNode(4), other);
    cPerson* leaving = player.GetPerson();
    ASSERT_NE(leaving, nullptr);
    leaving->RemoveFromGame();
    ASSERT_EQ(marks.GetCount(), 2);
    EXPECT_EQ(marks.Find(MenuNode(2), club), 0);
    EXPECT_EQ(marks.Find(MenuNode(4), other), 1);
    EXPECT_EQ(GetCurrentUserManager()->GetBookmarks()[2].ref, RecordRef()); // the freed entries are blank
    // A save that claims more entries than the list holds is walked no further than the list.
    GetCurrentUserManager()->SetBookmarkCount(1000);
    EXPECT_EQ(GetCurrentUserManager()->RemoveBookmarksOfRecord(club), cUserManager::kBookmarkCount - 1);
}

TEST_F(BookmarksTest, TitlesNameThePageAndTheRecord)
{
    auto menu = std::make_unique<cFR_Menu>();
    menu->SetId(MenuNode(5));
    menu->menuBits |= 1u << cFR_Menu::kTitleIdShift; // title id 1: interface text 541
    const std::string title = menu->GetTitle();
    ui.flow.loaded.push_back(std::move(menu));
    const RecordRef club(1, kKindClub);
    char name[128] = {};
    club.GetName(name, sizeof(name));
    marks.Add(MenuNode(5), club);
    marks.Add(MenuNode(5), RecordRef());
    marks.Add(MenuNode(5), game.Core().users.GetCurrentUserRef());
    marks.Add(MenuNode(6), club); // not loaded
    char text[256];
    marks.GetTitle(0, text, sizeof(text));
    // Cleaned up like any core text: no blanks at either end.
    const std::string joined = title + " : " + name;
    EXPECT_EQ(std::string(text), joined.substr(joined.find_first_not_of(' ')));
    for (const int32_t plain : {1, 2})
    {
        marks.GetTitle(plain, text, sizeof(text));
        EXPECT_EQ(std::string(text), title) << plain;
    }
    for (const int32_t blank : {3, 4, -1})
    {
        marks.GetTitle(blank, text, sizeof(text));
        EXPECT_STREQ(text, " ") << blank; // the blank it starts with
    }
}

TEST_F(BookmarksTest, TheManagersRecordCarriesThem)
{
    marks.Add(MenuNode(0x345678), RecordRef(9, kKindPlayer));
    marks.Add(MenuNode(2), RecordRef(3, kKindClub));
    cUserManager& user = *GetCurrentUserManager();
    std::vector<uint8_t> record(7000);
    cSaveStream stream; // no save open: the record's own fields are written all the same
    user.WriteRecord(stream, record.data(), record.size());
    const auto word = [&](size_t at) {
        return static_cast<uint32_t>(record[at] | record[at + 1] << 8 | record[at + 2] << 16 | record[at + 3] << 24);
    };
    EXPECT_EQ(word(6724), MenuNode(0x345678)); // written as it is
    EXPECT_EQ(word(6728), 9u | static_cast<uint32_t>(kKindPlayer) << 16);
    EXPECT_EQ(word(6732), MenuNode(2));
    EXPECT_EQ(word(6736), 3u | static_cast<uint32_t>(kKindClub) << 16);
    EXPECT_EQ(word(6740), 0u);
    EXPECT_EQ(word(6844), 2u);
    EXPECT_EQ(word(6848 - 8), 0u);

    // Read back, an identifier keeps its kind byte and its low 16 bits.
    marks.Clear();
    user.ReadRecord(stream, record.data(), record.size());
    EXPECT_EQ(marks.GetCount(), 2);
    EXPECT_EQ(marks.Find(MenuNode(0x5678), RecordRef(9, kKindPlayer)), 0);
    EXPECT_EQ(marks.Find(MenuNode(2), RecordRef(3, kKindClub)), 1);
}

} // namespace
