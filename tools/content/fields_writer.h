// The container and field descriptions of the field-callback registry ("N_CONT.BIN", "N_FIELD.BIN" and their
// name tables "N_CONT.SIN/SOF", "N_FIELD.SIN/SOF") from one readable source:
//
//   # a comment
//   container 3 Numbers                       (number 1..45, then its name)
//   field 3.12 ClubBalance compare-value      (container.field, field 0..1178 but not 69, a name, flags)
//
// Flags: compare-text, compare-value, query (the callback answers an option count), list (it fills a list).
// A field number belongs to one container only. Names are kept in the name tables at the container's and the
// field's own number; nothing reads them but people.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content
{
struct FieldSourceContainer
{
    uint32_t number = 0;
    std::string name;
};

struct FieldSourceField
{
    uint32_t container = 0;
    uint32_t number = 0;
    std::string name;
    uint32_t flags = 0;
};

struct FieldsSource
{
    std::vector<FieldSourceContainer> containers;
    std::vector<FieldSourceField> fields;
};

// Parses the source; throws std::runtime_error "name:line: message".
FieldsSource ParseFieldsText(const std::string& text, const std::string& sourceName);

struct FieldsImage
{
    std::vector<uint8_t> containers, fields;                        // the two record files
    std::vector<uint8_t> containerTexts, containerOffsets;          // "N_CONT.SIN", "N_CONT.SOF"
    std::vector<uint8_t> fieldTexts, fieldOffsets;                  // "N_FIELD.SIN", "N_FIELD.SOF"
};

FieldsImage BuildFieldsFiles(const FieldsSource& source);

// tolvane-content fields <source> <ASSETS folder>: the six files into the folder. 0, or throws.
int RunFieldsCommand(const std::vector<std::string>& args);
} // namespace content
