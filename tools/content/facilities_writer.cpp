/*
 * Compiles one text source of facility types and their texts into a set of three files for each
 * language. ParseFacilitiesText reads the types, which the languages share, and the text templates
 * of each language. BuildFacilityFiles fills the templates for each type, numbers the resulting
 * strings and packs the records that refer to them. The records and the string table of a language
 * must therefore come from the same call. RunFacilitiesCommand runs these steps and writes the
 * results under the asset root.
 */
#include "tools/content/facilities_writer.h"

#include "game/clubs/facility_bin_layout.h"
#include "tools/content/archive_packer.h"
#include "tools/content/record_file_writer.h"
#include "tools/content/source_text.h"
#include "tools/content/string_table_writer.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
// The position is the category number, and 0 stands for no category. The words serve both as
// keywords of the source and as the start of the picture names.
constexpr const char* kCategoryNames[5] = {"", "training", "medical", "business", "stadium"};

[[noreturn]] void Fail(const std::string& source, int line, const std::string& message)
{
    throw std::runtime_error(source + ":" + std::to_string(line) + ": " + message);
}

uint32_t Number(const std::string& text, const std::string& source, int line, const std::string& what)
{
    size_t used = 0;
    unsigned long value = 0;
    try
    {
        value = std::stoul(text, &used, 10);
    }
    catch (const std::exception&)
    {
        // stoul throws when there are no digits or the value is too large; clearing used sends
        // both cases to the one message below.
        used = 0;
    }
    // used must reach the end of the text, which refuses "12x". The upper limit matters where
    // unsigned long has 64 bits, since the cast would otherwise drop the high half.
    if (used == 0 || used != text.size() || value > 0xFFFFFFFFul) Fail(source, line, "bad " + what + " '" + text + "'");
    return static_cast<uint32_t>(value);
}

int CategoryOf(const std::string& word)
{
    for (int c = 1; c <= 4; ++c)
        if (word == kCategoryNames[c]) return c;
    return 0;
}

std::vector<std::string> SplitBars(const std::string& text)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;)
    {
        const size_t bar = text.find('|', from);
        // Empty pieces are kept, also after a final bar: "a|b|" gives three parts, the last one
        // empty. The result has at least one part, so counts can be checked exactly and the first
        // part can be read without a test.
        parts.push_back(Trim(text.substr(from, bar == std::string::npos ? std::string::npos : bar - from)));
        if (bar == std::string::npos) return parts;
        from = bar + 1;
    }
}

std::string Replace(std::string text, const std::string& what, const std::string& with)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // word is not replaced again without end. The searched word must not be empty.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Reads one type after the word "type" and appends it only when the whole line is valid. Level,
// lifetime and weights are required; other fields left out keep the defaults of the record. Apart
// from id, level and lifetime, the numbers are first checked against their field widths in Pack.
void ParseType(const std::string& rest, FacilitySource& out, std::vector<bool>& seen, const std::string& source,
               int line)
{
    const size_t colon = rest.find(':');
    if (colon == std::string::npos) Fail(source, line, "a type needs '<id>: <category> ...'");
    FacilityRecord record;
    record.id = Number(Trim(rest.substr(0, colon)), source, line, "type id");
    // Must come before seen is indexed, as that list has 89 entries with 0 unused.
    if (record.id < 1 || record.id > 88) Fail(source, line, "type id " + std::to_string(record.id) + " is not 1..88");
    if (seen[record.id]) Fail(source, line, "type id " + std::to_string(record.id) + " given twice");
    seen[record.id] = true;

    const std::vector<std::string> words = Words(rest.substr(colon + 1));
    // The assignment inside the test is intended: it stores the category, and CategoryOf's 0 for
    // an unknown word makes the test fail.
    if (words.empty() || !(record.category = static_cast<uint32_t>(CategoryOf(words[0]))))
        Fail(source, line, "a type needs a category: training, medical, business or stadium");
    bool weights = false;
    for (size_t i = 1; i < words.size(); ++i)
    {
        const std::string& word = words[i];
        if (word == "alt")
        {
            record.alternative = true;
            continue;
        }
        const size_t eq = word.find('=');
        if (eq == std::string::npos) Fail(source, line, "unexpected '" + word + "'");
        const std::string key = word.substr(0, eq);
        const std::string value = word.substr(eq + 1);
        if (key == "weights")
        {
            // The first weight is joined to the key and the other four are the next words, as in
            // weights=10 20 30 40 50. With the key at word 3, the last weight is word 7, so at
            // least eight words are needed.
            if (i + 4 >= words.size()) Fail(source, line, "weights takes five values");
            record.weights[0] = Number(value, source, line, "weight");
            // Moves i along with the weights; it ends on the fifth, and the outer loop then steps
            // to the next field.
            for (size_t w = 1; w < 5; ++w)
                record.weights[w] = Number(words[++i], source, line, "weight");
            weights = true;
            continue;
        }
        const uint32_t n = Number(value, source, line, key);
        if (key == "level") record.level = n;
        else if (key == "price") record.price = n;
        else if (key == "days") record.buildDays = n;
        else if (key == "life") record.lifetime = n;
        else if (key == "size") record.size = n;
        else if (key == "extra") record.extra = n;
        else if (key == "e") record.valueE = n;
        else if (key == "f") record.flagF = n;
        else if (key == "g") record.valueG = n;
        else if (key == "h") record.flagH = n;
        else Fail(source, line, "unknown field '" + key + "'");
    }
    // BuildFacilityFiles uses level - 1 as an index into the eight grade words, so a level outside
    // this range must not get through.
    if (record.level < 1 || record.level > 8) Fail(source, line, "a type needs a level 1..8");
    // A lifetime of 0 would give the type no decay rate.
    if (record.lifetime < 1 || record.lifetime > 127) Fail(source, line, "a type needs a lifetime 1..127");
    if (!weights) Fail(source, line, "a type needs its five weights");
    out.types.push_back(record);
}
} // namespace

