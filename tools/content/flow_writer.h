// The flow project ("FLOW.PRJ") from a readable flow graph, <set>/flow.txt beside the set's pages:
//
//   # a comment
//   node start Start                 (kind: start, menu, question or exception; a name; a number may follow)
//     out -> Main                    (outputs in order: the first is the OK route, index 0)
//   node menu Main
//     page main                      (the page source pages/main.txt; the node loads "MAIN")
//     title 4001                     (the title's string id)
//     flags fade bookmark            (dialog fade can-purge show-only-me dis-non-sys bookmark
//                                     no-return no-blur no-reentry)
//     out -> AskClub
//   node question AskClub
//     hook 3                         (the numbered hook it asks)
//     out 0 -> Main                  (an answer, then the node it leads to)
//     out 1 -> Club
//   node exception NoJobHub 30001    (the name is the program flag it serves; the number is fixed)
//     out -> NoJob                   (the menu whose page the flag shows)
//
// Node numbers are given from 1 up in file order, skipping the fixed ones. Every node names its title after
// itself; "ret", "m_allow_blur" and "m_allow_reentry_on_exit" are always written.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace content
{
struct FlowOutputSource
{
    bool hasAnswer = false;
    int32_t answer = 0;
    std::string target;
};

struct FlowNodeSource
{
    int line = 0;
    uint32_t kind = 0;
    std::string name;
    uint32_t number = 0; // 0: given by the compiler
    std::string page;
    uint32_t titleId = 0;
    int32_t hook = 0;
    std::set<std::string> flags;
    std::vector<FlowOutputSource> outputs;
};

// Parses the graph; throws std::runtime_error "name:line: message".
std::vector<FlowNodeSource> ParseFlowText(const std::string& text, const std::string& sourceName);

// The project file: refuses an output to a missing node, an exception whose first output is no menu, and a
// menu whose page is not among the known page sources (names without ".txt").
std::vector<uint8_t> BuildFlowProject(const std::vector<FlowNodeSource>& nodes,
                                      const std::set<std::string>& pageSources);

// tolvane-content flow <set folder> <asset root>: the project into <asset root>/ASSETS/ASSETS/FLOW.PRJ, where
// the runner reads "<System Path>\ASSETS\FLOW.PRJ" with the sample's System Path "ASSETS", and each
// exception node's page (English) into <asset root>/ASSETS/<NAME>.MNB, where the exception record looks for
// it ("<System Path>\<flag name>.mnb"). 0, or throws std::runtime_error.
int RunFlowCommand(const std::vector<std::string>& args);
} // namespace content
