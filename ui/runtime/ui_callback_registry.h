// The field-callback registry of the UI root.
#pragma once

// Not built yet: the field-callback registry (container and field descriptions, registered callbacks); it
// holds nothing and loads nothing.
class cUI_CallbackRegistry
{
public:
    void Clear() {}
    void ResetBudget() {} // each clock tick renews the frame's refresh budget
    // Reads the container and field descriptions and registers the field callbacks: 1.
    int Load() { return 1; }
};
