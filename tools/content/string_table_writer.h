// String tables: a ".SIN" block of NUL-terminated texts and a ".SOF" array of u32 offsets, one per index.
//
// Readable form, one text per line:
//
//   # a comment line
//   0: Goalkeeper
//   1: Defender
//   2:                      an empty text
//   3: Two\nlines           escapes \\ \n \r \t \xHH (a byte as it is)
//
// Indexes count up from 0 without gaps; one blank after the colon is dropped, everything else is kept. Texts
// are converted from UTF-8 to the chosen code page. Equal texts share one copy in the text block.
#pragma once

#include "tools/content/codepage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content
{
struct StringTableImage
{
    std::vector<uint8_t> texts;   // the .SIN file
    std::vector<uint8_t> offsets; // the .SOF file
};

// Parses the readable form into encoded texts; throws std::runtime_error with "name:line: message".
std::vector<std::string> ParseStringTableText(const std::string& text, const std::string& sourceName,
                                              eCodepage codepage = eCodepage::Cp1252);

// Lays the texts out; throws when a text holds a NUL byte or the block would pass 4 GiB.
StringTableImage BuildStringTable(const std::vector<std::string>& texts);

// The offset file's path for a text file's path: the extension replaced by "SOF" (appended when there is
// none).
std::string OffsetPathFor(const std::string& textPath);
} // namespace content
