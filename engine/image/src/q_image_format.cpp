/*
 * Expands a hand-written list of pixel layouts into one descriptor per format and answers
 * questions about depth, channel width, channel position and name. The list, the built table and
 * the format value share one numbering, so a row's place in the list must equal its enum value.
 * The table is built once, on the first descriptor query or by qImageFormat_BuildTable, and is
 * read-only afterwards. Queries given a format out of range are answered from row 0, the UNKNOWN
 * row.
 */
#include "engine/image/q_image_format.h"

#include "engine/image/src/q_image_codec.h"

#include <initializer_list>

namespace Quarry_lib
{

namespace
{

using C = qImageChannel;

// One channel's place in a packed pixel: it fills the given number of bits, counted up from shift.
// In RGB_565 red has 5 bits at shift 11, so it covers bits 11 to 15.
struct sField
{
    C channel;
    int32_t bits;
    int32_t shift;
};

// The two lists refer to arrays that live as long as kRows itself. Copying a row copies only those
// references, not the elements.
struct sRow
{
    const char* name;
    int32_t bitsPerPixel;
    // Where the fields have distinct shifts, this runs from the most significant channel down.
    // Build copies it entry by entry into desc.fieldOrder, so a row must not list more channels
    // than that array holds.
    std::initializer_list<C> order;
    std::initializer_list<sField> fields;
};

// Field order lists begin with an X of no bits where the fields fill a 16- or 24-bit pixel on their own.
const sRow kRows[kqImageFormatCount] = {
    {"UNKNOWN", 0, {}, {}},
    {"PAL_1", 1, {C::PAL}, {{C::PAL, 1, 0}}},
    {"PAL_4", 4, {C::PAL}, {{C::PAL, 4, 0}}},
    {"PAL_8", 8, {C::PAL}, {{C::PAL, 8, 0}}},
    {"RGB_565", 16, {C::X, C::R, C::G, C::B}, {{C::R, 5, 11}, {C::G, 6, 5}, {C::B, 5, 0}}},
    {"BGR_565", 16, {C::X, C::B, C::G, C::R}, {{C::B, 5, 11}, {C::G, 6, 5}, {C::R, 5, 0}}},
    {"RGBX_4444", 16, {C::R, C::G, C::B, C::X}, {{C::R, 4, 12}, {C::G, 4, 8}, {C::B, 4, 4}, {C::X, 4, 0}}},
    {"BGRX_4444", 16, {C::B, C::G, C::R, C::X}, {{C::B, 4, 12}, {C::G, 4, 8}, {C::R, 4, 4}, {C::X, 4, 0}}},
    {"RGBA_4444", 16, {C::R, C::G, C::B, C::A}, {{C::R, 4, 12}, {C::G, 4, 8}, {C::B, 4, 4}, {C::A, 4, 0}}},
    {"BGRA_4444", 16, {C::B, C::G, C::R, C::A}, {{C::B, 4, 12}, {C::G, 4, 8}, {C::R, 4, 4}, {C::A, 4, 0}}},
    {"XRGB_4444", 16, {C::X, C::R, C::G, C::B}, {{C::X, 4, 12}, {C::R, 4, 8}, {C::G, 4, 4}, {C::B, 4, 0}}},
    {"XBGR_4444", 16, {C::X, C::B, C::G, C::R}, {{C::X, 4, 12}, {C::B, 4, 8}, {C::G, 4, 4}, {C::R, 4, 0}}},
    {"ARGB_4444", 16, {C::A, C::R, C::G, C::B}, {{C::A, 4, 12}, {C::R, 4, 8}, {C::G, 4, 4}, {C::B, 4, 0}}},
    {"ABGR_4444", 16, {C::A, C::B, C::G, C::R}, {{C::A, 4, 12}, {C::B, 4, 8}, {C::G, 4, 4}, {C::R, 4, 0}}},
    {"RGBX_5551", 16, {C::R, C::G, C::B, C::X}, {{C::R, 5, 11}, {C::G, 5, 6}, {C::B, 5, 1}, {C::X, 1, 0}}},
    {"BGRX_5551", 16, {C::B, C::G, C::R, C::X}, {{C::B, 5, 11}, {C::G, 5, 6}, {C::R, 5, 1}, {C::X, 1, 0}}},
    {"RGBA_5551", 16, {C::R, C::G, C::B, C::A}, {{C::R, 5, 11}, {C::G, 5, 6}, {C::B, 5, 1}, {C::A, 1, 0}}},
    {"BGRA_5551", 16, {C::B, C::G, C::R, C::A}, {{C::B, 5, 11}, {C::G, 5, 6}, {C::R, 5, 1}, {C::A, 1, 0}}},
    {"XRGB_1555", 16, {C::X, C::R, C::G, C::B}, {{C::X, 1, 15}, {C::R, 5, 10}, {C::G, 5, 5}, {C::B, 5, 0}}},
    {"XBGR_1555", 16, {C::X, C::B, C::G, C::R}, {{C::X, 1, 15}, {C::B, 5, 10}, {C::G, 5, 5}, {C::R, 5, 0}}},
    {"ARGB_1555", 16, {C::A, C::R, C::G, C::B}, {{C::A, 1, 15}, {C::R, 5, 10}, {C::G, 5, 5}, {C::B, 5, 0}}},
    {"ABGR_1555", 16, {C::A, C::B, C::G, C::R}, {{C::A, 1, 15}, {C::B, 5, 10}, {C::G, 5, 5}, {C::R, 5, 0}}},
    {"RGB_888", 24, {C::X, C::R, C::G, C::B}, {{C::R, 8, 16}, {C::G, 8, 8}, {C::B, 8, 0}}},
    {"BGR_888", 24, {C::X, C::B, C::G, C::R}, {{C::B, 8, 16}, {C::G, 8, 8}, {C::R, 8, 0}}},
    {"RGBX_8888", 32, {C::R, C::G, C::B, C::X}, {{C::R, 8, 24}, {C::G, 8, 16}, {C::B, 8, 8}, {C::X, 8, 0}}},
    {"BGRX_8888", 32, {C::B, C::G, C::R, C::X}, {{C::B, 8, 24}, {C::G, 8, 16}, {C::R, 8, 8}, {C::X, 8, 0}}},
    {"RGBA_8888", 32, {C::R, C::G, C::B, C::A}, {{C::R, 8, 24}, {C::G, 8, 16}, {C::B, 8, 8}, {C::A, 8, 0}}},
    {"BGRA_8888", 32, {C::B, C::G, C::R, C::A}, {{C::B, 8, 24}, {C::G, 8, 16}, {C::R, 8, 8}, {C::A, 8, 0}}},
    {"XRGB_8888", 32, {C::X, C::R, C::G, C::B}, {{C::X, 8, 24}, {C::R, 8, 16}, {C::G, 8, 8}, {C::B, 8, 0}}},
    {"XBGR_8888", 32, {C::X, C::B, C::G, C::R}, {{C::X, 8, 24}, {C::B, 8, 16}, {C::G, 8, 8}, {C::R, 8, 0}}},
    {"ARGB_8888", 32, {C::A, C::R, C::G, C::B}, {{C::A, 8, 24}, {C::R, 8, 16}, {C::G, 8, 8}, {C::B, 8, 0}}},
    {"ABGR_8888", 32, {C::A, C::B, C::G, C::R}, {{C::A, 8, 24}, {C::B, 8, 16}, {C::G, 8, 8}, {C::R, 8, 0}}},
    {"A_8", 8, {C::A}, {{C::A, 8, 0}}},
    {"Z_16", 16, {C::Z}, {{C::Z, 16, 0}}},
    {"Z_32", 32, {C::Z}, {{C::Z, 32, 0}}},
    // Block formats: the bits are the 4 x 4 block average and the channels give the nominal precision only.
    {"COMP_DXT1", 4, {C::R, C::G, C::B, C::A}, {{C::R, 5, 0}, {C::G, 5, 0}, {C::B, 5, 0}, {C::A, 1, 0}}},
    {"COMP_DXT2", 8, {C::R, C::G, C::B, C::A}, {{C::R, 5, 0}, {C::G, 5, 0}, {C::B, 5, 0}, {C::A, 4, 0}}},
    {"COMP_DXT3", 8, {C::R, C::G, C::B, C::A}, {{C::R, 5, 0}, {C::G, 5, 0}, {C::B, 5, 0}, {C::A, 4, 0}}},
    {"COMP_DXT4", 8, {C::R, C::G, C::B, C::A}, {{C::R, 5, 0}, {C::G, 5, 0}, {C::B, 5, 0}, {C::A, 8, 0}}},
    {"COMP_DXT5", 8, {C::R, C::G, C::B, C::A}, {{C::R, 5, 0}, {C::G, 5, 0}, {C::B, 5, 0}, {C::A, 8, 0}}},
    {"UV_88", 16, {C::U, C::V}, {{C::U, 8, 8}, {C::V, 8, 0}}},
    {"VU_88", 16, {C::V, C::U}, {{C::V, 8, 8}, {C::U, 8, 0}}},
    {"Z_24_S_8", 32, {C::Z, C::STENCIL}, {{C::Z, 24, 8}, {C::STENCIL, 8, 0}}},
    {"RGBE_8888",
     32,
     {C::R, C::G, C::B, C::EXPONENT},
     {{C::R, 8, 24}, {C::G, 8, 16}, {C::B, 8, 8}, {C::EXPONENT, 8, 0}}},
};

// Indexed by channel value, so the order must follow qImageChannel. Entry 0 also serves for values
// out of range.
const char* const kChannelNames[kqImageChannelCount] = {
    "UNKNOWN", "X", "PAL", "R", "G", "B", "A", "U", "V", "W", "Z", "STENCIL", "LUMINANCE", "EXPONENT"};

// The struct lets Build return the array by value, which C++ does not allow for a bare array.
struct sTable
{
    qImageFormatDesc rows[kqImageFormatCount];
};

sTable Build()
{
    // Initialised here because the loops below write only what a row names: for Z_16, nothing
    // assigns the red, green or blue entries.
    sTable table{};
    for (int32_t f = 0; f < kqImageFormatCount; ++f)
    {
        const sRow& row = kRows[f];
        qImageFormatDesc& desc = table.rows[f];
        // The count is 4 whatever the length of the list. PAL_8 fills slot 0 and leaves slots 1 to
        // 3 as initialised.
        desc.fieldOrderCount = 4;
        int32_t position = 0;
        for (C c : row.order)
            desc.fieldOrder[position++] = c;
        desc.bitsPerPixel = row.bitsPerPixel;
        // These arrays are indexed by channel, not by position in the pixel, so a query needs no
        // search. For ARGB_4444 the red entry becomes 4 bits at shift 8.
        for (const sField& field : row.fields)
        {
            const int32_t c = static_cast<int32_t>(field.channel);
            desc.channelBits[c] = field.bits;
            desc.channelShift[c] = field.shift;
            // X is padding: it keeps its width and shift but is not typed as an integer channel.
            desc.channelType[c] = field.channel == C::X ? qImageDataType::UNKNOWN : qImageDataType::UINT;
        }
        // This relies on the block formats being contiguous in the enum; a new one has to lie
        // between these two values to be marked.
        desc.compressed = f >= static_cast<int32_t>(qImageFormat::COMP_DXT1) &&
                          f <= static_cast<int32_t>(qImageFormat::COMP_DXT5);
        // Row 0 has its own codec pair. All other formats, block formats included, share the
        // packed pair.
        if (f == 0)
        {
            desc.decode = qImage_CodecNothing;
            desc.encode = qImage_CodecNothing;
        }
        else
        {
            desc.decode = qImage_DecodePacked;
            desc.encode = qImage_EncodePacked;
        }
    }
    return table;
}

// The static is built on the first call. Concurrent first callers wait for that single build, and
// later calls return the same object.
const sTable& Table()
{
    static const sTable table = Build();
    return table;
}

} // namespace

// Optional: it moves the cost of the build to a chosen moment, since a descriptor query would
// otherwise trigger it.
void qImageFormat_BuildTable()
{
    Table();
}

// UNKNOWN counts as valid, because 0 is a usable index.
bool qImageFormat_IsValid(qImageFormat format)
{
    const int32_t f = static_cast<int32_t>(format);
    return f >= 0 && f < kqImageFormatCount;
}

// The reference points into the static table, so callers may keep it.
const qImageFormatDesc& qImageFormat_Desc(qImageFormat format)
{
    return Table().rows[qImageFormat_IsValid(format) ? static_cast<int32_t>(format) : 0];
}

// Reads kRows directly and so does not trigger the build. The names are string literals and must
// not be freed.
const char* qImageFormat_Name(qImageFormat format)
{
    return kRows[qImageFormat_IsValid(format) ? static_cast<int32_t>(format) : 0].name;
}

// For block formats this is an average: a 4 x 4 COMP_DXT1 block takes 16 x 4 = 64 bits, and a
// partly covered block still takes them all.
int32_t qImageFormat_BitsPerPixel(qImageFormat format)
{
    return qImageFormat_Desc(format).bitsPerPixel;
}

// Gives 0 both for a channel the format lacks and for a channel value out of range. RGB_565
// answers 6 for G and 0 for A.
int32_t qImageFormat_ChannelBits(qImageFormat format, qImageChannel channel)
{
    const int32_t c = static_cast<int32_t>(channel);
    if (c < 0 || c >= kqImageChannelCount) return 0;
    return qImageFormat_Desc(format).channelBits[c];
}

// A result of 0 is ambiguous: it is the shift of the lowest field and also the answer for an
// absent channel. qImageFormat_ChannelBits tells the two apart.
int32_t qImageFormat_ChannelShift(qImageFormat format, qImageChannel channel)
{
    const int32_t c = static_cast<int32_t>(channel);
    if (c < 0 || c >= kqImageChannelCount) return 0;
    return qImageFormat_Desc(format).channelShift[c];
}

int32_t qImageFormat_IsCompressed(qImageFormat format)
{
    return qImageFormat_Desc(format).compressed;
}

const char* qImageChannel_Name(qImageChannel channel)
{
    const int32_t c = static_cast<int32_t>(channel);
    return kChannelNames[c >= 0 && c < kqImageChannelCount ? c : 0];
}

} // namespace Quarry_lib
