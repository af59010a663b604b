// The name hash and the named function registry.
#include "ui/runtime/ui_function_registry.h"
#include "ui/runtime/ui_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(UIHashTest, HashesCountCharactersAndTakeThemSigned)
{
    // Each step adds the character to the running hash and multiplies the sum by the count: (0 +
    // 97) x 1 = 97, (97 + 98) x 2 = 390, (390 + 99) x 3 = 1467.
    EXPECT_EQ(HashName64("abc").h, 1467u);
    EXPECT_EQ(HashName64("abc").k, 3u);
    EXPECT_EQ(HashName64("").h, 0u);
    EXPECT_EQ(HashName64("").k, 0u);
    // A character above 127 is negative: (0 - 23) x 1.
    EXPECT_EQ(HashName64("\xE9").h, 0xFFFFFFE9u);
    // The count runs 1..1024 and starts again at 1 on the 1025th character.
    const std::string long1024(1024, 'a');
    const std::string long1025(1025, 'a');
    EXPECT_EQ(HashName64(long1024.c_str()).k, 1024u);
    EXPECT_EQ(HashName64(long1025.c_str()).k, 1u);
    // With the count back at 1, the last 'a' only adds its code, 97, to the hash so far.
    EXPECT_EQ(HashName64(long1025.c_str()).h, HashName64(long1024.c_str()).h + 97u);
}

int32_t First(cUI_Base*, int32_t)
{
    return 11;
}
int32_t Second(cUI_Base*, int32_t)
{
    return 22;
}

TEST(UIFunctionRegistryTest, BuiltInsFirstRegistrationWinsAndTheTableIsBounded)
{
    cUI_FunctionRegistry registry;
    // The built-ins fill the first five slots, so the next registration gets index 5.
    EXPECT_EQ(registry.GetCount(), 5);
    ASSERT_NE(registry.Find("test1"), nullptr);
    EXPECT_EQ(registry.Find("test1")(nullptr, 0), 1);
    EXPECT_EQ(registry.Find("formation")(nullptr, 0), 0);
    EXPECT_EQ(registry.Find(nullptr), nullptr);
    EXPECT_EQ(registry.Find("Match"), nullptr);

    EXPECT_EQ(registry.Register(First, "Match"), 5);
    // A repeated name still takes a slot of its own, but Find keeps answering with First.
    EXPECT_EQ(registry.Register(Second, "Match"), 6);
    EXPECT_EQ(registry.GetCount(), 7);
    EXPECT_EQ(registry.Find("Match")(nullptr, 0), 11);

    // The loop ends only because repeated names raise the count too.
    while (registry.GetCount() < cUI_FunctionRegistry::kCapacity)
        EXPECT_GE(registry.Register(Second, "filler"), 0);
    EXPECT_EQ(registry.Register(First, "one too many"), -1);
    EXPECT_EQ(registry.GetCount(), cUI_FunctionRegistry::kCapacity);
    EXPECT_EQ(registry.Find("one too many"), nullptr);
}

TEST(UIFunctionRegistryTest, TheProcessRegistryIsOne)
{
    EXPECT_EQ(&GetFunctionRegistry(), &GetFunctionRegistry());
    // A built-in name is there without any registration by the caller.
    EXPECT_NE(GetFunctionRegistry().Find("test4"), nullptr);
}

} // namespace
