// Readable picture sources (data/art/*.txt), compiled into picture files by `tolvane-content image`.
//
//   # a comment
//   size <width> <height>            the grid of characters
//   scale <n>                        optional: every character becomes n x n pixels (1 to 64)
//   colour <c> <AARRGGBB>            a legend entry: character c stands for that ARGB colour
//   gradient <c> vertical|horizontal <AARRGGBB> <AARRGGBB>
//                                    character c shades from the first colour (top or left edge of the
//                                    scaled picture) to the second (bottom or right edge)
//   output <name>...                 the files to write, each kind by its extension: .qmg .png .tga .bmp
//                                    .jpg .dds (a .dds file carries the whole level chain)
//   rows                             then exactly <height> lines of <width> legend characters
//   rect <name> <x> <y> <w> <h> <AARRGGBB> [to <AARRGGBB> vertical|horizontal] [radius <r>]
//                                    a filled rectangle in pixels of the scaled picture, optionally graded
//                                    and with rounded corners
//   frame <name> <x> <y> <w> <h> <thickness> <AARRGGBB> [radius <r>]
//                                    the rectangle's border only
//   triangle <name> <x0> <y0> <x1> <y1> <x2> <y2> <AARRGGBB>
//                                    the pixels whose centres lie inside the triangle
//
// A source of shapes needs no rows: its picture starts transparent. Shapes are drawn in order over the rows;
// their names say what each cut-out is for and must not repeat.
//
// Any fault of the source throws std::runtime_error naming the source and the line.
#pragma once

#include "engine/image/q_image.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace content
{
struct PictureSource
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t scale = 1;
    std::vector<std::string> outputs;
    std::vector<std::string> rows;

    struct Entry
    {
        char character;
        uint32_t from; // ARGB
        uint32_t to;   // the same as from for a plain colour
        bool gradient;
        bool vertical;
    };
    std::vector<Entry> legend;

    struct Shape
    {
        enum class Kind
        {
            Rect,
            Frame,
            Triangle
        } kind;
        std::string name;
        int32_t v[6] = {}; // rect and frame: x, y, w, h, thickness; triangle: three corners
        int32_t radius = 0;
        uint32_t from = 0, to = 0;
        bool gradient = false, vertical = false;
    };
    std::vector<Shape> shapes;
};

PictureSource ParsePictureSource(const std::string& text, const std::string& sourceName);

// The picture at its scaled size, ARGB_8888.
std::unique_ptr<Quarry_lib::qImage> BuildPicture(const PictureSource& source);

// The bytes of one output file, chosen by the name's extension (std::invalid_argument for another).
std::vector<uint8_t> BuildPictureFile(const Quarry_lib::qImage& picture, const std::string& outputName);

// `tolvane-content image <source> <output folder>`: writes every output the source names into the folder.
int RunImageCommand(const std::vector<std::string>& args);
} // namespace content
