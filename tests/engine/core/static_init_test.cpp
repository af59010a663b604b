#include "engine/core/static_init.h"

#include "engine/core/date_time.h"
#include "engine/core/system.h"
#include "engine/core/wad_system.h"
#include "quarry/object/q_library.h"
#include "quarry/object/q_object.h"
#include "r2_image_builder.h"
#include "support/scratch_folder.h"
#include "support/test_class.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

using namespace Quarry_lib;

namespace
{

// Stand-ins for the scene and animation classes, shaped as the rendering subsystem registers them.
TEST_CLASS(tSceneNode, qObject)
TEST_CLASS(tSceneNull, tSceneNode)
TEST_CLASS(tSceneGroup, tSceneNull)
TEST_CLASS(tSceneDummy, tSceneNull)
TEST_CLASS(tSceneBone, tSceneNull)
TEST_CLASS(tSceneShape, tSceneNode)
TEST_CLASS(tSceneCamera, tSceneNode)
TEST_CLASS(tSceneLight, tSceneNode)
TEST_CLASS(tAnimNode, qObject)
TEST_CLASS(tSceneMesh, tSceneNode)

template <class T> void Construct(void* storage)
{
    if (storage != nullptr) new (storage) T();
}

template <class T> void Register(const char* name, qClass* parent, bool concrete, uint32_t flags = 0)
{
    qClassId id;
    qClass_Register(T::Record(), name, sizeof(T), concrete ? Construct<T> : nullptr, qClass_DestroyNothing,
                    flags, id, parent);
}

void RegisterSceneClasses()
{
    Register<tSceneNode>("class Quarry_lib::tSceneNode", qClass_GetObjectRecord(), false, 2);
    Register<tSceneNull>("class Quarry_lib::tSceneNull", tSceneNode::Record(), true);
    Register<tSceneGroup>("class Quarry_lib::tSceneGroup", tSceneNull::Record(), true);
    Register<tSceneDummy>("class Quarry_lib::tSceneDummy", tSceneNull::Record(), true);
    Register<tSceneBone>("class Quarry_lib::tSceneBone", tSceneNull::Record(), true);
    Register<tSceneShape>("class Quarry_lib::tSceneShape", tSceneNode::Record(), true);
    Register<tSceneCamera>("class Quarry_lib::tSceneCamera", tSceneNode::Record(), true);
    Register<tSceneLight>("class Quarry_lib::tSceneLight", tSceneNode::Record(), true);
    Register<tAnimNode>("class Quarry_lib::tAnimNode", qClass_GetObjectRecord(), true);
    Register<tSceneMesh>("class Quarry_lib::tSceneMesh", tSceneNode::Record(), true);
}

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

// Builds an object of every constructible record and checks its kind against every record of the list.
int CountKindErrors()
{
    int errors = 0;
    for (qClass* record = qClass_GetListHead(); record != nullptr; record = record->next)
    {
        if (record->construct == nullptr) continue;
        alignas(std::max_align_t) unsigned char storage[256];
        if (record->objectSize > sizeof(storage)) return -1;
        record->construct(storage);
        auto* object = std::launder(reinterpret_cast<qObject*>(storage));
        for (qClass* other = qClass_GetListHead(); other != nullptr; other = other->next)
        {
            bool ancestor = false;
            for (qClass* c = record; c != nullptr; c = c->parent)
                ancestor = ancestor || c == other;
            if (object->IsKindOf(other) != ancestor) ++errors;
        }
        if (!object->IsKindOf(nullptr)) ++errors;
        object->~qObject();
    }
    return errors;
}

TEST(StaticInit, RefusesMisplacedHooksWithoutRunningAnything)
{
    static int goodRuns = 0;
    void (*good)() = [] { ++goodRuns; };
    const StaticInitHook misplaced[] = {
        {0, good},
        {STATIC_INIT_ENTRY_COUNT + 1, good},
        {-1, good},
        {STATIC_INIT_NO_WORK_5, good},
        {STATIC_INIT_LIBRARY_ARRAY, good}, // the core's own entries take none
        {STATIC_INIT_ARCHIVE_FOUND_ENTRY, good},
        {STATIC_INIT_UNUSED_PAIRS, good},
        {STATIC_INIT_CORE_SYSTEM, good},
        {STATIC_INIT_NO_WORK_38, good},
        {STATIC_INIT_APPLICATION, nullptr},
    };
    for (const StaticInitHook& bad : misplaced)
    {
        const StaticInitHook hooks[] = {{STATIC_INIT_CLASS_RECORDS, good}, bad};
        EXPECT_EQ(0, RunStaticInitialisers(hooks)) << bad.entry;
    }
    EXPECT_EQ(0, goodRuns);
    EXPECT_FALSE(HaveStaticInitialisersRun());
}

// Runs in a fresh process, where nothing is registered before the start-up order runs.
[[noreturn]] void ReportClassListAfterStartUp()
{
    const StaticInitHook hooks[] = {{STATIC_INIT_CLASS_RECORDS, RegisterSceneClasses}};
    std::string report = "before [" + ListNames() + "]";
    report += " ran " + std::to_string(RunStaticInitialisers(hooks));
    report += " [" + ListNames() + "] " + std::to_string(CountRecords());
    report += " kind errors " + std::to_string(CountKindErrors());
    tSceneGroup group;
    report += group.IsKindOf(tSceneMesh::Record()) ? " group is mesh" : " group not mesh";
    report += GetSystem().IsUp() ? " system up" : " system down";
    report += " again " + std::to_string(RunStaticInitialisers(hooks)) + " " + std::to_string(CountRecords());
    qClass_GetClassRecord();
    report += " then " + std::string(qClass_GetListHead()->name) + " " + std::to_string(CountRecords());
    std::fprintf(stderr, "%s\n", report.c_str());
    std::fflush(stderr);
    std::_Exit(0);
}

TEST(StaticInitDeathTest, ClassListAfterStartUp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        ReportClassListAfterStartUp(), testing::ExitedWithCode(0),
        "before \\[\\] ran 1 \\["
        "Quarry_lib::tSceneMesh > Quarry_lib::tAnimNode > Quarry_lib::tSceneLight > "
        "Quarry_lib::tSceneCamera > Quarry_lib::tSceneShape > Quarry_lib::tSceneBone > "
        "Quarry_lib::tSceneDummy > Quarry_lib::tSceneGroup > Quarry_lib::tSceneNull > "
        "Quarry_lib::tSceneNode > Quarry_lib::qLibrary > Quarry_lib::qClassMetaData > Quarry_lib::qObject\\] "
        "13 kind errors 0 group not mesh system down again 0 13 then Quarry_lib::qClass 14\n");
}

