// The readable form of an r2 tree:
//
//   # a comment runs to the end of the line
//   root "settings"               optional, before anything else: the root group's name (default "root")
//   tag 0x00003252                optional, before anything else: the header's tag word
//   group "[general]" {           a group; names are bare words or quoted texts
//       int    width  = 640       signed 32-bit, decimal or 0x hex
//       float  scale  = 1.5       32-bit float
//       string title  = "Tolvane\n"   quoted, escapes \\ \" \n \r \t \xHH
//       data   FILE   = 0x1000    unsigned 32-bit data reference
//       group "[paths]" { string assets = "ASSETS" }
//   }
//
// Bare words are runs of characters other than blanks, quotes, '{', '}', '=' and '#'. Statements may share a
// line. Names and strings are converted from UTF-8 to the chosen code page; \xHH inserts a byte as it is.
#pragma once

#include "tools/content/codepage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content
{
// Compiles the text to an r2 file image; throws std::runtime_error with "name:line: message" on an error.
std::vector<uint8_t> CompileR2Text(const std::string& text, const std::string& sourceName,
                                   eCodepage codepage = eCodepage::Cp1252);
} // namespace content
