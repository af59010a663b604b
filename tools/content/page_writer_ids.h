// Element ids: numbered in page order from the running counter, or set by hand with an element's `id` line
// where the program looks an element up by its packed handle.
#pragma once

#include "tools/content/page_writer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace content
{
// Reads an `id N` line (1..0xFFFFFF) into the element; false for any other key.
bool ReadElementIdLine(const std::vector<std::string>& words, PageElementSource& e);

// Every element's handle (type << 24 | id) by name: its own id where it sets one, else the next of nextId;
// every element advances nextId. Throws when two elements of a type would share a handle in the page.
std::map<std::string, uint32_t> AssignElementHandles(const PageSource& page, uint32_t& nextId);
} // namespace content
