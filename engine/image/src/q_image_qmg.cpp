#include "engine/core/q_memory.h"
#include "engine/image/q_image_loaders.h"
#include "engine/image/src/q_image_read.h"
#include "quarry/io/q_exception.h"

namespace Quarry_lib
{

namespace
{

void Check(int32_t code)
{
    if (code != qIFF_OK) throw qIFFException(code);
}

} // namespace

std::unique_ptr<qImage> qImage_QmgLoad(qIFFContext* file)
{
    Check(qIFF_NextChunk(file));
    if (file->chunkId != qIFF_ID_FORM || file->groupType != qIFF_MakeId('Q', 'I', 'M', 'G')) return nullptr;
    qIFFContext group;
    Check(qIFF_EnterGroup(file, &group));

    constexpr uint32_t kHeader[] = {
        qIFF_MakeId('V', 'E', 'R', 'S'), qIFF_MakeId('U', 'S', 'Z', 'E'), qIFF_MakeId('V', 'S', 'Z', 'E'),
        qIFF_MakeId('P', 'S', 'Z', 'E'), qIFF_MakeId('M', 'I', 'P', 'S'), qIFF_MakeId('T', 'Y', 'P', 'E'),
    };
    uint32_t values[6] = {};
    for (int i = 0; i < 6; ++i)
    {
        Check(qIFF_NextChunk(&group));
        if (group.chunkId != kHeader[i]) return nullptr;
        uint8_t bytes[4];
        const int32_t code = qIFF_Read(&group, bytes, 4);
        if (i == 0) Check(code);
        if (code != qIFF_OK) return nullptr; // mends unread header values taken as the image's
        values[i] = image_read::LE32(bytes);
    }
    const int32_t width = static_cast<int32_t>(values[1]);
    const int32_t height = static_cast<int32_t>(values[2]);
    const int32_t levels = static_cast<int32_t>(values[4] & 63);
    const uint32_t type = values[5] & 0xFF;

    Check(qIFF_NextChunk(&group));
    if (group.chunkId != qIFF_MakeId('D', 'A', 'T', 'A')) return nullptr;
    // Mends unsafe input: a header the block cannot hold, or one without a picture or a format, is refused
    // here, before anything is allocated; the block must cover every level the header calls for.
    if (width <= 0 || height <= 0 || width > kqImageMaxSide || height > kqImageMaxSide || levels <= 0 ||
        type >= static_cast<uint32_t>(kqImageFormatCount))
        return nullptr;
    const qImageFormat format = static_cast<qImageFormat>(type);
    uint64_t needed = (qImageFormat_ChannelBits(format, qImageChannel::PAL) > 0)
                          ? 4u << qImageFormat_ChannelBits(format, qImageChannel::PAL)
                          : 0u;
    for (int32_t level = 0; level < levels; ++level)
        needed += qImage_LevelSize(format, width, height, level);
    const uint32_t size = group.chunkSize;
    if (size < needed || size > kqImageMaxBytes || needed == 0) return nullptr;

    void* block = qPlatform_MemAlloc(kqImageAllocTag, size);
    if (block == nullptr) return nullptr;
    const int32_t code = qIFF_Read(&group, block, size);
    if (code != qIFF_OK)
    {
        // Mends a half-read block adopted as the picture: the file is refused with the reader's code.
        qPlatform_MemFree(block);
        throw qIFFException(code);
    }
    auto image = std::make_unique<qImage>();
    image->Adopt(width, height, levels, format, block, size);
    if (image->IsEmpty()) return nullptr;
    Check(qIFF_LeaveGroup(file, &group));
    return image;
}

} // namespace Quarry_lib
