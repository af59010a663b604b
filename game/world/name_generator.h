#pragma once

// The name generator. Its pools are filled from the players once players exist; until then it holds nothing.
class cNameGenerator
{
public:
    void Init() {}
    // Frees the pools.
    void Release() {}
};
