// The class records the start-up order registers: the registry's own, then the scene, animation and mesh
// classes, with their ids, sizes, parents and factories.
#include "engine/core/static_init.h"
#include "engine/core/system.h"
#include "engine/scene/q_anim_node.h"
#include "engine/scene/q_scene_classes.h"
#include "engine/scene/q_scene_kinds.h"
#include "engine/scene/q_scene_mesh.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Quarry_lib;

namespace
{

// Walks the list from its head, so the record linked in last comes first; after the start-up that
// puts qSceneMesh at the front and qObject at the end. An empty list gives an empty string.
std::string ListNames()
{
    std::string names;
    for (qClass* c = qClass_GetListHead(); c != nullptr; c = c->next)
        names += std::string(names.empty() ? "" : " > ") + c->name;
    return names;
}

int CountRecords()
{
    int n = 0;
    for (qClass* c = qClass_GetListHead(); c != nullptr; c = c->next)
        ++n;
    return n;
}

// Builds an object of every constructible record in storage of the record's size, and checks its class and
// its kind against every record of the list.
int CountKindErrors()
{
    int errors = 0;
    for (qClass* record = qClass_GetListHead(); record != nullptr; record = record->next)
    {
        // A record with no factory cannot be built, as with the abstract qSceneNode, so it is
        // checked just as an ancestor of the others.
        if (record->construct == nullptr) continue;
        void* storage = qPlatform_MemAlloc(0, record->objectSize);
        record->construct(storage);
        // The cast from void pointer relies on the qObject part lying at the very start of the
        // storage.
        auto* object = static_cast<qObject*>(storage);
        if (object->GetClass() != record) ++errors;
        for (qClass* other = qClass_GetListHead(); other != nullptr; other = other->next)
        {
            // The parent chain starts at the record itself, so a class counts as its own kind. A
            // qSceneMesh must answer true for each record on its chain and false for the rest,
            // such as qSceneGroup.
            bool ancestor = false;
            for (qClass* c = record; c != nullptr; c = c->parent)
                ancestor = ancestor || c == other;
            if (object->IsKindOf(other) != ancestor) ++errors;
        }
        // The object was built in place in platform memory, so it is destroyed by hand before the
        // storage is freed.
        object->~qObject();
        qPlatform_MemFree(storage);
    }
    return errors;
}

// Formats the id in the 8-4-4-4-12 form of the expected table, in upper case. That is 36
// characters and a terminator, which fits the 40.
std::string Id(const qClass* record)
{
    char text[40];
    const qClassId& id = record->id;
    std::snprintf(text, sizeof(text), "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", id.a, id.b, id.c,
                  id.d[0], id.d[1], id.d[2], id.d[3], id.d[4], id.d[5], id.d[6], id.d[7]);
    return text;
}

// Runs in a fresh process, where nothing is registered before the start-up order runs.
[[noreturn]] void ReportClassListAfterStartUp()
{
    const StaticInitHook hooks[] = {kqSceneStaticInitHook};
    // The names are taken before the run, so the report shows that the list starts out empty.
    std::string report = "before [" + ListNames() + "]";
    report += " ran " + std::to_string(RunStaticInitialisers(hooks));
    report += " [" + ListNames() + "] " + std::to_string(CountRecords());
    report += " kind errors " + std::to_string(CountKindErrors());
    qSceneGroup group;
    report += group.IsKindOf(qSceneMesh::ClassRecord()) ? " group is mesh" : " group not mesh";
    report += GetSystem().IsUp() ? " system up" : " system down";
    report += " again " + std::to_string(RunStaticInitialisers(hooks)) + " " + std::to_string(CountRecords());
    std::fprintf(stderr, "%s\n", report.c_str());
    std::fflush(stderr);
    // Leaves at once with code 0, without running static destructors; the report has to be flushed
    // before this.
    std::_Exit(0);
}

TEST(SceneClassesDeathTest, ClassListAfterStartUp)
{
    // The threadsafe style starts the test program anew for the child. A plain fork would inherit
    // classes that an earlier test had already registered, and the "before" list would not be
    // empty.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The text is matched as a regular expression, hence the escaped brackets. The 13 records are
    // the ten scene, animation and mesh classes and the registry's three; a second run returns 0
    // and adds none.
    EXPECT_EXIT(ReportClassListAfterStartUp(), testing::ExitedWithCode(0),
                "before \\[\\] ran 1 \\["
                "Quarry_lib::qSceneMesh > Quarry_lib::qAnimNode > Quarry_lib::qSceneLight > "
                "Quarry_lib::qSceneCamera > Quarry_lib::qSceneShape > Quarry_lib::qSceneBone > "
                "Quarry_lib::qSceneDummy > Quarry_lib::qSceneGroup > Quarry_lib::qSceneNull > "
                "Quarry_lib::qSceneNode > Quarry_lib::qLibrary > Quarry_lib::qClassMetaData > "
                "Quarry_lib::qObject\\] 13 kind errors 0 group not mesh system down again 0 13\n");
}

TEST(SceneClasses, RecordsCarryTheirIdsSizesAndVersions)
{
    // Registers directly, so this test does not depend on the start-up order having run in this
    // process.
    qScene_RegisterClasses();
    struct Expected
    {
        qClass* record;
        const char* id;
        uint32_t size;
        int32_t version;
        bool factory;
    };
    const Expected expected[] = {
        {qSceneNode::ClassRecord(), "8A965EF8-E486-4BCE-8433-C6C55DA0D330", sizeof(qSceneNode), 2, false},
        {qSceneNull::ClassRecord(), "C0777EDB-75E4-4B6E-A75A-212E478FE262", sizeof(qSceneNull), 0, true},
        {qSceneGroup::ClassRecord(), "A04162EC-89D4-44AD-ACB4-1F38DB068F99", sizeof(qSceneGroup), 0, true},
        {qSceneDummy::ClassRecord(), "E8B18735-231F-4F2A-B3A6-AE981981A46A", sizeof(qSceneDummy), 0, true},
        {qSceneBone::ClassRecord(), "611527BD-F114-42C3-A371-E9377679C951", sizeof(qSceneBone), 0, true},
        {qSceneShape::ClassRecord(), "4BCA16BA-A5E8-4ED1-B6DD-1CE0A886FE29", sizeof(qSceneShape), 0, true},
        {qSceneCamera::ClassRecord(), "F06DCDF2-6755-4379-AAF0-F1859DCD1E1E", sizeof(qSceneCamera), 0, true},
        {qSceneLight::ClassRecord(), "6E2AE06D-B155-4C63-A6E2-025135A704E9", sizeof(qSceneLight), 0, true},
        {qAnimNode::ClassRecord(), "59B818DD-728C-49E2-98F0-073E5EA10ED2", sizeof(qAnimNode), 0, true},
        {qSceneMesh::ClassRecord(), "888CE99E-3A80-47D6-ACFE-D71F83DEFD79", sizeof(qSceneMesh), 0, true},
    };
    for (const Expected& e : expected)
    {
        EXPECT_EQ(Id(e.record), e.id) << e.record->name;
        // The size must match the type exactly, since callers allocate objectSize bytes and let
        // the factory build in them.
        EXPECT_EQ(e.record->objectSize, e.size) << e.record->name;
        EXPECT_EQ(qScene_ClassVersion(e.record), e.version) << e.record->name;
        EXPECT_EQ(e.record->construct != nullptr, e.factory) << e.record->name;
        EXPECT_EQ(e.record->destroy, qClass_DestroyNothing);
        EXPECT_EQ(qClass_FindById(e.record->id), e.record);
        e.record->construct != nullptr ? e.record->construct(nullptr) : void(); // nothing for no storage
    }
    EXPECT_EQ(qSceneNode::ClassRecord()->flags, 2u);
    EXPECT_EQ(qSceneMesh::ClassRecord()->flags, 0u);
    // A record outside the scene classes answers -1, which keeps it apart from a scene class of
    // version 0.
    EXPECT_EQ(qScene_ClassVersion(qClass_GetObjectRecord()), -1);
}

} // namespace
