/*
 * Turns a readable list of formations into binary formation records, a table of ball-dependent
 * target cells, and small pitch pictures. Parsing gathers everything into one FormationsSource and
 * refuses it unless every known code and both blends are present, so the builders take
 * completeness for granted. Each builder then works from that data alone and returns bytes or
 * shapes; only the last function touches the disk. The pictures are described as shape lists and
 * drawn by the general picture code.
 */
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
// Gives the position in kCodes, which is also the slot the parser stores the formation in, or -1
// for an unknown code. The match is exact, including case.
int CodeIndex(const std::string& code)
{
    for (int i = 0; i < formation_files::kCount; ++i)
        if (code == formation_files::kCodes[i]) return i;
    return -1;
}

// Packs one cell into six bytes: x in bytes 0 and 1, y in 2 and 3, the fine-grid flag in 4, and
// byte 5 left at zero. The formation records and the position table share this layout, so a change
// here changes both.
std::vector<uint8_t> Cell(int32_t x, int32_t y, bool fine)
{
    std::vector<uint8_t> out(6, 0);
    PutLittleEndian(out, 0, static_cast<uint16_t>(x), 2);
    PutLittleEndian(out, 2, static_cast<uint16_t>(y), 2);
    out[4] = fine ? 1 : 0;
    return out;
}

// Takes a word only if the whole of it is a number: "12a" stops after two of three characters and
// is refused. Text that isn't numeric and values too large for an int both throw inside stoi, and
// used = 0 sends them to the same message.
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

// Applies the same whole-word rule as ParseInt, so "0.5x" is refused rather than read as 0.5.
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

// Reads "5,8" as a cell of the coarse grid and "15,24,f" as one of the fine grid. A third part
// other than "f" is an error, not ignored.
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
    // The fine grid has three cells for each coarse one on both axes, 3 x 11 and 3 x 17. An x of
    // 20 is therefore valid only with the "f" suffix.
    const int32_t columns = fine ? 33 : 11, rows = fine ? 51 : 17;
    if (cell.x < 0 || cell.y < 0 || cell.x >= columns || cell.y >= rows)
        throw std::runtime_error(where + ": cell '" + word + "' lies off its grid");
    return cell;
}
} // namespace

// Lines may come in any order: each formation goes into the slot of its code, and the result
// follows the order of kCodes. Whether anything is missing can only be judged after the last line.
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
        // The first word tells the two kinds of line apart, and a blend line never reaches the '|'
        // splitting below. words[0] exists because empty lines were skipped.
        if (words[0] == "blend")
        {
            if (words.size() != 5)
                throw std::runtime_error(where + ": blend takes a selector and three values");
            // The selector is checked before it's used as an index into blendSeen and the blends.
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
        // A line that isn't empty splits into at least one field, so fields[0] exists. If it
        // starts with '|' the code is empty and is refused as unknown.
        const int index = CodeIndex(fields[0]);
        if (index < 0) throw std::runtime_error(where + ": unknown formation code '" + fields[0] + "'");
        if (seen[size_t(index)])
            throw std::runtime_error(where + ": formation " + fields[0] + " given twice");
        FormationSource formation;
        formation.code = fields[0];
        bool haveValues = false, haveCells = false;
        // The named fields after the code may come in either order.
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
                // The ten cells leave out the goalkeeper, whom FormationPictureSource places by
                // itself.
                if (list.size() != 10) throw std::runtime_error(where + ": cells takes ten cells");
                for (size_t i = 0; i < 10; ++i)
                    formation.cells[i] = ParseCell(list[i], where);
                haveCells = true;
            }
            else
                throw std::runtime_error(where + ": unknown field '" + key + "'");
        }
        // The flags are needed because a formation without its values field would otherwise pass
        // as three zeros.
        if (!haveValues || !haveCells)
            throw std::runtime_error(where + ": a formation needs values and cells");
        seen[size_t(index)] = true;
        byIndex[size_t(index)] = formation;
    }
    // Walks the codes in table order, so the message names the first missing one.
    for (int i = 0; i < formation_files::kCount; ++i)
        if (!seen[size_t(i)])
            throw std::runtime_error(sourceName + ": formation " + formation_files::kCodes[i] +
                                     " is missing");
    if (!blendSeen[0] || !blendSeen[1]) throw std::runtime_error(sourceName + ": both blends are required");
    source.formations = byIndex;
    return source;
}

