// A small PNG writer and reader for test pictures (8-bit RGBA only), over zlib. Golden images of the render
// tests are kept in this form.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_png
{

// Pixels as A8R8G8B8 words, row by row.
struct Picture
{
    // Both sizes must be positive for Read to accept the file again.
    int width = 0;
    int height = 0;
    // Must hold width * height words, as Write indexes it by the two sizes: pixel (x, y) is at y *
    // width + x.
    std::vector<uint32_t> argb;
};

namespace detail
{

// Appends the most significant byte first, the order PNG uses for its integers: 13 gives 0, 0, 0,
// 13.
inline void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// The reverse of Put32; the caller must have four readable bytes at p. Widening each byte before
// its shift keeps a high top byte out of the sign bit of an int.
inline uint32_t Get32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    // The length counts the data alone, while the CRC covers type and data but not the length, so
    // start is taken after it.
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Picks the neighbour nearest to a + b - c, with ties going to a, then b, as the format demands.
// With a = 10, b = 20, c = 12 the estimate is 18, the distances are 8, 2 and 6, and b is the
// answer.
inline int Paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

} // namespace detail

inline bool Write(const std::string& path, const Picture& picture)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < picture.height; ++y)
    {
        // Each row begins with its filter byte; 0 stores the row unfiltered.
        raw.push_back(0);
        for (int x = 0; x < picture.width; ++x)
        {
            // Reorders ARGB to the file's RGBA: 0x80112233 is written as 11 22 33 80.
            const uint32_t p = picture.argb[static_cast<size_t>(y) * picture.width + x];
            raw.insert(raw.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                   static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
        }
    }
    // Room for the worst case; compress then sets packedSize to the bytes really used, and the
    // buffer is cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::vector<uint8_t> file(detail::kSignature, detail::kSignature + 8);
    std::vector<uint8_t> header;
    detail::Put32(header, static_cast<uint32_t>(picture.width));
    detail::Put32(header, static_cast<uint32_t>(picture.height));
    // Depth 8, colour type 6 (RGBA), standard compression and filtering, no interlacing: with the
    // two sizes, the 13 bytes that Read insists on.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    detail::Chunk(file, "IHDR", header);
    detail::Chunk(file, "IDAT", packed);
    detail::Chunk(file, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

// False for anything but a whole 8-bit RGBA, non-interlaced picture.
inline bool Read(const std::string& path, Picture& picture)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 8 || std::memcmp(file.data(), detail::kSignature, 8) != 0) return false;
    std::vector<uint8_t> packed;
    uint32_t width = 0, height = 0;
    // A chunk has 12 bytes around its data: length, type and CRC of 4 each.
    for (size_t at = 8; at + 12 <= file.size();)
    {
        const uint32_t length = detail::Get32(&file[at]);
        // The loop condition keeps this subtraction from wrapping, whatever length the file
        // claims.
        if (length > file.size() - at - 12) return false;
        const uint8_t* data = &file[at + 8];
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        if (type == "IHDR")
        {
            // The length is tested first, so that data[12] lies inside the chunk.
            if (length != 13 || data[8] != 8 || data[9] != 6 || data[12] != 0) return false;
            width = detail::Get32(data);
            height = detail::Get32(data + 4);
            // The limit also bounds the buffers made below, to about 64 MB each.
            if (width == 0 || height == 0 || width > 4096 || height > 4096) return false;
        }
        else if (type == "IDAT")
            packed.insert(packed.end(), data, data + length);
        // Chunks of other types are passed over; several IDAT chunks join into one zlib stream.
        at += 12 + length;
    }
    if (width == 0) return false;
    const size_t stride = size_t{width} * 4;
    // One filter byte more per row: a picture 2 wide and 3 high takes (8 + 1) * 3 = 27 bytes.
    std::vector<uint8_t> raw((stride + 1) * height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return false;
    std::vector<uint8_t> rows(stride * height);
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* src = &raw[y * (stride + 1) + 1];
        uint8_t* row = &rows[y * stride];
        const uint8_t* up = y > 0 ? &rows[(y - 1) * stride] : nullptr;
        for (size_t i = 0; i < stride; ++i)
        {
            // Left neighbours are one pixel, four bytes, back and come from rows already restored;
            // those outside the picture count as 0.
            const int a = i >= 4 ? row[i - 4] : 0, b = up ? up[i] : 0, c = (up && i >= 4) ? up[i - 4] : 0;
            int predicted = 0;
            switch (filter)
            {
            case 0:
                break;
            case 1:
                predicted = a;
                break;
            case 2:
                predicted = b;
                break;
            case 3:
                predicted = (a + b) / 2;
                break;
            case 4:
                predicted = detail::Paeth(a, b, c);
                break;
            default:
                return false;
            }
            // The sum wraps at 256, as the filters expect: 250 + 10 gives 4.
            row[i] = static_cast<uint8_t>(src[i] + predicted);
        }
    }
    // The caller's picture is first touched here, so a false return leaves it as it was.
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.argb.resize(size_t{width} * height);
    for (size_t i = 0; i < picture.argb.size(); ++i)
        picture.argb[i] = (uint32_t{rows[4 * i + 3]} << 24) | (uint32_t{rows[4 * i]} << 16) |
                          (uint32_t{rows[4 * i + 1]} << 8) | rows[4 * i + 2];
    return true;
}

} // namespace test_png
