#include "game/world/game_texts.h"

namespace
{
constexpr const char* kNotLocalised = "***NOT LOCALISED***";
}

const char* GetInterfaceText(int32_t)
{
    return kNotLocalised;
}

const char* GetDataText(int32_t)
{
    return kNotLocalised;
}
