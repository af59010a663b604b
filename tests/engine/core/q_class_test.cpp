/*
 * Exercises the class registry: how records are registered, named, linked and asked about
 * ancestry, and how they build objects in storage supplied by the caller. One helper registers
 * four small test classes, and another turns the chain of records into text that can be compared.
 * The registry is shared by the whole process, so tests that look at it compare with a head or a
 * count taken beforehand. Only the death test, which runs in a process of its own, states the full
 * content of the list. A last test covers moving words between overlapping ranges.
 */
#include "quarry/object/q_library.h"
#include "quarry/object/q_object.h"
#include "support/test_class.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

using namespace Quarry_lib;

namespace
{

// A small tree shaped like the scene classes: node <- null <- group, node <- mesh.
TEST_CLASS(tNode, qObject)
TEST_CLASS(tNull, tNode)
TEST_CLASS(tGroup, tNull)
TEST_CLASS(tMesh, tNode)

void ConstructGroup(void* storage)
{
    // Placement new needs real storage, so a null pointer builds nothing.
    if (storage != nullptr) new (storage) tGroup();
}

// The last argument of each call is the parent's record, and those links are what IsKindOf climbs.
void RegisterTestClasses()
{
    qClassId id;
    qClass_Register(tNode::Record(), "class Quarry_lib::tNode", sizeof(tNode), nullptr, qClass_DestroyNothing,
                    2, id, qClass_GetObjectRecord());
    qClass_Register(tNull::Record(), "class Quarry_lib::tNull", sizeof(tNull), nullptr, qClass_DestroyNothing,
                    0, id, tNode::Record());
    qClass_Register(tGroup::Record(), "class Quarry_lib::tGroup", sizeof(tGroup), ConstructGroup,
                    qClass_DestroyNothing, 0, id, tNull::Record());
    qClass_Register(tMesh::Record(), "class Quarry_lib::tMesh", sizeof(tMesh), nullptr, qClass_DestroyNothing,
                    0, id, tNode::Record());
}

// Follows the next links from the head, so the newest registration comes first. An empty list
// gives an empty string.
std::string ListNames()
{
    std::string names;
    for (qClass* c = qClass_GetListHead(); c != nullptr; c = c->next)
        names += std::string(names.empty() ? "" : " > ") + c->name;
    return names;
}

TEST(QClassRegistry, IsKindOfFollowsTheParentLinks)
{
    RegisterTestClasses();
    tGroup group;
    EXPECT_TRUE(group.IsKindOf(tGroup::Record()));
    EXPECT_TRUE(group.IsKindOf(tNull::Record()));
    EXPECT_TRUE(group.IsKindOf(tNode::Record()));
    EXPECT_TRUE(group.IsKindOf(qClass_GetObjectRecord()));
    // A null record counts as a match, so a caller cannot use false to detect a missing record.
    EXPECT_TRUE(group.IsKindOf(nullptr));
    // tMesh shares the tNode parent but is on another branch, and the walk only goes upwards. The
    // next line shows the same from the other side: a parent is not a kind of its child.
    EXPECT_FALSE(group.IsKindOf(tMesh::Record()));
    EXPECT_FALSE(tNull().IsKindOf(tGroup::Record()));

    qClass_RegisterRegistryClasses();
    qClassMetaData meta;
    EXPECT_TRUE(meta.IsKindOf(qClass_GetObjectRecord()));
    EXPECT_FALSE(meta.IsKindOf(qLibrary::ClassRecord()));
    EXPECT_FALSE(meta.IsKindOf(qClass_GetClassRecord()));
    // A record is itself an object, of the kind the qClass record describes. meta is an instance
    // of another class, so the same question gave false for it.
    EXPECT_TRUE(qClass_GetObjectRecord()->IsKindOf(qClass_GetClassRecord()));
}

TEST(QClassRegistry, RegistrationStripsTheTypeNameAndNeverRelinks)
{
    struct Case
    {
        const char* typeName;
        const char* name;
    };
    // A leading "class " or "struct " is dropped, and so is a "qCore_lib::" that then stands
    // first: "class qCore_lib::cLocale" becomes "cLocale". The keyword counts only with its space,
    // so "classic" stays whole, and a "qCore_lib::" further in is kept.
    const Case cases[] = {
        {"class Quarry_lib::qSceneNode", "Quarry_lib::qSceneNode"},
        {"struct qCore_lib::cVersion", "cVersion"},
        {"qCore_lib::cPlatform", "cPlatform"},
        {"class qCore_lib::cLocale", "cLocale"},
        {"classic", "classic"},
        {"Quarry_lib::qCore_lib::x", "Quarry_lib::qCore_lib::x"},
    };
    // Static because the list goes on pointing at these records after the test returns; automatic
    // storage would leave dangling links for later walks.
    static qClass records[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        qClassId id;
        qClass* r = qClass_Register(&records[i], cases[i].typeName, 4, nullptr, qClass_DestroyNothing, 0, id,
                                    nullptr);
        EXPECT_STREQ(r->name, cases[i].name) << cases[i].typeName;
        EXPECT_EQ(qClass_GetListHead(), r);
        EXPECT_EQ(qClass_GetLastRegistered(), r);
    }

    // A second registration of a listed record would make it its own successor.
    qClass* head = qClass_GetListHead();
    qClassId id;
    qClass_Register(&records[0], "other", 8, nullptr, qClass_DestroyNothing, 0, id, nullptr);
    // The head is the last case's record, not records[0], so an unchanged head shows that nothing
    // was linked again. The first name is kept too.
    EXPECT_EQ(qClass_GetListHead(), head);
    EXPECT_STREQ(records[0].name, "Quarry_lib::qSceneNode");
    EXPECT_NE(records[0].next, &records[0]);
}

TEST(QClassRegistry, ClassIdKeepsTheFirstThreeFieldsAndStoresTheBytesMostSignificantFirst)
{
    qClassId id;
    EXPECT_EQ(qClassId_Set(&id, 0x586EB10C, 0x7E67, 0x49C8, 0xBA5C1AEB, 0x4A2AD7E8), &id);
    EXPECT_EQ(id.a, 0x586EB10Cu);
    EXPECT_EQ(id.b, 0x7E67u);
    EXPECT_EQ(id.c, 0x49C8u);
    // The last two words are split from the top byte down: 0xBA5C1AEB becomes BA 5C 1A EB.
    const uint8_t bytes[8] = {0xBA, 0x5C, 0x1A, 0xEB, 0x4A, 0x2A, 0xD7, 0xE8};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(id.d[i], bytes[i]) << i;
}

// A fresh process holds no records until they are asked for or registered.
TEST(QClassRegistryDeathTest, FreshProcessLinksRecordsNewestFirst)
{
    // The threadsafe style runs the test binary again for the child, so it does not inherit
    // records that earlier tests linked in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child lists the names before registration, after it, and after asking twice for the
    // qClass record. That record is linked by the request, and appears once although it was asked
    // for twice. The text goes to stderr because that is the stream the pattern is matched
    // against.
    EXPECT_EXIT(
        {
            std::string steps = "[" + ListNames() + "]";
            qClass_RegisterRegistryClasses();
            steps += " [" + ListNames() + "]";
            qClass* first = qClass_GetClassRecord();
            qClass* second = qClass_GetClassRecord();
            steps += " [" + ListNames() + "]";
            steps += first == second ? " same" : " different";
            std::fprintf(stderr, "%s\n", steps.c_str());
            std::fflush(stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "\\[\\] \\[Quarry_lib::qLibrary > Quarry_lib::qClassMetaData > Quarry_lib::qObject\\] "
        "\\[Quarry_lib::qClass > Quarry_lib::qLibrary > Quarry_lib::qClassMetaData > Quarry_lib::qObject\\] "
        "same");
}

TEST(QClassRegistry, ConstructFunctionsBuildInGivenStorage)
{
    qClass_RegisterRegistryClasses();
    qClass* metaRecord = qClassMetaData::ClassRecord();
    ASSERT_NE(metaRecord->construct, nullptr);
    EXPECT_EQ(metaRecord->objectSize, sizeof(qClassMetaData));
    metaRecord->construct(nullptr); // nothing to build into

    // Raw bytes with the size and alignment of the class. Nothing destroys the object built here
    // on its own, hence the explicit destructor call below.
    alignas(qClassMetaData) unsigned char storage[sizeof(qClassMetaData)];
    metaRecord->construct(storage);
    auto* meta = std::launder(reinterpret_cast<qClassMetaData*>(storage));
    EXPECT_EQ(meta->GetClass(), metaRecord);
    EXPECT_EQ(meta->value, 0u);
    meta->~qClassMetaData();

    // These two records have no construct function, so code that builds from a record must check
    // the pointer first.
    EXPECT_EQ(qClass_GetObjectRecord()->construct, nullptr);
    EXPECT_EQ(qClass_GetClassRecord()->construct, nullptr);
}

TEST(QClassRegistry, LibrariesListThemselvesWhileAlive)
{
    qClass_RegisterRegistryClasses();
    auto& libraries = qLibrary_GetLibraries();
    // Other libraries may already be listed, so positions and counts below are relative to this
    // number.
    const int32_t before = libraries.Count();
    {
        qLibrary a;
        alignas(qLibrary) unsigned char storage[sizeof(qLibrary)];
        qLibrary::ClassRecord()->construct(storage);
        auto* b = std::launder(reinterpret_cast<qLibrary*>(storage));
        ASSERT_EQ(libraries.Count(), before + 2);
        EXPECT_EQ(libraries[before], &a);
        EXPECT_EQ(libraries[before + 1], b);

        a.items.Add(3);
        b->~qLibrary();
        ASSERT_EQ(libraries.Count(), before + 1);
        EXPECT_EQ(libraries[before], &a);
    }
    EXPECT_EQ(libraries.Count(), before);
    if (before == 0)
    {
        // An emptied list gives up its storage, which can be checked only when no library was
        // listed at the start.
        EXPECT_EQ(libraries.Data(), nullptr);
    }
}

TEST(QMoveWords, MovesOverlappingRangesEitherWay)
{
    uint32_t words[6] = {1, 2, 3, 4, 5, 6};
    qMoveWords(words, words + 1, 4); // down, as an array removal does
    EXPECT_EQ(std::vector<uint32_t>(words, words + 6), (std::vector<uint32_t>{2, 3, 4, 5, 5, 6}));
    // Places 0 to 3 hold 2 3 4 5 and go to places 2 to 5. Copying forwards would overwrite places
    // 2 and 3 before reading them, giving 2 3 2 3 2 3.
    qMoveWords(words + 2, words, 4); // up
    EXPECT_EQ(std::vector<uint32_t>(words, words + 6), (std::vector<uint32_t>{2, 3, 2, 3, 4, 5}));
    qMoveWords(words, words + 3, 0);
    EXPECT_EQ(words[0], 2u);
}

} // namespace