// Reports on its way out whether the core system object has been destroyed (its destructor frees the
// calendar).
struct ExitProbe
{
    const char* name;
    ~ExitProbe() { std::fprintf(stderr, "~%s system %s\n", name, IsCalendarBuilt() ? "up" : "down"); }
};

int g_archiveDataFd = -1;

void ExitCheckpoint()
{
    const bool closed = fcntl(g_archiveDataFd, F_GETFD) == -1;
    std::fprintf(stderr, "checkpoint archive %s system %s\n", closed ? "closed" : "open",
                 IsCalendarBuilt() ? "up" : "down");
}

// Builds the globals with probes at a few entries, then the archive system after start-up, and exits.
[[noreturn]] void ExitAfterStartUp()
{
    // Listed out of order: they run by entry, two of one entry in the order given.
    const StaticInitHook hooks[] = {
        {STATIC_INIT_SCRATCH_TABLES, [] { static ExitProbe p{"36"}; }},
        {STATIC_INIT_SYSTEM_INFO_DIALOG, [] { static ExitProbe p{"2a"}; }},
        {STATIC_INIT_UI_ROOT_STATE, [] { static ExitProbe p{"22"}; }},
        {STATIC_INIT_SYSTEM_INFO_DIALOG, [] { static ExitProbe p{"2b"}; }},
    };
    if (RunStaticInitialisers(hooks) != 1) std::_Exit(2);
    GetSystem().Init();
    // Runs after everything built from here on has been destroyed, and before anything built earlier.
    std::atexit(ExitCheckpoint);
    cWadSystem* wad = cWadSystem::Get();
    if (wad->Open(1, 1, ".\\LIBRARY\\", ".\\") != 1) std::_Exit(3);
    g_archiveDataFd = fileno(wad->GetSelectedDataFile());
    std::exit(0);
}

class StaticInitExitDeathTest : public ScratchFolderTest
{
};

TEST_F(StaticInitExitDeathTest, GlobalsAreDestroyedInReverseOrderOfBuilding)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<uint8_t> index = SampleR2Image();
    const std::string image(index.begin(), index.end());
    for (const char* name : {"LIBRARY/PCWOR.R2", "LIBRARY/PCENG.R2"})
        MakeFile(name, image);
    MakeFile("LIBRARY/PCWOR.R2F", "data");
    MakeFile("LIBRARY/PCENG.R2F", "data");

    EXPECT_EXIT(ExitAfterStartUp(), testing::ExitedWithCode(0),
                "checkpoint archive closed system up\n"
                "~36 system down\n"
                "~22 system down\n"
                "~2b system down\n"
                "~2a system down\n");
}

} // namespace
