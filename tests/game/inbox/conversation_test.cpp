/*
 * Follows inbox conversations from script bytes to played dialogue, and then the answers to inbox
 * messages that start them. Short text sources are compiled in memory and parsed back, while files
 * built byte by byte reach layouts that the compiler refuses to write. The playing tests start a
 * script under number 41, put the chosen option into the choice record, and read the speech,
 * options, current node and result that come back. Replies and shown nodes change the game's
 * emotions table, which in turn steers later choices. The last tests post messages, accept or
 * dismiss them, and check what is started, paid or removed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/contract_offer.h"
#include "game/clubs/facility_types.h"
#include "game/clubs/player_valuation.h"
#include "game/inbox/answer_hooks.h"
#include "game/inbox/conversation.h"
#include "game/inbox/message_generators.h"
#include "game/people/scout_assignments.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/hook_slots.h"
#include "support/test_game.h"
#include "tools/content/scripts_writer.h"

namespace
{
// The compiler puts a root node 0 in front of the source's lines, so the first line becomes node
// 1. The node numbers expected throughout the tests count that way. A broken source throws
// std::runtime_error before any bytes are written.
std::vector<uint8_t> Compile(const std::string& source)
{
    return content::WriteScriptFile(content::ParseScriptSource(source, "test"), {}, content::eCodepage::Cp1252);
}

// Words are stored with the lowest byte first whatever the machine's own order. The checked access
// throws if a test aims outside the file.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

// A file of raw 68-byte records (parent and kind set) sharing one empty text.
std::vector<uint8_t> RawFile(const std::vector<std::pair<uint16_t, uint8_t>>& parentAndKind, size_t extraNodeBytes = 0)
{
    // Extra bytes lengthen the node area without completing another record, which is how a length
    // that is no multiple of 68 is made.
    const size_t nodeBytes = parentAndKind.size() * 68 + extraNodeBytes;
    // The parts are a 24-byte header, the nodes, one NUL as the shared empty text, and an offset
    // table with a single entry of 0. Two records give 24 + 136 + 1 + 4 = 165 bytes.
    std::vector<uint8_t> file(24 + nodeBytes + 1 + 4);
    // The header words at 12, 16 and 20 say where the nodes, the text pool and the offset table
    // begin. Each area ends where the next one starts, so these three must keep their order.
    PutWord(file, 12, 24);
    PutWord(file, 16, static_cast<uint32_t>(24 + nodeBytes));
    PutWord(file, 20, static_cast<uint32_t>(24 + nodeBytes + 1));
    for (size_t i = 0; i < parentAndKind.size(); ++i)
    {
        // The parent takes the upper half of this word and the text index the lower half. The
        // index stays 0, the only text in the file.
        PutWord(file, 24 + i * 68 + 40, uint32_t(parentAndKind[i].first) << 16);
        PutWord(file, 24 + i * 68 + 48, parentAndKind[i].second);
    }
    return file;
}

// The file number is one above the script number, so script 41 is read from 00000042. The
// extension changes with the language as well as the folder, and a buffer too small for the path
// makes the call fail.
TEST(ConversationFileTest, ScriptPathsFollowTheLanguage)
{
    char path[128];
    ASSERT_TRUE(BuildScriptPath(".", "English", 1, 41, path, sizeof path));
    EXPECT_STREQ(path, ".\\SCRIPTS\\English\\00000042.esc");
    ASSERT_TRUE(BuildScriptPath("root", "Dutch", 7, 0, path, sizeof path));
    EXPECT_STREQ(path, "root\\SCRIPTS\\Dutch\\00000001.isc");
    // Spanish (5) reads its own scripts; a language outside the seven has none.
    ASSERT_TRUE(BuildScriptPath(".", "Spanish", 5, 41, path, sizeof path));
    EXPECT_STREQ(path, ".\\SCRIPTS\\Spanish\\00000042.ssc");
    EXPECT_FALSE(BuildScriptPath(".", "World", 0, 41, path, sizeof path));
    EXPECT_FALSE(BuildScriptPath(".", "English", 1, 41, path, 10)); // does not fit
}

TEST(ConversationFileTest, NodeCountRoundsDownAndLinkingSkipsRootsUnlinkedAndTheTwentyFirstChild)
{
    ConversationScript script;
    ASSERT_TRUE(ParseConversationScript(RawFile({{0, 0}, {0, 0}}), script));
    EXPECT_EQ(script.nodes.size(), 2u); // 136 bytes
    // 150 bytes hold two records of 68 with 14 left over, and the remainder is ignored without
    // refusing the file.
    ASSERT_TRUE(ParseConversationScript(RawFile({{0, 0}, {0, 0}}, 14), script));
    EXPECT_EQ(script.nodes.size(), 2u); // 150 bytes

    // Node 1 is the parent; a child stored before it, a kind-3 child, then 21 more children.
    std::vector<std::pair<uint16_t, uint8_t>> records = {{0, 0}, {2, 0}, {0, 0}, {2, 3}};
    std::vector<std::pair<uint16_t, uint8_t>> tree = {{0, 0}, {0, 0}, {1, 0}, {1, 3}};
    // These become nodes 4 to 24. With node 2 the parent has 22 children that could be linked, and
    // the 20 places are filled by node 2 and nodes 4 to 22.
    for (int i = 0; i < 21; ++i)
        tree.push_back({1, 0});
    ASSERT_TRUE(ParseConversationScript(RawFile(tree), script));
    const ConversationNode& parent = script.nodes[1];
    EXPECT_EQ(parent.CountFollowUps(), 20);
    EXPECT_EQ(parent.followUps[0], 2);
    EXPECT_EQ(parent.followUps[1], 4); // node 3 is kind 3
    EXPECT_EQ(parent.followUps[19], 22); // node 23, the 21st child, is left out
    // Parent 0 means no parent, so the nodes that carry it are not listed as follow-ups of node 0.
    EXPECT_EQ(script.nodes[0].CountFollowUps(), 0);

    ASSERT_TRUE(ParseConversationScript(RawFile(records), script));
    EXPECT_EQ(script.nodes[2].followUps[0], 1); // the child came first in the file
    EXPECT_EQ(script.nodes[2].CountFollowUps(), 1);
}

TEST(ConversationFileTest, EmotionEntriesUnpackFromTheirBits)
{
    uint8_t record[68] = {};
    // Fields of one entry are spread over several words of the record, so each word is put
    // together by hand to show that no field picks up its neighbour's bits.
    auto put = [&](size_t at, uint32_t w) {
        for (int i = 0; i < 4; ++i)
            record[at + i] = static_cast<uint8_t>(w >> (8 * i));
    };
    put(48, 7u << 22);                             // condition 1 type 7
    put(52, (5u << 9) | (9u << 16));               // condition 1 value 5, effect 1 type 9
    // An effect is stored as a byte 100 above its amount: byte 0 stands for -100 and byte 255 for
    // 155, which are the two ends of the range.
    put(56, 0u | (255u << 22));                    // effect 1 byte 0, effect 2 byte 255
    put(60, 0);                                    // effect 3 type 0: empty whatever its value
    put(64, 11u | (100u << 10) | (1u << 18));      // effect 2 type 11, effect 3 byte 100, silent
    const ConversationNode node = ConversationNode::Unpack(record);
    EXPECT_EQ(node.CountConditions(), 1);
    EXPECT_EQ(node.conditions[0].type, 7);
    EXPECT_EQ(node.conditions[0].amount, 5);
    EXPECT_EQ(node.CountEffects(), 2);
    EXPECT_EQ(node.effects[0].amount, -100);
    EXPECT_EQ(node.effects[1].amount, 155);
    // Type 0 marks an unused entry. Its byte of 100 would mean an amount of 0 in any case, and it
    // is left out of the count of effects.
    EXPECT_FALSE(node.effects[2].IsActive());
    EXPECT_EQ(node.effects[2].amount, 0);
    EXPECT_EQ(node.effects[0].step, 2);
    EXPECT_EQ(node.silent, 1);

    // Byte 100 is an amount of 0, through the writer too.
    ConversationScript script;
    // The source gives real amounts and the writer adds the 100 again, so 0, -100 and 155 must
    // come back unchanged after compiling and parsing.
    ASSERT_TRUE(ParseConversationScript(Compile("a effect=3:0 effect=4:-100 effect=5:155 | x\n"), script));
    EXPECT_EQ(script.nodes[1].effects[0].amount, 0);
    EXPECT_EQ(script.nodes[1].effects[1].amount, -100);
    EXPECT_EQ(script.nodes[1].effects[2].amount, 155);
}

TEST(ConversationFileTest, HostileFilesAreRefused)
{
    // The three lines and the root make nodes 0 to 3. The bad files are made from this good one,
    // so it must parse first, or their refusals would prove nothing.
    const std::vector<uint8_t> good = Compile("a entry=1 alt=b | Hello\nb kind=3 | Hi\nc parent=a | Yes\n");
    ConversationScript script;
    ASSERT_TRUE(ParseConversationScript(good, script));
    ASSERT_EQ(script.nodes.size(), 4u);
    EXPECT_STREQ(script.Text(script.nodes[1].textIndex), "Hello");

    // Two bytes of each offset are enough because the file is far shorter than 65536 bytes.
    const uint32_t pool = good[16] | good[17] << 8, table = good[20] | good[21] << 8;
    const size_t record3 = 24 + 3 * 68;
    struct Case
    {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases;
    cases.push_back({"short header", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
    // Each patched case copies the good file and changes a single word, so a refusal can be traced
    // to the one rule that word breaks.
    auto patched = [&](const char* what, size_t at, uint32_t value) {
        std::vector<uint8_t> file = good;
        PutWord(file, at, value);
        cases.push_back({what, file});
    };
    patched("pool past the end", 16, static_cast<uint32_t>(good.size() + 1));
    patched("table past the end", 20, static_cast<uint32_t>(good.size() + 4));
    patched("nodes after the pool", 12, pool + 1);
    // Starting the pool at 24 + 67 leaves the node area one byte short of a record. The count
    // rounds down to 0, and a script without nodes is refused.
    patched("no nodes", 16, 24 + 67);
    // The lower half keeps its text index of 3, so only the parent 9 is wrong in a file of four
    // nodes. The next case does the reverse, with a good parent and a bad text index.
    patched("parent out of range", record3 + 40, (9u << 16) | 3u);
    patched("text index out of range", record3 + 40, (1u << 16) | 99u);
    // Node numbers run from 0 to 3, so 4 is the first jump target out of range.
    patched("jump out of range", record3 + 44, 4u);
    patched("alternative out of range", record3, 200u);
    patched("text offset past the pool", table, 0xFFFFFF);
    std::vector<uint8_t> unterminated = good;
    unterminated.resize(table); // the offset table goes, then the last text loses its NUL
    PutWord(unterminated, 20, table - 1);
    unterminated.push_back(0);
    unterminated[table - 1] = 'x';
    cases.push_back({"text without its end", unterminated});

    for (const Case& c : cases)
        EXPECT_FALSE(ParseConversationScript(c.file, script)) << c.what;
}

TEST(ConversationFileTest, TheCompilerRefusesBrokenSources)
{
    // The compiler refuses a 21st child, whereas the parser quietly keeps the first 20. The error
    // is thus reported to whoever writes the script and no line goes missing unseen.
    std::string manyChildren = "p | x\n";
    for (int i = 0; i < 21; ++i)
        manyChildren += "c" + std::to_string(i) + " parent=p | y\n";
    const std::string longLine = "a | " + std::string(256, 'x') + "\n";
    // Several cases sit just beyond a limit. An effect of 156 would need byte 256, which does not
    // fit, and the list of alternatives has eleven names.
    const char* cases[] = {
        "a parent=nowhere | x\n", "a | x\na | y\n", "a alt=a,a,a,a,a,a,a,a,a,a,a | x\n", "a fn=8 | x\n",
        "a fn=144 | x\n",         "a kind=8 | x\n", "a effect=3:156 | x\n",              "a if=0:4 | x\n",
        "a without bar\n",        "a colour=red | x\n",
    };
    for (const char* source : cases)
        EXPECT_THROW(content::ParseScriptSource(source, "t"), std::runtime_error) << source;
    EXPECT_THROW(content::ParseScriptSource(manyChildren, "t"), std::runtime_error);
    EXPECT_THROW(content::ParseScriptSource(longLine, "t"), std::runtime_error);
    // A kind-3 node does not count among its parent's children.
    std::string twenty = "p | x\n";
    for (int i = 0; i < 20; ++i)
        twenty += "c" + std::to_string(i) + " parent=p | y\n";
    EXPECT_NO_THROW((void)content::ParseScriptSource(twenty + "u parent=p kind=3 | z\n", "t"));
}

// Conversations play on a small game, whose emotions table they read and change.
class ConversationTest : public TestGameTest
{
protected:
    // A script begins at the node whose entry equals its number, so the sources below mark their
    // opening line with entry=41.
    static constexpr int32_t kScript = 41;
    const RecordRef subject{3, 3};

    int32_t Start(const std::string& source)
    {
        // The choice record belongs to the conversation itself. Results are read from there
        // afterwards and need no separate copy.
        return conv.StartWithFile(Compile(source), kScript, conv.Choices(), subject);
    }
    int32_t Emotion(int32_t type) const
    {
        const int32_t i = Core().emotions.Find(0, type, subject);
        // An emotion missing from the table reads as 0 here. Tests that must tell a missing one
        // from a stored 0 call Find themselves.
        return i < 0 ? 0 : Core().emotions.GetEntry(i).amount;
    }
    void SetEmotion(int32_t type, int32_t amount)
    {
        const int32_t i = Core().emotions.Find(0, type, subject);
        // The old entry is cleared before a new one is added, so a type never has two entries for
        // the subject. An amount of 0 or less stops after the clearing and simply removes the
        // emotion.
        if (i >= 0) Core().emotions.GetEntry(i).Clear();
        if (amount <= 0) return;
        EmotionEntry entry;
        entry.Activate(type, amount);
        entry.subject = subject;
        Core().emotions.Add(entry);
    }
    int32_t Answer(int32_t chosen)
    {
        // The chosen option travels inside the choice record, so it has to be set before
        // SelectAnswer reads it.
        conv.Choices().chosen = chosen;
        return conv.SelectAnswer(conv.Choices());
    }
    std::string Speech() const { return conv.Choices().speech; }
    std::string Option(int i) const { return conv.Choices().options[i]; }

    cConversation conv;
};

TEST_F(ConversationTest, StartOffersTheOpeningPhrasingsAndRefusesWhileRunning)
{
    ASSERT_EQ(Start("x kind=3 | Other\n"
                    "start kind=1 entry=41 alt=alt1,x,alt2 | Good day.\n"
                    "alt1 kind=3 | Hello there.\n"
                    "alt2 kind=3 | Morning.\n"
                    "reply parent=start | What is it?\n"
                    "end parent=reply kind=7 result=3 | \n"),
              1);
    // The opening is found by its entry number and not by position: "start" is the second line and
    // so node 2, although "x" comes before it.
    EXPECT_EQ(conv.GetCurrentNode(), 2);
    // The node's own text comes first and its alternatives follow in the order named in alt, not
    // in file order. That is why "Other" stands third although its node is the first in the file.
    EXPECT_EQ(conv.Choices().count, 4);
    EXPECT_EQ(Option(0), "Good day.");
    EXPECT_EQ(Option(1), "Hello there.");
    EXPECT_EQ(Option(2), "Other");
    EXPECT_EQ(Option(3), "Morning.");
    EXPECT_EQ(Speech(), "");
    // The conversation is still at node 2, so a second start is refused and the running script is
    // kept.
    EXPECT_EQ(Start("a entry=41 | again\n"), 0);
    EXPECT_EQ(conv.Start(300, conv.Choices(), subject), 0) << "no such file";

    // The opening phrasing does not change the path; the reply is shown, and the end leaves its result.
    ASSERT_EQ(Answer(2), 1);
    EXPECT_EQ(Speech(), "What is it?");
    EXPECT_EQ(conv.GetCurrentNode(), 0);
    EXPECT_FALSE(conv.IsLoaded());
    EXPECT_EQ(conv.GetResult(), 3);
}

TEST_F(ConversationTest, AnOptionOutsideZeroToThreeTakesTheFirstReply)
{
    const char* script = "start entry=41 | Well?\n"
                         "yes parent=start | Yes.\n"
                         "no parent=start | No.\n"
                         "after-yes parent=yes | Good.\n"
                         "after-no parent=no | Pity.\n";
    // Options 7 and -1 are outside the range and must lead exactly where option 0 does. Option 1
    // would give "Pity." instead.
    for (int32_t chosen : {7, -1, 0})
    {
        // A start is refused while a conversation runs, so each round has to reset it first.
        conv.Reset();
        ASSERT_EQ(Start(script), 1);
        // After the start the choices hold only the ways to say the opening line. Showing the node
        // turns that line into the speech and its follow-ups into the options.
        ASSERT_EQ(conv.ShowNode(conv.Choices()), 1);
        EXPECT_EQ(Speech(), "Well?");
        ASSERT_EQ(conv.Choices().count, 2);
        EXPECT_EQ(Option(1), "No.");
        ASSERT_EQ(Answer(chosen), 1);
        EXPECT_EQ(Speech(), "Good.") << chosen;
    }
}

TEST_F(ConversationTest, RepliesActAgainstTheirEffectsAndShownNodesWithThem)
{
    constexpr int32_t kAnger = 12, kJoy = 13, kTrust = 14;
    SetEmotion(kAnger, 30);
    SetEmotion(kJoy, 30);
    SetEmotion(kTrust, 100);
    ASSERT_EQ(Start("start entry=41 | Well?\n"
                    "reply parent=start effect=12:20 effect=13:40 effect=15:-30 | Sorry.\n"
                    "shown parent=reply effect=14:155 | Fine.\n"
                    "more parent=shown | Thanks.\n"),
              1);
    ASSERT_EQ(Answer(0), 1);
    // A reply's effect is subtracted: 30 - 20 leaves 10. The joy of 30 less 40 would fall below 0,
    // so its entry is removed.
    EXPECT_EQ(Emotion(kAnger), 10);
    EXPECT_EQ(Core().emotions.Find(0, kJoy, subject), -1) << "brought to 0, the emotion ends";
    // Subtracting works both ways: with no entry the amount counts as 0, and 0 - (-30) gives 30.
    EXPECT_EQ(Emotion(15), 30) << "a negative effect on a missing emotion makes one";
    // A node shown as the other side's line adds its effect: 100 + 155 would be 255, and the
    // amount is held at 150.
    EXPECT_EQ(Emotion(kTrust), 150) << "capped";
    EXPECT_EQ(Speech(), "Fine.");
}

TEST_F(ConversationTest, BandsTakeLowerRepliesForLowerFeelings)
{
    // The three answers have no conditions of their own. The emotion named by "ask" picks among
    // them, with the first in the file for the strongest feeling and the last for the weakest.
    const char* script = "start entry=41 | Well?\n"
                         "ask parent=start if=20:1 | How do you feel?\n"
                         "high parent=ask | Great.\n"
                         "middle parent=ask | So so.\n"
                         "low parent=ask | Awful.\n";
    const struct
    {
        int32_t amount;
        const char* line;
    } cases[] = {{34, "So so."}, {0, "Awful."}, {33, "Awful."}, {100, "Great."}, {130, "Great."}};
    for (const auto& c : cases)
    {
        conv.Reset();
        SetEmotion(20, c.amount);
        ASSERT_EQ(Start(script), 1);
        ASSERT_EQ(Answer(0), 1); // the reply "ask" leads on by its feelings
        EXPECT_EQ(Speech(), c.line) << c.amount;
    }
}

TEST_F(ConversationTest, TheBestMetConditionsChooseAndTiesGoToTheHigherRequirement)
{
    SetEmotion(21, 60);
    SetEmotion(22, 60);
    // With both emotions at 60, "a" and "b" each meet one condition and "c" misses its 61 by one.
    // The tie goes to "b" because it asks for 50 against 40, although "a" comes first in the file.
    const char* script = "start entry=41 | Well?\n"
                         "ask parent=start | Shall we?\n"
                         "a parent=ask if=21:40 | Perhaps.\n"
                         "b parent=ask if=22:50 | Gladly.\n"
                         "c parent=ask if=22:61 | Never.\n"
                         "d parent=ask | Hm.\n";
    ASSERT_EQ(Start(script), 1);
    ASSERT_EQ(Answer(0), 1);
    EXPECT_EQ(Speech(), "Gladly.");

    // None met: the reply without conditions.
    SetEmotion(21, 0);
    SetEmotion(22, 0);
    conv.Reset();
    ASSERT_EQ(Start(script), 1);
    ASSERT_EQ(Answer(0), 1);
    EXPECT_EQ(Speech(), "Hm.");
}

// Installs a test action in a slot of the function table for the test's length.
class ConversationFunctionTest : public ConversationTest
{
protected:
    static constexpr int kId = 18;
    static int32_t s_answer;
    static int32_t s_calls;
    // The function table holds plain function pointers, so the action cannot reach a test object.
    // Its answer and its call count are therefore static, and a test must set them before each
    // run.
    static int Action(cConversation*)
    {
        ++s_calls;
        return s_answer;
    }
    void SetUp() override
    {
        // The table is shared by the whole program, so the real entry is kept here and put back in
        // TearDown. Other tests would otherwise run the test action.
        saved = ConversationFunctionTable[kId];
        // The three places are the action run at once, the start of a waiting function, and its
        // result. Only the first is needed here because the scripts do not wait.
        ConversationFunctionTable[kId] = {Action, nullptr, nullptr};
        s_calls = 0;
    }
    void TearDown() override { ConversationFunctionTable[kId] = saved; }
    ConversationFunctionSlots saved{};
};
int32_t ConversationFunctionTest::s_answer = 0;
int32_t ConversationFunctionTest::s_calls = 0;

TEST_F(ConversationFunctionTest, ActionsBranchOnTheirAnswer)
{
    const char* script = "start entry=41 | Toss?\n"
                         "go parent=start | Go on.\n"
                         "toss parent=go kind=6 fn=18 | \n"
                         "one parent=toss answer=1 | Heads.\n"
                         "two parent=toss answer=2 | Tails.\n"
                         "three parent=toss answer=3 | Edge.\n"
                         "x parent=one | .\n"
                         "y parent=two | .\n"
                         "z parent=three | .\n";
    const struct
    {
        int32_t answer;
        const char* line;
        int32_t node;
    } cases[] = {{2, "Tails.", 5}, {5, " ", 3}};
    for (const auto& c : cases)
    {
        conv.Reset();
        s_answer = c.answer;
        s_calls = 0;
        ASSERT_EQ(Start(script), 1);
        ASSERT_EQ(Answer(0), 1); // the reply "Go on." runs the action after it
        EXPECT_EQ(s_calls, 1);
        EXPECT_EQ(Speech(), c.line) << c.answer;
        EXPECT_EQ(conv.GetCurrentNode(), c.node) << c.answer;
    }

    // A single follow-up without an answer id takes no notice of the answer.
    conv.Reset();
    s_answer = 9;
    ASSERT_EQ(Start("start entry=41 | Toss?\n"
                    "go parent=start | Go on.\n"
                    "toss parent=go kind=6 fn=18 | \n"
                    "after parent=toss | Done.\n"
                    "more parent=after | .\n"),
              1);
    ASSERT_EQ(Answer(0), 1);
    EXPECT_EQ(Speech(), "Done.");
}

// A node whose first follow-up is an action takes no reply: whatever option was chosen, the node stays and the
// rules choose from it (here the one unconditioned follow-up, the action).
TEST_F(ConversationTest, AReplyBeforeAnActionIsNotTaken)
{
    ASSERT_EQ(Start("start entry=41 | Go?\n"
                    "act parent=start kind=6 fn=18 | \n"
                    "alt parent=start if=20:1 | Alt.\n"
                    "after parent=act | Done.\n"
                    "more parent=after | .\n"
                    "past parent=alt | Past.\n"),
              1);
    // Option 1 would be "alt", but the conversation goes to the action at node 2. The options
    // shown afterwards are already that action's follow-ups.
    ASSERT_EQ(Answer(1), 1);
    EXPECT_EQ(conv.GetCurrentNode(), 2);
    EXPECT_EQ(Speech(), " ");
    EXPECT_EQ(Option(0), "Done.");
}

TEST_F(ConversationTest, WaitingNodesPauseUntilResume)
{
    // The placeholder lets two runs differ in one word only: the line after the form is either
    // spoken or silent.
    const char* script = "start entry=41 | Terms?\n"
                         "go parent=start | Let me see.\n"
                         "form parent=go kind=6 fn=94 wait | \n"
                         "after parent=form %s| Signed.\n"
                         "end parent=after kind=7 result=2 | \n";
    char text[512];
    std::snprintf(text, sizeof text, script, "");
    ASSERT_EQ(Start(text), 1);
    ASSERT_EQ(Answer(0), 1);
    // The script stops at the form and names the function whose form is wanted. The conversation
    // is not idle in the meantime, and it goes on only when Resume is called.
    EXPECT_EQ(conv.Choices().pendingFunction, 94);
    EXPECT_EQ(conv.GetCurrentNode(), 3);
    EXPECT_FALSE(conv.IsIdle());
    ASSERT_EQ(conv.Resume(conv.Choices()), 1);
    // Resuming shows the line after the form and then runs on into the end node. The result is
    // therefore already set and the script unloaded, although the last line is still there to
    // read.
    EXPECT_EQ(Speech(), "Signed.");
    EXPECT_EQ(conv.GetResult(), 2);
    EXPECT_FALSE(conv.IsLoaded());

    // A silent follow-up keeps the form's node current.
    conv.Reset();
    std::snprintf(text, sizeof text, script, "silent ");
    ASSERT_EQ(Start(text), 1);
    ASSERT_EQ(Answer(0), 1);
    ASSERT_EQ(conv.Resume(conv.Choices()), 1);
    EXPECT_EQ(conv.GetCurrentNode(), 3);
    EXPECT_EQ(Speech(), " ");
}

TEST_F(ConversationTest, AStartAfterAStalledScriptReplacesIt)
{
    // Answer 5 finds no follow-up: node 0 becomes current, with the script still loaded.
    ConversationFunctionSlots saved = ConversationFunctionTable[18];
    // This entry is for a waiting function, so the action is left empty. Its start does nothing,
    // and its result is 5, which matches no follow-up in the script.
    ConversationFunctionTable[18] = {nullptr, ConversationHook_DoNothing, [](cConversation*) { return 5; }};
    ASSERT_EQ(Start("start entry=41 | Terms?\n"
                    "go parent=start | Let me see.\n"
                    "form parent=go kind=6 fn=18 wait | \n"
                    "after parent=form answer=1 | Signed.\n"),
              1);
    ASSERT_EQ(Answer(0), 1);
    ASSERT_EQ(conv.Resume(conv.Choices()), 1);
    ConversationFunctionTable[18] = saved;
    EXPECT_EQ(conv.GetCurrentNode(), 0);
    EXPECT_TRUE(conv.IsLoaded());
    // The buffer is filled on purpose, so that finding it empty later shows that the new start
    // cleared what the old script had left.
    conv.WorkBuffer().assign(8, 1);
    // A script that is still loaded does not block a start as long as the current node is 0. The
    // earlier refusal came from a conversation standing at a node.
    ASSERT_EQ(Start("a entry=41 | New.\n"), 1);
    EXPECT_EQ(conv.GetNodeCount(), 2);
    EXPECT_TRUE(conv.WorkBuffer().empty());
    EXPECT_EQ(Option(0), "New.");
}
} // namespace

namespace
{
class AnswerHookTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(game.JoinAsManager(1), 0);
        // Joining a club can bring messages of its own. They are removed so that counts and
        // searches by type find only what the test posts.
        inbox().PurgeAll();
    }
    cInformer& inbox() const { return Core().informer; }
    cUserManager& User() const { return *Core().users.GetCurrentUser(); }
    // A delivered message of the type; posted as a plain notice, so that the test does not hang on the
    // type's generator, then given the type, sender and subject.
    int32_t Post(int32_t type, const RecordRef& about, const RecordRef& subject = {})
    {
        cMessage* message = inbox().PostMessage(1, RecordRef(0, kKindGameNotice));
        EXPECT_NE(message, nullptr);
        // The function returns a value, so the fatal assertions of GoogleTest cannot be used in
        // it. The failure is recorded and -1 returned, which keeps the null pointer from being
        // used.
        if (!message) return -1;
        message->type = type;
        message->about = about;
        message->subject = subject;
        message->delayDays = 0;
        // The slot is returned and not the pointer, because AnswerMessage takes slots. Tests can
        // also look the slot up afterwards to see whether the message is still there.
        return inbox().FindMessageSlot(message);
    }
};

TEST_F(AnswerHookTest, TypesWithoutHooksAnswerFourAndChangeNothing)
{
    const int32_t slot = Post(2, RecordRef(0, kKindGameNotice));
    cMessage* message = inbox().GetMessage(slot);
    // 4 is the answer for a type without a hook. Calling the hooks directly leaves the message in
    // place, which the count of 1 confirms.
    EXPECT_EQ(inbox().RunAcceptHook(message), 4);
    EXPECT_EQ(inbox().RunDismissHook(message), 4);
    EXPECT_EQ(inbox().CountMessages(), 1);
    EXPECT_TRUE(User().Conversation().IsIdle());
}

TEST_F(AnswerHookTest, AcceptingOrDismissingSevenStartsConversationSixtyOne)
{
    for (bool accept : {true, false})
    {
        // The second round needs an idle conversation, since the first has left script 61 running.
        User().Conversation().Reset();
        const int32_t slot = Post(7, ChairmanOf(RecordRef(1, kKindClub)));
        EXPECT_EQ(AnswerMessage(Core(), slot, accept), 0);
        const cConversation& conv = User().Conversation();
        EXPECT_EQ(conv.GetScriptNumber(), 61) << accept;
        EXPECT_FALSE(conv.IsIdle());
        EXPECT_EQ(conv.GetOwnerKey(), User().GetRef());
        EXPECT_EQ(conv.GetSubject(), ChairmanOf(RecordRef(1, kKindClub)));
        EXPECT_EQ(conv.GetUser(), &User());
        EXPECT_EQ(inbox().currentMessage, slot);
        // Dismissed, the message goes; accepted, the conversation holds it.
        EXPECT_EQ(inbox().GetMessage(slot) != nullptr, accept);
        inbox().PurgeAll();
    }
}

// An accepted message that stays in the inbox (its conversation holds it) may be answered again: the hook
// runs again and a dismissal removes it.
TEST_F(AnswerHookTest, AMessageThatStaysMayBeAnsweredAgain)
{
    const int32_t slot = Post(7, ChairmanOf(RecordRef(1, kKindClub)));
    ASSERT_EQ(AnswerMessage(Core(), slot, true), 0);
    ASSERT_NE(inbox().GetMessage(slot), nullptr);
    User().Conversation().Reset();
    EXPECT_EQ(AnswerMessage(Core(), slot, true), 0);
    EXPECT_EQ(User().Conversation().GetScriptNumber(), 61);
    EXPECT_FALSE(User().Conversation().IsIdle());
    // The conversation is not reset this time. The dismissal comes while it is still running and
    // removes the message all the same.
    EXPECT_EQ(AnswerMessage(Core(), slot, false), 0);
    EXPECT_EQ(inbox().GetMessage(slot), nullptr);
}

TEST_F(AnswerHookTest, DismissingAJobOfferEmptiesTheCandidateOfTheClubInSubject)
{
    cClub& offering = *Core().clubs.Get(2);
    cClub& sender = *Core().clubs.Get(3);
    offering.SetPendingManager(RecordRef(5, kKindUser));
    // Both clubs get the same candidate, so the test can tell which one the hook clears. The
    // message names club 3 as sender and club 2 as subject, and only club 2 loses him.
    sender.SetPendingManager(RecordRef(5, kKindUser));
    const int32_t slot = Post(34, RecordRef(3, kKindClub), RecordRef(2, kKindClub));
    EXPECT_EQ(AnswerMessage(Core(), slot, false), 0);
    EXPECT_EQ(offering.GetPendingManager(), RecordRef());
    EXPECT_EQ(sender.GetPendingManager(), RecordRef(5, kKindUser));
    EXPECT_EQ(inbox().GetMessage(slot), nullptr);
}

TEST_F(AnswerHookTest, AcceptingSeventySevenSeventyOnePostsItsReplyForTheNextDay)
{
    const int32_t slot = Post(1771, RecordRef(0, kKindGameNotice), RecordRef(4, kKindPlayer));
    EXPECT_EQ(AnswerMessage(Core(), slot, true), 0);
    const int32_t reply = inbox().FindMessageOfType(1862);
    ASSERT_GE(reply, 0);
    // The reply is in the inbox at once but not yet delivered, so finding it by type is not enough
    // to show that the user can see it.
    EXPECT_FALSE(inbox().GetMessage(reply)->IsDelivered());
    ASSERT_EQ(game.AdvanceDays(1), 1);
    const int32_t later = inbox().FindMessageOfType(1862);
    ASSERT_GE(later, 0);
    EXPECT_TRUE(inbox().GetMessage(later)->IsDelivered());
}

// 854, 860 and 866: the approved upgrade of the medical centre, the training centre and the stadium project is
// paid when accepted, under the category of its kind, and given up when dismissed.
TEST_F(AnswerHookTest, AnApprovedUpgradeIsPaidWhenAcceptedAndGivenUpWhenDismissed)
{
    cUserManager& user = User();
    struct Case
    {
        int32_t type;
        // The reference leads to the user's real centre. It can still be changed through the const
        // array, since const does not reach through a reference member.
        cFacility& centre;
        int32_t category;
    };
    const Case cases[] = {{854, user.Centres().Medical(), 35},
                          {860, user.Centres().Training(), 35},
                          {866, user.Centres().Stadium(), 16}};
    const uint32_t now = Core().clock.GetTime();
    for (const Case& c : cases)
    {
        // The next type of the centre's own category.
        int32_t target = 0;
        for (const cFacilityType& type : Core().facilityTypes)
            if (type.category == c.centre.GetCategory() && type.id != c.centre.GetTypeId() && type.price > 0)
                target = type.id;
        ASSERT_NE(target, 0) << c.type;
        ASSERT_EQ(c.centre.StartUpgrade(target, now), 1) << c.type;

        cClubFinance& ledger = user.Ledger();
        ledger.RecomputeTotals();
        // The expense is read after the upgrade has started, so the difference measured below is
        // only what accepting the message costs. The totals are recomputed before each reading to
        // take in new bookings.
        const int32_t before = ledger.GetExpense(cClubFinance::kThisMonth);
        EXPECT_EQ(AnswerMessage(Core(), Post(c.type, RecordRef(1, kKindClub)), true), 0) << c.type;
        ledger.RecomputeTotals();
        EXPECT_EQ(ledger.GetExpense(cClubFinance::kThisMonth) - before, Core().facilityTypes.GetPrice(target))
            << c.type;
        EXPECT_TRUE(c.centre.IsUnderConstruction()) << c.type;

        // A second message of the same type is dismissed while the upgrade is under way. That ends
        // the construction and empties its target, which sets up the case with nothing to pay.
        EXPECT_EQ(AnswerMessage(Core(), Post(c.type, RecordRef(1, kKindClub)), false), 0) << c.type;
        EXPECT_FALSE(c.centre.IsUnderConstruction()) << c.type;
        EXPECT_EQ(c.centre.GetUpgradeTarget(), RecordRef()) << c.type;
        // Accepted with nothing being built, it pays the price of no facility: nothing.
        ledger.RecomputeTotals();
        const int32_t after = ledger.GetExpense(cClubFinance::kThisMonth);
        EXPECT_EQ(AnswerMessage(Core(), Post(c.type, RecordRef(1, kKindClub)), true), 0) << c.type;
        ledger.RecomputeTotals();
        EXPECT_EQ(ledger.GetExpense(cClubFinance::kThisMonth), after) << c.type;
        inbox().PurgeAll();
    }
}

TEST_F(AnswerHookTest, AcceptingTheCountrysNewsNeedsOnlyAManager)
{
    const int32_t slot = Post(964, RecordRef(0, kKindGameNotice));
    cMessage* message = inbox().GetMessage(slot);
    EXPECT_EQ(inbox().RunAcceptHook(message), 0);
    EXPECT_EQ(inbox().RunDismissHook(message), 0);
    cUserManager* user = &User();
    // With no current manager the accept hook answers 1 instead of 0. The pointer is kept
    // beforehand and put back at the end, since User() follows it without a check.
    Core().users.SetCurrentUser(nullptr);
    EXPECT_EQ(inbox().RunAcceptHook(message), 1);
    Core().users.SetCurrentUser(user);
}

TEST_F(AnswerHookTest, DismissingTheScoutsReportMarksItsPlayersSeen)
{
    cPlayer& player = *Core().players.Get(4);
    uint32_t& flags = player.Fields().flags;
    // The player is made known, with the seen and background flags taken off. The other flags stay
    // as they were, and the next assertion confirms that he counts as scouted but not yet
    // reported.
    flags = (flags | cPlayer::kFlagKnown) & ~(cPlayer::kFlagSeen | cPlayer::kFlagBackground);
    ASSERT_TRUE(IsScoutedUnreported(player));
    EXPECT_EQ(AnswerMessage(Core(), Post(1923, RecordRef(1, kKindClub)), false), 0);
    EXPECT_FALSE(IsScoutedUnreported(player));
    EXPECT_TRUE(IsScoutedAndReported(player));
}

// 272: nobody bid for the listed player; accepting prices him at nine tenths of his value, again each time.
TEST_F(AnswerHookTest, AcceptingNoBidsLowersTheAskingPriceByATenth)
{
    cPlayer& player = *Core().players.Get(4);
    // With -1 there is no earlier asking price, so the first acceptance starts from the computed
    // value. The second starts from the price just set, and the reduction therefore builds up.
    player.Fields().valuation = -1;
    const uint32_t value = ValuePlayer(&player, RecordRef(), false, true);
    ASSERT_GE(value, 2000u);
    EXPECT_EQ(AnswerMessage(Core(), Post(272, RecordRef(1, kKindClub), player.GetRef()), true), 0);
    // The steps are whole-number divisions from left to right and their order matters. A value of
    // 2550 gives 2295, is cut to 2200, and only then goes through the rounding table.
    const uint32_t first = RoundMoney(value * 90 / 100 / 100 * 100, cContractOffer::kFeeTable);
    EXPECT_EQ(player.Fields().valuation, static_cast<int32_t>(first));
    EXPECT_EQ(AnswerMessage(Core(), Post(272, RecordRef(1, kKindClub), player.GetRef()), true), 0);
    EXPECT_EQ(player.Fields().valuation,
              static_cast<int32_t>(RoundMoney(first * 90 / 100 / 100 * 100, cContractOffer::kFeeTable)));
    // The subject is a club here and not a player, so there is nobody to price and the hook
    // answers 1.
    EXPECT_EQ(AnswerMessage(Core(), Post(272, RecordRef(1, kKindClub), RecordRef(1, kKindClub)), true), 1);
}

TEST_F(AnswerHookTest, TheBoardsWelcomePlaysToItsEnd)
{
    const int32_t slot = Post(1082, ChairmanOf(RecordRef(1, kKindClub)));
    ASSERT_EQ(AnswerMessage(Core(), slot, true), 0);
    cConversation& conv = User().Conversation();
    // This script is not compiled in the test but found by the game under number 4, so the lines
    // expected below must change together with that script.
    ASSERT_EQ(conv.GetScriptNumber(), 4);
    EXPECT_STREQ(conv.Choices().options[0], "Good morning, Chairman.");
    ASSERT_EQ(conv.SelectAnswer(conv.Choices()), 1);
    EXPECT_STREQ(conv.Choices().speech, "Welcome to the club. The board is glad to have you.");
    ASSERT_EQ(conv.Choices().count, 1);
    ASSERT_EQ(conv.SelectAnswer(conv.Choices()), 1);
    EXPECT_STREQ(conv.Choices().speech, "We expect a good season. Our door is open.");
    ASSERT_EQ(conv.Choices().count, 2);
    conv.Choices().chosen = 1; // a plain thank-you ends it
    ASSERT_EQ(conv.SelectAnswer(conv.Choices()), 1);
    // The chosen thank-you leads to the end of the script, which unloads it. The result stays
    // readable afterwards.
    EXPECT_FALSE(conv.IsLoaded());
    EXPECT_EQ(conv.GetResult(), 1);
}
} // namespace
