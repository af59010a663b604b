#pragma once

#include <cstdio>
#include <string>

class cHeap;

// The files of a save job. A save goes to a temporary file of its own beside the slot's file and replaces it
// only once complete, so a failed save never destroys the previous one and two saves of one slot never mix.
// A call that fails says in failure, in words, which file and why.
std::FILE* SaveFile_OpenForReading(const char* fileName, std::string& failure);
// A new temporary file for fileName (see platform::WholeFileWriter); a symbolic link or a folder at the slot's
// name is refused.
std::FILE* SaveFile_OpenTemporary(const char* fileName, std::string& failure);
// Flushes and syncs the finished temporary file, moves it over fileName, syncs the folder and closes it;
// false (temporary file removed, the slot's file as it was) on failure.
bool SaveFile_CommitTemporary(std::FILE* file, std::string& failure);
// Closes and removes an unfinished temporary file.
void SaveFile_DiscardTemporary(std::FILE* file);
void SaveFile_Close(std::FILE* file);
// Heap of the save stream's compression buffers; null (the general allocator) unless one is installed.
cHeap* SaveFile_CompressionHeap();
