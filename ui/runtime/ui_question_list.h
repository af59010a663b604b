// The flow-question catalogue.
#pragma once

// Not built yet: the flow-question catalogue; "quest.r2" is not read and no question is known.
class cUI_QuestionList
{
public:
    void Clear() {}
    int Load(const char* /*path*/) { return 0; }
};
