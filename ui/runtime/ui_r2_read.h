// How the UI reads its tagged-tree files (the flow project, the question catalogue): the program's shared
// tree when there is one, else a private one, and groups and keys found by name with their defaults.
#pragma once

#include "engine/core/r2_node.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui_r2
{
// The shared tree, or a private one in own with the UI's block sizes; closed either way.
inline cR2File* UseTree(std::unique_ptr<cR2File>& own)
{
    cR2File* tree = g_SharedR2File;
    if (tree == nullptr)
    {
        own = std::make_unique<cR2File>();
        own->Reserve(349525, 131072, 131072);
        tree = own.get();
    }
    tree->Close();
    return tree;
}

inline bool FindGroup(cR2Iterator& parent, const char* name, cR2Iterator& out)
{
    parent.Start(cR2Iterator::kStartChildGroup, out, name);
    return out.IsValid() && out.GetNode() != nullptr;
}

// A missing key reads as the default.
inline int32_t ReadInt(cR2Iterator& group, const char* key, int32_t defaultValue = 0)
{
    cR2Node node;
    node.SetFile(group.GetFile());
    int32_t value = defaultValue;
    if (group.FindChild(key, node)) node.GetInt(value, defaultValue);
    return value;
}

inline std::string ReadText(cR2Iterator& group, const char* key)
{
    cR2Node node;
    node.SetFile(group.GetFile());
    char text[256] = {};
    if (group.FindChild(key, node)) node.GetString(text, sizeof(text), "");
    return text;
}
} // namespace ui_r2
