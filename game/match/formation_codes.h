// The 25 formation files by file index; shared with the content compiler that writes them.
#pragma once

namespace formation_files
{
constexpr int kCount = 25;
constexpr const char* kCodes[kCount] = {
    "352A", "352D", "352N", "352S", "424A", "424D", "424N", "433A", "433D", "433N", "442A", "442C", "442D",
    "442I", "442N", "451A", "451D", "451N", "532A", "532D", "532N", "532S", "541A", "541D", "541N"};
// The position table's frame: 187 records of 2244 bytes (the two selector blocks of one home cell, 11 x 17
// entries of 6 bytes each).
constexpr unsigned kGroupSize = 2244;
constexpr int kGroupCount = 187;
// The formation record after the header.
constexpr unsigned kRecordSize = 104;
} // namespace formation_files
