#include "tools/content/formations_writer.h"

#include "game/match/formation_codes.h"
#include "tools/content/archive_packer.h"
#include "tools/content/record_file_writer.h"
#include "tools/content/source_text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
int CodeIndex(const std::string& code)
{
    for (int i = 0; i < formation_files::kCount; ++i)
        if (code == formation_files::kCodes[i]) return i;
    return -1;
}

std::vector<uint8_t> Cell(int32_t x, int32_t y, bool fine)
{
    std::vector<uint8_t> out(6, 0);
    PutLittleEndian(out, 0, static_cast<uint16_t>(x), 2);
    PutLittleEndian(out, 2, static_cast<uint16_t>(y), 2);
    out[4] = fine ? 1 : 0;
    return out;
}

int32_t ParseInt(const std::string& word, const std::string& where)
{
    size_t used = 0;
    int32_t value = 0;
    try
    {
        value = std::stoi(word, &used);
    }
    catch (const std::exception&)
    {
        used = 0;
    }
    if (used == 0 || used != word.size())
        throw std::runtime_error(where + ": '" + word + "' is not a number");
    return value;
}

float ParseFloat(const std::string& word, const std::string& where)
{
    size_t used = 0;
    float value = 0.0f;
    try
    {
        value = std::stof(word, &used);
    }
    catch (const std::exception&)
    {
        used = 0;
    }
    if (used == 0 || used != word.size())
        throw std::runtime_error(where + ": '" + word + "' is not a number");
    return value;
}

FormationCellSource ParseCell(const std::string& word, const std::string& where)
{
    std::vector<std::string> parts;
    std::istringstream in(word);
    for (std::string part; std::getline(in, part, ',');)
        parts.push_back(part);
    const bool fine = parts.size() == 3 && parts[2] == "f";
    if (parts.size() != 2 && !fine)
        throw std::runtime_error(where + ": cell '" + word + "' is not x,y or x,y,f");
    FormationCellSource cell{ParseInt(parts[0], where), ParseInt(parts[1], where), fine};
    const int32_t columns = fine ? 33 : 11, rows = fine ? 51 : 17;
    if (cell.x < 0 || cell.y < 0 || cell.x >= columns || cell.y >= rows)
        throw std::runtime_error(where + ": cell '" + word + "' lies off its grid");
    return cell;
}
} // namespace

FormationsSource ParseFormationsText(const std::string& text, const std::string& sourceName)
{
    FormationsSource source;
    std::vector<FormationSource> byIndex(formation_files::kCount);
    std::vector<bool> seen(formation_files::kCount, false);
    bool blendSeen[2] = {false, false};
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string raw; std::getline(in, raw);)
    {
        ++lineNumber;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const std::string where = sourceName + ":" + std::to_string(lineNumber);
        const std::vector<std::string> words = Words(line);
        if (words[0] == "blend")
        {
            if (words.size() != 5)
                throw std::runtime_error(where + ": blend takes a selector and three values");
            const int32_t selector = ParseInt(words[1], where);
            if (selector != 0 && selector != 1) throw std::runtime_error(where + ": the selector is 0 or 1");
            if (blendSeen[selector]) throw std::runtime_error(where + ": blend " + words[1] + " given twice");
            blendSeen[selector] = true;
            source.blends[size_t(selector)] = {ParseFloat(words[2], where), ParseFloat(words[3], where),
                                               ParseInt(words[4], where)};
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '|');)
            fields.push_back(Trim(field));
        const int index = CodeIndex(fields[0]);
        if (index < 0) throw std::runtime_error(where + ": unknown formation code '" + fields[0] + "'");
        if (seen[size_t(index)])
            throw std::runtime_error(where + ": formation " + fields[0] + " given twice");
        FormationSource formation;
        formation.code = fields[0];
        bool haveValues = false, haveCells = false;
        for (size_t f = 1; f < fields.size(); ++f)
        {
            const size_t equals = fields[f].find('=');
            if (equals == std::string::npos)
                throw std::runtime_error(where + ": '" + fields[f] + "' has no '='");
            const std::string key = Trim(fields[f].substr(0, equals));
            const std::vector<std::string> list = Words(fields[f].substr(equals + 1));
            if (key == "values")
            {
                if (list.size() != 3) throw std::runtime_error(where + ": values takes three numbers");
                for (size_t i = 0; i < 3; ++i)
                    formation.values[i] = ParseInt(list[i], where);
                haveValues = true;
            }
            else if (key == "cells")
            {
                if (list.size() != 10) throw std::runtime_error(where + ": cells takes ten cells");
                for (size_t i = 0; i < 10; ++i)
                    formation.cells[i] = ParseCell(list[i], where);
                haveCells = true;
            }
            else
                throw std::runtime_error(where + ": unknown field '" + key + "'");
        }
        if (!haveValues || !haveCells)
            throw std::runtime_error(where + ": a formation needs values and cells");
        seen[size_t(index)] = true;
        byIndex[size_t(index)] = formation;
    }
    for (int i = 0; i < formation_files::kCount; ++i)
        if (!seen[size_t(i)])
            throw std::runtime_error(sourceName + ": formation " + formation_files::kCodes[i] +
                                     " is missing");
    if (!blendSeen[0] || !blendSeen[1]) throw std::runtime_error(sourceName + ": both blends are required");
    source.formations = byIndex;
    return source;
}

