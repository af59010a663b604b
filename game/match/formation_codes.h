// The 25 formation files by file index; shared with the content compiler that writes them.
#pragma once

namespace formation_files
{
constexpr int kCount = 25;
constexpr const char* kCodes[kCount] = {
    "352A", "352D", "352N", "352S", "424A", "424D", "424N", "433A", "433D", "433N", "442A", "442C", "442D",
    "442I", "442N", "451A", "451D", "451N", "532A", "532D", "532N", "532S", "541A", "541D", "541N"};
// The file index of each formation number 1..25 (a tactic's formation, by shape and variant): the content
// compiler draws each number's picture from that file's cells.
constexpr int kFileIndexOfFormation[kCount] = {14, 12, 10, 13, 11, 9,  8, 7, 2, 3,  1,  0, 20,
                                               21, 19, 18, 24, 23, 22, 6, 5, 4, 17, 16, 15};
// The position table's frame: 187 records of 2244 bytes (the two selector blocks of one home cell, 11 x 17
// entries of 6 bytes each).
constexpr unsigned kGroupSize = 2244;
constexpr int kGroupCount = 187;
// The formation record after the header.
constexpr unsigned kRecordSize = 104;
} // namespace formation_files
