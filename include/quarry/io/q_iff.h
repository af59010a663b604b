// Reader of the engine's IFF chunk files: big-endian chunks (four-character id, 32-bit size, data, a pad byte
// after odd sizes) grouped in FORM, LIST, CAT and PROP chunks that carry a four-character type.
#pragma once

#include "quarry/io/q_io_stream.h"

#include <cstdint>

namespace Quarry_lib
{

constexpr uint32_t qIFF_MakeId(char a, char b, char c, char d)
{
    return (static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(d));
}

constexpr uint32_t qIFF_ID_FORM = qIFF_MakeId('F', 'O', 'R', 'M');
constexpr uint32_t qIFF_ID_LIST = qIFF_MakeId('L', 'I', 'S', 'T');
constexpr uint32_t qIFF_ID_CAT = qIFF_MakeId('C', 'A', 'T', ' ');
constexpr uint32_t qIFF_ID_PROP = qIFF_MakeId('P', 'R', 'O', 'P');

// Chunk id of a context with no current chunk, and after the end of its group.
constexpr uint32_t qIFF_ID_NONE = 0xFFFFFFFEu;
constexpr uint32_t qIFF_ID_END = 0xFFFFFFFFu;

enum qIFFError : int32_t
{
    qIFF_OK = 0,
    qIFF_ERR_CONTEXT = 1,
    qIFF_ERR_CHUNK_ID = 2,
    qIFF_ERR_CHUNK_OPEN = 3,
    qIFF_ERR_NOT_IN_CHUNK = 4,
    qIFF_ERR_TOP_LEVEL = 5,
    qIFF_ERR_SINGLE_TOP = 6,
    qIFF_ERR_GROUP_OVERFLOW = 7,
    qIFF_ERR_CHUNK_OVERFLOW = 8,
    qIFF_ERR_WRITE = 9,
    qIFF_ERR_SIZE = 10,
    qIFF_ERR_WRITING_GROUP = 11,
    qIFF_ERR_SIZE_MISMATCH = 12,
    qIFF_ERR_ID_MISMATCH = 13,
    qIFF_ERR_GROUP_NOT_OPEN = 14,
    qIFF_ERR_FORMAT = 15,
    qIFF_DONE = 255,
};

// One group level of a file being read; made by the caller, usually on the stack.
struct qIFFContext
{
    qIOStream* stream = nullptr;
    qIFFContext* parent = nullptr;
    uint32_t groupType = 0; // type of the current chunk when it is a group, else 0
    uint32_t position = 0;  // stream position this context has reached
    uint32_t end = 0;       // stream position where this context's data ends
    uint32_t chunkId = 0;   // host order
    uint32_t chunkSize = 0;
    uint32_t chunkRead = 0; // bytes of the current chunk consumed, the group type included
    uint32_t reserved = 0;
};

uint32_t qIFF_SwapLong(uint32_t value);
const char* qIFF_ErrorText(int32_t code);

// Binds a top-level context at the stream's current position. 0, or 1 for a null context or stream.
int32_t qIFF_Init(qIFFContext* context, qIOStream* stream);
// Moves to the next chunk of the context's level: 0 (a chunk is current), 255 (no more) or 15.
int32_t qIFF_NextChunk(qIFFContext* context);
// Makes child the context of the current group chunk's members: 0 or 15.
int32_t qIFF_EnterGroup(qIFFContext* context, qIFFContext* child);
// Brings the parent up to where the child stopped: 0.
int32_t qIFF_LeaveGroup(qIFFContext* context, qIFFContext* child);
// Reads count bytes of the current chunk: 0; 15 when they would run past the chunk (nothing is read) or when
// the stream ends early (the bytes that were there are consumed).
int32_t qIFF_Read(qIFFContext* context, void* buffer, uint32_t count);

} // namespace Quarry_lib
