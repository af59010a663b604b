/*
 * Reads a small text language for pictures, draws the result into a 32-bit image and encodes it in
 * the format each output name asks for. A picture comes from rows of legend characters, from named
 * shapes, or from rows with shapes painted on top. The parser enforces the rules that drawing
 * relies on, such as full-width rows, known characters and bounded sizes, so the drawing code
 * doesn't check them again. The command draws the image once and encodes it separately for each
 * output.
 */
#include "tools/content/image_source.h"

#include "tools/content/archive_packer.h"
#include "tools/content/image_writers.h"
#include "tools/content/source_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
using Quarry_lib::qImage;
using Quarry_lib::qImageFormat;

// The cast matters because std::tolower is undefined for a negative char, which bytes above 127
// can be.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Keeps the dot and looks only at the last one, so "a.b.PNG" gives ".png"; a name without a dot
// gives an empty string.
std::string Extension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : Lower(name.substr(dot));
}

// Alpha is byte 3 of each pixel, the order in which BuildPicture writes them. Another format or an
// unreadable level counts as not opaque, which makes the caller keep the alpha channel.
bool IsOpaque(const qImage& picture)
{
    Quarry_lib::qImageLevelInfo level;
    if (picture.GetFormat() != qImageFormat::ARGB_8888 || !picture.GetLevel(0, level)) return false;
    for (int32_t y = 0; y < level.height; ++y)
        for (int32_t x = 0; x < level.width; ++x)
            if (level.pixels[static_cast<size_t>(y) * level.pitch + 4 * static_cast<size_t>(x) + 3] != 255)
                return false;
    return true;
}

uint32_t Mix(uint32_t from, uint32_t to, double t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
    }
    return out;
}
} // namespace

