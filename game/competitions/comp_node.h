// A node of the competition graph: a stage (kind 63) or a question node (kind 64), with the links that pass
// clubs on between stages by table position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/date_time.h"
#include "game/world/record_ref.h"

class cCompCalendar;
class cCompStage;
class cCompSystem;

// One link. While the graph is built a stage's links are its outputs (node: the target); afterwards they are
// its inputs (node: the source).
struct CompLink
{
    // Draw only while places are free, in the draw's second pass.
    static constexpr uint32_t kCommandFillOnly = 2;

    uint16_t node = 0;
    uint16_t kind = 0;
    uint32_t question = 0; // 10 bits; 0 = none
    uint32_t tPos = 0;     // first table position
    uint32_t tTo = 0;      // last table position, inclusive
    uint32_t command = 0;  // 2 bits
    uint32_t plug = 0;     // 4 bits

    uint32_t GetWord() const
    {
        return (question & 0x3FFu) | (tPos & 0xFFu) << 10 | (tTo & 0xFFu) << 18 | (command & 3u) << 26 |
               (plug & 0xFu) << 28;
    }
};

// The bytes of the competition object file with a cursor; every read is checked against the end.
class cCobCursor
{
public:
    cCobCursor(const uint8_t* bytes, size_t size, size_t at) : m_Bytes(bytes), m_Size(size), m_At(at) {}
    bool Has(size_t count) const { return m_Bytes && m_At <= m_Size && m_Size - m_At >= count; }
    uint32_t PeekU32(size_t offset) const;
    uint32_t U32();
    uint16_t U16();
    void Skip(size_t count) { m_At += count; }
    size_t GetPosition() const { return m_At; }
    const uint8_t* GetBytes() const { return m_Bytes; }
    size_t GetSize() const { return m_Size; }

private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_At;
};

class cCompNode
{
public:
    // Node type codes of the object file.
    static constexpr uint32_t kFileStage = 1;
    static constexpr uint32_t kFileQuestion = 4;
    static constexpr size_t kNodeRecordSize = 32;
    static constexpr size_t kLinkSize = 8;

    // The node kind of a file's node type code; 0 for an unknown code.
    static uint16_t NodeKindFromFileCode(uint32_t code);

    cCompNode() = default;
    virtual ~cCompNode() = default;
    cCompNode(const cCompNode&) = delete;
    cCompNode& operator=(const cCompNode&) = delete;

    virtual void Reset();
    virtual int32_t DailyUpdate(const cDateTime& /*date*/) { return 0; }
    RecordRef GetId() const { return m_Id; }
    void SetId(const RecordRef& id) { m_Id = id; }
    // A question node is always active; the stages say for themselves.
    virtual bool IsActive() const { return true; }
    virtual uint32_t GetChecksum() const { return 0; }
    virtual cCompStage* AsStage() { return nullptr; }
    virtual const cCompStage* AsStage() const { return nullptr; }

    // Reads the node's part of the object file at the cursor and moves past it: 1, or 0 for a record that
    // runs past the bytes, a negative count or a question index beyond the question table (nothing of it is
    // to be trusted then).
    virtual int32_t ReadBinary(cCobCursor& cursor, cCompCalendar& calendar);

    const std::vector<CompLink>& GetLinks() const { return m_Links; }
    int32_t GetLinkCount() const { return static_cast<int32_t>(m_Links.size()); }
    const std::vector<CompLink>& GetInputList() const { return m_Inputs; }
    // Each output becomes an input of its target (through a question node to the stage it guards): 1, or 0
    // at the first link to a missing node (the inputs made so far stay).
    int32_t LinkOutputs(cCompSystem& system);
    // The first link of the plug; null without one.
    const CompLink* FindOutput(uint32_t plug) const;
    // The input list becomes the links, head first; the list empties. 1.
    int32_t CompileInputs();
    // The word of the node: a question node's question index, a stage's rules.
    uint32_t GetWord() const { return m_Word; }
    void SetWord(uint32_t word) { m_Word = word; }

    // Test and build support: a stage's links set directly (inputs once the graph is built).
    void SetLinks(std::vector<CompLink> links) { m_Links = std::move(links); }
    // Inserted at the head of the inputs, as LinkOutputs does.
    void AddInput(const CompLink& link) { m_Inputs.insert(m_Inputs.begin(), link); }

protected:
    // The id word and the 32-byte node record; the rest is the kind's own.
    bool ReadHeader(cCobCursor& cursor, uint32_t& rules, uint32_t& second, uint32_t& auxA, uint32_t& auxB,
                    int32_t& linkCount, int32_t& initialClubs);
    bool ReadLinks(cCobCursor& cursor, int32_t count);

private:
    RecordRef m_Id;
    std::vector<CompLink> m_Links;
    std::vector<CompLink> m_Inputs;
    uint32_t m_Word = 0;
};

// A question guarding a stage: its word is the question index, its first link names the stage. It lives only
// while the graph is built.
class cCompQuestionNode : public cCompNode
{
public:
    static constexpr size_t kQuestionPartSize = 12;
    void Reset() override;
    int32_t ReadBinary(cCobCursor& cursor, cCompCalendar& calendar) override;
};
