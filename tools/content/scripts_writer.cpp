/*
 * Turns conversation scripts, text sources with one labelled node per line, into binary files of
 * packed node records, one file per language. CompileScripts drives the work: it parses each
 * source once, then writes the same nodes for each language with that language's lines.
 * ParseScriptSource checks fields and links, and WriteScriptFile turns labels into record numbers,
 * so a node's place in the vector is its identity in the file. Faults travel as exceptions and end
 * the run; files written before one stay on disk.
 */
#include "tools/content/scripts_writer.h"

#include "tools/content/source_text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
// Must stay 4 times the size of the array w in WriteScriptFile: 17 words of 4 bytes.
constexpr size_t kRecordSize = 68;
// In bytes, without the closing zero. Checked on the source text and again after encoding.
constexpr size_t kMaxText = 255;
constexpr int kMaxChildren = 20;
// Two links share a word, so ten fill w[0] to w[4] of a record. More than twenty would run into
// w[10], which holds the text index and parent.
constexpr size_t kMaxAlternatives = 10;

// The function ids the game's conversation table leaves empty (its ids run 0-143).
bool HasFunctionEntry(uint32_t id)
{
    // Also refuses 144 to 511, which the 9-bit field could hold.
    static const uint32_t kEmpty[] = {0, 8, 58, 59, 61, 63, 64, 66, 135, 136, 138};
    return id < 144 && std::find(std::begin(kEmpty), std::end(kEmpty), id) == std::end(kEmpty);
}

// Reads a whole word as a decimal number within min..max, both included. `what` names the field in
// the message.
int32_t Signed(const std::string& word, int32_t min, int32_t max, const char* what)
{
    size_t used = 0;
    long value = 0;
    try
    {
        value = std::stol(word, &used);
    }
    catch (const std::exception&)
    {
        used = 0;
    }
    // stol stops at the first foreign character, so "12x" leaves used at 2 of 3 and fails here.
    // The empty word needs its own test, because its size equals the 0 of a failed conversion.
    if (used != word.size() || word.empty() || value < min || value > max)
        throw std::runtime_error(std::string(what) + " must be " + std::to_string(min) + ".." + std::to_string(max) +
                                 ", not '" + word + "'");
    return static_cast<int32_t>(value);
}

// Splits at the first colon: "5:-20" gives "5" and "-20". Later colons stay in the value, and
// neither half is checked here.
std::pair<std::string, std::string> TypeValue(const std::string& text, const char* what)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos) throw std::runtime_error(std::string(what) + " takes TYPE:VALUE");
    return {text.substr(0, colon), text.substr(colon + 1)};
}

// Keeps empty parts between separators ("a,,b" gives three) but adds none after a last separator;
// an empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char by)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);)
        parts.push_back(part);
    return parts;
}

} // namespace

