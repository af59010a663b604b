#pragma once

#include <cstdint>
#include <vector>

#include "game/world/record_ref.h"

class cMessage;
class cSaveStream;

// One message as a part of the game posts it: its type (eMessageType), what it is about, who sends it, the
// second reference, up to three reference arguments and two numbers for its generator, and the counter byte
// to give it (-1 leaves the inbox's own).
struct InformerPost
{
    int32_t type = 0;
    RecordRef about;
    RecordRef from;
    RecordRef second;
    RecordRef args[3];
    int32_t numbers[2] = {};
    int32_t counter = -1;
};

// Not built yet: the inbox. No message is generated, kept, aged or saved: every post answers null. The posts
// are counted and the latest kept in order (not saved), so that what the game posts can be seen until the
// inbox holds the messages themselves.
class cInformer
{
public:
    static constexpr size_t kPostLogSize = 256;

    void Clear()
    {
        m_posts.clear();
        m_postCount = 0;
    }
    int32_t Init() { return 0; }
    int32_t Daily() { return 0; }
    // Frees the two work buffers.
    void ReleaseBuffers() {}
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }

    // The one road of every message into the inbox; the posted message, or null.
    cMessage* Post(const InformerPost& post)
    {
        if (m_posts.size() == kPostLogSize) m_posts.erase(m_posts.begin());
        m_posts.push_back(post);
        ++m_postCount;
        return nullptr;
    }
    cMessage* PostMessage(int32_t type, const RecordRef& about, const RecordRef& arg1 = {},
                          const RecordRef& arg2 = {})
    {
        InformerPost post;
        post.type = type;
        post.about = about;
        post.args[0] = arg1;
        post.args[1] = arg2;
        return Post(post);
    }
    // The counter byte of a posted message.
    void SetMessageCounter(cMessage* /*message*/, uint8_t /*counter*/) {}
    // Drops the messages about a record, and those whose subject it is.
    void DeleteMessagesAbout(const RecordRef& /*about*/) {}
    void DeleteMessagesForSubject(const RecordRef& /*subject*/) {}

    // The latest posts, oldest first, and how many were posted since the inbox was cleared.
    const std::vector<InformerPost>& GetPostLog() const { return m_posts; }
    int64_t GetPostCount() const { return m_postCount; }

    // --- Staff and the human manager
    // The inbox keeps no messages yet: it always has room and holds nothing to find.
    bool HasFreeSlot() const { return true; }
    // A message of the type sent by or about the reference, or whose second reference it is.
    bool HasMessageFromOrAbout(int32_t /*type*/, const RecordRef& /*ref*/) const { return false; }
    bool HasMessageWithSecond(int32_t /*type*/, const RecordRef& /*ref*/) const { return false; }
    // A message made from the template.
    bool HasMessageFromTemplate(int32_t /*templateId*/) const { return false; }
    bool HasMessageOfType(int32_t /*type*/) const { return false; }
    // --- People
    // A message of the type about a record.
    bool HasMessageOfTypeAbout(int32_t /*type*/, const RecordRef& /*about*/) const { return false; }

private:
    std::vector<InformerPost> m_posts;
    int64_t m_postCount = 0;
};