// Works in two phases: keyword lines up to "rows", then every line taken literally as picture
// data. Size, legend and scale therefore have to come before the rows, while the keyword lines may
// otherwise be mixed freely.
PictureSource ParsePictureSource(const std::string& text, const std::string& sourceName)
{
    PictureSource source;
    std::istringstream in(text);
    int number = 0;
    // Returns the exception instead of throwing it, so the throw stays visible at each call. The
    // line number is captured by reference and is the current one.
    const auto fault = [&](const std::string& message)
    { return std::runtime_error(sourceName + ":" + std::to_string(number) + ": " + message); };
    const auto parseInt = [&](const std::string& word, int32_t low, int32_t high)
    {
        // The limit of six digits keeps std::stoi from overflowing, so only the range check below
        // is left to fail.
        if (word.empty() || word.size() > 6 || word.find_first_not_of("0123456789") != std::string::npos)
            throw fault("'" + word + "' is not a number");
        const int32_t value = std::stoi(word);
        if (value < low || value > high)
            throw fault(word + " is outside " + std::to_string(low) + " to " + std::to_string(high));
        return value;
    };
    const auto parseColour = [&](const std::string& word)
    {
        // Exactly eight digits are required, so a colour without its alpha part is refused rather
        // than read as transparent.
        if (word.size() != 8 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw fault("'" + word + "' is not an AARRGGBB colour");
        return static_cast<uint32_t>(std::stoul(word, nullptr, 16));
    };
    const auto parseCharacter = [&](const std::string& word)
    {
        if (word.size() != 1) throw fault("'" + word + "' is not one character");
        // Legend characters are unique, so the lookup in BuildPicture has only one entry to find.
        for (const PictureSource::Entry& e : source.legend)
            if (e.character == word[0]) throw fault("'" + word + "' is in the legend twice");
        return word[0];
    };

    bool inRows = false;
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        // Rows are compared with the width exactly, so a leftover '\r' would make each one a
        // character too long.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Rows are neither trimmed nor checked for comments, so '#' can be a legend character. An
        // empty line among them counts as a row and fails the width check.
        if (inRows)
        {
            // Once all rows are read, only blank lines may follow.
            if (static_cast<int32_t>(source.rows.size()) == source.height)
            {
                if (Trim(line).empty()) continue;
                throw fault("more rows than the size says");
            }
            if (static_cast<int32_t>(line.size()) != source.width)
                throw fault("a row of " + std::to_string(line.size()) + " characters, not " +
                            std::to_string(source.width));
            // Checking each character here lets BuildPicture use its legend lookup without testing
            // for a miss.
            for (char c : line)
                if (std::none_of(source.legend.begin(), source.legend.end(),
                                 [c](const PictureSource::Entry& e) { return e.character == c; }))
                    throw fault(std::string("'") + c + "' is not in the legend");
            source.rows.push_back(line);
            continue;
        }
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const std::vector<std::string> words = Words(trimmed);
        const std::string& key = words[0];
        const size_t n = words.size();
        // Each branch tests the word count along with the keyword, so a known keyword with too few
        // or too many words ends at the general "cannot read" message.
        if (key == "size" && n == 3)
        {
            source.width = parseInt(words[1], 1, 4096);
            source.height = parseInt(words[2], 1, 4096);
        }
        else if (key == "scale" && n == 2)
            source.scale = parseInt(words[1], 1, 64);
        else if (key == "colour" && n == 3)
        {
            const char c = parseCharacter(words[1]);
            const uint32_t colour = parseColour(words[2]);
            // A plain colour is stored with both ends equal and no gradient, in the same entry
            // type as a gradient.
            source.legend.push_back({c, colour, colour, false, false});
        }
        else if (key == "gradient" && n == 5)
        {
            const char c = parseCharacter(words[1]);
            if (words[2] != "vertical" && words[2] != "horizontal")
                throw fault("a gradient runs vertical or horizontal");
            source.legend.push_back(
                {c, parseColour(words[3]), parseColour(words[4]), true, words[2] == "vertical"});
        }
        else if (key == "output" && n >= 2)
        {
            for (size_t i = 1; i < n; ++i)
            {
                const std::string& name = words[i];
                // Plain file names only: a source never steers a write outside its output folder.
                if (name.find_first_of("/\\:") != std::string::npos || name[0] == '.')
                    throw fault("'" + name + "' is not a plain file name");
                // These are the extensions BuildPictureFile has a branch for. A new format needs
                // both places, or it is refused here or fails only when written.
                const std::string ext = Extension(name);
                if (ext != ".qmg" && ext != ".png" && ext != ".tga" && ext != ".bmp" && ext != ".jpg" &&
                    ext != ".dds")
                    throw fault("'" + name + "': no writer for that extension");
                source.outputs.push_back(name);
            }
        }
        else if ((key == "rect" && n >= 7) || (key == "frame" && n >= 8) || (key == "triangle" && n == 9))
        {
            PictureSource::Shape shape{};
            shape.kind = key == "rect"    ? PictureSource::Shape::Kind::Rect
                         : key == "frame" ? PictureSource::Shape::Kind::Frame
                                          : PictureSource::Shape::Kind::Triangle;
            shape.name = words[1];
            for (const PictureSource::Shape& other : source.shapes)
                if (other.name == shape.name) throw fault("the shape '" + shape.name + "' is there twice");
            // A rect takes left, top, width and height; a frame adds its thickness; a triangle
            // takes three x, y pairs.
            const size_t numbers = key == "rect" ? 4 : (key == "frame" ? 5 : 6);
            for (size_t i = 0; i < numbers; ++i)
                shape.v[i] = parseInt(words[2 + i], key == "triangle" ? -4096 : 0, 4096);
            size_t at = 2 + numbers;
            // Both ends start as the one colour given; only a rect's "to" option changes the
            // second.
            shape.from = shape.to = parseColour(words[at++]);
            // Options may come in any order, and each moves at past its own words. In "rect a 0 0
            // 64 32 FF000000 to FFFFFFFF vertical radius 4" the loop starts at word 7, goes to 10
            // after the gradient and to 12, the end, after the radius.
            while (at < n)
            {
                if (words[at] == "to" && key == "rect" && at + 2 < n)
                {
                    shape.to = parseColour(words[at + 1]);
                    if (words[at + 2] != "vertical" && words[at + 2] != "horizontal")
                        throw fault("a gradient runs vertical or horizontal");
                    shape.gradient = true;
                    shape.vertical = words[at + 2] == "vertical";
                    at += 3;
                }
                else if (words[at] == "radius" && key != "triangle" && at + 1 < n)
                {
                    shape.radius = parseInt(words[at + 1], 0, 2048);
                    at += 2;
                }
                else
                    throw fault("cannot read '" + trimmed + "'");
            }
            source.shapes.push_back(shape);
        }
        else if (key == "rows" && n == 1)
        {
            // A width of 0 means no size line was read, since parseInt accepts nothing below 1
            // there.
            if (source.width == 0) throw fault("rows before size");
            inRows = true;
        }
        else
            throw fault("cannot read '" + trimmed + "'");
    }
    // These checks run after the last line, so their messages carry its number.
    if (source.width == 0) throw fault("no size");
    // Shapes alone are enough for a picture; the rows are needed only when there are none.
    if (!inRows && source.shapes.empty()) throw fault("no rows");
    if (inRows && static_cast<int32_t>(source.rows.size()) != source.height)
        throw fault(std::to_string(source.rows.size()) + " rows, not " + std::to_string(source.height));
    // Checked at the end because size and scale may come in either order.
    if (static_cast<int64_t>(source.width) * source.scale > Quarry_lib::kqImageMaxSide ||
        static_cast<int64_t>(source.height) * source.scale > Quarry_lib::kqImageMaxSide)
        throw fault("the scaled picture is too large");
    return source;
}

