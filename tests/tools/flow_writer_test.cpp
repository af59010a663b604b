// The flow compiler: the graphs it refuses, the faults of its source, and the command on a small set.
#include "content_test_support.h"
#include "tools/content/flow_writer.h"

#include <gtest/gtest.h>

using namespace content;

namespace
{

const char kGraph[] = R"(# a start, a menu, a question and an exception
node start Start
  out -> Main
node menu Main
  page main
  title 4001
  flags fade
  out -> Ask
node question Ask 700
  hook 3
  out 0 -> Main
  out 1 -> Other
node menu Other
  page main
node exception NoJobHub
  out -> Other
)";

// Returns the fault's message, or an empty string when the graph compiles. Parse and build faults
// come back alike, so a case need not know which stage refuses it.
std::string Build(const std::string& text, const std::set<std::string>& pages = {"main"})
{
    try
    {
        BuildFlowProject(ParseFlowText(text, "flow.txt"), pages);
        return {};
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
}

TEST(FlowWriterTest, TheCompilerRefusesBrokenGraphsAndNamesThePlace)
{
    // The untouched graph has to compile first; otherwise a fault in a case might not come from
    // its edit.
    EXPECT_EQ(Build(kGraph), "");
    struct Case
    {
        std::string from, to, fault;
    };
    const Case cases[] = {
        {"out 1 -> Other", "out 1 -> Nowhere", "flow line 9: Ask leads to Nowhere, which is no node"},
        {"node exception NoJobHub\n  out -> Other", "node exception NoJobHub\n  out -> Ask",
         "NoJobHub must lead first to a menu"},
        {"node exception NoJobHub\n  out -> Other", "node exception NoJobHub", "NoJobHub must lead first to a menu"},
        {"node menu Other\n  page main", "node menu Other\n  page missing",
         "Other shows page missing, which has no source"},
        {"node menu Other\n  page main", "node menu Other", "Other names no page"},
        {"node start Start\n  out -> Main", "", "the flow has no start node"},
        {"node question Ask 700", "node question Ask 0", "flow.txt:9: a node number must be 1..65535"},
        {"node menu Other", "node menu Main", "flow.txt:13: Main is named twice"},
        {"node menu Other", "node menu Other 700", "Other: number 700 is taken twice"},
        {"node menu Other", "node popup Other", "flow.txt:13: no node kind 'popup'"},
        {"flags fade", "flags fade sideways", "flow.txt:7: no node flag 'sideways'"},
        {"hook 3", "page main", "flow.txt:10: a page line does not belong to this node"},
        {"out 0 -> Main", "out zero -> Main", "flow.txt:11: an answer must be a whole number, not 'zero'"},
        {"out 0 -> Main", "out 0 Main", "flow.txt:11: expected 'out [answer] -> <node>'"},
        {"# a start", "  out -> Main\n#", "flow.txt:1: a field before the first 'node'"},
    };
    for (const Case& c : cases)
    {
        // A fresh copy per case keeps the edits from piling up.
        std::string text = kGraph;
        const size_t at = text.find(c.from);
        // Stops when a fragment no longer occurs in the graph, since replace would throw on that
        // position.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        const std::string fault = Build(text);
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.to << "\n  gave: " << fault;
    }
}

TEST(FlowWriterTest, TheCommandWritesTheProjectAndEachExceptionPageWhereTheRunnerLooks)
{
    const std::filesystem::path scratch = content_test::ScratchFolder();
    const std::filesystem::path set = scratch / "set";
    content_test::WriteFile(set / "flow.txt", kGraph);
    content_test::WriteFile(set / "pages" / "main.txt", "element Menu Main\n  text HELLO\n");
    content_test::WriteFile(set / "texts" / "English.txt", "HELLO = Hello\n");
    const content_test::RunResult run = content_test::RunContentTool({"flow", set.string(), (scratch / "root").string()}, scratch);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(content_test::ReadFile(scratch / "root/ASSETS/ASSETS/FLOW.PRJ").empty());
    // The exception node NoJobHub gets a file named after it in capitals, one folder above the
    // project file.
    EXPECT_FALSE(content_test::ReadFile(scratch / "root/ASSETS/NOJOBHUB.MNB").empty());

    // The appended node asks for a page with no file under pages. Output of the first run is still
    // in the folder, so only the exit status and the message can show the refusal.
    content_test::WriteFile(set / "flow.txt", std::string(kGraph) + "node menu Broken\n  page gone\n");
    const content_test::RunResult refused =
        content_test::RunContentTool({"flow", set.string(), (scratch / "root").string()}, scratch);
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.errors.find("Broken shows page gone"), std::string::npos) << refused.errors;
}

} // namespace
