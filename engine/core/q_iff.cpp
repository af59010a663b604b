#include "quarry/io/q_iff.h"

namespace Quarry_lib
{

namespace
{

uint32_t ReadBigEndian(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

bool IsGroupId(uint32_t id)
{
    return id == qIFF_ID_FORM || id == qIFF_ID_LIST || id == qIFF_ID_CAT || id == qIFF_ID_PROP;
}

} // namespace

uint32_t qIFF_SwapLong(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

const char* qIFF_ErrorText(int32_t code)
{
    switch (code)
    {
    case 0:
        return "No error";
    case 1:
        return "Context passed to function is invalid (NULL, corrupt, or incorrect context)";
    case 2:
        return "Chunk id is invalid (chunk ID's cannot be zero and must be ASCII)";
    case 3:
        return "Already inside a chunk, cannot enter another one / chunk still open in the group";
    case 4:
        return "Not inside a chunk (cannot write or close it)";
    case 5:
        return "Invalid top level chunk, must be FORM, LIST or CAT";
    case 6:
        return "Can only have a single top level chunk";
    case 7:
        return "Operation will overflow the group size";
    case 8:
        return "Operation will overflow the chunk size";
    case 9:
        return "Error writing data";
    case 10:
        return "Invalid size (0xffffffff is used as a special tag)";
    case 11:
        return "Writing a group, cannot close the chunk or write to the context";
    case 12:
        return "Size specified for chunk or group and the final size (on end/close) do not match";
    case 13:
        return "Chunk id does not match the currently open id";
    case 14:
        return "The group that is being specified is not currently open in the parent";
    case 15:
        return "Bad format IFF";
    case 255:
        return "Done";
    default:
        return "Unknown IFF error code";
    }
}

int32_t qIFF_Init(qIFFContext* context, qIOStream* stream)
{
    // The null guards here and below answer a caller's misuse with the context error instead of a crash.
    if (context == nullptr || stream == nullptr) return qIFF_ERR_CONTEXT;
    *context = qIFFContext{};
    context->stream = stream;
    context->position = stream->Tell();
    context->end = stream->Length();
    return qIFF_OK;
}

int32_t qIFF_NextChunk(qIFFContext* context)
{
    if (context == nullptr || context->stream == nullptr) return qIFF_ERR_CONTEXT;

    // Skip what is left of the current chunk and its pad byte. Clamped to the group's end: a missing pad byte
    // after a last odd chunk would otherwise put the context past its end and read the next header from outside.
    uint64_t padded = static_cast<uint64_t>(context->chunkSize) + (context->chunkSize & 1u);
    uint64_t skip = padded > context->chunkRead ? padded - context->chunkRead : 0;
    if (context->position >= context->end)
        skip = 0;
    else if (context->position + skip > context->end)
        skip = context->end - context->position;
    context->position += static_cast<uint32_t>(skip);
    while (skip > 0)
    {
        uint64_t step = skip < 0x7FFFFFFFu ? skip : 0x7FFFFFFFu;
        context->stream->Seek(static_cast<int32_t>(step), qIOStream::kSeekCurrent);
        skip -= step;
    }

    context->chunkId = qIFF_ID_NONE;
    context->groupType = 0;
    context->chunkRead = 0;

    if (context->position == context->end)
    {
        context->chunkId = qIFF_ID_END;
        context->chunkSize = 0;
        return qIFF_DONE;
    }
    if (context->position > context->end)
    {
        context->chunkSize = 0;
        return qIFF_ERR_FORMAT;
    }
    uint32_t left = context->end - context->position;
    if (left < 8)
    {
        context->chunkSize = left;
        return qIFF_ERR_FORMAT;
    }

    uint8_t header[8];
    uint32_t got = context->stream->Read(header, 8);
    context->position += got;
    if (got < 8)
    {
        context->chunkSize = 0;
        return qIFF_ERR_FORMAT;
    }
    left -= 8;
    uint32_t id = ReadBigEndian(header);
    uint32_t size = ReadBigEndian(header + 4);

    // A refused header leaves the rest of the group as the current (anonymous) chunk, so one more call ends
    // the group instead of reading from the middle of it; a size taken unsigned, so no huge size passes as negative.
    if (context->parent == nullptr && id != qIFF_ID_FORM && id != qIFF_ID_LIST && id != qIFF_ID_CAT)
    {
        context->chunkSize = left;
        return qIFF_ERR_FORMAT;
    }
    if (size == 0xFFFFFFFFu || size > left)
    {
        context->chunkSize = left;
        return qIFF_ERR_FORMAT;
    }
    context->chunkId = id;
    context->chunkSize = size;

    if (IsGroupId(id))
    {
        uint8_t type[4];
        if (qIFF_Read(context, type, 4) != qIFF_OK) return qIFF_ERR_FORMAT;
        context->groupType = ReadBigEndian(type);
    }
    return qIFF_OK;
}

int32_t qIFF_EnterGroup(qIFFContext* context, qIFFContext* child)
{
    if (context == nullptr || child == nullptr || context->stream == nullptr || context == child)
        return qIFF_ERR_CONTEXT;
    *child = qIFFContext{};
    child->parent = context;
    child->stream = context->stream;
    child->position = context->position;
    // A read past the chunk's size would put the child's end before its start and send it outside the group.
    if (context->chunkRead > context->chunkSize)
    {
        child->end = child->position;
        return qIFF_ERR_FORMAT;
    }
    uint64_t end = static_cast<uint64_t>(context->position) + (context->chunkSize - context->chunkRead);
    child->end = static_cast<uint32_t>(end);
    if (end > context->end || (end & 1u) != 0) return qIFF_ERR_FORMAT;
    return qIFF_OK;
}

int32_t qIFF_LeaveGroup(qIFFContext* context, qIFFContext* child)
{
    if (context == nullptr || child == nullptr || child->parent != context ||
        child->position < context->position)
        return qIFF_ERR_CONTEXT;
    context->chunkRead += child->position - context->position;
    context->position = child->position;
    return qIFF_OK;
}

int32_t qIFF_Read(qIFFContext* context, void* buffer, uint32_t count)
{
    if (context == nullptr || context->stream == nullptr) return qIFF_ERR_CONTEXT;
    if (count == 0) return qIFF_OK;
    if (buffer == nullptr) return qIFF_ERR_CONTEXT;
    // Bounds the read by the chunk: reading past it would leave the next skip negative and the context lost in
    // the stream. A chunk shorter than its reader expects is a malformed file like any other.
    if (context->chunkRead > context->chunkSize || count > context->chunkSize - context->chunkRead)
        return qIFF_ERR_FORMAT;
    uint32_t got = context->stream->Read(buffer, count);
    if (got > count) got = count;
    context->position += got;
    context->chunkRead += got;
    return got < count ? qIFF_ERR_FORMAT : qIFF_OK;
}

} // namespace Quarry_lib
