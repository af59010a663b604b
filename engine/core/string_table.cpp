/*
 * Loads a pair of asset files, a block of texts and a table of offsets into it, and answers
 * lookups by index with pointers into the block. Load checks the pair once, so GetString only has
 * to test the index. The table owns both blocks, and a text it handed out dies with the next Load
 * or with the table.
 */
#include "engine/core/string_table.h"

#include "engine/core/file_system.h"
#include "engine/core/q_log.h"
#include "engine/core/wad_system.h"

#include <cstring>

cStringTable* g_StringTable = nullptr;
cStringTable* g_LanguageStringTable = nullptr;

namespace
{
// Interface text index of each fixed kind.
const int kFixedIndexes[7] = {222, 143, 142, 141, 140, 139, 138};
} // namespace

cStringTable::~cStringTable()
{
    Free();
}

void cStringTable::Free()
{
    delete[] m_texts;
    m_texts = nullptr;
    m_offsets.reset();
    m_count = 0;
    m_textSize = 0;
    m_offsetSize = 0;
}

int cStringTable::Init(const char* path, int /*unused*/)
{
    if (m_loaded) return 0;
    Load(path);
    // Set whatever Load answers, and not cleared by Free, so Init does not try again after a
    // missing or refused pair.
    m_loaded = 1;
    return 1;
}

int cStringTable::Load(const char* path)
{
    Free();
    char offsetPath[cFileSystem::kPathSize];
    cFileSystem::CopyPath(path, offsetPath, sizeof(offsetPath));
    m_texts = LoadAssetFile(path, nullptr, nullptr, 1);
    // The size must be taken before the offset file is loaded, as that load overwrites the archive
    // system's last size.
    m_textSize = m_texts ? int32_t(cWadSystem::Get()->GetLastSize()) : 0;
    uint8_t* bytes = nullptr;
    uint32_t bytesSize = 0;
    if (path != nullptr && cFileSystem::SetExtension(offsetPath, "SOF", sizeof(offsetPath)))
    {
        bytes = LoadAssetFile(offsetPath, nullptr, nullptr, 1);
        bytesSize = bytes ? cWadSystem::Get()->GetLastSize() : 0;
    }
    m_offsetSize = int32_t(bytesSize);
    // A tail of one to three bytes is dropped: 10 bytes give 2 offsets.
    m_count = int32_t(bytesSize / 4);
    if (m_count > 0)
    {
        m_offsets.reset(new uint32_t[m_count]);
        for (int32_t i = 0; i < m_count; ++i)
        {
            // Assembled low byte first, whatever the machine's byte order: the bytes 10 01 00 00
            // (hex) give 0x110.
            const uint8_t* p = bytes + 4 * i;
            m_offsets[i] =
                uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        }
    }
    delete[] bytes;
    if (m_texts == nullptr || m_count == 0) return 1;

    // A hostile pair would have lookups read past the text block: every text must end inside it (the block's last
    // byte is a NUL and each offset lies inside it), else the pair is refused whole and the refusal answered 0.
    const char* fault = nullptr;
    int32_t bad = -1;
    if (m_texts[m_textSize - 1] != 0) fault = "the last text has no NUL";
    for (int32_t i = 0; fault == nullptr && i < m_count; ++i)
        if (m_offsets[i] >= uint32_t(m_textSize)) fault = "an offset lies outside the texts", bad = i;
    if (fault == nullptr) return 1;
    Quarry_lib::qLog_Printf("cStringTable: refused %s: %s (index %d)\n", path, fault, int(bad));
    Free();
    return 0;
}

const char* cStringTable::GetString(int index) const
{
    if (index < 0 || index >= m_count || m_texts == nullptr) return kNotLocalised;
    return reinterpret_cast<const char*>(m_texts + m_offsets[index]);
}

const char* cStringTable::GetFixedString(int kind) const
{
    // The text comes from the language table, not from this object: kind 0 reads index 222, kind 6
    // index 138.
    if (kind < 0 || kind > 6) return nullptr;
    return g_LanguageStringTable ? g_LanguageStringTable->GetString(kFixedIndexes[kind]) : kNotLocalised;
}