// Works in two passes, since a link may name a label further down: the first reads and checks each
// line by itself, the second checks links and child counts. The nodes come back in file order, and
// `name` serves the fault messages.
std::vector<ScriptNodeSource> ParseScriptSource(const std::string& text, const std::string& name)
{
    std::vector<ScriptNodeSource> nodes;
    // Serves both to detect repeated labels and to give the second pass a line for its faults.
    std::map<std::string, int> lineOf;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++lineNumber;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        // The checks inside throw bare messages; the catch below adds the source name and line.
        try
        {
            // The first bar ends the fields, so the spoken line may hold more bars: "a wait | Yes
            // | no" has the text "Yes | no". An empty text is accepted.
            const size_t bar = trimmed.find('|');
            if (bar == std::string::npos) throw std::runtime_error("expected 'label fields | line'");
            const std::vector<std::string> words = Words(trimmed.substr(0, bar));
            if (words.empty()) throw std::runtime_error("a node needs a label");
            ScriptNodeSource node;
            node.label = words[0];
            node.text = Trim(trimmed.substr(bar + 1));
            if (node.label == "-") throw std::runtime_error("'-' is no label");
            if (lineOf.count(node.label)) throw std::runtime_error("label '" + node.label + "' is given twice");
            if (node.text.size() > kMaxText) throw std::runtime_error("a line must be shorter than 256 bytes");
            // The limits given to Number match the bit widths in WriteScriptFile (kind 7 for 3
            // bits, entry 511 for 9), so change both together. A repeated field keeps its last
            // value, except `if` and `effect`, which add an entry each time.
            for (size_t i = 1; i < words.size(); ++i)
            {
                const std::string& w = words[i];
                const size_t eq = w.find('=');
                const std::string key = w.substr(0, eq);
                const std::string value = eq == std::string::npos ? "" : w.substr(eq + 1);
                // Fields without a value must be tested above the check for a missing '=', or they
                // would be refused as unknown.
                if (key == "wait") node.waiting = true;
                else if (key == "silent") node.silent = true;
                else if (key == "spare") node.spare = true;
                else if (eq == std::string::npos) throw std::runtime_error("unknown field '" + w + "'");
                else if (key == "parent") node.parent = value;
                else if (key == "jump") node.jump = value;
                else if (key == "alt") node.alternatives = Split(value, ',');
                else if (key == "kind") node.kind = Number(value, 7, "kind");
                else if (key == "entry") node.entry = Number(value, 511, "entry");
                else if (key == "result") node.result = Number(value, 255, "result");
                else if (key == "answer") node.answer = Number(value, 63, "answer");
                else if (key == "spare-a") node.spareA = Number(value, 31, "spare-a");
                else if (key == "spare-b") node.spareB = Number(value, 31, "spare-b");
                else if (key == "fn")
                {
                    node.function = Number(value, 511, "fn");
                    if (!HasFunctionEntry(node.function))
                        throw std::runtime_error("function " + value + " has no table entry");
                }
                else if (key == "if")
                {
                    const auto [type, amount] = TypeValue(value, "if");
                    node.conditions.emplace_back(Number(type, 1023, "emotion type"), Number(amount, 127, "condition"));
                    // The writer puts type 0 in unused slots, so an entry of that type could not
                    // be told from an empty one.
                    if (node.conditions.back().first == 0) throw std::runtime_error("emotion type 0 is no emotion");
                }
                else if (key == "effect")
                {
                    const auto [type, amount] = TypeValue(value, "effect");
                    // The range follows from the stored form, amount + 100 in 8 bits: -100 becomes
                    // 0 and 155 becomes 255.
                    node.effects.emplace_back(Number(type, 1023, "emotion type"), Signed(amount, -100, 155, "effect"));
                    if (node.effects.back().first == 0) throw std::runtime_error("emotion type 0 is no emotion");
                }
                else throw std::runtime_error("unknown field '" + w + "'");
            }
            // The writer reads slots 0 to 2, so a fourth entry would be dropped without a word.
            if (node.conditions.size() > 3 || node.effects.size() > 3)
                throw std::runtime_error("at most 3 conditions and 3 effects");
            if (node.alternatives.size() > kMaxAlternatives) throw std::runtime_error("more than 10 alternatives");
            // Must come before the move below, which may leave node.label empty.
            lineOf[node.label] = lineNumber;
            nodes.push_back(std::move(node));
        }
        catch (const std::exception& e)
        {
            throw Fault(name, lineNumber, e.what());
        }
    }
    // The 1 is for the reserved node 0. Links have 16 bits, and this check keeps the highest index
    // at 65534.
    if (nodes.size() + 1 > 0xFFFF) throw Fault(name, lineNumber, "too many nodes");

    // Links name labels given anywhere in the file; children link in file order, 20 per parent.
    std::map<std::string, int> children;
    for (const ScriptNodeSource& node : nodes)
    {
        const int line = lineOf[node.label];
        // An empty label passes, as it means no link.
        auto known = [&](const std::string& label) {
            if (!label.empty() && !lineOf.count(label)) throw Fault(name, line, "unknown label '" + label + "'");
        };
        known(node.parent);
        known(node.jump);
        for (const std::string& a : node.alternatives)
        {
            // Tested first because known() lets an empty label through, and it would then be
            // written as link 0.
            if (a.empty()) throw Fault(name, line, "empty alternative");
            known(a);
        }
        // The order of the tests matters: the count rises last, so roots and nodes of kind 3 do
        // not use up a place. The 21st counted child is the one reported.
        if (!node.parent.empty() && node.kind != 3 && ++children[node.parent] > kMaxChildren)
            throw Fault(name, line, "'" + node.parent + "' has more than 20 children");
    }
    return nodes;
}

