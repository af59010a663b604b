/*
 * Compiles news message templates and their wording into one set of three files per language:
 * fixed-size records, a block of texts and its offsets. Templates are parsed once and shared by
 * all languages, while the wordings are parsed per language in that language's codepage. Building
 * joins the two by message id, puts the English wording where a language has none, and stores
 * equal texts once. The records refer to texts by index, so records and texts from different
 * builds do not fit together. Line errors inside the parsers are caught and thrown again with file
 * name and line number.
 */
#include "tools/content/messages_writer.h"

#include "tools/content/archive_packer.h"
#include "tools/content/record_file_writer.h"
#include "tools/content/source_text.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
// Highest message id accepted in both sources. It must stay below 2048, because the record gives
// the id eleven bits.
constexpr uint32_t kMaxId = 2012;

// Filter words in the order of the template's filter bits 0..8.
const char* const kFilterWords[9] = {"always",  "shortlist", "star",     "rating", "league",
                                     "country", "opponent",  "always-b", "no-club"};
// The record bit (of w2) that carries each filter bit.
constexpr int kFilterRecordBit[9] = {23, 21, 22, 18, 20, 19, 15, 14, 24};

// Takes "120-125" as 120 to 125 and "7" as 7 to 7. Without a dash find returns npos, and substr
// then yields the whole word. Id 0 and a falling range are refused.
void IdRange(const std::string& word, uint32_t& first, uint32_t& last)
{
    const size_t dash = word.find('-');
    first = Number(word.substr(0, dash), kMaxId, "id");
    last = dash == std::string::npos ? first : Number(word.substr(dash + 1), kMaxId, "id");
    if (first == 0 || last < first) throw std::runtime_error("bad id or range '" + word + "'");
}
} // namespace

std::vector<MessageTemplateSource> ParseMessageTemplatesText(const std::string& text, const std::string& name)
{
    std::vector<MessageTemplateSource> out;
    std::set<uint32_t> seen;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++lineNumber;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const std::vector<std::string> words = Words(trimmed);
        // The helpers throw without knowing where they are in the source; the handler below adds
        // the name and line to whatever they report.
        try
        {
            if (words.size() < 3) throw std::runtime_error("expected an id, a class and a delay");
            uint32_t first = 0, last = 0;
            IdRange(words[0], first, last);
            MessageTemplateSource tmpl;
            // The limits 3 and 7 match the two bits for the class and the three bits for the delay
            // in PackMessageRecord.
            tmpl.klass = Number(words[1], 3, "class");
            tmpl.delay = Number(words[2], 7, "delay");
            for (size_t w = 3; w < words.size(); ++w)
            {
                const std::string& word = words[w];
                bool known = false;
                // Each word sets its own bit and the words may come in any order: "star league"
                // sets bits 2 and 4, so filters becomes 20. Repeating a word changes nothing.
                for (uint32_t bit = 0; bit < 9; ++bit)
                    if (word == kFilterWords[bit]) tmpl.filters |= 1u << bit, known = true;
                if (word == "extra")
                    tmpl.extra = true, known = true;
                else if (word.rfind("param=", 0) == 0)
                    tmpl.param = Number(word.substr(6), 0xFFFF, "param"), known = true;
                if (!known) throw std::runtime_error("unknown filter '" + word + "'");
            }
            // A range becomes one template per id, all with the same settings, so "5-7 1 0 star"
            // adds three entries.
            for (uint32_t id = first; id <= last; ++id)
            {
                // Covers overlaps between ranges as well as plain repeats, since every single id
                // is entered.
                if (!seen.insert(id).second)
                    throw std::runtime_error("id " + std::to_string(id) + " is given twice");
                tmpl.id = id;
                out.push_back(tmpl);
            }
        }
        catch (const std::runtime_error& e)
        {
            throw Fault(name, lineNumber, e.what());
        }
    }
    return out;
}

