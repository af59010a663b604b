/*
 * Reads the question catalogue from a tagged tree into question objects owned by the list. The
 * list finds each numbered group, the question fills itself from that group's keys, and the list
 * then marks the question's number as used in its id set. Texts are copied into strings, so the
 * tree, which may be the program's shared one, can be closed as soon as loading ends.
 */
#include "ui/runtime/ui_question_list.h"

#include "ui/runtime/ui_r2_read.h"

#include <cstdio>
#include <strings.h>

using ui_r2::FindGroup;
using ui_r2::ReadInt;
using ui_r2::ReadText;

int32_t cUI_Question::Load(cR2Iterator& group)
{
    // The file has the kind in the top byte; rotating left by eight brings it to the bottom. For
    // example 0x05000123 becomes 0x00012305: kind 5, number 0x123.
    const auto fileId = static_cast<uint32_t>(ReadInt(group, "id"));
    id = fileId << 8 | fileId >> 24;
    name = ReadText(group, "name");
    description = ReadText(group, "desc");
    type = ReadInt(group, "type");
    results.clear();
    const int32_t count = ReadInt(group, "r_amount");
    cR2Iterator list;
    // A question without a results group still counts as loaded, with no results.
    if (!FindGroup(group, "results", list)) return 1;
    for (int32_t i = 1; i <= count; ++i)
    {
        char key[32];
        cUI_QuestionResult result;
        std::snprintf(key, sizeof(key), "r%d_value", i);
        result.value = ReadInt(list, key);
        std::snprintf(key, sizeof(key), "r%d_name", i);
        result.name = ReadText(list, key);
        if (!result.name.empty()) AddResult(result);
    }
    return 1;
}

int32_t cUI_Question::AddResult(const cUI_QuestionResult& result)
{
    // The first result wins: a later one sharing either its value or its name is dropped, so fewer
    // than r_amount may remain.
    for (const cUI_QuestionResult& r : results)
        if (r.value == result.value || strcasecmp(r.name.c_str(), result.name.c_str()) == 0) return 0;
    results.push_back(result);
    return 1;
}

const cUI_QuestionResult* cUI_Question::FindResult(const char* text) const
{
    if (text == nullptr || text[0] == 0 || std::char_traits<char>::length(text) > 255) return nullptr;
    for (const cUI_QuestionResult& r : results)
        if (strcasecmp(r.name.c_str(), text) == 0) return &r;
    return nullptr;
}

void cUI_QuestionList::Clear()
{
    m_questions.clear();
    m_ids.Reset();
}

int32_t cUI_QuestionList::LoadDefault()
{
    Clear();
    m_ids.Init(kIds);
    return Load("quest.r2");
}

int32_t cUI_QuestionList::Load(const char* fileName)
{
    if (fileName == nullptr) return 0;
    // The id set is made here when LoadDefault has not done so. Questions already in the list
    // stay, and the new ones are appended.
    if (m_ids.GetCapacity() == 0) m_ids.Init(kIds);
    std::unique_ptr<cR2File> own;
    cR2File* tree = ui_r2::UseTree(own);
    const std::string path = std::string("ASSETS\\") + fileName;
    if (!tree->Load(path.c_str())) return 0;
    cR2Iterator root, info;
    root.SetFile(tree);
    root.Rewind();
    if (!FindGroup(root, "info", info))
    {
        tree->Close();
        return 0;
    }
    const int32_t amount = ReadInt(info, "amount");
    for (int32_t i = 1; i <= amount; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "q_%d", i);
        cR2Iterator group;
        if (!FindGroup(root, name, group)) continue; // a gap in the numbering skips only that question
        auto question = std::make_unique<cUI_Question>();
        if (question->Load(group) == 0) continue;
        // The shift drops the kind byte, leaving the number the id set tracks.
        m_ids.MarkUsed(question->id >> 8);
        m_questions.push_back(std::move(question));
    }
    tree->Close();
    return 1;
}
