/*
 * Reads the nodes of the competition graph from the object file's bytes and turns their links
 * round. ReadBinary takes the header, the links and, for a question node, the question index off
 * one shared cursor, so the reads must follow the file's order. LinkOutputs then files each output
 * with its target as an input, and CompileInputs makes those inputs the node's links. Since that
 * overwrites the outputs, linking has to be finished for the whole graph before the first node is
 * compiled.
 */
#include "game/competitions/comp_node.h"

#include "game/competitions/comp_questions.h"
#include "game/competitions/comp_system.h"

uint32_t cCobCursor::PeekU32(size_t offset) const
{
    // m_At is compared with m_Size first, because the unsigned subtraction would wrap once the
    // cursor stands past the end.
    if (!m_Bytes || m_At > m_Size || m_Size - m_At < offset + 4) return 0;
    const uint8_t* p = m_Bytes + m_At + offset;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint32_t cCobCursor::U32()
{
    const uint32_t value = PeekU32(0);
    // The cursor moves even when the read failed and gave 0, so a caller that must tell a real 0
    // from a short file asks Has first.
    m_At += 4;
    return value;
}

uint16_t cCobCursor::U16()
{
    uint16_t value = 0;
    if (Has(2)) value = static_cast<uint16_t>(m_Bytes[m_At] | m_Bytes[m_At + 1] << 8);
    m_At += 2;
    return value;
}

uint16_t cCompNode::NodeKindFromFileCode(uint32_t code)
{
    if (code == kFileStage) return kKindCompStage;
    if (code == kFileQuestion) return kKindCompQuestion;
    return kKindNone;
}

void cCompNode::Reset()
{
    m_Id = {};
    m_Links.clear();
    m_Inputs.clear();
}

bool cCompNode::ReadHeader(cCobCursor& cursor, uint32_t& rules, uint32_t& second, uint32_t& auxA,
                           uint32_t& auxB, int32_t& linkCount, int32_t& initialClubs)
{
    if (!cursor.Has(8 + kNodeRecordSize)) return false;
    const uint32_t idWord = cursor.U32();
    cursor.Skip(4); // the class word chose the node's class
    m_Id = RecordRef(static_cast<uint16_t>(idWord & 0xFFFF), NodeKindFromFileCode(idWord >> 24));
    rules = cursor.U32();
    second = cursor.U32();
    cursor.Skip(8);
    auxA = cursor.U32();
    auxB = cursor.U32();
    cursor.Skip(4);
    // The low half is the signed link count and the byte above it the signed club count:
    // 0x00020003 gives 3 links and 2 clubs, while 0xFFFF in the low half is -1 and fails the
    // record.
    const uint32_t counts = cursor.U32();
    linkCount = static_cast<int16_t>(counts & 0xFFFF);
    initialClubs = static_cast<int8_t>(counts >> 16 & 0xFF);
    return linkCount >= 0 && initialClubs >= 0;
}

bool cCompNode::ReadLinks(cCobCursor& cursor, int32_t count)
{
    if (!cursor.Has(static_cast<size_t>(count) * kLinkSize)) return false;
    if (count == 0) return true;
    m_Links.clear();
    for (int32_t i = 0; i < count; ++i)
    {
        // A word of 0x11000401 gives positions 1 to 4, plug 1 and command 2.
        const uint32_t word = cursor.U32();
        const uint32_t target = cursor.U32();
        CompLink link;
        link.tPos = word & 0xFF;
        link.tTo = word >> 8 & 0xFF;
        link.plug = word >> 24 & 0x7;
        link.command = word >> 27 & 0x3;
        link.node = static_cast<uint16_t>(target & 0xFFFF);
        link.kind = NodeKindFromFileCode(target >> 24);
        m_Links.push_back(link);
    }
    return true;
}

int32_t cCompNode::ReadBinary(cCobCursor& cursor, cCompCalendar& /*calendar*/)
{
    uint32_t rules = 0, second = 0, auxA = 0, auxB = 0;
    int32_t links = 0, clubs = 0;
    if (!ReadHeader(cursor, rules, second, auxA, auxB, links, clubs)) return 0;
    return ReadLinks(cursor, links) ? 1 : 0;
}

int32_t cCompNode::LinkOutputs(cCompSystem& system)
{
    for (const CompLink& output : m_Links)
    {
        cCompNode* target = system.GetNode(output.node);
        if (!target) return 0;
        CompLink input = output;
        input.node = m_Id.index;
        input.kind = m_Id.kind;
        input.question = 0;
        if (target->GetId().kind == kKindCompQuestion)
        {
            // The input carries the question's index and goes to the stage behind the question
            // node; two question nodes in a row fail.
            input.question = target->GetWord() & 0x3FF;
            if (target->GetLinks().empty()) return 0;
            target = system.GetNode(target->GetLinks().front().node);
            if (!target || target->GetId().kind == kKindCompQuestion) return 0;
        }
        target->AddInput(input);
    }
    return 1;
}

const CompLink* cCompNode::FindOutput(uint32_t plug) const
{
    for (const CompLink& link : m_Links)
        if (link.plug == plug) return &link;
    return nullptr;
}

int32_t cCompNode::CompileInputs()
{
    m_Links = std::move(m_Inputs);
    m_Inputs.clear();
    return 1;
}

void cCompQuestionNode::Reset()
{
    cCompNode::Reset();
    // The base Reset leaves the word alone, so an old question index would survive without this.
    SetWord(0);
}

int32_t cCompQuestionNode::ReadBinary(cCobCursor& cursor, cCompCalendar& calendar)
{
    if (cCompNode::ReadBinary(cursor, calendar) == 0 || !cursor.Has(kQuestionPartSize)) return 0;
    cursor.Skip(8);
    const uint32_t question = cursor.U32();
    // The index names a slot of the question table; a larger one would read past it.
    if (question >= static_cast<uint32_t>(cCompQuestionTable::kSlotCount)) return 0;
    SetWord(question);
    return 1;
}
