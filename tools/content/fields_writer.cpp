/*
 * Turns the readable list of containers and fields into two files of fixed-size records and two
 * name tables. RunFieldsCommand reads the source, ParseFieldsText checks it row by row, and
 * BuildFieldsFiles packs the result in memory before anything is written. The parser enforces the
 * ranges and the uniqueness that the builder relies on, since the builder checks nothing itself. A
 * container's row has to stand above the rows of its fields.
 */
#include "tools/content/fields_writer.h"

#include "tools/content/archive_packer.h"
#include "tools/content/record_file_writer.h"
#include "tools/content/source_text.h"
#include "tools/content/string_table_writer.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
// Highest numbers accepted; each name table gets one slot more than this, so that a number can
// serve directly as its index.
constexpr uint32_t kMaxContainer = 45;
constexpr uint32_t kMaxField = 1178;
constexpr uint32_t kUnboundField = 69;

// Each word sets one bit of a field's flags, so "compare-value query" gives 512 | 1024 = 1536.
const std::map<std::string, uint32_t> kFlagWords = {
    {"compare-text", 1u << 7}, {"compare-value", 1u << 9}, {"query", 1u << 10}, {"list", 1u << 12}};

// Four bytes per word, in the order given. The count must match the record size passed to
// BuildRecordFile: two words for 8, three for 12.
std::vector<uint8_t> PackWords(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> out(words.size() * 4);
    size_t at = 0;
    for (uint32_t word : words)
    {
        PutLittleEndian(out, at, word);
        at += 4;
    }
    return out;
}

// Names by number, "" where no number is given.
StringTableImage NameTable(const std::map<uint32_t, std::string>& names, uint32_t count)
{
    std::vector<std::string> texts(count);
    // Every key must be below count, because the vector is indexed without a check; callers pass
    // the highest number plus one.
    for (const auto& [number, name] : names)
        texts[number] = name;
    return BuildStringTable(texts);
}
} // namespace

FieldsSource ParseFieldsText(const std::string& text, const std::string& sourceName)
{
    FieldsSource source;
    std::set<uint32_t> containers, fields;
    std::istringstream in(text);
    int line = 0;
    for (std::string row; std::getline(in, row);)
    {
        // Counted before blank rows and comments are skipped, so that errors name the row's real
        // position.
        ++line;
        const std::vector<std::string> w = content::Words(Trim(row));
        if (w.empty() || w[0][0] == '#') continue;
        try
        {
            if (w[0] == "container")
            {
                if (w.size() != 3) throw std::runtime_error("container takes a number and a name");
                const uint32_t number = Number(w[1], kMaxContainer, "container");
                if (number == 0) throw std::runtime_error("container 0 binds nothing");
                if (!containers.insert(number).second)
                    throw std::runtime_error("container " + w[1] + " is given twice");
                source.containers.push_back({number, w[2]});
            }
            else if (w[0] == "field")
            {
                if (w.size() < 3) throw std::runtime_error("field takes container.field, a name and flags");
                const size_t dot = w[1].find('.');
                if (dot == std::string::npos) throw std::runtime_error("field takes container.field");
                FieldSourceField field;
                field.container = Number(w[1].substr(0, dot), kMaxContainer, "container");
                field.number = Number(w[1].substr(dot + 1), kMaxField, "field");
                // Looks at the containers seen so far, so order matters. It also turns away
                // container 0, which can never be declared.
                if (!containers.count(field.container))
                    throw std::runtime_error("container " + std::to_string(field.container) + " is not declared");
                if (field.number == kUnboundField) throw std::runtime_error("field 69 binds nothing");
                // One set serves all containers: after 3.12 a row for 4.12 is refused too, because
                // names are stored by field number alone.
                if (!fields.insert(field.number).second)
                    throw std::runtime_error("field " + std::to_string(field.number) + " is given twice");
                field.name = w[2];
                for (size_t i = 3; i < w.size(); ++i)
                {
                    const auto flag = kFlagWords.find(w[i]);
                    if (flag == kFlagWords.end()) throw std::runtime_error("unknown field flag '" + w[i] + "'");
                    field.flags |= flag->second;
                }
                source.fields.push_back(field);
            }
            else
                throw std::runtime_error("expected 'container' or 'field', not '" + w[0] + "'");
        }
        catch (const std::runtime_error& e)
        {
            throw Fault(sourceName, line, e.what());
        }
    }
    return source;
}

FieldsImage BuildFieldsFiles(const FieldsSource& source)
{
    FieldsImage image;
    std::vector<std::vector<uint8_t>> records;
    std::map<uint32_t, std::string> names;
    for (const FieldSourceContainer& c : source.containers)
    {
        records.push_back(PackWords({c.number, c.number})); // the word's low bits place it; the value names it
        names[c.number] = c.name;
    }
    image.containers = BuildRecordFile(8, records);
    StringTableImage texts = NameTable(names, kMaxContainer + 1);
    image.containerTexts = std::move(texts.texts);
    image.containerOffsets = std::move(texts.offsets);

    // Both are reused; leftovers would put 8-byte container records into the 12-byte field file
    // and container names among the field names.
    records.clear();
    names.clear();
    for (const FieldSourceField& f : source.fields)
    {
        // The number fills both halves of the second word: field 12 gives 12 << 16 | 12 =
        // 0x000C000C. The limit of 1178 fits in 16 bits, so the halves cannot overlap.
        records.push_back(PackWords({f.container, f.number << 16 | f.number, f.flags}));
        names[f.number] = f.name;
    }
    image.fields = BuildRecordFile(12, records);
    texts = NameTable(names, kMaxField + 1);
    image.fieldTexts = std::move(texts.texts);
    image.fieldOffsets = std::move(texts.offsets);
    return image;
}

int RunFieldsCommand(const std::vector<std::string>& args)
{
    if (args.size() != 2) throw std::runtime_error("fields: expected <source> <ASSETS folder>");
    std::ifstream in(args[0], std::ios::binary);
    if (!in) throw std::runtime_error(args[0] + ": cannot be read");
    std::ostringstream all;
    all << in.rdbuf();
    // Parsed and built before the folder is created, so a faulty source leaves existing files as
    // they were.
    const FieldsImage image = BuildFieldsFiles(ParseFieldsText(all.str(), args[0]));
    const std::filesystem::path folder = args[1];
    std::filesystem::create_directories(folder);
    WriteFileAtomically(folder / "N_CONT.BIN", image.containers);
    WriteFileAtomically(folder / "N_CONT.SIN", image.containerTexts);
    WriteFileAtomically(folder / "N_CONT.SOF", image.containerOffsets);
    WriteFileAtomically(folder / "N_FIELD.BIN", image.fields);
    WriteFileAtomically(folder / "N_FIELD.SIN", image.fieldTexts);
    WriteFileAtomically(folder / "N_FIELD.SOF", image.fieldOffsets);
    return 0;
}
} // namespace content
