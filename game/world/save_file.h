#pragma once

#include <cstdio>

class cHeap;

// The files of a save job. A save goes to a temporary file beside the slot's file and replaces it only
// once complete, so a failed save never destroys the previous one.
std::FILE* SaveFile_OpenForReading(const char* fileName);
std::FILE* SaveFile_OpenTemporary(const char* fileName);
// Closes the finished temporary file and moves it over fileName; false (temporary file removed) on failure.
bool SaveFile_CommitTemporary(std::FILE* file, const char* fileName);
void SaveFile_DiscardTemporary(const char* fileName);
void SaveFile_Close(std::FILE* file);
// Heap of the save stream's compression buffers; null (the general allocator) unless one is installed.
cHeap* SaveFile_CompressionHeap();