// Lays out the record as 32 bytes left at zero, three 32-bit values at 32, 36 and 40, then ten
// six-byte cells from 44. The last cell starts at 98 and ends the record at byte 104.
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

// Moves the home cell toward the ball by a separate weight on each axis: 0 stays at home and 1
// reaches the ball's cell. With across 0.5, along 0.4 and push 1, home (2, 5) and ball (8, 10)
// give x = 2 + 3 = 5 and y = 5 + 2 + 1 = 8.
std::array<int32_t, 2> BlendTarget(const PositionBlend& blend, int32_t hx, int32_t hy, int32_t bx, int32_t by)
{
    const int32_t x = static_cast<int32_t>(std::lround(hx + blend.across * static_cast<float>(bx - hx)));
    const int32_t y =
        static_cast<int32_t>(std::lround(hy + blend.along * static_cast<float>(by - hy))) + blend.push;
    // Clamping comes last because the push can carry a target over the end of the pitch: home row
    // 16 with the ball there and a push of 1 gives 17, which becomes 16.
    return {std::clamp(x, 0, 10), std::clamp(y, 0, 16)};
}

std::vector<uint8_t> BuildPositionTableFile(const std::array<PositionBlend, 2>& blends)
{
    // Group g holds home cell (x, y) with g = 17 x + y: its selector 0 block, then its selector 1 block;
    // inside a block the ball cell (bx, by) is entry 17 bx + by.
    std::vector<std::vector<uint8_t>> groups;
    // The nesting order is the file format, with y running fastest in both the home and the ball
    // loops. Home (3, 4) is group 55; inside it, selector 1 with the ball at (5, 8) starts at byte
    // 1122 + 6 x 93 = 1680.
    for (int32_t hx = 0; hx < 11; ++hx)
        for (int32_t hy = 0; hy < 17; ++hy)
        {
            std::vector<uint8_t> group;
            group.reserve(formation_files::kGroupSize);
            for (int32_t s = 0; s < 2; ++s)
                for (int32_t bx = 0; bx < 11; ++bx)
                    for (int32_t by = 0; by < 17; ++by)
                    {
                        // Targets are on the coarse grid whatever grid the formations use, so the
                        // fine flag is written as 0.
                        const std::array<int32_t, 2> t = BlendTarget(blends[size_t(s)], hx, hy, bx, by);
                        const std::vector<uint8_t> cell = Cell(t[0], t[1], false);
                        group.insert(group.end(), cell.begin(), cell.end());
                    }
            groups.push_back(std::move(group));
        }
    return BuildRecordFile(formation_files::kGroupSize, groups);
}

namespace
{
// One formation cell is kPictureCell pixels; a fine cell a third of one.
constexpr int32_t kPictureCell = 6, kPictureColumns = 11, kPictureRows = 17, kMarkSize = 4;
// Colours are AARRGGBB with full alpha.
constexpr uint32_t kGrass = 0xFF287838, kLines = 0xFFE8F0E8, kOutline = 0xFF282828;
// The lines' colours: goalkeeper, defenders, midfielders, forwards (the screens' position colours).
constexpr uint32_t kLineColours[4] = {0xFF32CD32, 0xFF64C8FF, 0xFFFFFF64, 0xFFFF6432};

// Fills v in the order DrawShape reads it: left, top, width, height and, for a frame, the
// thickness. Both colours are the same because these shapes have no gradient.
PictureSource::Shape Shape(PictureSource::Shape::Kind kind, const std::string& name, int32_t x, int32_t y,
                           int32_t w, int32_t h, uint32_t colour, int32_t thickness = 0)
{
    PictureSource::Shape shape;
    shape.kind = kind;
    shape.name = name;
    shape.v[0] = x, shape.v[1] = y, shape.v[2] = w, shape.v[3] = h, shape.v[4] = thickness;
    shape.from = shape.to = colour;
    return shape;
}

// A place's mark: outlined, centred on its cell, the own goal at the bottom.
void AddMark(PictureSource& picture, const std::string& name, int32_t centreX, int32_t centreY,
             uint32_t colour)
{
    using Kind = PictureSource::Shape::Kind;
    // The mark is 4 pixels wide and its outline reaches one pixel further on each side, so
    // together they cover 6 x 6, one coarse cell. The outline is added first because later shapes
    // paint over earlier ones.
    const int32_t x = centreX - kMarkSize / 2, y = centreY - kMarkSize / 2;
    picture.shapes.push_back(
        Shape(Kind::Rect, name + " outline", x - 1, y - 1, kMarkSize + 2, kMarkSize + 2, kOutline));
    picture.shapes.push_back(Shape(Kind::Rect, name, x, y, kMarkSize, kMarkSize, colour));
}
} // namespace

