/*
 * Reads names and typed values out of a loaded r2 tree and moves through it by byte offsets in the
 * node block. A node opens with its size word, and a group's size spans its children and its end
 * node, so adding it to the offset passes the whole subtree. A cursor holds a borrowed pointer
 * into that block and a valid flag that the getters check before they read a stored value. Rewind
 * puts an iterator on the root, Start moves a target to a child group or sibling, and FindChild
 * points a cursor at a key whose value can then be read.
 */
#include "engine/core/r2_node.h"

#include "engine/core/core_string.h"

#include <cstring>
#include <strings.h>

namespace
{
// The size must be at least 1, since size - 1 would wrap for 0. Longer text is cut: "abcdef" into
// 4 bytes gives "abc" and the NUL.
void CopyText(char* buffer, size_t size, const char* text)
{
    const size_t n = std::strlen(text);
    const size_t count = n < size - 1 ? n : size - 1;
    std::memcpy(buffer, text, count);
    buffer[count] = 0;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// cR2Node

void cR2Node::CopyFrom(const cR2Node& other)
{
    if (&other == this) return;
    m_node = other.m_node;
    m_end = other.m_end;
    m_valid = other.m_valid;
    m_file = other.m_file;
}

// Keeps m_file, so the cursor can be pointed at another node of the same tree.
void cR2Node::Clear()
{
    m_node = nullptr;
    m_end = 0;
    m_valid = 0;
}

const char* cR2Node::GetName() const
{
    if (m_file == nullptr || m_file->GetNamePool() == nullptr) return "No System";
    if (m_node == nullptr) return "No Data";
    const char* text = m_file->GetNamePool()->GetText(int(R2NodeNameOffset(m_node)));
    return text ? text : "No Data";
}

// A differing hash settles the answer without reading the text; equal hashes still need the text
// compare, since two names can share one hash.
bool cR2Node::NameIs(const char* name) const
{
    if (name == nullptr) return false;
    const cR2Pool* names = m_file ? m_file->GetNamePool() : nullptr;
    const int32_t stored = names && m_node ? names->GetHash(int(R2NodeNameOffset(m_node))) : -1;
    if (R2HashKey(name) != stored) return false;
    return strcasecmp(name, GetName()) == 0;
}

// The return value and out can differ: on a string key with default 7, out is 7 but the answer is
// 0, as it is without a file or node. A cursor that has a node but is marked not valid answers the
// default both ways.
int32_t cR2Node::GetInt(int32_t& out, int32_t defaultValue) const
{
    out = defaultValue;
    if (m_file == nullptr || m_node == nullptr) return 0;
    if (!m_valid) return defaultValue;
    if (R2NodeKind(m_node) != kR2KindValue || R2NodeType(m_node) != kR2TypeInt) return 0;
    out = static_cast<int32_t>(R2NodeValue(m_node));
    return out;
}

float cR2Node::GetFloat(float& out, float defaultValue) const
{
    out = defaultValue;
    if (m_file == nullptr || m_node == nullptr) return 0.0f;
    if (!m_valid) return defaultValue;
    if (R2NodeKind(m_node) != kR2KindValue || R2NodeType(m_node) != kR2TypeFloat) return 0.0f;
    const uint32_t bits = R2NodeValue(m_node);
    // The word holds the float's bit pattern, so it is copied rather than converted: 0x3F800000
    // reads as 1.0.
    std::memcpy(&out, &bits, sizeof(out));
    return out;
}

uint32_t cR2Node::GetData(uint32_t& out, uint32_t defaultValue) const
{
    out = defaultValue;
    if (m_file == nullptr || m_node == nullptr) return 0;
    if (!m_valid) return defaultValue;
    if (R2NodeKind(m_node) != kR2KindValue || R2NodeType(m_node) != kR2TypeData) return 0;
    out = R2NodeValue(m_node);
    return out;
}

// Unlike in the numeric getters, a mistyped key answers the default text, not zero. Without a file
// or node the answer is null, although buffer already holds the default.
const char* cR2Node::GetString(char* buffer, size_t size, const char* defaultText) const
{
    if (buffer == nullptr || size == 0 || defaultText == nullptr) return nullptr;
    CopyText(buffer, size, defaultText);
    if (m_file == nullptr || m_node == nullptr) return nullptr;
    if (!m_valid || R2NodeKind(m_node) != kR2KindValue || R2NodeType(m_node) != kR2TypeString) return buffer;
    const cR2Pool* strings = m_file->GetStringPool();
    const char* text = strings ? strings->GetText(int(R2NodeValue(m_node))) : nullptr;
    if (text) CopyText(buffer, size, text);
    return buffer;
}

const char* cR2Node::GetStringValue(cString& out, const char* defaultText) const
{
    out.Clear();
    if (defaultText == nullptr) return nullptr;
    out.AssignText(defaultText);
    if (m_file == nullptr || m_node == nullptr) return nullptr;
    if (m_valid && R2NodeKind(m_node) == kR2KindValue && R2NodeType(m_node) == kR2TypeString)
    {
        const cR2Pool* strings = m_file->GetStringPool();
        if (const char* text = strings ? strings->GetText(int(R2NodeValue(m_node))) : nullptr)
            out.AssignText(text);
    }
    return out.GetText();
}

// ---------------------------------------------------------------------------------------------------------------
// cR2Iterator

void cR2Iterator::Reset()
{
    cR2Node::Clear();
    m_done = 0;
    m_lastHit = nullptr;
}

void cR2Iterator::CopyFrom(const cR2Iterator& other)
{
    if (&other == this) return;
    cR2Node::CopyFrom(other);
    m_done = other.m_done;
    // The hit is a node inside the group just copied, so the two must travel together.
    m_lastHit = other.m_lastHit;
    m_child.CopyFrom(other.m_child);
}

bool cR2Iterator::TreeIsEmpty() const
{
    return m_file == nullptr || m_file->IsEmpty() || m_file->GetNodeStream() == nullptr;
}

bool cR2Iterator::StandsOnGroup() const
{
    return m_node != nullptr && R2NodeKind(m_node) == kR2KindGroupStart;
}

void cR2Iterator::Rewind()
{
    // A new position: a fast-path hit left from the old one would answer from the wrong group.
    m_lastHit = nullptr;
    if (TreeIsEmpty())
    {
        m_node = nullptr;
        m_valid = 0;
        return;
    }
    PointAt(m_file->GetNodeStream()->GetBuffer());
}

void cR2Iterator::Start(int mode, cR2Iterator& target, const char* name)
{
    target.m_file = m_file;
    target.m_valid = 0;
    // The target's fast-path hit belongs to the group it stood on before: kept, it would answer a key of
    // that group.
    target.m_lastHit = nullptr;
    m_lastHit = nullptr;
    if (TreeIsEmpty())
    {
        target.m_node = nullptr;
        target.m_valid = 0;
        target.m_done = 1;
        target.m_end = 1;
        return;
    }
    const cR2NodeStream* stream = m_file->GetNodeStream();
    const uint8_t* base = stream->GetBuffer();
    const uint64_t used = uint64_t(stream->GetUsedSize());
    // Without a node of its own the iterator counts as standing above the root: an unnamed start
    // gives the root, a named one finds nothing.
    if (m_node == nullptr)
    {
        if (name == nullptr)
            target.PointAt(base);
        else
            target.m_node = nullptr;
        return;
    }
    const uint64_t at = uint64_t(m_node - base);
    if (mode == kStartNextSibling)
    {
        target.PointAt(m_node);
        if (target.m_end) return;
        // A group is stepped over whole: one at offset 12 with size 60 has its end node at 60 and
        // its sibling at 72.
        const uint64_t next = at + R2NodeSize(m_node);
        if (R2NodeSize(m_node) < kR2NodeHeaderSize || next + kR2NodeHeaderSize > used)
        {
            // Not valid: left valid on this node, the target would pass this node off as the next one.
            target.m_end = 1;
            target.m_valid = 0;
            return;
        }
        target.PointAt(base + next);
        const uint32_t kind = R2NodeKind(base + next);
        // The end-of-tree mark after the root is no node of the root's level: taken as a sibling, the target
        // would read a name and value that are not there.
        if (kind == kR2KindGroupEnd || kind == kR2KindEndOfTree)
        {
            // This node was the last of its group.
            target.m_done = 1;
            target.m_valid = 0;
        }
        else if (name != nullptr && !target.NameIs(name))
        {
            target.m_valid = 0;
            target.m_done = 1;
            target.m_end = 1;
        }
        return;
    }
    // For an unknown mode the target gets this file and loses its valid flag, but keeps its old
    // node.
    if (mode != kStartChildGroup) return;
    if (!StandsOnGroup())
    {
        target.m_node = nullptr;
        target.m_done = 1;
        return;
    }
    // The group's own end node closes the walk; nested groups are passed over whole by their size words.
    const uint64_t groupEnd = at + R2NodeSize(m_node) - kR2NodeHeaderSize;
    // For a group at offset 100 with size 60, the children start at 112 and the end node lies at
    // 148, where the loop stops.
    for (uint64_t pos = at + kR2NodeHeaderSize; pos < groupEnd;)
    {
        const uint8_t* node = base + pos;
        const uint32_t kind = R2NodeKind(node);
        if (pos + kR2NodeHeaderSize > used || kind == kR2KindEndOfTree)
        {
            // Ran off the tree rather than reaching the group's end.
            target.m_node = nullptr;
            target.m_valid = 0;
            target.m_done = 1;
            target.m_end = 1;
            return;
        }
        // Keys are passed over even when their name matches. A group whose name offset lies
        // outside the pool has null text and can match only a null name.
        if (kind == kR2KindGroupStart)
        {
            const char* text = m_file->GetNamePool()->GetText(int(R2NodeNameOffset(node)));
            if (name == nullptr || (text != nullptr && strcasecmp(text, name) == 0))
            {
                target.PointAt(node);
                return;
            }
        }
        const uint32_t step = R2NodeSize(node);
        // A size below the header's would stall the walk or land inside the same header; the group
        // then counts as not found.
        if (step < kR2NodeHeaderSize) break;
        pos += step;
    }
    target.m_node = nullptr;
    target.m_valid = 0;
    target.m_done = 1;
}

// Only out's node and valid flag are set, so the caller must have given out its file or the
// getters find none. On an empty tree out is not touched at all, so go by the return value.
int cR2Iterator::FindChild(const char* name, cR2Node& out)
{
    if (TreeIsEmpty()) return 0;
    if (!StandsOnGroup())
    {
        out.SetValid(0);
        return 0;
    }
    const cR2NodeStream* stream = m_file->GetNodeStream();
    const uint8_t* base = stream->GetBuffer();
    const uint64_t used = uint64_t(stream->GetUsedSize());
    const uint64_t at = uint64_t(m_node - base);
    const uint64_t groupEnd = at + R2NodeSize(m_node) - kR2NodeHeaderSize;
    cR2Node probe;
    probe.SetFile(m_file);
    auto hit = [&](const uint8_t* node)
    {
        out.PointAt(node);
        m_child.SetFile(m_file);
        m_child.PointAt(node);
        m_lastHit = node;
        return 1;
    };
    // Keys are usually read in file order, so first try the node after the last one found.
    if (m_lastHit != nullptr)
    {
        const uint64_t next = uint64_t(m_lastHit - base) + R2NodeSize(m_lastHit);
        // The hit must lie behind this group's start and its successor before the end node. With
        // two adjacent keys of the same name, a repeated lookup therefore answers the first, then
        // the second, then scans and answers the first again.
        if (uint64_t(m_lastHit - base) > at && next < groupEnd)
        {
            probe.PointAt(base + next);
            if (probe.NameIs(name)) return hit(base + next);
        }
    }
    // The scan restarts at the first child, so keys asked for out of file order are still found,
    // only more slowly.
    for (uint64_t pos = at + kR2NodeHeaderSize; pos + kR2NodeHeaderSize <= used;)
    {
        if (pos >= groupEnd)
        {
            // The node pointer stays and only the flag drops, so a getter on an out that already
            // had a node and file answers the caller's default.
            out.SetValid(0);
            m_lastHit = nullptr;
            return 0;
        }
        const uint8_t* node = base + pos;
        if (R2NodeKind(node) == kR2KindEndOfTree) break;
        probe.PointAt(node);
        if (probe.NameIs(name)) return hit(node);
        const uint32_t step = R2NodeSize(node);
        if (step < kR2NodeHeaderSize) break;
        pos += step;
    }
    // PointAt leaves the valid flag alone for null, hence the separate SetValid.
    out.PointAt(nullptr);
    out.SetValid(0);
    m_lastHit = nullptr;
    return 0;
}