std::vector<uint8_t> FacilityRecord::Pack() const
{
    uint32_t words[facility_bin::kWordCount] = {};
    // Fields share words, so each value is ORed into place. This relies on words starting at zero
    // and on each field being put once.
    const auto put = [&words](const facility_bin::Field& f, uint32_t value, const char* what)
    { words[f.word] |= FieldBits(value, f.shift, f.width, what); };
    put(facility_bin::kId, id, "facility id");
    put(facility_bin::kCategory, category, "facility category");
    put(facility_bin::kLevel, level, "facility level");
    put(facility_bin::kPrice, price, "facility price");
    put(facility_bin::kBuildDays, buildDays, "facility build days");
    put(facility_bin::kLifetime, lifetime, "facility lifetime");
    put(facility_bin::kSize, size, "facility size");
    for (size_t w = 0; w < 5; ++w)
        put(facility_bin::kWeights[w], weights[w], "facility weight");
    put(facility_bin::kExtra, extra, "facility extra value");
    put(facility_bin::kValueE, valueE, "facility value E");
    put(facility_bin::kFlagF, flagF, "facility flag F");
    put(facility_bin::kValueG, valueG, "facility value G");
    put(facility_bin::kFlagH, flagH, "facility flag H");
    put(facility_bin::kName, name, "facility name text");
    put(facility_bin::kSecondText, second, "facility second text");
    put(facility_bin::kThirdText, third, "facility third text");
    put(facility_bin::kFourthText, fourth, "facility fourth text");
    put(facility_bin::kFifthText, fifth, "facility fifth text");
    std::vector<uint8_t> out(kSize, 0);
    // Words are written byte by byte with the lowest byte first, so the file does not depend on
    // the machine that builds it.
    for (int w = 0; w < facility_bin::kWordCount; ++w)
        PutLittleEndian(out, 4 * static_cast<size_t>(w), words[w]);
    return out;
}

FacilitySource ParseFacilitiesText(const std::string& text, const std::string& source)
{
    FacilitySource out;
    std::vector<bool> seen(89, false);
    // Points at the last entry of out.languages. Adding a language can move the entries, so the
    // pointer is set again right after each addition.
    FacilityLanguage* language = nullptr;
    std::istringstream in(text);
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line)
    {
        const std::string trimmed = Trim(raw);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        if (trimmed.front() == '[')
        {
            if (trimmed.back() != ']' || trimmed.size() < 3) Fail(source, line, "a language is named as [Name]");
            out.languages.push_back({});
            language = &out.languages.back();
            language->folder = trimmed.substr(1, trimmed.size() - 2);
            continue;
        }
        // Handled before the language test because types belong to no language and may stand
        // before, between or after the language blocks.
        if (trimmed.rfind("type ", 0) == 0)
        {
            ParseType(trimmed.substr(5), out, seen, source, line);
            continue;
        }
        const size_t colon = trimmed.find(':');
        if (colon == std::string::npos) Fail(source, line, "expected 'type', a [Language] or '<key>: <texts>'");
        if (!language) Fail(source, line, "texts before any [Language]");
        const std::string key = Trim(trimmed.substr(0, colon));
        const std::vector<std::string> parts = SplitBars(trimmed.substr(colon + 1));
        if (key == "grades")
        {
            if (parts.size() != 8) Fail(source, line, "grades takes eight words");
            for (size_t i = 0; i < 8; ++i)
                language->grades[i] = parts[i];
        }
        else if (key == "level")
            language->level = parts.at(0);
        else if (const int c = CategoryOf(key))
        {
            if (parts.size() != 5) Fail(source, line, "a category takes five texts");
            for (size_t i = 0; i < 5; ++i)
                language->category[static_cast<size_t>(c)][i] = parts[i];
        }
        else
            Fail(source, line, "unknown key '" + key + "'");
    }
    for (const FacilityLanguage& l : out.languages)
    {
        bool whole = !l.level.empty();
        for (const std::string& grade : l.grades)
            whole = whole && !grade.empty();
        // Starts at 1 because entry 0 stands for no category and is not filled.
        for (int c = 1; c <= 4; ++c)
            for (const std::string& t : l.category[static_cast<size_t>(c)])
                whole = whole && !t.empty();
        if (!whole) Fail(source, 0, "language " + l.folder + " lacks a text");
    }
    if (out.types.empty()) Fail(source, 0, "no facility type");
    return out;
}

