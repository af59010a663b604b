// Conversation scripts: one readable source per script number, compiled into one file per language under
// SCRIPTS/<Language>/<number+1, 8 digits>.<ext> (.esc English, .fsc French, .gsc German, .isc Italian and
// Dutch, .rsc Russian; Spanish has none).
//
// data/inbox/scripts/NNN-name.txt (NNN the script number), one node per line, in file order:
//
//   # label   fields ...                                | the English line
//   start     kind=1 entry=4 alt=hello2                 | Good morning.
//   hello2    kind=3                                    | Morning!
//   ask       parent=start effect=12:-20 if=12:30       | You wanted to see me?
//   check     parent=ask kind=6 fn=18                   |
//   heads     parent=check answer=1 silent              |
//   end       parent=heads kind=7 result=1              |
//
// Fields: parent=, jump= (labels), alt=L1,L2,.. (up to 10 labels), kind= (0-7), entry= (0-511),
// result= (0-255), fn= (function id with a table entry), answer= (0-63), wait, silent, spare-a=, spare-b=
// (0-31), spare, if=TYPE:VALUE (up to 3 conditions, type 1-1023, value 0-127) and effect=TYPE:VALUE (up to 3,
// value -100..155). Node 0 of every file is an empty record that links nothing ("none" in links). A parent
// keeps at most 20 linked children; lines are shorter than 256 bytes.
//
// Translations, data/inbox/scripts/<Language>/NNN.txt: "label | line" per node; a missing line keeps the
// English one.
#pragma once

#include "tools/content/codepage.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace content
{
struct ScriptNodeSource
{
    std::string label;
    std::string parent, jump;
    std::vector<std::string> alternatives;
    uint32_t kind = 0, entry = 0, result = 0, function = 0, answer = 0;
    uint32_t spareA = 0, spareB = 0;
    bool waiting = false, silent = false, spare = false;
    std::vector<std::pair<uint32_t, uint32_t>> conditions; // type, value
    std::vector<std::pair<uint32_t, int32_t>> effects;     // type, signed value
    std::string text;                                      // UTF-8
};

// Parses a script source; throws std::runtime_error "<name>:<line>: ..." on any fault, including unknown
// labels, a 21st linked child, more than 10 alternatives, a function id without a table entry and a line of
// 256 bytes or more.
std::vector<ScriptNodeSource> ParseScriptSource(const std::string& text, const std::string& name);

// The file of one language: header, packed nodes (node 0 first, empty), text pool, text offsets. Lines in
// translation (label -> UTF-8 line) replace the English ones.
std::vector<uint8_t> WriteScriptFile(const std::vector<ScriptNodeSource>& nodes,
                                     const std::map<std::string, std::string>& translation, eCodepage codepage);

// Compiles every NNN-*.txt of the source folder into <asset root>/SCRIPTS/<Language>/; the number of
// scripts written per language.
int CompileScripts(const std::string& sourceFolder, const std::string& assetRoot);
} // namespace content