// The order of the shapes is the order of painting: grass, then lines, then players. The grass
// covers all 66 x 102 pixels with an opaque colour, so no part of the picture stays transparent.
PictureSource FormationPictureSource(const FormationSource& formation)
{
    using Kind = PictureSource::Shape::Kind;
    PictureSource picture;
    picture.width = kPictureColumns * kPictureCell;
    picture.height = kPictureRows * kPictureCell;
    picture.shapes.push_back(Shape(Kind::Rect, "grass", 0, 0, picture.width, picture.height, kGrass));
    picture.shapes.push_back(
        Shape(Kind::Frame, "touch lines", 0, 0, picture.width, picture.height, kLines, 1));
    picture.shapes.push_back(
        Shape(Kind::Rect, "halfway line", 0, picture.height / 2, picture.width, 1, kLines));
    // A fine cell is 2 pixels wide and a coarse one 6. Coarse column 5 gives 30 + 3 = 33, and fine
    // column 16 gives 32 + 1 = 33, so the middle fine cell of a coarse cell has the same centre.
    const auto centre = [](int32_t cell, bool fine)
    { return fine ? cell * kPictureCell / 3 + kPictureCell / 6 : cell * kPictureCell + kPictureCell / 2; };
    // The goalkeeper has no cell in the source and stands in the middle column of the bottom row,
    // at pixel (33, 99).
    AddMark(picture, "goalkeeper", centre(kPictureColumns / 2, false), centre(kPictureRows - 1, false),
            kLineColours[0]);
    // Places are handed out to the lines in order: values 4 4 2 colour places 1 to 4 as defenders,
    // 5 to 8 as midfielders, and 9 and 10 as forwards. The parser doesn't check that the values
    // add up to ten, so the loop also stops when the cells run out.
    int32_t place = 0;
    for (size_t line = 0; line < formation.values.size(); ++line)
        for (int32_t n = 0; n < formation.values[line] && place < int32_t(formation.cells.size());
             ++n, ++place)
        {
            const FormationCellSource& cell = formation.cells[size_t(place)];
            // Rows are counted up from the own goal but pixels run down, so y is flipped within
            // the grid the cell belongs to. Coarse y = 8 and fine y = 25 both end at pixel 51.
            const int32_t rows = cell.fine ? kPictureRows * 3 : kPictureRows;
            AddMark(picture, "place " + std::to_string(place + 1), centre(cell.x, cell.fine),
                    centre(rows - 1 - cell.y, cell.fine), kLineColours[line + 1]);
        }
    return picture;
}

// Creates the folders it needs and writes the files one at a time, so an exception midway leaves
// the earlier ones in place.
void WriteFormationFiles(const FormationsSource& source, const std::string& assetsFolder)
{
    const std::filesystem::path folder(assetsFolder);
    std::filesystem::create_directories(folder);
    for (const FormationSource& formation : source.formations)
        WriteFileAtomically(folder / (formation.code + ".for"), BuildFormationFile(formation));
    WriteFileAtomically(folder / "posinfo.bin", BuildPositionTableFile(source.blends));
    const std::filesystem::path pictures = folder / "TEXTURES" / "PITCHES";
    std::filesystem::create_directories(pictures);
    // Pictures are numbered from 1 by formation number, which kFileIndexOfFormation maps to a
    // place in kCodes. The two orders are separate, so the loop index must not be used on kCodes
    // directly.
    for (int32_t number = 1; number <= formation_files::kCount; ++number)
    {
        const std::string code = formation_files::kCodes[formation_files::kFileIndexOfFormation[number - 1]];
        // Searches by code, so the result doesn't depend on the order of source.formations.
        for (const FormationSource& formation : source.formations)
            if (formation.code == code)
            {
                const std::string name = "FRM_" + std::to_string(number) + ".PNG";
                WriteFileAtomically(pictures / name,
                                    BuildPictureFile(*BuildPicture(FormationPictureSource(formation)), name));
            }
    }
}
} // namespace content
