// The catalogue of flow questions read from "quest.r2": for each question its identifier, name, description,
// type and the named results it can answer. Nothing looks questions up in it; the question nodes call the
// numbered hooks directly.
#pragma once

#include "engine/core/uid_allocator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cR2Iterator;

struct cUI_QuestionResult
{
    int32_t value = 0;
    std::string name; // 1..255 characters
};

class cUI_Question
{
public:
    // The keys of one "q_%d" group: 1.
    int32_t Load(cR2Iterator& group);
    // 0 when a result with the same value or the same name (letter case ignored) is already there.
    int32_t AddResult(const cUI_QuestionResult& result);
    const cUI_QuestionResult* FindResult(const char* name) const;

    uint32_t id = 0; // rotated like an element handle: kind in the low byte, number above
    std::string name;
    std::string description;
    uint32_t word = 0; // kept with the question, always 0
    int32_t type = 0;
    std::vector<cUI_QuestionResult> results;
};

class cUI_QuestionList
{
public:
    static constexpr uint32_t kIds = 500000;

    void Clear();
    // Clears the list, sets the id set up and loads "quest.r2": 0/1.
    int32_t LoadDefault();
    // "ASSETS\<name>": 0 when the file or its "info" group is missing.
    int32_t Load(const char* fileName);
    const std::vector<std::unique_ptr<cUI_Question>>& GetQuestions() const { return m_questions; }
    const cUidAllocator& GetIds() const { return m_ids; }

private:
    std::vector<std::unique_ptr<cUI_Question>> m_questions;
    cUidAllocator m_ids;
};
