/*
 * Draws small emblems as lists of simple shapes and returns them as PNG bytes. Badges go through
 * Shield with a field and a stripe colour, while a flag is built from bands chosen by a hash of
 * the name. Both end in Png, which renders the list and encodes it. Nothing random or stored takes
 * part, so the same input leads to the same list of shapes.
 */
#include "tools/content/emblem_pictures.h"

#include "game/world/kit_colours.h"
#include "tools/content/image_source.h"
#include "tools/content/source_text.h"

namespace content
{
namespace
{
constexpr uint32_t kOutline = 0xFF14181Cu;

uint32_t Argb(int32_t a, int32_t r, int32_t g, int32_t b)
{
    // The casts come before the shifts because an alpha of 255 shifted by 24 would not fit a
    // signed 32-bit integer. Nothing is masked, so each part must be within 0..255.
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

uint32_t KitArgb(const std::string& name)
{
    int32_t a = 0, r = 0, g = 0, b = 0;
    const int32_t code = KitColourFromName(name.c_str());
    if (code == 0 || !GetKitColourARGB(code, &a, &r, &g, &b)) return 0xFF808080u;
    return Argb(a, r, g, b);
}

uint32_t ContrastArgb(const std::string& name)
{
    int32_t a = 0, r = 0, g = 0, b = 0;
    if (!GetKitContrastARGB(KitColourFromName(name.c_str()), &a, &r, &g, &b)) return 0xFFFFFFFFu;
    return Argb(a, r, g, b);
}

PictureSource::Shape Rect(const char* name, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour,
                          int32_t radius = 0)
{
    PictureSource::Shape shape{PictureSource::Shape::Kind::Rect, name};
    shape.v[0] = x;
    shape.v[1] = y;
    shape.v[2] = w;
    shape.v[3] = h;
    shape.radius = radius;
    shape.from = shape.to = colour;
    return shape;
}

PictureSource::Shape Triangle(const char* name, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
                              int32_t y2, uint32_t colour)
{
    PictureSource::Shape shape{PictureSource::Shape::Kind::Triangle, name};
    const int32_t corners[6] = {x0, y0, x1, y1, x2, y2};
    for (int i = 0; i < 6; ++i)
        shape.v[i] = corners[i];
    shape.from = shape.to = colour;
    return shape;
}

std::vector<uint8_t> Png(PictureSource source)
{
    return BuildPictureFile(*BuildPicture(source), "emblem.png");
}

// A 64 x 64 shield: a dark outline, the field, and a stripe down its middle.
std::vector<uint8_t> Shield(uint32_t field, uint32_t stripe)
{
    PictureSource source;
    source.width = source.height = 64;
    // Listed from back to front. The field lies 3 pixels inside the outline at the sides, 9..55
    // against 6..58, and the stripe spans 26..38 around the middle at 32. Each point starts above
    // the lower edge of its rectangle, so no gap shows between them.
    source.shapes = {
        Rect("outline_top", 6, 2, 52, 40, kOutline, 7),  Triangle("outline_point", 6, 38, 58, 38, 32, 63, kOutline),
        Rect("field_top", 9, 5, 46, 35, field, 5),       Triangle("field_point", 9, 39, 55, 39, 32, 59, field),
        Rect("stripe_top", 26, 5, 12, 35, stripe),       Triangle("stripe_point", 26, 39, 38, 39, 32, 50, stripe),
    };
    return Png(std::move(source));
}
} // namespace

std::vector<uint8_t> BuildClubBadgePng(const std::vector<std::string>& kit)
{
    const std::string first = kit.empty() ? std::string() : kit[0];
    const uint32_t field = KitArgb(first);
    uint32_t stripe = kit.size() > 1 ? KitArgb(kit[1]) : field;
    // Compares colours rather than names, so two names that resolve to the same colour also get a
    // contrasting stripe.
    if (stripe == field) stripe = ContrastArgb(first);
    return Shield(field, stripe);
}

std::vector<uint8_t> BuildCountryFlagPng(const std::string& name)
{
    // The hash picks by position, so adding, removing or reordering entries changes the flags of
    // existing countries.
    static const uint32_t kFlagColours[] = {0xFFC8102E, 0xFFFFFFFF, 0xFF003DA5, 0xFF009A44, 0xFFFFCD00,
                                            0xFF101010, 0xFFEF7D00, 0xFF6CACE4, 0xFF7A263A};
    constexpr uint32_t kCount = sizeof kFlagColours / sizeof kFlagColours[0];
    const uint32_t h = Fnv1a(name);
    // Three different colours, so no flag is a single block.
    const uint32_t first = h % kCount;
    // The offset is 1..8 among nine colours, so second never comes back to first. For a hash of
    // 0x01020304, first is 4, the offset is 1 + 3, and second is 8.
    const uint32_t second = (first + 1 + (h >> 8) % (kCount - 1)) % kCount;
    uint32_t third = (h >> 16) % kCount;
    // A clash gives the pattern first, second, first, so neighbouring bands still differ.
    if (third == first || third == second) third = first;
    const bool vertical = (h >> 24) & 1;

    PictureSource source;
    source.width = 48;
    source.height = 32;
    const uint32_t bands[3] = {kFlagColours[first], kFlagColours[second], kFlagColours[third]};
    static const char* const kNames[3] = {"band_1", "band_2", "band_3"};
    for (int band = 0; band < 3; ++band)
    {
        // Multiplying before dividing makes the bands meet exactly and end at the edge: 0, 16, 32,
        // 48 across, or 0, 10, 21, 32 down.
        const int32_t from = band * (vertical ? 48 : 32) / 3, to = (band + 1) * (vertical ? 48 : 32) / 3;
        source.shapes.push_back(vertical ? Rect(kNames[band], from, 0, to - from, 32, bands[band])
                                         : Rect(kNames[band], 0, from, 48, to - from, bands[band]));
    }
    PictureSource::Shape edge{PictureSource::Shape::Kind::Frame, "edge"};
    edge.v[2] = 48;
    edge.v[3] = 32;
    edge.v[4] = 1;
    edge.from = edge.to = kOutline;
    source.shapes.push_back(edge);
    return Png(std::move(source));
}

std::vector<uint8_t> BuildNoClubBadgePng()
{
    return Shield(0xFF5A6068u, 0xFF5A6068u);
}
} // namespace content