// Lays out a 24-byte header, the node records, the zero-ended texts and a table of text offsets.
// Header bytes 12, 16 and 20 hold the starts of the last three parts. Expects nodes that passed
// ParseScriptSource; a line too long once encoded throws.
std::vector<uint8_t> WriteScriptFile(const std::vector<ScriptNodeSource>& nodes,
                                     const std::map<std::string, std::string>& translation, eCodepage codepage)
{
    std::map<std::string, uint32_t> indexOf;
    // Numbering starts at 1, which leaves 0 to mean no link.
    for (size_t i = 0; i < nodes.size(); ++i)
        indexOf[nodes[i].label] = static_cast<uint32_t>(i + 1);
    // An unknown label makes at() throw std::out_of_range.
    const auto link = [&](const std::string& label) { return label.empty() ? 0u : indexOf.at(label); };

    const size_t count = nodes.size() + 1;
    const size_t nodeStart = 24, poolStart = nodeStart + count * kRecordSize;
    // Zero-filled, so record 0 and the first 12 header bytes need no writing. Two nodes give three
    // records and a pool start of 24 + 3 * 68 = 228.
    std::vector<uint8_t> file(poolStart);
    PutLittleEndian(file, 12, static_cast<uint32_t>(nodeStart));
    PutLittleEndian(file, 16, static_cast<uint32_t>(poolStart));

    std::vector<uint32_t> offsets;
    // Offsets count from the pool start. Node 0's empty text takes one byte, so the first real
    // line is at offset 1.
    const auto addText = [&](const std::string& text) {
        offsets.push_back(static_cast<uint32_t>(file.size() - poolStart));
        file.insert(file.end(), text.begin(), text.end());
        file.push_back(0);
    };
    addText(""); // node 0's
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const ScriptNodeSource& n = nodes[i];
        // A label without a translation falls back to the source line, while an empty translation
        // is used as it stands.
        const auto translated = translation.find(n.label);
        const std::string text = EncodeText(translated != translation.end() ? translated->second : n.text, codepage);
        // Checked again because translations have not been measured yet and encoding can change
        // the byte count.
        if (text.size() > kMaxText) throw std::runtime_error("'" + n.label + "': a line must be shorter than 256 bytes");
        // Taken before addText grows the list. As node 0's text went in first, it equals the
        // node's own index, i + 1.
        const uint32_t textIndex = static_cast<uint32_t>(offsets.size());
        addText(text);

        uint32_t w[17] = {};
        // Even places go to the low half of a word and odd ones to the high half: links 5 and 7
        // give w[0] = 0x00070005.
        for (size_t a = 0; a < n.alternatives.size(); ++a)
            w[a / 2] |= link(n.alternatives[a]) << (a % 2 ? 16 : 0);
        // The two numbers given to FieldBits are the first bit and the width; w[11], for example,
        // is full at 16 + 9 + 6 + 1 = 32 bits.
        w[10] = FieldBits(textIndex, 0, 16, "text index") | FieldBits(link(n.parent), 16, 16, "parent");
        w[11] = FieldBits(link(n.jump), 0, 16, "jump") | FieldBits(n.function, 16, 9, "fn") |
                FieldBits(n.answer, 25, 6, "answer") | FieldBits(n.waiting, 31, 1, "wait");
        const auto cond = [&](size_t k) { return k < n.conditions.size() ? n.conditions[k] : std::pair<uint32_t, uint32_t>{}; };
        // An unused slot gets type 0 and amount 100, the stored form of a change of 0; an effect
        // of -20 is stored as 80.
        const auto effect = [&](size_t k) {
            return k < n.effects.size() ? std::pair<uint32_t, uint32_t>{n.effects[k].first, uint32_t(n.effects[k].second + 100)}
                                        : std::pair<uint32_t, uint32_t>{0, 100};
        };
        // The type and amount of each condition and effect lie in different words: condition 1 has
        // its type in w[15] and its amount in w[14]. Keep the pairs matched when moving a field.
        w[12] = FieldBits(n.kind, 0, 3, "kind") | FieldBits(n.spareA, 3, 5, "spare-a") |
                FieldBits(n.spareB, 8, 5, "spare-b") | FieldBits(n.spare, 13, 1, "spare") |
                FieldBits(n.result, 14, 8, "result") | FieldBits(cond(0).first, 22, 10, "emotion type");
        w[13] = FieldBits(n.entry, 0, 9, "entry") | FieldBits(cond(0).second, 9, 7, "condition") |
                FieldBits(effect(0).first, 16, 10, "emotion type");
        w[14] = FieldBits(effect(0).second, 0, 8, "effect") | FieldBits(cond(1).second, 8, 7, "condition") |
                FieldBits(cond(2).second, 15, 7, "condition") | FieldBits(effect(1).second, 22, 8, "effect");
        w[15] = FieldBits(effect(2).first, 0, 10, "emotion type") | FieldBits(cond(1).first, 10, 10, "emotion type") |
                FieldBits(cond(2).first, 20, 10, "emotion type");
        w[16] = FieldBits(effect(1).first, 0, 10, "emotion type") | FieldBits(effect(2).second, 10, 8, "effect") |
                FieldBits(n.silent, 18, 1, "silent");
        // Skips record 0, so the first node starts at 24 + 68 = 92.
        const size_t at = nodeStart + (i + 1) * kRecordSize;
        for (int k = 0; k < 17; ++k)
            PutLittleEndian(file, at + 4 * static_cast<size_t>(k), w[k]);
    }
    // The table follows the texts, so its start is known, and can go into the header, once the
    // last text is in.
    const size_t tableStart = file.size();
    PutLittleEndian(file, 20, static_cast<uint32_t>(tableStart));
    file.resize(tableStart + 4 * offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i)
        PutLittleEndian(file, tableStart + 4 * i, offsets[i]);
    return file;
}

