/*
 * Reduces 32-bit pixels to 1, 4 or 8 bit palette indexes. Quantising feeds each pixel into a tree
 * that branches on one bit of each of the four channels per level, then folds little-used branches
 * until few enough leaves remain. Their average colours become the palette. The tree only chooses
 * colours: the indexes come from a separate nearest-colour pass over the same pixels. Pixels and
 * palette entries are both stored as blue, green, red, alpha bytes.
 */
#include "engine/image/q_image_palette.h"

#include "engine/core/q_memory.h"

#include <algorithm>
#include <cstring>

namespace Quarry_lib
{

namespace
{

constexpr int kArenaTag = 1;
constexpr std::size_t kArenaBlockBytes = 65536;

// Mends a wrong result: sums are 64-bit, since a level of 2^24 pixels (4096 x 4096) of byte 255 overflows
// 32 bits and would average to nonsense.
struct sNode
{
    uint8_t level;
    uint8_t flags; // bit 0 leaf, bit 1 listed in its level's reducible list
    uint8_t childCount;
    // Counts the pixels that passed through the node, not just those that ended in it. The sums
    // below work the same way, so an inner node already holds the totals it needs when it is
    // folded into a leaf.
    uint32_t pixelCount;
    uint64_t alpha, red, green, blue;
    // Indexed by one bit per channel: alpha is 8, red 4, green 2 and blue 1.
    sNode* children[16];
    // Links for the reducible list of the node's level, meaningful only while kListed is set.
    sNode* next;
    sNode* prev;

    bool IsLeaf() const { return (flags & 1) != 0; }
};

enum : uint8_t
{
    kLeaf = 1,
    kListed = 2,
};

// Nodes come from zero-filled blocks and are released all at once.
class sArena
{
public:
    sArena() = default;
    // A copy would free the same blocks a second time. This also makes sOctree non-copyable.
    sArena(const sArena&) = delete;
    sArena& operator=(const sArena&) = delete;
    ~sArena()
    {
        while (m_blocks != nullptr)
        {
            Block* next = m_blocks->next;
            qPlatform_MemFree(m_blocks);
            m_blocks = next;
        }
    }

    // Returns null when a block cannot be allocated. Nodes are never handed back singly.
    sNode* Take()
    {
        // m_used counts nodes in the newest block only. The null test covers the first call, when
        // m_used is 0 and no block exists.
        if (m_blocks == nullptr || m_used == kNodesPerBlock)
        {
            Block* block = static_cast<Block*>(qPlatform_MemAlloc(kArenaTag, sizeof(Block)));
            if (block == nullptr) return nullptr;
            // Make depends on this zero fill for null children, zero sums and clear flags.
            std::memset(static_cast<void*>(block), 0, sizeof(Block));
            block->next = m_blocks;
            m_blocks = block;
            m_used = 0;
        }
        return &m_blocks->nodes[m_used++];
    }

private:
    // Rounded up, so a block slightly exceeds kArenaBlockBytes. With 8-byte pointers a node takes
    // 184 bytes, giving 356 + 1 = 357 nodes.
    static constexpr std::size_t kNodesPerBlock = kArenaBlockBytes / sizeof(sNode) + 1;
    struct Block
    {
        Block* next;
        sNode nodes[kNodesPerBlock];
    };

    Block* m_blocks = nullptr;
    std::size_t m_used = 0;
};

// Insert all pixels first, then Reduce, then Emit. m_leaves tracks the number of leaves
// throughout, and m_reducible[level] lists the inner nodes of that level that have at least two
// children.
class sOctree
{
public:
    sOctree() { m_root = Make(0); }

    // Must be checked before Insert, which uses the root without testing it.
    bool Valid() const { return m_root != nullptr; }
    int32_t LeafCount() const { return m_leaves; }

    // Walks from the root to level 8, adding the pixel to each node on the way. False means a node
    // could not be allocated; the nodes above it have already counted the pixel, so the tree
    // should then be dropped.
    bool Insert(uint32_t argb)
    {
        const uint32_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
        sNode* node = m_root;
        Add(node, a, r, g, b);
        while (!node->IsLeaf() && node->level < m_depth)
        {
            // Level 0 looks at bit 7 and level 7 at bit 0, so a level 8 leaf stands for one exact
            // colour. For 0xFF800000 the root index is 8 + 4 = 12, and the next level's is 8.
            const int bit = 7 - node->level;
            const int index = (((a >> bit) & 1) << 3) | (((r >> bit) & 1) << 2) | (((g >> bit) & 1) << 1) |
                              ((b >> bit) & 1);
            sNode* child = node->children[index];
            if (child == nullptr)
            {
                child = Make(node->level + 1);
                if (child == nullptr) return false;
                node->children[index] = child;
                ++node->childCount;
                // A node is listed only at its second child: folding a chain with a single leaf
                // would not lower the leaf count.
                if (node->childCount > 1 && (node->flags & kListed) == 0)
                {
                    Push(node);
                    node->flags |= kListed;
                }
            }
            node = child;
            Add(node, a, r, g, b);
        }
        return true;
    }

