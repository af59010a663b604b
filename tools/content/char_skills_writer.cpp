/*
 * Turns the readable skill text into the 16-byte records and the text table that the game reads.
 * The parser fills one source per skill block, its texts already encoded in the chosen code page,
 * and a second parsed list can then put another language's names and descriptions in place.
 * Building gives each distinct text an index and packs those indexes with the numeric fields. Any
 * rewording must come before the build, because a record holds only indexes into the text table
 * made in that same build.
 */
#include "tools/content/char_skills_writer.h"

#include "tools/content/record_file_writer.h"
#include "tools/content/source_text.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
// Codes 2, 9 and 11 have no word here and can be given only as numbers. Words must match in exact
// lower case; whatever is not in the table is read as a number.
uint32_t KindCode(const std::string& word)
{
    static const std::map<std::string, uint32_t> kNames = {{"none", 0},  {"player", 1},     {"scout", 3},
                                                           {"board", 4}, {"commercial", 5}, {"manager", 6},
                                                           {"coach", 7}, {"physio", 8},     {"press", 10}};
    const auto found = kNames.find(word);
    return found != kNames.end() ? found->second : Number(word, 11, "kind");
}

// Repeated words do no harm, since each only sets its bit again. A lone "managers" means the
// computer managers, while "commercial managers" is one name of two words: the extra ++i steps
// over the second, which would otherwise set the computer managers' bit too.
uint32_t PeopleBits(const std::vector<std::string>& words)
{
    uint32_t bits = 0;
    for (size_t i = 0; i < words.size(); ++i)
    {
        const std::string& w = words[i];
        if (w == "players")
            bits |= CharSkillTypeSource::kPlayers;
        else if (w == "coaches")
            bits |= CharSkillTypeSource::kCoaches;
        else if (w == "physios")
            bits |= CharSkillTypeSource::kPhysios;
        else if (w == "scouts")
            bits |= CharSkillTypeSource::kScouts;
        else if (w == "managers")
            bits |= CharSkillTypeSource::kComputerManagers;
        else if (w == "commercial" && i + 1 < words.size() && words[i + 1] == "managers")
            bits |= CharSkillTypeSource::kCommercialManagers, ++i;
        else
            throw std::runtime_error("unknown people '" + w + "'");
    }
    return bits;
}

// Names must match in exact upper case. GK and GK2 are separate bits and neither implies the
// other; "DEF MID" gives 1 << 3 | 1 << 6 = 72.
uint32_t PositionBits(const std::vector<std::string>& words)
{
    static const std::map<std::string, uint32_t> kNames = {{"DEF", CharSkillTypeSource::kDEF},
                                                           {"MID", CharSkillTypeSource::kMID},
                                                           {"ATT", CharSkillTypeSource::kATT},
                                                           {"GK", CharSkillTypeSource::kGK},
                                                           {"GK2", CharSkillTypeSource::kGK2}};
    uint32_t bits = 0;
    for (const std::string& w : words)
    {
        const auto found = kNames.find(w);
        if (found == kNames.end()) throw std::runtime_error("unknown position group '" + w + "'");
        bits |= found->second;
    }
    return bits;
}

// Whatever remains after shifting out the allowed bits must be zero: with 6 bits, 63 passes, while
// 64 leaves 1 and throws. An unchecked wide value would spill into its neighbour in the packed
// word.
void Fits(uint32_t value, uint32_t bits, const char* field)
{
    if (value >> bits) throw std::out_of_range(std::string("character skill: ") + field + " does not fit");
}
} // namespace

std::vector<CharSkillTypeSource> ParseCharSkillsText(const std::string& text, const std::string& sourceName,
                                                     eCodepage codepage)
{
    std::vector<CharSkillTypeSource> types;
    std::set<uint32_t> ids;
    // Holds the keys of the current block only, whereas ids spans the whole text.
    std::set<std::string> keys;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    // A block has no closing mark, so this runs at the next "skill" line and again after the last
    // line. A missing name is thus reported at the line where the block ended, not where it began.
    // With no block yet it does nothing, so an empty text gives an empty list.
    const auto finish = [&]()
    {
        if (!types.empty() && !keys.count("name"))
            throw std::runtime_error("skill " + std::to_string(types.back().id) + " has no name");
    };
    try
    {
        while (std::getline(in, raw))
        {
            ++line;
            const std::string body = Trim(raw);
            if (body.empty() || body[0] == '#') continue;
            // The word must end after "skill", so a longer key such as "skills: 1" goes on to the
            // key handling and is refused there as unknown.
            if (body.rfind("skill", 0) == 0 && (body.size() == 5 || body[5] == ' ' || body[5] == '\t'))
            {
                finish();
                CharSkillTypeSource type;
                type.id = Number(Trim(body.substr(5)), 62, "skill id");
                if (type.id == 0) throw std::runtime_error("skill id must be 1..62");
                if (!ids.insert(type.id).second)
                    throw std::runtime_error("skill " + std::to_string(type.id) + " is given twice");
                types.push_back(type);
                keys.clear();
                continue;
            }
            // Only the first colon splits the line; "description: Drills: corners" keeps "Drills:
            // corners" as its value.
            const size_t colon = body.find(':');
            if (colon == std::string::npos) throw std::runtime_error("expected 'key: value' or 'skill <id>'");
            if (types.empty()) throw std::runtime_error("a key before the first 'skill <id>'");
            const std::string key = Trim(body.substr(0, colon));
            const std::string value = Trim(body.substr(colon + 1));
            if (!keys.insert(key).second) throw std::runtime_error("'" + key + "' is given twice");
            CharSkillTypeSource& type = types.back();
            if (key == "name")
                type.name = EncodeText(value, codepage);
            else if (key == "description")
                type.description = EncodeText(value, codepage);
            else if (key == "icon")
                type.icon = EncodeText(value, codepage);
            else if (key == "kind")
                type.kindCode = KindCode(value);
            else if (key == "characteristics")
            {
                const std::vector<std::string> words = Words(value);
                if (words.size() != 2) throw std::runtime_error("characteristics takes two kinds");
                type.characteristic1 = Number(words[0], 7, "characteristic");
                type.characteristic2 = Number(words[1], 7, "characteristic");
            }
            else if (key == "people")
                type.bits |= PeopleBits(Words(value));
            else if (key == "positions")
                type.bits |= PositionBits(Words(value));
            else if (key == "training")
            {
                for (const std::string& w : Words(value))
                {
                    // Groups 1, 2 and 4 are bits of the record's last word, but group 3 lies in
                    // the first word and so has its own field. "1 4" gives 1 << 0 | 1 << 12 =
                    // 4097.
                    const uint32_t group = Number(w, 4, "training group");
                    if (group == 1) type.bits |= CharSkillTypeSource::kTraining1;
                    if (group == 2) type.bits |= CharSkillTypeSource::kTraining2;
                    if (group == 3) type.training3 = true;
                    if (group == 4) type.bits |= CharSkillTypeSource::kTraining4;
                    if (group == 0) throw std::runtime_error("training groups are 1..4");
                }
            }
            else if (key == "flag16")
            {
                if (Number(value, 1, "flag16")) type.bits |= CharSkillTypeSource::kFlag16;
            }
            else
                throw std::runtime_error("unknown key '" + key + "'");
        }
        finish();
    }
    catch (const std::exception& e)
    {
        // The counter still holds the last line read, so a fault found by the final check gets a
        // position too.
        throw std::runtime_error(sourceName + ":" + std::to_string(line) + ": " + e.what());
    }
    return types;
}

