/*
 * Compiles a text description of a node graph into the project file "FLOW.PRJ" and builds a page
 * file for each exception node. ParseFlowText collects the nodes with their outputs still given by
 * name; BuildFlowProject then numbers the nodes, checks the links and writes nested groups through
 * R2Writer. RunFlowCommand supplies the names of the existing page sources and writes the results.
 * Its last step relies on the checks made in BuildFlowProject, so the project has to be built
 * first.
 */
#include "tools/content/flow_writer.h"

#include "tools/content/archive_packer.h"
#include "tools/content/page_writer.h"
#include "tools/content/r2_writer.h"
#include "tools/content/source_text.h"
#include "ui/runtime/flow_node.h"

#include <filesystem>
#include <map>
#include <stdexcept>

namespace content
{
namespace
{

// Throws for an unknown word, so a parsed node always has one of these four kinds, and the later
// tests on kind need no fallback.
uint32_t KindOf(const std::string& word)
{
    if (word == "menu") return cFR_Node::kMenu;
    if (word == "question") return cFR_Node::kQuestion;
    if (word == "start") return cFR_Node::kStart;
    if (word == "exception") return cFR_Node::kException;
    throw std::runtime_error("no node kind '" + word + "' (menu, question, start or exception)");
}

// The accepted spellings. BuildFlowProject looks flags up by the same strings, so a word added
// here has no effect until it is written there as well.
const std::set<std::string>& KnownFlags()
{
    static const std::set<std::string> flags = {"dialog",      "fade",       "can-purge", "show-only-me",
                                                "dis-non-sys", "bookmark",   "no-return", "no-blur",
                                                "no-reentry"};
    return flags;
}

// Takes the whole word or throws: "12x" stops after two of three characters and is refused.
int32_t Signed(const std::string& word, const char* what)
{
    size_t used = 0;
    long value = 0;
    try
    {
        value = std::stol(word, &used, 10);
    }
    catch (const std::exception&)
    {
        // Covers both text that is no number and a value too large for long; with used at 0, any
        // non-empty word fails the length test below.
        used = 0;
    }
    // An empty word needs its own test, since used and size would both be 0. The range test
    // matters where long is wider than 32 bits: there 3000000000 parses but does not fit the
    // result.
    if (word.empty() || used != word.size() || value < INT32_MIN || value > INT32_MAX)
        throw std::runtime_error(std::string(what) + " must be a whole number, not '" + word + "'");
    return static_cast<int32_t>(value);
}

// Applies one line to the node begun last. The node's kind is already set by then and decides
// which fields are allowed.
void ReadNodeLine(const std::vector<std::string>& words, FlowNodeSource& node)
{
    const std::string& field = words[0];
    if (field == "out")
    {
        // out [answer] -> node
        FlowOutputSource out;
        // Position of the "->": 1 in "out -> Next", 2 in "out 5 -> Next".
        size_t arrow = 1;
        if (words.size() == 4)
        {
            out.hasAnswer = true;
            out.answer = Signed(words[1], "an answer");
            arrow = 2;
        }
        // The count is tested before words[arrow] is read, so a short line cannot index past the
        // end.
        if (words.size() < 3 || words.size() > 4 || words[arrow] != "->")
            throw std::runtime_error("expected 'out [answer] -> <node>'");
        out.target = words[arrow + 1];
        // Order is kept because it carries meaning: the position is written as the plug's index,
        // and an exception node's first output selects its page.
        node.outputs.push_back(out);
        return;
    }
    if (field == "flags")
    {
        for (size_t i = 1; i < words.size(); ++i)
        {
            if (KnownFlags().count(words[i]) == 0) throw std::runtime_error("no node flag '" + words[i] + "'");
            // Flags form a set, so several flags lines add up and a repeated word changes nothing.
            node.flags.insert(words[i]);
        }
        return;
    }
    if (words.size() != 2) throw std::runtime_error("expected '" + field + " <value>'");
    // A repeated line replaces the earlier value. A page or title line on anything but a menu
    // falls through to the error below.
    if (field == "page" && node.kind == cFR_Node::kMenu) node.page = words[1];
    else if (field == "title" && node.kind == cFR_Node::kMenu) node.titleId = Number(words[1], 0xFFFF, "a title id");
    else if (field == "hook" && node.kind == cFR_Node::kQuestion)
        node.hook = static_cast<int32_t>(Number(words[1], 0x7FFFFFFF, "a hook"));
    else
        throw std::runtime_error("a " + field + " line does not belong to this node");
}

// Changes ASCII letters alone, whatever the locale; all other bytes pass through as they are.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

// Link targets are not checked here, because an output may name a node that comes later in the
// text.
std::vector<FlowNodeSource> ParseFlowText(const std::string& text, const std::string& sourceName)
{
    std::vector<FlowNodeSource> nodes;
    ForEachSourceLine(text, sourceName,
                      [&nodes](const std::vector<std::string>& words, int lineNumber)
                      {
                          if (words[0] == "node")
                          {
                              if (words.size() != 3 && words.size() != 4)
                                  throw std::runtime_error("expected 'node <kind> <name> [number]'");
                              FlowNodeSource node;
                              node.line = lineNumber;
                              node.kind = KindOf(words[1]);
                              node.name = words[2];
                              if (words.size() == 4) node.number = Number(words[3], 0xFFFF, "a node number");
                              // Zero in node.number means "no number given", so an explicit 0 has
                              // to be refused rather than silently numbered.
                              if (words.size() == 4 && node.number == 0)
                                  throw std::runtime_error("a node number must be 1..65535");
                              // Names must be unique because outputs refer to nodes by name and
                              // BuildFlowProject keys its maps on them.
                              for (const FlowNodeSource& other : nodes)
                                  if (other.name == node.name) throw std::runtime_error(node.name + " is named twice");
                              nodes.push_back(node);
                          }
                          else if (nodes.empty())
                              throw std::runtime_error("a field before the first 'node'");
                          else
                              ReadNodeLine(words, nodes.back());
                      });
    return nodes;
}

std::vector<uint8_t> BuildFlowProject(const std::vector<FlowNodeSource>& nodes,
                                      const std::set<std::string>& pageSources)
{
    // Numbers: the fixed ones first, then the rest from 1 up in file order.
    std::set<uint32_t> taken;
    // Reserves every fixed number before any is handed out. With A fixed at 2, followed by B and C
    // without numbers, B gets 1 and C skips 2 and gets 3. Numbers are unique across all kinds, not
    // per kind.
    for (const FlowNodeSource& node : nodes)
        if (node.number != 0 && !taken.insert(node.number).second)
            throw std::runtime_error(node.name + ": number " + std::to_string(node.number) + " is taken twice");
    std::map<std::string, uint32_t> ids;
    std::map<std::string, const FlowNodeSource*> byName;
    uint32_t next = 1;
    for (const FlowNodeSource& node : nodes)
    {
        uint32_t number = node.number;
        if (number == 0)
        {
            while (taken.count(next) != 0)
                ++next;
            if (next > 0xFFFF) throw std::runtime_error("node numbers run past 65535");
            number = next;
            taken.insert(next);
        }
        ids[node.name] = MakeFlowNodeId(node.kind, number);
        // Points into the caller's vector, which stays unchanged for the whole call.
        byName[node.name] = &node;
    }
    bool hasStart = false;
    for (const FlowNodeSource& node : nodes)
    {
        // Builds the error without throwing it, so that the throw stays visible at each check.
        const auto where = [&node](const std::string& message)
        { return std::runtime_error("flow line " + std::to_string(node.line) + ": " + node.name + " " + message); };
        hasStart = hasStart || node.kind == cFR_Node::kStart;
        // Has to come before the exception check: byName[] on an unknown target would insert a
        // null pointer, which that check would then follow.
        for (const FlowOutputSource& out : node.outputs)
            if (byName.count(out.target) == 0) throw where("leads to " + out.target + ", which is no node");
        // Just the first output is tied to a menu, since RunFlowCommand takes the node's page from
        // it; further outputs may lead to any kind.
        if (node.kind == cFR_Node::kException &&
            (node.outputs.empty() || byName[node.outputs.front().target]->kind != cFR_Node::kMenu))
            throw where("must lead first to a menu");
        // The comparison is case-sensitive, even though the name is written in upper case later.
        if (node.kind == cFR_Node::kMenu && pageSources.count(node.page) == 0)
            throw where(node.page.empty() ? "names no page" : "shows page " + node.page + ", which has no source");
        if ((node.kind == cFR_Node::kStart) && node.outputs.empty()) throw where("leads nowhere");
    }
    if (!hasStart) throw std::runtime_error("the flow has no start node");

    // All checks are done and all ids assigned by now, so an output can refer to a node that is
    // written after its own.
    R2Writer r2("project");
    r2.BeginGroup("general");
    r2.AddInt("obj_amount", static_cast<int32_t>(nodes.size()));
    r2.EndGroup();
    r2.BeginGroup("objects");
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const FlowNodeSource& node = nodes[i];
        const auto flag = [&node](const char* name) { return node.flags.count(name) != 0 ? 1 : 0; };
        // Group names count from 1 up to obj_amount, while the vector counts from 0.
        r2.BeginGroup("object_" + std::to_string(i + 1));
        r2.AddInt("o_type", static_cast<int32_t>(node.kind));
        r2.AddString("title", node.name);
        r2.BeginGroup("object");
        r2.AddInt("id", static_cast<int32_t>(ids[node.name]));
        r2.AddInt("fade", flag("fade"));
        // The "no-" flags are stored inverted: without "no-return" the value is 1, with it 0. The
        // same holds for blur and reentry below.
        r2.AddInt("ret", 1 - flag("no-return"));
        r2.AddInt("dialog", flag("dialog"));
        r2.AddInt("canpurge", flag("can-purge"));
        r2.AddInt("DisNonSys", flag("dis-non-sys"));
        r2.AddInt("ShowOnlyMe", flag("show-only-me"));
        r2.AddInt("m_allow_blur", 1 - flag("no-blur"));
        r2.AddInt("m_allow_reentry_on_exit", 1 - flag("no-reentry"));
        r2.EndGroup();
        if (node.kind == cFR_Node::kMenu)
        {
            r2.AddString("menu_filename", Upper(node.page));
            r2.AddInt("bookmark", flag("bookmark"));
            r2.AddInt("pstring_id", static_cast<int32_t>(node.titleId));
        }
        if (node.kind == cFR_Node::kQuestion) r2.AddInt("q_index", node.hook);
        r2.BeginGroup("outputs");
        r2.AddInt("output_amount", static_cast<int32_t>(node.outputs.size()));
        for (size_t o = 0; o < node.outputs.size(); ++o)
        {
            const FlowOutputSource& out = node.outputs[o];
            r2.BeginGroup("out_" + std::to_string(o + 1));
            r2.BeginGroup("plug");
            // The index counts from 0 but the group name from 1: the third output is "out_3" with
            // index 2.
            r2.AddInt("index", static_cast<int32_t>(o));
            r2.AddInt("con_id", static_cast<int32_t>(ids[out.target]));
            r2.EndGroup();
            // Left out when the source gives no answer, which keeps that case distinct from an
            // explicit answer of 0.
            if (out.hasAnswer) r2.AddInt("r_index", out.answer);
            r2.EndGroup();
        }
        r2.EndGroup();
        r2.EndGroup();
    }
    r2.EndGroup();
    return r2.Finish();
}

int RunFlowCommand(const std::vector<std::string>& args)
{
    if (args.size() != 2) throw std::runtime_error("flow: expected <set folder> <asset root>");
    namespace fs = std::filesystem;
    const fs::path set = args[0];
    const fs::path source = set / "flow.txt";
    std::string text;
    if (!ReadSourceFile(source, text)) throw std::runtime_error(source.string() + ": cannot be read");
    const std::vector<FlowNodeSource> nodes = ParseFlowText(text, source.string());
    std::set<std::string> pages;
    // Without a "pages" folder the set stays empty, and any menu node then fails in
    // BuildFlowProject.
    if (fs::is_directory(set / "pages"))
        for (const fs::directory_entry& entry : fs::directory_iterator(set / "pages"))
            if (entry.is_regular_file() && entry.path().extension() == ".txt") pages.insert(entry.path().stem().string());
    // Comes before the first write, so a flow with a bad link or a menu without a page source
    // leaves the output untouched.
    const std::vector<uint8_t> project = BuildFlowProject(nodes, pages);

    const fs::path assets = fs::path(args[1]) / "ASSETS";
    fs::create_directories(assets / "ASSETS");
    WriteFileAtomically(assets / "ASSETS" / "FLOW.PRJ", project);
    std::string englishText;
    const fs::path englishPath = set / "texts" / "English.txt";
    if (!ReadSourceFile(englishPath, englishText)) throw std::runtime_error(englishPath.string() + ": cannot be read");
    const std::map<std::string, std::string> english = ParsePageTexts(englishText, englishPath.string());
    // Exception pages take ids far above the menus' so both can be alive at once.
    uint32_t nextId = 0x8000;
    for (const FlowNodeSource& node : nodes)
    {
        if (node.kind != cFR_Node::kException) continue;
        // Always found: BuildFlowProject has already made sure that the first output exists, leads
        // to a menu and that the menu's page has a source.
        const FlowNodeSource* menu = nullptr;
        for (const FlowNodeSource& other : nodes)
            if (other.name == node.outputs.front().target) menu = &other;
        const fs::path pagePath = set / "pages" / (menu->page + ".txt");
        std::string pageText;
        if (!ReadSourceFile(pagePath, pageText)) throw std::runtime_error(pagePath.string() + ": cannot be read");
        const PageSource page = ParsePageText(pageText, pagePath.string());
        // The file takes the exception node's name, not the page's, and lies directly in the outer
        // ASSETS folder, while the project goes one level deeper.
        WriteFileAtomically(assets / (Upper(node.name) + ".MNB"),
                            BuildPageFile(page, nextId, english, english, eCodepage::Cp1252));
    }
    return 0;
}
} // namespace content
