#pragma once

#include <cstdio>
#include <string>

class cHeap;

// The files of a save job. A save goes to a temporary file beside the slot's file and replaces it only
// once complete, so a failed save never destroys the previous one. A call that fails says in failure, in
// words, which file and why.
std::FILE* SaveFile_OpenForReading(const char* fileName, std::string& failure);
// The temporary file "NAME.tmp" made new (a stale one removed first); a symbolic link at the slot or at the
// temporary name is refused.
std::FILE* SaveFile_OpenTemporary(const char* fileName, std::string& failure);
// Flushes and syncs the finished temporary file, closes it, moves it over fileName and syncs the folder;
// false (temporary file removed) on failure.
bool SaveFile_CommitTemporary(std::FILE* file, const char* fileName, std::string& failure);
void SaveFile_DiscardTemporary(const char* fileName);
void SaveFile_Close(std::FILE* file);
// Heap of the save stream's compression buffers; null (the general allocator) unless one is installed.
cHeap* SaveFile_CompressionHeap();