std::vector<uint8_t> BuildFormationFile(const FormationSource& formation)
{
    std::vector<uint8_t> record(formation_files::kRecordSize, 0);
    for (size_t i = 0; i < 3; ++i)
        PutLittleEndian(record, 32 + 4 * i, static_cast<uint32_t>(formation.values[i]));
    for (size_t i = 0; i < 10; ++i)
    {
        const FormationCellSource& c = formation.cells[i];
        const std::vector<uint8_t> cell = Cell(c.x, c.y, c.fine);
        std::copy(cell.begin(), cell.end(), record.begin() + static_cast<std::ptrdiff_t>(44 + 6 * i));
    }
    return BuildRecordFile(formation_files::kRecordSize, {record});
}

std::array<int32_t, 2> BlendTarget(const PositionBlend& blend, int32_t hx, int32_t hy, int32_t bx, int32_t by)
{
    const int32_t x = static_cast<int32_t>(std::lround(hx + blend.across * static_cast<float>(bx - hx)));
    const int32_t y =
        static_cast<int32_t>(std::lround(hy + blend.along * static_cast<float>(by - hy))) + blend.push;
    return {std::clamp(x, 0, 10), std::clamp(y, 0, 16)};
}

std::vector<uint8_t> BuildPositionTableFile(const std::array<PositionBlend, 2>& blends)
{
    // Group g holds home cell (x, y) with g = 17 x + y: its selector 0 block, then its selector 1 block;
    // inside a block the ball cell (bx, by) is entry 17 bx + by.
    std::vector<std::vector<uint8_t>> groups;
    for (int32_t hx = 0; hx < 11; ++hx)
        for (int32_t hy = 0; hy < 17; ++hy)
        {
            std::vector<uint8_t> group;
            group.reserve(formation_files::kGroupSize);
            for (int32_t s = 0; s < 2; ++s)
                for (int32_t bx = 0; bx < 11; ++bx)
                    for (int32_t by = 0; by < 17; ++by)
                    {
                        const std::array<int32_t, 2> t = BlendTarget(blends[size_t(s)], hx, hy, bx, by);
                        const std::vector<uint8_t> cell = Cell(t[0], t[1], false);
                        group.insert(group.end(), cell.begin(), cell.end());
                    }
            groups.push_back(std::move(group));
        }
    return BuildRecordFile(formation_files::kGroupSize, groups);
}

void WriteFormationFiles(const FormationsSource& source, const std::string& assetsFolder)
{
    const std::filesystem::path folder(assetsFolder);
    std::filesystem::create_directories(folder);
    for (const FormationSource& formation : source.formations)
        WriteFileAtomically(folder / (formation.code + ".for"), BuildFormationFile(formation));
    WriteFileAtomically(folder / "posinfo.bin", BuildPositionTableFile(source.blends));
}
} // namespace content
