#pragma once

#include "game/world/save_stream.h"

#include <cstdint>
#include <vector>

// One save or load job over a stream carrying the handlers of the given chunk objects, in the order given;
// each object answers LoadChunk and SaveChunk.
template <class... Chunks> int32_t RunSaveJob(const char* file, bool save, Chunks&... chunks)
{
    cSaveStream stream;
    (stream.AddHandlers(&MemberSaveHandler<Chunks, &Chunks::LoadChunk>,
                        &MemberSaveHandler<Chunks, &Chunks::SaveChunk>, &chunks),
     ...);
    std::vector<uint8_t> block(65536);
    int32_t size = static_cast<int32_t>(block.size());
    return save ? stream.Save(file, block.data(), nullptr, size)
                : stream.Load(file, block.data(), nullptr, size);
}
