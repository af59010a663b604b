/*
 * Turns a text description of career-event types into one set of binary files per language. The
 * command reads and parses the source once, then builds and writes the files language by language
 * from that same list. The parser guarantees consecutive ids and an English entry for every type,
 * and the builder leans on both: a record's place stands for its id, and English fills the gaps of
 * other languages. Records hold only indexes into the text table built alongside them, so the two
 * must always be written as a pair.
 */
#include "tools/content/progressor_writer.h"

#include "tools/content/archive_packer.h"
#include "tools/content/messages_writer.h"
#include "tools/content/record_file_writer.h"
#include "tools/content/source_text.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
// The match is exact, because the name accepted here becomes the key that BuildProgressorFiles
// looks up later.
bool IsLanguage(const std::string& name)
{
    for (const MessageLanguage& language : MessageLanguages())
        if (name == language.name) return true;
    return false;
}
} // namespace

std::vector<ProgressorTypeSource> ParseProgressorText(const std::string& text, const std::string& name)
{
    std::vector<ProgressorTypeSource> out;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++lineNumber;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        // Errors thrown while a line is handled carry only a message; the catch below adds the
        // source name and line number.
        try
        {
            const std::vector<std::string> words = Words(trimmed);
            if (words[0] == "type")
            {
                if (words.size() < 2) throw std::runtime_error("expected a type number");
                ProgressorTypeSource type;
                type.id = Number(words[1], 0xFFFF, "type");
                // The packed record has no id field, so order is the only link: after two types
                // the next must be 3.
                if (type.id != out.size() + 1)
                    throw std::runtime_error("type " + words[1] + " out of order: expected " +
                                             std::to_string(out.size() + 1));
                for (size_t w = 2; w < words.size(); ++w)
                {
                    if (words[w] == "merge")
                    {
                        if (w + 1 >= words.size()) throw std::runtime_error("merge needs a rule 0..3");
                        // Stepping w here consumes the rule, so the loop does not take the number
                        // for a flag word.
                        type.merge = Number(words[++w], 3, "merge");
                    }
                    else if (words[w] == "always")
                        type.always = true;
                    else if (words[w] == "weekly")
                        type.weekly = true;
                    else if (words[w] == "monthly")
                        type.monthly = true;
                    else if (words[w] == "season")
                        type.season = true;
                    else
                        throw std::runtime_error("unknown word '" + words[w] + "'");
                }
                out.push_back(type);
                continue;
            }
            // Only the first colon separates, so "English: Score: %d" keeps "Score: %d" as its
            // text.
            const size_t colon = trimmed.find(':');
            const std::string language = colon == std::string::npos ? trimmed : trimmed.substr(0, colon);
            if (colon == std::string::npos || !IsLanguage(language))
                throw std::runtime_error("expected 'type N' or '<Language>: first | second'");
            if (out.empty()) throw std::runtime_error("texts before the first type");
            const std::string texts = Trim(trimmed.substr(colon + 1));
            // The bar counts only with a space on both sides. Without one the whole line is the
            // first text and the second stays empty.
            const size_t bar = texts.find(" | ");
            ProgressorTypeSource& type = out.back();
            if (type.texts.count(language)) throw std::runtime_error(language + " is given twice");
            type.texts[language] = bar == std::string::npos ? std::make_pair(texts, std::string())
                                                            : std::make_pair(Trim(texts.substr(0, bar)),
                                                                             Trim(texts.substr(bar + 3)));
        }
        catch (const std::runtime_error& e)
        {
            throw Fault(name, lineNumber, e.what());
        }
    }
    // A missing English entry shows only once all blocks are read, so this error names the type
    // instead of a line.
    for (const ProgressorTypeSource& type : out)
        if (!type.texts.count("English"))
            throw std::runtime_error(name + ": type " + std::to_string(type.id) + " has no English texts");
    return out;
}

std::vector<uint8_t> PackProgressorRecord(const ProgressorTypeSource& type, uint16_t firstText,
                                          uint16_t secondText)
{
    std::vector<uint8_t> record(28, 0);
    // The index sits above bit 0: 5 is stored as 10, and 0xFFFF becomes 0x1FFFE, which needs 17
    // bits.
    PutLittleEndian(record, 0, static_cast<uint32_t>(firstText) << 1);
    PutLittleEndian(record, 6, secondText, 2);
    PutLittleEndian(record, 14, type.always ? 1 : 0, 2);
    // Merge 2 with monthly gives 0x04000000 | 0x80000000 = 0x84000000.
    PutLittleEndian(record, 16, FieldBits(type.merge, 25, 2, "merge") | (type.monthly ? 1u << 31 : 0));
    PutLittleEndian(record, 20, (type.season ? 1u : 0u) | (type.weekly ? 1u << 8 : 0u));
    return record;
}

ProgressorFiles BuildProgressorFiles(const std::vector<ProgressorTypeSource>& types,
                                     const std::string& language, eCodepage codepage)
{
    ProgressorFiles files;
    // The empty entry takes index 0, so the first real text gets 1.
    std::vector<std::string> texts = {""};
    std::vector<std::vector<uint8_t>> records;
    const auto add = [&texts](const std::string& text, eCodepage page) -> uint16_t
    {
        if (text.empty()) return 0;
        // The current size is the new text's index; 0xFFFF is the last that fits the 16-bit return
        // value.
        if (texts.size() > 0xFFFF) throw std::runtime_error("too many progressor texts");
        texts.push_back(EncodeText(text, page));
        return static_cast<uint16_t>(texts.size() - 1);
    };
    for (const ProgressorTypeSource& type : types)
    {
        auto own = type.texts.find(language);
        // The fallback takes both texts together; an empty second text in the language's own entry
        // is not filled from English.
        if (own == type.texts.end())
        {
            own = type.texts.find("English");
            ++files.fromEnglish;
        }
        // Reached only with types that did not come through ParseProgressorText.
        if (own == type.texts.end())
            throw std::runtime_error("type " + std::to_string(type.id) + " has no English texts");
        const uint16_t first = add(own->second.first, codepage);
        const uint16_t second = add(own->second.second, codepage);
        records.push_back(PackProgressorRecord(type, first, second));
    }
    files.records = BuildRecordFile(28, records);
    files.texts = BuildStringTable(texts);
    return files;
}

int RunProgressorCommand(const std::vector<std::string>& args)
{
    if (args.size() != 2) throw std::runtime_error("progressor: expected <progressor.txt> <asset root>");
    std::ifstream in(args[0], std::ios::binary);
    if (!in) throw std::runtime_error(args[0] + ": cannot be read");
    std::ostringstream all;
    all << in.rdbuf();
    // Parsing finishes before any folder or file is created, so a malformed source leaves the
    // existing output untouched.
    const std::vector<ProgressorTypeSource> types = ParseProgressorText(all.str(), args[0]);
    for (const MessageLanguage& language : MessageLanguages())
    {
        const ProgressorFiles files = BuildProgressorFiles(types, language.name, language.codepage);
        const std::filesystem::path out = std::filesystem::path(args[1]) / "ASSETS" / language.name;
        std::filesystem::create_directories(out);
        WriteFileAtomically(out / "PROGRESSOR.BIN", files.records);
        WriteFileAtomically(out / "PROGRESSOR.SIN", files.texts.texts);
        WriteFileAtomically(out / "PROGRESSOR.SOF", files.texts.offsets);
    }
    return 0;
}
} // namespace content