namespace
{
// Inside a rectangle whose corners are rounded to radius r (pixel centres).
bool InsideRounded(int32_t x, int32_t y, int32_t left, int32_t top, int32_t w, int32_t h, int32_t r)
{
    // The right and bottom edges are exclusive. A width or height of zero or less contains no
    // pixel, which DrawShape relies on for thick frames.
    if (x < left || y < top || x >= left + w || y >= top + h) return false;
    // Limiting the radius to half the shorter side keeps the lower bound of each clamp below from
    // passing the upper one, which std::clamp doesn't allow.
    r = std::min({r, w / 2, h / 2});
    if (r <= 0) return true;
    const double px = x + 0.5, py = y + 0.5;
    // (cx, cy) is the nearest point of the rectangle shrunk by r, so a pixel is inside when it
    // lies within r of it. For an 8 x 8 square with r = 4, pixel (0, 0) has a squared distance of
    // 24.5 against 16 and is cut; pixel (1, 1) has 12.5 and stays.
    const double cx = std::clamp(px, double(left + r), double(left + w - r));
    const double cy = std::clamp(py, double(top + r), double(top + h - r));
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= double(r) * r;
}

// The cross product of the edge a to b with the vector from a to the point: its sign tells which
// side the point lies on, and zero means on the line.
double Edge(double ax, double ay, double bx, double by, double px, double py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Tests every pixel of the picture against the shape and calls put for those inside, so a shape
// hanging over the border is simply cut. Coordinates are in finished pixels and are not multiplied
// by the source's scale.
template <class Put> void DrawShape(const PictureSource::Shape& s, int32_t width, int32_t height, Put put)
{
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            bool inside = false;
            double t = 0.0;
            switch (s.kind)
            {
            case PictureSource::Shape::Kind::Rect:
                inside = InsideRounded(x, y, s.v[0], s.v[1], s.v[2], s.v[3], s.radius);
                if (s.gradient)
                {
                    // Dividing by span - 1 gives the last pixel exactly the end colour: over 5
                    // rows t is 0, 0.25, 0.5, 0.75 and 1. A span of one pixel keeps the start
                    // colour.
                    const int32_t along = s.vertical ? y - s.v[1] : x - s.v[0];
                    const int32_t span = s.vertical ? s.v[3] : s.v[2];
                    t = span > 1 ? static_cast<double>(along) / (span - 1) : 0.0;
                }
                break;
            case PictureSource::Shape::Kind::Frame:
            {
                const int32_t k = s.v[4];
                // A frame is the outer shape minus the same shape shrunk by k on every side, with
                // its corner radius reduced by k so the border keeps its width round the corners.
                // When 2k reaches the width or height the inner part is empty and the frame is
                // solid.
                inside = InsideRounded(x, y, s.v[0], s.v[1], s.v[2], s.v[3], s.radius) &&
                         !InsideRounded(x, y, s.v[0] + k, s.v[1] + k, s.v[2] - 2 * k, s.v[3] - 2 * k,
                                        std::max(0, s.radius - k));
                break;
            }
            case PictureSource::Shape::Kind::Triangle:
            {
                const double px = x + 0.5, py = y + 0.5;
                const double e0 = Edge(s.v[0], s.v[1], s.v[2], s.v[3], px, py);
                const double e1 = Edge(s.v[2], s.v[3], s.v[4], s.v[5], px, py);
                const double e2 = Edge(s.v[4], s.v[5], s.v[0], s.v[1], px, py);
                // Accepting all signs positive or all negative lets the corners be given in either
                // turning direction. Pixel centres exactly on an edge count as inside.
                inside = (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
                break;
            }
            }
            if (inside) put(x, y, s.gradient ? Mix(s.from, s.to, t) : s.from);
        }
}
} // namespace

// Fills the whole image first, from the rows or with transparent black, and then paints the
// shapes. It expects a source that keeps the parser's rules, or one built in code without rows.
std::unique_ptr<qImage> BuildPicture(const PictureSource& source)
{
    const int32_t width = source.width * source.scale, height = source.height * source.scale;
    auto picture = std::make_unique<qImage>(width, height, 1, qImageFormat::ARGB_8888);
    Quarry_lib::qImageLevelInfo level;
    if (!picture->GetLevel(0, level)) throw std::runtime_error("picture: cannot make the image");
    // Stores the colour with its lowest byte first, so the bytes are blue, green, red and alpha.
    // It replaces the pixel without blending: a half-transparent shape leaves its own alpha, not a
    // mix with what lay below.
    auto put = [&](int32_t x, int32_t y, uint32_t colour)
    {
        uint8_t* p = level.pixels + static_cast<size_t>(y) * level.pitch + 4 * static_cast<size_t>(x);
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<uint8_t>(colour >> (8 * i));
    };
    // The test on rows in the loop condition means that either this fill or the next one runs, not
    // both.
    for (int32_t y = 0; y < height && source.rows.empty(); ++y)
        for (int32_t x = 0; x < width; ++x)
            put(x, y, 0);
    for (int32_t y = 0; y < height && !source.rows.empty(); ++y)
    {
        // Dividing by the scale repeats each character as a block: at scale 3, pixels 0 to 2 read
        // character 0 and pixels 3 to 5 character 1.
        const std::string& row = source.rows[static_cast<size_t>(y / source.scale)];
        for (int32_t x = 0; x < width; ++x)
        {
            const char c = row[static_cast<size_t>(x / source.scale)];
            const auto entry = std::find_if(source.legend.begin(), source.legend.end(),
                                            [c](const PictureSource::Entry& e) { return e.character == c; });
            uint32_t colour = entry->from;
            if (entry->gradient)
            {
                // A legend gradient runs over the whole scaled picture, not over each patch of the
                // character, so separate patches line up and the colour also changes inside a
                // scaled block.
                const int32_t along = entry->vertical ? y : x, span = entry->vertical ? height : width;
                colour =
                    Mix(entry->from, entry->to, span > 1 ? static_cast<double>(along) / (span - 1) : 0.0);
            }
            put(x, y, colour);
        }
    }
    // Later shapes cover earlier ones, so the order in the source matters.
    for (const PictureSource::Shape& shape : source.shapes)
        DrawShape(shape, width, height, put);
    return picture;
}

// Picks the encoder by extension, ignoring case. Only PNG and BMP get the reduced copy for opaque
// pictures; the other formats start from the full 32-bit image.
std::vector<uint8_t> BuildPictureFile(const qImage& picture, const std::string& outputName)
{
    const std::string ext = Extension(outputName);
    // A picture without transparency is written without an alpha channel where the format allows.
    std::unique_ptr<qImage> rgb;
    if (IsOpaque(picture) && (ext == ".png" || ext == ".bmp"))
    {
        // rgb stays null when the alpha is kept, and the branches below use that to choose between
        // the copy and the original.
        rgb = picture.Convert(ext == ".png" ? qImageFormat::BGR_888 : qImageFormat::RGB_888);
        if (rgb == nullptr) throw std::runtime_error("picture: cannot drop the alpha channel");
    }
    if (ext == ".qmg") return BuildQmgFile(picture);
    if (ext == ".png") return BuildPngFile(rgb ? *rgb : picture);
    if (ext == ".tga") return BuildTgaFile(picture, TgaOptions{.runLength = true});
    if (ext == ".bmp") return rgb ? BuildBmpFile(*rgb) : BuildBmpFile(picture, {}, true);
    if (ext == ".jpg") return BuildJpegFile(picture);
    if (ext == ".dds")
    {
        const int32_t side = std::max(picture.GetWidth(), picture.GetHeight());
        int32_t levels = 1;
        // Counts levels until the longer side has shrunk to one pixel: 64 x 16 gives 7, for 64,
        // 32, 16, 8, 4, 2 and 1.
        while ((side >> levels) > 0)
            ++levels;
        const std::unique_ptr<qImage> chain = picture.Convert(
            picture.GetWidth(), picture.GetHeight(), levels, qImageFormat::ARGB_8888,
            Quarry_lib::qImageFilter::Box, Quarry_lib::qImageWindow::None, Quarry_lib::qImageDither::None);
        if (chain == nullptr) throw std::runtime_error("picture: cannot build the level chain");
        return BuildDdsFile(*chain);
    }
    throw std::invalid_argument("'" + outputName + "': no writer for that extension");
}

// The source is parsed and drawn before the folder is created, so a faulty one leaves nothing on
// disk. A source without an output line is accepted and writes no file.
int RunImageCommand(const std::vector<std::string>& args)
{
    for (const std::string& a : args)
        if (a.rfind("--", 0) == 0) throw std::invalid_argument("image: unknown option " + a);
    if (args.size() != 2) throw std::invalid_argument("image: expected a source and an output folder");
    std::ifstream in(args[0], std::ios::binary);
    if (!in) throw std::runtime_error(args[0] + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    const PictureSource source = ParsePictureSource(text.str(), args[0]);
    const std::unique_ptr<qImage> picture = BuildPicture(source);
    const std::filesystem::path folder(args[1]);
    std::filesystem::create_directories(folder);
    for (const std::string& name : source.outputs)
        WriteFileAtomically(folder / name, BuildPictureFile(*picture, name));
    return 0;
}
} // namespace content
