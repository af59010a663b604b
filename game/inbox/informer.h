#pragma once

#include <cstdint>

class cSaveStream;

// The inbox. It holds no message yet (messages come with the inbox): nothing is aged or saved.
class cInformer
{
public:
    void Clear() {}
    int32_t Init() { return 0; }
    int32_t Daily() { return 0; }
    // Frees the two work buffers.
    void ReleaseBuffers() {}
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};
