// Localised string tables: a ".SIN" block of NUL-terminated texts and a ".SOF" block of u32 offsets into it,
// one per text index, both read whole as assets. Texts are returned in place.
#pragma once

#include <cstdint>
#include <memory>

class cStringTable
{
public:
    // The text of every index that the table cannot answer.
    static constexpr const char* kNotLocalised = "***NOT LOCALISED***";

    cStringTable() = default;
    ~cStringTable();
    cStringTable(const cStringTable&) = delete;
    cStringTable& operator=(const cStringTable&) = delete;

    // Loads the table once: 1 on the first call, 0 on every later one (the table is not reloaded).
    int Init(const char* path, int unused = 0);
    // Reads the .SIN file and the .SOF file of the same name. Missing files leave an empty table and give 1;
    // a file that is present but malformed (an offset outside the texts, a last text without its NUL) is
    // refused whole, logged, and gives 0.
    int Load(const char* path);

    // The text of the index, or kNotLocalised outside the table.
    const char* GetString(int index) const;
    // One of the seven fixed interface texts, always from the language table; null for a kind outside 0..6.
    const char* GetFixedString(int kind) const;

    int GetCount() const { return m_count; }
    bool IsLoaded() const { return m_loaded != 0; }

private:
    void Free();

    uint8_t m_loaded = 0;
    uint8_t* m_texts = nullptr;
    std::unique_ptr<uint32_t[]> m_offsets;
    int32_t m_count = 0;
    int32_t m_textSize = 0;
    int32_t m_offsetSize = 0;
};

// The game core's two tables, published for code that has no core at hand: the game data texts
// ("STRING.SIN") and the interface texts of the game language ("P_STRING.SIN"). Null when there is no core.
extern cStringTable* g_StringTable;
extern cStringTable* g_LanguageStringTable;
