#pragma once
// The page functions that page elements name (registered once at start-up, before the UI root is made), the
// guard every page function starts with, and the table in which a page function keeps the elements it drives.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class cUI_Base;

// Registers every page function with the UI's function registry.
int32_t RegisterMenuCallbacks(); // 1

// The common guard of the page functions: enter (0) and leave (2) always run; an update or a message only
// while the element's page is the page of the flow's top active menu node.
bool PageFunctionMayRun(const cUI_Base* element, int32_t mode);

// The elements a page function drives, found by name on enter. A name the page file lacks is reported once
// per enter (through the system message hook) and its slot stays null, so that every use of it is skipped.
class cPageElements
{
public:
    // Empties the table and looks up each name on the element's page: the number of names not found.
    int32_t Find(const cUI_Base* element, std::span<const char* const> names);
    // Null for a name not found or a slot outside the table.
    cUI_Base* Get(size_t slot) const { return slot < m_elements.size() ? m_elements[slot] : nullptr; }
    // Runs the work on the slot's element when it was found.
    template <class Work> void With(size_t slot, Work work) const
    {
        if (cUI_Base* element = Get(slot)) work(*element);
    }
    // The names the last Find missed, joined by ", " (for the report and the tests).
    const std::string& GetMissing() const { return m_missing; }

private:
    std::vector<cUI_Base*> m_elements;
    std::string m_missing;
};