namespace
{
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads "label | line" pairs for one language. A missing file gives an empty map, which makes the
// writer use the source lines; a label given twice keeps its later line.
std::map<std::string, std::string> ReadTranslation(const std::filesystem::path& path,
                                                   const std::vector<ScriptNodeSource>& nodes)
{
    std::map<std::string, std::string> lines;
    if (!std::filesystem::exists(path)) return lines;
    std::istringstream in(ReadFile(path));
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++lineNumber;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const size_t bar = trimmed.find('|');
        if (bar == std::string::npos) throw Fault(path.string(), lineNumber, "expected 'label | line'");
        const std::string label = Trim(trimmed.substr(0, bar));
        // The writer looks translations up by node label, so a misspelt one would otherwise go
        // unnoticed.
        const bool known = std::any_of(nodes.begin(), nodes.end(), [&](const auto& n) { return n.label == label; });
        if (!known) throw Fault(path.string(), lineNumber, "unknown label '" + label + "'");
        lines[label] = Trim(trimmed.substr(bar + 1));
    }
    return lines;
}
} // namespace

// Returns the number of sources compiled, not of files written, which is seven times as many.
// Sources are the .txt files directly in the folder; translations sit in a subfolder per language,
// which the listing does not enter.
int CompileScripts(const std::string& sourceFolder, const std::string& assetRoot)
{
    struct Language
    {
        const char* name;
        const char* extension;
        eCodepage codepage;
    };
    // The name is both the translation subfolder and the output subfolder, which keeps Italian and
    // Dutch apart though they share an extension.
    static const Language kLanguages[] = {
        {"English", "esc", eCodepage::Cp1252}, {"French", "fsc", eCodepage::Cp1252},
        {"German", "gsc", eCodepage::Cp1252},  {"Italian", "isc", eCodepage::Cp1252},
        {"Dutch", "isc", eCodepage::Cp1252},   {"Russian", "rsc", eCodepage::Cp1251},
        {"Spanish", "ssc", eCodepage::Cp1252},
    };
    namespace fs = std::filesystem;
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(sourceFolder))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") sources.push_back(entry.path());
    // Directory order is unspecified; sorting makes the order of work, and so the first fault
    // reported, repeatable.
    std::sort(sources.begin(), sources.end());

    std::map<uint32_t, std::string> numbers;
    int written = 0;
    for (const fs::path& source : sources)
    {
        const std::string stem = source.stem().string();
        // "12-bar.txt" is script 12, and the rest of the name is free. Without a dash, the whole
        // stem must be the number.
        const size_t dash = stem.find('-');
        const uint32_t number = Number(stem.substr(0, dash), 511, "script number");
        if (number == 0) throw std::runtime_error(source.string() + ": script 0 cannot have a start node");
        // Two sources such as "12-a" and "12-b" would write the same output files.
        if (!numbers.emplace(number, stem).second)
            throw std::runtime_error(source.string() + ": script " + std::to_string(number) + " is given twice");
        const std::vector<ScriptNodeSource> nodes = ParseScriptSource(ReadFile(source), source.string());
        const bool hasStart = std::any_of(nodes.begin(), nodes.end(), [&](const auto& n) { return n.entry == number; });
        if (!hasStart) throw std::runtime_error(source.string() + ": no node has entry=" + std::to_string(number));
        char digits[16];
        // The file number is one above the script number: script 12 becomes "00000013".
        std::snprintf(digits, sizeof digits, "%08u", number + 1);
        for (const Language& language : kLanguages)
        {
            const fs::path folder = fs::path(assetRoot) / "SCRIPTS" / language.name;
            const std::map<std::string, std::string> translation =
                std::string(language.name) == "English"
                    ? std::map<std::string, std::string>{}
                    : ReadTranslation(fs::path(sourceFolder) / language.name / (stem.substr(0, dash) + ".txt"), nodes);
            const std::vector<uint8_t> file = WriteScriptFile(nodes, translation, language.codepage);
            fs::create_directories(folder);
            std::ofstream out(folder / (std::string(digits) + "." + language.extension), std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
            // Also catches a failed open, since the stream is then already in a failed state.
            if (!out) throw std::runtime_error("cannot write " + (folder / digits).string());
        }
        ++written;
    }
    return written;
}
} // namespace content
