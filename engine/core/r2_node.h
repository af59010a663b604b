// Cursors over a loaded r2 tree: a node cursor reads one node's name and value, an iterator stands on a group
// and finds named groups and keys among its direct children. Both are invalid after the file is reloaded.
#pragma once

#include "engine/core/r2_file.h"

#include <cstddef>
#include <cstdint>

class cString;

class cR2Node
{
public:
    cR2Node() = default;
    cR2Node(const cR2Node&) = default;
    cR2Node& operator=(const cR2Node&) = default;
    virtual ~cR2Node() = default;
    virtual void CopyFrom(const cR2Node& other);
    virtual bool NameIs(const char* name) const;
    virtual void Clear();

    // "No System" without a file, "No Data" without a node.
    const char* GetName() const;
    // Each writes the default to out first; see the source for what a missing or mistyped key answers.
    int32_t GetInt(int32_t& out, int32_t defaultValue) const;
    float GetFloat(float& out, float defaultValue) const;
    uint32_t GetData(uint32_t& out, uint32_t defaultValue) const;
    // Copies at most size - 1 bytes and a NUL; null for a null or empty buffer or a null default.
    const char* GetString(char* buffer, size_t size, const char* defaultText) const;
    const char* GetStringValue(cString& out, const char* defaultText) const;

    void SetFile(cR2File* file) { m_file = file; }
    cR2File* GetFile() const { return m_file; }
    const uint8_t* GetNode() const { return m_node; }
    // Pointing at a node marks the cursor valid; pointing at null leaves the valid flag as it was.
    void PointAt(const uint8_t* node)
    {
        m_node = node;
        if (node) m_valid = 1;
    }
    int GetEnd() const { return m_end; }
    void SetEnd(int end) { m_end = end; }
    int IsValid() const { return m_valid; }
    void SetValid(int valid) { m_valid = valid; }
    // Kind and value type of the node, 0 without one.
    uint32_t GetKind() const { return m_node ? R2NodeKind(m_node) : 0; }
    uint32_t GetType() const { return m_node ? R2NodeType(m_node) : 0; }

protected:
    cR2File* m_file = nullptr;
    const uint8_t* m_node = nullptr;
    int m_end = 0;
    int m_valid = 0;
};

class cR2Iterator : public cR2Node
{
public:
    enum eStartMode
    {
        kStartNextSibling = 1,
        kStartChildGroup = 2,
    };

    cR2Iterator() = default;
    using cR2Node::CopyFrom;
    virtual void Reset();
    virtual void CopyFrom(const cR2Iterator& other);

    // Stands on the root group's start node.
    void Rewind();
    // Positions target relative to this iterator: mode 2 finds a child group of the name (any child group for
    // a null name; letter case ignored), mode 1 moves to the node that follows this one at its level. The
    // target's valid flag tells whether it was found.
    void Start(int mode, cR2Iterator& target, const char* name);
    // Finds a direct child (key or group) of this iterator's group by name; 1 and out pointed at it, else 0.
    int FindChild(const char* name, cR2Node& out);

    int GetDone() const { return m_done; }

private:
    bool TreeIsEmpty() const;
    bool StandsOnGroup() const;

    int m_done = 0;
    cR2Node m_child;
    const uint8_t* m_lastHit = nullptr;
};