// Reads "id: headline | body" lines into a map by id, with both texts already encoded in the given
// codepage. An id without a line is no error here; BuildMessageFiles decides what to do about it.
std::map<uint32_t, MessageTexts> ParseMessageTextsText(const std::string& text, const std::string& name,
                                                       eCodepage codepage)
{
    std::map<uint32_t, MessageTexts> out;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++lineNumber;
        // The files are read in binary mode, so a line from a CRLF file still ends in a carriage
        // return.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        try
        {
            // Only the first colon separates, so headlines and bodies may contain colons.
            const size_t colon = trimmed.find(':');
            if (colon == std::string::npos) throw std::runtime_error("expected 'id: headline | body'");
            const uint32_t id = Number(Trim(trimmed.substr(0, colon)), kMaxId, "id");
            const std::string rest = trimmed.substr(colon + 1);
            // The bar needs a space on both sides, and the first such bar splits. "5: A|B | C | D"
            // has the headline "A|B" and the body "C | D".
            const size_t bar = rest.find(" | ");
            if (bar == std::string::npos) throw std::runtime_error("expected 'headline | body'");
            MessageTexts texts;
            texts.headline = EncodeText(Trim(rest.substr(0, bar)), codepage);
            texts.body = EncodeText(Trim(rest.substr(bar + 3)), codepage);
            // emplace leaves an existing entry alone and reports that, which makes a second
            // wording for an id an error.
            if (!out.emplace(id, texts).second)
                throw std::runtime_error("id " + std::to_string(id) + " is worded twice");
        }
        catch (const std::runtime_error& e)
        {
            throw Fault(name, lineNumber, e.what());
        }
    }
    return out;
}

// Packs a template into three little-endian words. The last one holds the id in bits 0 to 10, the
// delay in 11 to 13, the class in 16 and 17, and the filters around them. Id 5 with delay 2, class
// 1 and "shortlist" gives 5 + 2 * 2048 + 65536 + 2097152 = 0x211005.
std::vector<uint8_t> PackMessageRecord(const MessageTemplateSource& tmpl, uint16_t headlineText,
                                       uint16_t bodyText)
{
    std::vector<uint8_t> record(12, 0);
    const uint32_t w0 = FieldBits(tmpl.extra ? 1 : 0, 0, 1, "extra") | FieldBits(tmpl.param, 1, 16, "param");
    // The casts come before the shift because a uint16_t is promoted to signed int, and a body
    // index of 0x8000 or more shifted by 16 would not fit it.
    const uint32_t w1 = static_cast<uint32_t>(headlineText) | static_cast<uint32_t>(bodyText) << 16;
    uint32_t w2 = FieldBits(tmpl.id, 0, 11, "id") | FieldBits(tmpl.delay, 11, 3, "delay") |
                  FieldBits(tmpl.klass, 16, 2, "class");
    // Filter bits are scattered through the record, so each one is moved by table. The target bits
    // must stay clear of those the id, delay and class occupy.
    for (int bit = 0; bit < 9; ++bit)
        if (tmpl.filters & (1u << bit)) w2 |= 1u << kFilterRecordBit[bit];
    PutLittleEndian(record, 0, w0);
    PutLittleEndian(record, 4, w1);
    PutLittleEndian(record, 8, w2);
    return record;
}