void ApplyCharSkillTexts(std::vector<CharSkillTypeSource>& types, const std::vector<CharSkillTypeSource>& texts,
                         const std::string& sourceName)
{
    // Blocks are matched by id, so the two lists may differ in order, and texts for ids not in
    // types are ignored. Icon, kind and bits keep their values.
    for (CharSkillTypeSource& type : types)
    {
        const auto own = std::find_if(texts.begin(), texts.end(),
                                      [&type](const CharSkillTypeSource& t) { return t.id == type.id; });
        // An empty description passes only when the type has none of its own.
        if (own == texts.end() || (own->description.empty() && !type.description.empty()))
            throw std::runtime_error(sourceName + ": skill " + std::to_string(type.id) + " has no name and description");
        type.name = own->name;
        type.description = own->description;
    }
}

std::vector<uint8_t> PackCharSkillRecord(const CharSkillTypeSource& type, uint16_t nameText,
                                         uint16_t descriptionText, uint16_t iconText)
{
    // These checks must precede the packing, because the fields of the word at offset 8 fill all
    // 32 bits without a gap. The text indexes need no check, being 16-bit already.
    Fits(type.id, 6, "id");
    Fits(type.kindCode, 4, "kind code");
    Fits(type.characteristic1, 3, "characteristic 1");
    Fits(type.characteristic2, 3, "characteristic 2");
    Fits(type.bits, 15, "record bits");
    std::vector<uint8_t> record(16, 0);
    PutLittleEndian(record, 0, (type.training3 ? 1u : 0u) | static_cast<uint32_t>(descriptionText) << 1);
    PutLittleEndian(record, 4, static_cast<uint32_t>(iconText) << 16);
    // Name index 1, id 12, kind 7 and characteristics 3 and 5 give 0x1 | 0xC0000 | 0x1C00000 |
    // 0xC000000 | 0xA0000000 = 0xADCC0001.
    PutLittleEndian(record, 8,
          nameText | type.id << 16 | type.kindCode << 22 | type.characteristic1 << 26 |
              type.characteristic2 << 29);
    PutLittleEndian(record, 12, type.bits);
    return record;
}

CharSkillFiles BuildCharSkillFiles(const std::vector<CharSkillTypeSource>& types)
{
    // Both containers start with the empty text at index 0 and grow together, so indexOf always
    // gives a text's place in texts. A skill without an icon or description therefore points at 0.
    std::vector<std::string> texts = {""};
    std::map<std::string, uint16_t> indexOf = {{"", 0}};
    const auto textIndex = [&](const std::string& t)
    {
        const auto found = indexOf.find(t);
        if (found != indexOf.end()) return found->second;
        // Index 65535 is the last that fits 16 bits; with 65536 texts held, the next new one would
        // wrap to 0 and show as empty.
        if (texts.size() > 0xFFFF) throw std::out_of_range("character skills: more than 65535 texts");
        const uint16_t index = static_cast<uint16_t>(texts.size());
        texts.push_back(t);
        indexOf.emplace(t, index);
        return index;
    };

    std::vector<std::vector<uint8_t>> records;
    for (const CharSkillTypeSource& type : types)
    {
        // Separate statements fix the numbering order, which argument evaluation inside one call
        // would not. A first skill with three new texts gets 1, 2 and 3; a second sharing only the
        // icon gets 4, 5 and 3.
        const uint16_t name = textIndex(type.name);
        const uint16_t description = textIndex(type.description);
        const uint16_t icon = textIndex(type.icon);
        records.push_back(PackCharSkillRecord(type, name, description, icon));
    }
    CharSkillFiles files;
    files.records = BuildRecordFile(16, records);
    files.texts = BuildStringTable(texts);
    return files;
}
} // namespace content
