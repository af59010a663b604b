// Builds r2 file images byte by byte, well-formed or not, for the reader tests.
#pragma once

#include "engine/core/r2_file.h"

#include <cstdint>
#include <string>
#include <vector>

// Collects names, strings and nodes in three separate byte pools, which Image joins behind a
// header. Nodes refer to names and strings by offset within their pool, so a text must be added
// before the node that uses it. Node writes whatever size and flags it is given, which allows
// broken images; the helpers after it keep the sizes right.
struct R2ImageBuilder
{
    std::vector<uint8_t> names, strings, nodes;

    // Lowest byte first: 640 becomes 80 02 00 00 in hex.
    static void Put(std::vector<uint8_t>& out, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    }
    // Overwrites four bytes that must already be there; it does not extend the vector.
    static void Set(std::vector<uint8_t>& out, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out[at + i] = uint8_t(v >> (8 * i));
    }
    static uint32_t Entry(std::vector<uint8_t>& pool, const std::string& text)
    {
        // The offset is that of the hash at the front of the entry. "root" takes 4 + 4 + 4 + 1 =
        // 13 bytes, so the next name starts at 13. Equal texts are not merged.
        const uint32_t at = uint32_t(pool.size());
        Put(pool, uint32_t(R2HashKey(text.c_str())));
        Put(pool, uint32_t(text.size())); // not read; the content compiler stores the length

        pool.insert(pool.end(), text.begin(), text.end());
        pool.push_back(0);
        return at;
    }
    uint32_t Name(const std::string& text) { return Entry(names, text); }
    uint32_t String(const std::string& text) { return Entry(strings, text); }

    // Raw node; returns its offset in the node stream.
    size_t Node(uint32_t size, uint32_t name, uint32_t flags, const uint32_t* value = nullptr)
    {
        // Size, name, 16-bit flags and two zero bytes make 12 bytes; a value makes it 16.
        const size_t at = nodes.size();
        Put(nodes, size);
        Put(nodes, name);
        nodes.push_back(uint8_t(flags));
        nodes.push_back(uint8_t(flags >> 8));
        nodes.push_back(0);
        nodes.push_back(0);
        if (value) Put(nodes, *value);
        return at;
    }

    // Well-formed pieces.
    size_t Begin(uint32_t name) { return Node(0, name, kR2KindGroupStart | kR2TypeNone); }
    void End(size_t start, uint32_t name)
    {
        Node(12, name, kR2KindGroupEnd | kR2TypeNone);
        // The start node was written with size 0, since the length was not yet known. It now spans
        // from its own first byte through the end node, so an empty group has size 24.
        Set(nodes, start, uint32_t(nodes.size() - start));
    }
    void EndOfTree(uint32_t name) { Node(12, name, kR2KindEndOfTree | kR2TypeNone); }
    void Int(uint32_t name, int32_t v)
    {
        const uint32_t bits = uint32_t(v);
        Node(16, name, kR2KindValue | kR2TypeInt, &bits);
    }
    void Float(uint32_t name, uint32_t bits) { Node(16, name, kR2KindValue | kR2TypeFloat, &bits); }
    void Str(uint32_t name, uint32_t text) { Node(16, name, kR2KindValue | kR2TypeString, &text); }

    std::vector<uint8_t> Image(uint32_t tag = 0) const
    {
        std::vector<uint8_t> out;
        // The header is five words, so names begin at byte 20. Each offset is also the end of the
        // part before it, and the last one equals the size of the whole image.
        const uint32_t a = 20, b = a + uint32_t(names.size()), c = b + uint32_t(strings.size());
        const uint32_t d = c + uint32_t(nodes.size());
        for (uint32_t w : {tag, a, b, c, d})
            Put(out, w);
        out.insert(out.end(), names.begin(), names.end());
        out.insert(out.end(), strings.begin(), strings.end());
        out.insert(out.end(), nodes.begin(), nodes.end());
        return out;
    }
};

// root { int width = 640; float scale = 1.5; string title = "Tolvane"; [general] { int depth = 3;
//        [paths] { string assets = "ASSETS" } int after = 7 } object { } }
inline std::vector<uint8_t> SampleR2Image()
{
    R2ImageBuilder b;
    const uint32_t root = b.Name("root"), width = b.Name("width"), scale = b.Name("scale"),
                   title = b.Name("title");
    const uint32_t general = b.Name("[general]"), depth = b.Name("depth"), paths = b.Name("[paths]");
    const uint32_t assets = b.Name("assets"), after = b.Name("after"), object = b.Name("object");
    const size_t r = b.Begin(root);
    b.Int(width, 640);
    // The bits of 1.5f.
    b.Float(scale, 0x3FC00000u);
    b.Str(title, b.String("Tolvane"));
    const size_t g = b.Begin(general);
    b.Int(depth, 3);
    const size_t p = b.Begin(paths);
    b.Str(assets, b.String("ASSETS"));
    // Inner groups must be closed before outer ones, because End measures up to the present end of
    // the nodes.
    b.End(p, paths);
    b.Int(after, 7);
    b.End(g, general);
    const size_t o = b.Begin(object);
    b.End(o, object);
    b.End(r, root);
    // Stands after the root's end node, so the root's size does not include it.
    b.EndOfTree(root);
    return b.Image();
}