    // Folds the smallest subtrees of the deepest levels into leaves until at most limit remain.
    void Reduce(int32_t limit)
    {
        while (m_leaves > limit)
        {
            // Searching from the deepest level up means that no node below the one chosen is still
            // listed, so cutting off its children leaves no list pointing at them.
            int32_t level = m_depth - 1;
            while (level >= 0 && m_reducible[level] == nullptr)
                --level;
            // With nothing listed the tree is a single chain, so this ends the loop only for a
            // limit below 1.
            if (level < 0) return;
            sNode* smallest = m_reducible[level];
            // The node with the fewest pixels goes first, since it affects the least of the
            // picture. On a tie the one nearer the head of the list stays.
            for (sNode* n = smallest->next; n != nullptr; n = n->next)
                if (n->pixelCount < smallest->pixelCount) smallest = n;
            Unlink(smallest);
            smallest->flags &= static_cast<uint8_t>(~kListed);
            // The leaves below are subtracted and the node itself is then added as one. Folding
            // three leaves lowers the count by 2, and folding sixteen by 15, so the result can
            // fall below the limit.
            for (sNode*& child : smallest->children)
            {
                if (child != nullptr) m_leaves -= RemoveSubtree(child);
                child = nullptr;
            }
            smallest->childCount = 0;
            smallest->flags |= kLeaf;
            ++m_leaves;
            // Everything deeper is now a leaf or a single chain, so the working depth can shrink
            // to the level just below this node.
            if (smallest->level < m_depth - 1) m_depth = smallest->level + 1;
        }
    }

    // Depth first, children in index order; answers the number of entries written.
    int32_t Emit(uint32_t* entries, int32_t limit) const
    {
        int32_t count = 0;
        Emit(m_root, entries, limit, count);
        return count;
    }

private:
    sNode* Make(int32_t level)
    {
        sNode* node = m_arena.Take();
        if (node == nullptr) return nullptr;
        node->level = static_cast<uint8_t>(level);
        // m_depth stays at 8 while pixels are inserted, so only level 8 nodes start as leaves.
        if (level >= m_depth)
        {
            node->flags = kLeaf;
            ++m_leaves;
        }
        return node;
    }

    static void Add(sNode* node, uint32_t a, uint32_t r, uint32_t g, uint32_t b)
    {
        ++node->pixelCount;
        node->alpha += a;
        node->red += r;
        node->green += g;
        node->blue += b;
    }

    void Push(sNode* node)
    {
        sNode*& head = m_reducible[node->level];
        node->prev = nullptr;
        node->next = head;
        if (head != nullptr) head->prev = node;
        head = node;
    }

    // A node without a predecessor is the head of its list, so the head pointer must move instead.
    void Unlink(sNode* node)
    {
        if (node->prev != nullptr)
            node->prev->next = node->next;
        else
            m_reducible[node->level] = node->next;
        if (node->next != nullptr) node->next->prev = node->prev;
        node->next = node->prev = nullptr;
    }

    // Only counts the leaves; the nodes' memory stays in the arena until the tree is destroyed.
    static int32_t RemoveSubtree(const sNode* node)
    {
        if (node->IsLeaf()) return 1;
        int32_t leaves = 0;
        for (const sNode* child : node->children)
            if (child != nullptr) leaves += RemoveSubtree(child);
        return leaves;
    }

    void Emit(const sNode* node, uint32_t* entries, int32_t limit, int32_t& count) const
    {
        if (count >= limit) return;
        // The level test stops at chains that Reduce left below the shrunken depth. Each has one
        // leaf, so it yields one entry.
        if (node->IsLeaf() || node->level == m_depth)
        {
            // Averages round down, so 255 and 0 give 127. Each is at most 255 and fits its byte of
            // the packed colour.
            const uint64_t n = node->pixelCount > 0 ? node->pixelCount : 1;
            entries[count++] = static_cast<uint32_t>((node->alpha / n) << 24 | (node->red / n) << 16 |
                                                     (node->green / n) << 8 | (node->blue / n));
            return;
        }
        for (const sNode* child : node->children)
            if (child != nullptr) Emit(child, entries, limit, count);
    }