FacilityLanguageFiles BuildFacilityFiles(const FacilitySource& source, const FacilityLanguage& language,
                                         eCodepage codepage)
{
    // The empty string takes id 0, so the texts of the types are numbered from 1.
    std::vector<std::string> texts{""};
    std::map<std::string, uint32_t> ids;
    const auto idOf = [&](const std::string& utf8)
    {
        const std::string encoded = EncodeText(utf8, codepage);
        // The size of the list before the addition is the position the new text will get. A text
        // already known keeps its first id, so equal texts share one entry; they are compared
        // after encoding.
        auto [at, added] = ids.emplace(encoded, static_cast<uint32_t>(texts.size()));
        if (added) texts.push_back(encoded);
        return at->second;
    };

    std::vector<std::vector<uint8_t>> records;
    // Takes a copy of each type, so the text ids set here do not reach the source, which is used
    // again for the next language.
    for (FacilityRecord record : source.types)
    {
        const auto& c = language.category[record.category];
        // The first two texts of a category are name templates, the second being for types marked
        // alt. Level 3 puts the third grade word in place of {grade}.
        std::string name = Replace(c[record.alternative ? 1 : 0], "{grade}", language.grades[record.level - 1]);
        name = Replace(name, "{size}", std::to_string(record.size));
        // Ids follow the order of first use. If its five texts differ, the first type gets 1 to 5;
        // a second type of that category with another name and level reuses 2, 4 and 5 and adds 6
        // and 7.
        record.name = idOf(name);
        record.second = idOf(c[2]);
        // The third text names the type's pictures ("TEXTURES\\FACILITY\\<name>.PNG" and "<name>_2.PNG"), the
        // same in every language: the category's word and the level, "training3".
        record.third = idOf(kCategoryNames[record.category] + std::to_string(record.level));
        record.fourth = idOf(c[3]);
        record.fifth = idOf(c[4]);
        records.push_back(record.Pack());
    }
    FacilityLanguageFiles files;
    files.folder = language.folder;
    files.bin = BuildRecordFile(FacilityRecord::kSize, records);
    StringTableImage image = BuildStringTable(texts);
    files.sin = std::move(image.texts);
    files.sof = std::move(image.offsets);
    return files;
}

int RunFacilitiesCommand(const std::vector<std::string>& args)
{
    if (args.size() != 2) throw std::runtime_error("facilities: expected <source> <asset root>");
    std::ifstream in(args[0], std::ios::binary);
    if (!in) throw std::runtime_error(args[0] + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The whole source is parsed before the first file is written, so a fault in the text leaves
    // the existing files untouched.
    const FacilitySource source = ParseFacilitiesText(text.str(), args[0]);
    for (const FacilityLanguage& language : source.languages)
    {
        // The folder name decides the code page, so the heading must be spelled exactly Russian to
        // get Cyrillic texts.
        const eCodepage codepage = language.folder == "Russian" ? eCodepage::Cp1251 : eCodepage::Cp1252;
        const FacilityLanguageFiles files = BuildFacilityFiles(source, language, codepage);
        const std::filesystem::path folder = std::filesystem::path(args[1]) / "ASSETS" / language.folder;
        // Creates missing parent folders as well, and does nothing when the folder already exists.
        std::filesystem::create_directories(folder);
        WriteFileAtomically(folder / "NG_FACILITIES.BIN", files.bin);
        WriteFileAtomically(folder / "NG_FACILITIES.SIN", files.sin);
        WriteFileAtomically(folder / "NG_FACILITIES.SOF", files.sof);
    }
    return 0;
}
} // namespace content