MessageFiles BuildMessageFiles(const std::vector<MessageTemplateSource>& templates,
                               const std::map<uint32_t, MessageTexts>& language,
                               const std::map<uint32_t, MessageTexts>& english)
{
    // Used to refuse wording for an id no template has, which is most likely a mistyped number.
    std::set<uint32_t> ids;
    for (const MessageTemplateSource& tmpl : templates)
        ids.insert(tmpl.id);
    for (const auto& [id, texts] : language)
        if (!ids.count(id)) throw std::runtime_error("text " + std::to_string(id) + " has no template");

    MessageFiles files;
    std::vector<std::string> texts;
    std::map<std::string, uint16_t> index;
    // Returns the index of a text and adds it on first sight. Texts are compared in their encoded
    // form, headlines and bodies share one list, and the index is the position in that list, so
    // nothing may reorder it before BuildStringTable.
    const auto indexOf = [&](const std::string& text)
    {
        const auto found = index.find(text);
        if (found != index.end()) return found->second;
        // Indexes are 16 bits wide. The 65536th text still gets index 65535; the next new one is
        // refused.
        if (texts.size() > 0xFFFF) throw std::runtime_error("more than 65536 message texts");
        const uint16_t i = static_cast<uint16_t>(texts.size());
        texts.push_back(text);
        index.emplace(text, i);
        return i;
    };
    std::vector<std::vector<uint8_t>> records;
    for (const MessageTemplateSource& tmpl : templates)
    {
        // Headline and body are taken as a pair from one language, so a message never mixes two.
        // When English itself is built both maps hold the same texts, and a missing wording ends
        // in the error.
        auto found = language.find(tmpl.id);
        if (found == language.end())
        {
            found = english.find(tmpl.id);
            if (found == english.end())
                throw std::runtime_error("template " + std::to_string(tmpl.id) + " has no English texts");
            ++files.fromEnglish;
        }
        const uint16_t headline = indexOf(found->second.headline);
        const uint16_t body = indexOf(found->second.body);
        records.push_back(PackMessageRecord(tmpl, headline, body));
    }
    // 12 is the size of what PackMessageRecord returns; the two must change together.
    files.records = BuildRecordFile(12, records);
    files.texts = BuildStringTable(texts);
    return files;
}

// The name serves twice, as the text file's name and as the folder under ASSETS. The list is
// static, so the reference stays valid for the whole run.
const std::vector<MessageLanguage>& MessageLanguages()
{
    static const std::vector<MessageLanguage> kLanguages = {
        {"English", eCodepage::Cp1252}, {"French", eCodepage::Cp1252},  {"German", eCodepage::Cp1252},
        {"Italian", eCodepage::Cp1252}, {"Spanish", eCodepage::Cp1252}, {"Russian", eCodepage::Cp1251},
        {"Dutch", eCodepage::Cp1252},
    };
    return kLanguages;
}

int RunMessagesCommand(const std::vector<std::string>& args)
{
    if (args.size() != 3)
        throw std::runtime_error("messages: expected <messages.txt> <texts folder> <asset root>");
    // Reports failure instead of throwing, because a missing file is an error for the templates
    // and for English but not for another language.
    const auto read = [](const std::filesystem::path& path, std::string& text)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
        return true;
    };
    std::string source;
    if (!read(args[0], source)) throw std::runtime_error(args[0] + ": cannot be read");
    const std::vector<MessageTemplateSource> templates = ParseMessageTemplatesText(source, args[0]);
    const std::filesystem::path textFolder = args[1];
    const std::filesystem::path englishPath = textFolder / "English.txt";
    std::string englishText;
    if (!read(englishPath, englishText)) throw std::runtime_error(englishPath.string() + ": cannot be read");
    for (const MessageLanguage& language : MessageLanguages())
    {
        // Parsed anew for every language: the texts are encoded while parsing, and English wording
        // that goes into the Russian files must be in the Russian codepage.
        const std::map<uint32_t, MessageTexts> english =
            ParseMessageTextsText(englishText, englishPath.string(), language.codepage);
        const std::filesystem::path path = textFolder / (std::string(language.name) + ".txt");
        std::string text;
        // A language without a readable text file gets an empty map and so takes every message
        // from English.
        const std::map<uint32_t, MessageTexts> own =
            read(path, text) ? ParseMessageTextsText(text, path.string(), language.codepage)
                             : std::map<uint32_t, MessageTexts>();
        const MessageFiles files = BuildMessageFiles(templates, own, english);
        const std::filesystem::path out = std::filesystem::path(args[2]) / "ASSETS" / language.name;
        std::filesystem::create_directories(out);
        // Each language is written before the next one is parsed, so an error in a later language
        // leaves the earlier ones already updated.
        WriteFileAtomically(out / "MESSAGES.BIN", files.records);
        WriteFileAtomically(out / "MESSAGES.SIN", files.texts.texts);
        WriteFileAtomically(out / "MESSAGES.SOF", files.texts.offsets);
        if (files.fromEnglish > 0)
            std::printf("tolvane-content: %s: %d of %zu message templates take the English texts\n",
                        language.name, static_cast<int>(files.fromEnglish), templates.size());
    }
    return 0;
}
} // namespace content