    sArena m_arena;
    int32_t m_depth = 8;
    int32_t m_leaves = 0;
    sNode* m_reducible[8] = {};
    sNode* m_root = nullptr;
};

// Builds the value byte by byte, so the result does not depend on the machine's byte order: 10 20
// 30 FF in hex becomes 0xFF302010.
uint32_t ReadArgb(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

// Compares squared distances, with alpha weighing as much as each colour. An empty palette answers
// 0.
int32_t qImage_FindNearestColour(const uint8_t* palette, int32_t entryCount, uint32_t alpha, uint32_t red,
                                 uint32_t green, uint32_t blue)
{
    int32_t best = 0;
    uint32_t bestDistance = 0xFFFFFFFFu;
    for (int32_t i = 0; i < entryCount; ++i)
    {
        const uint8_t* e = palette + 4 * i;
        const int32_t db = static_cast<int32_t>(e[0]) - static_cast<int32_t>(blue);
        const int32_t dg = static_cast<int32_t>(e[1]) - static_cast<int32_t>(green);
        const int32_t dr = static_cast<int32_t>(e[2]) - static_cast<int32_t>(red);
        const int32_t da = static_cast<int32_t>(e[3]) - static_cast<int32_t>(alpha);
        // For byte-sized channels the largest distance is 4 x 255 x 255 = 260100, well within 32
        // bits and below the starting value.
        const uint32_t distance = static_cast<uint32_t>(db * db + dg * dg + dr * dr + da * da);
        // The strict comparison gives ties to the lowest index.
        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
            if (distance == 0) break;
        }
    }
    return best;
}

void qImage_MapToPalette(const uint8_t* src, int32_t height, int32_t bits, uint8_t* dst, int32_t dstPitch,
                         const uint8_t* palette, int32_t entryCount, int32_t srcPitch, int32_t width)
{
    if (bits != 1 && bits != 4 && bits != 8) return;
    // An index has to fit in the given bits, so entries past 2, 16 or 256 are not considered.
    entryCount = std::min(entryCount, 1 << bits);
    uint32_t lastColour = 0;
    // Runs of one colour reuse the last search. The -1 forces the first search even when the first
    // pixel is 0, which equals lastColour's start.
    int32_t lastIndex = -1;
    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* from = src + static_cast<std::size_t>(y) * srcPitch;
        uint8_t* row = dst + static_cast<std::size_t>(y) * dstPitch;
        // Packed indexes are ORed in below, so old bits must be cleared first. Ten pixels at 4
        // bits clear (40 + 7) / 8 = 5 bytes.
        if (bits < 8) std::memset(row, 0, (static_cast<std::size_t>(width) * bits + 7) / 8);
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t colour = ReadArgb(from + 4 * x);
            if (lastIndex < 0 || colour != lastColour)
            {
                lastIndex = qImage_FindNearestColour(palette, entryCount, colour >> 24, (colour >> 16) & 255,
                                                     (colour >> 8) & 255, colour & 255);
                lastColour = colour;
            }
            const uint32_t index = static_cast<uint32_t>(lastIndex);
            // Packed pixels fill each byte from its high end. At 1 bit, pixel 10 lands in byte 1
            // at bit 7 - 2 = 5.
            if (bits == 8)
                row[x] = static_cast<uint8_t>(index);
            else if (bits == 4)
                row[x >> 1] |= static_cast<uint8_t>(index << ((x & 1) ? 0 : 4));
            else
                row[x >> 3] |= static_cast<uint8_t>((index & 1) << (7 - (x & 7)));
        }
    }
}

void qImage_QuantiseToPalette(int32_t bits, uint8_t* dst, int32_t dstPitch, uint8_t* palette,
                              uint32_t paletteSize, const uint8_t* src, int32_t srcPitch, int32_t width,
                              int32_t height)
{
    if (bits != 1 && bits != 4 && bits != 8) return;
    // paletteSize is in bytes, four per entry: 64 bytes allow 16 entries even at 8 bits.
    const int32_t entries = std::min<int32_t>(1 << bits, static_cast<int32_t>(paletteSize / 4));
    uint32_t colours[256];
    int32_t written = 0;
    {
        // The inner scope releases the tree's memory before the mapping pass starts.
        sOctree tree;
        // If a node cannot be allocated, no colours are emitted: the palette becomes all black and
        // each pixel maps to index 0.
        bool built = tree.Valid();
        for (int32_t y = 0; built && y < height; ++y)
        {
            const uint8_t* row = src + static_cast<std::size_t>(y) * srcPitch;
            for (int32_t x = 0; built && x < width; ++x)
                built = tree.Insert(ReadArgb(row + 4 * x));
        }
        if (built)
        {
            tree.Reduce(1 << bits);
            written = tree.Emit(colours, entries);
        }
    }
    for (int32_t i = written; i < entries; ++i)
        colours[i] = 0xFF000000u; // opaque black
    for (int32_t i = 0; i < entries; ++i)
    {
        palette[4 * i] = static_cast<uint8_t>(colours[i]);
        palette[4 * i + 1] = static_cast<uint8_t>(colours[i] >> 8);
        palette[4 * i + 2] = static_cast<uint8_t>(colours[i] >> 16);
        palette[4 * i + 3] = static_cast<uint8_t>(colours[i] >> 24);
    }
    // Works from the palette just written, so a pixel takes the nearest entry, which need not be
    // the leaf it was counted in.
    qImage_MapToPalette(src, height, bits, dst, dstPitch, palette, entries, srcPitch, width);
}

} // namespace Quarry_lib
