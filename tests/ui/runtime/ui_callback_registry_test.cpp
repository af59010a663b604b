// The field-callback registry: registration bounds, the per-frame budget, overrides, and the description files
// as the content compiler writes them, whole, short and missing.
#include "ui_bound_fixture.h"

#include <filesystem>

namespace
{
using namespace ui_test;

// Checks the registry at two levels. The plain tests build a registry of their own and hand it
// First and Second, which are only compared as addresses. The BoundTest tests write description
// files into the fixture's scratch folder, whole or damaged, and let ui.registry load them. That
// registry lives as long as the fixture, so a test that loads repeatedly clears it in between to
// keep one load's results out of the next.
int32_t First(cUI_FieldRequest&)
{
    return 1;
}
int32_t Second(cUI_FieldRequest&)
{
    return 2;
}

TEST(UICallbackRegistryTest, RegistrationKeepsToTheTableAndTheFirstCallback)
{
    cUI_CallbackRegistry registry;
    // By the time the constructor has returned, the global pointer leads to this registry.
    EXPECT_EQ(g_CallbackRegistry, &registry);
    // Containers count from 1 to 45 and fields from 0 to 1178. The cases take the first number
    // refused at each end and the two outermost pairs accepted.
    struct Case
    {
        int32_t container, field, stored;
    } cases[] = {{0, 5, 0}, {46, 5, 0}, {3, -1, 0}, {3, 1179, 0}, {1, 0, 1}, {45, 1178, 1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(registry.Register(c.container, c.field, First), c.stored) << c.container << "." << c.field;
        // The refused numbers are looked up as well, so GetCallback has to answer null for them
        // instead of indexing its table.
        EXPECT_EQ(registry.GetCallback(c.container, c.field), c.stored ? First : nullptr);
    }
    EXPECT_EQ(registry.Register(3, 7, nullptr), 0);
    EXPECT_EQ(registry.Register(26, 353, First), 1);
    // A slot that is taken keeps its first callback, and the 0 is the only sign that Second was
    // turned away.
    EXPECT_EQ(registry.Register(26, 353, Second), 0);
    EXPECT_EQ(registry.GetCallback(26, 353), First);

    registry.currentRecord = RecordRef(4, kKindClub);
    registry.Clear();
    EXPECT_EQ(registry.GetCallback(26, 353), nullptr);
    EXPECT_EQ(registry.currentRecord, RecordRef());
}

TEST(UICallbackRegistryTest, TheBudgetTakesFiveHundredUnitsAFrame)
{
    cUI_CallbackRegistry registry;
    EXPECT_EQ(registry.ConsumeBudget(499), 1);
    EXPECT_EQ(registry.ConsumeBudget(1), 1);  // 500 exactly
    EXPECT_EQ(registry.ConsumeBudget(1), 0);  // refused and nothing taken
    EXPECT_EQ(registry.GetBudgetUsed(), 500);
    registry.ResetBudget(); // the next clock tick
    // One request may take the whole 500, so the limit is on the frame's total and not on a single
    // request.
    EXPECT_EQ(registry.ConsumeBudget(500), 1);
}

TEST(UICallbackRegistryTest, OverridesAreReadWhetherValidOrNot)
{
    cUI_CallbackRegistry registry;
    const RecordRef club(9, kKindClub);
    EXPECT_EQ(registry.SetOverride(3, club), 3);
    // The index comes back even when it is out of range, so the result does not tell whether
    // anything was stored.
    EXPECT_EQ(registry.SetOverride(100, club), 100); // stores nothing
    EXPECT_EQ(registry.IsOverrideValid(3), 1);
    // Clearing takes away only the valid mark. The record stays and GetOverride still returns it.
    registry.ClearOverrides();
    EXPECT_EQ(registry.IsOverrideValid(3), 0);
    EXPECT_EQ(registry.GetOverride(3), club);
    EXPECT_EQ(registry.GetOverride(-1), RecordRef());
    EXPECT_EQ(registry.GetOverride(100), RecordRef());
}

TEST_F(BoundTest, DescriptionsPlaceEachRecordByItsNumberAndTheLaterWins)
{
    content::FieldsSource source;
    source.containers = {{3, "Numbers"}, {19, "FrontEnd"}};
    source.fields = {{3, 12, "Balance", cUI_CallbackRegistry::kCompareValue}, {19, 1178, "Last", 0}};
    content::FieldsImage image = content::BuildFieldsFiles(source);
    // A second record for field 12, and records beyond the tables (container 50, field 2000): the compiler
    // refuses those, so they are patched in.
    const auto append = [](std::vector<uint8_t>& file, std::vector<uint32_t> words)
    {
        for (uint32_t w : words)
            for (int i = 0; i < 4; ++i)
                file.push_back(static_cast<uint8_t>(w >> (8 * i)));
        // Byte 8 is the low end of the record count; raising it makes the loader walk on to the
        // appended record.
        file[8] = static_cast<uint8_t>(file[8] + 1);
    };
    // Field 12 first had kCompareValue. Finding exactly kListField afterwards shows that the later
    // record replaces the flags and does not add to them.
    append(image.fields, {3, 12u << 16, cUI_CallbackRegistry::kListField});
    append(image.fields, {3, 2000u << 16, 1});
    append(image.containers, {50, 1});
    WriteFiles(image);
    // The records for container 50 and field 2000 are passed over without failing the load.
    ASSERT_EQ(ui.registry.LoadDescriptions(), 1);
    EXPECT_EQ(ui.registry.GetFieldDescription(12).flags, cUI_CallbackRegistry::kListField);
    EXPECT_EQ(ui.registry.GetFieldDescription(1178).second >> 16, 1178u);
    EXPECT_EQ(ui.registry.GetContainerDescription(19).word, 19u);
    EXPECT_EQ(ui.registry.GetFieldDescription(2000).flags, 0u); // no such entry
    EXPECT_EQ(ui.registry.HasTextTables(), 1);
    EXPECT_TRUE(ui.registry.GetLoadProblem().empty());
}

TEST_F(BoundTest, ShortDescriptionFilesLoadNothingAndNeverReadPastTheirEnd)
{
    content::FieldsSource source;
    source.containers = {{3, "Numbers"}};
    source.fields = {{3, 12, "A", 1}, {3, 13, "B", 2}};
    const content::FieldsImage image = content::BuildFieldsFiles(source);
    WriteFiles(image);
    for (size_t length = 0; length < image.fields.size(); ++length)
    {
        root.Write("ASSETS/N_FIELD.BIN", std::vector<uint8_t>(image.fields.begin(), image.fields.begin() + length));
        ui.registry.Clear();
        // A short file still gives 1, so only the field's zero flags show that nothing was taken
        // from it.
        EXPECT_EQ(ui.registry.LoadDescriptions(), length == 0 ? 13 : 1) << length; // an empty file reads as missing
        EXPECT_EQ(ui.registry.GetFieldDescription(12).flags, 0u) << length;
    }
    // N_FIELD.BIN is still one byte short from the loop above, so this loop looks at the container
    // table alone.
    for (size_t length = 0; length < image.containers.size(); ++length)
    {
        root.Write("ASSETS/N_CONT.BIN",
                   std::vector<uint8_t>(image.containers.begin(), image.containers.begin() + length));
        ui.registry.Clear();
        ui.registry.LoadDescriptions();
        EXPECT_EQ(ui.registry.GetContainerDescription(3).word, 0u) << length;
    }
}

TEST_F(BoundTest, MissingFilesEndTheLoadAndSayWhatTheScreensLose)
{
    Describe({{3, 12, "A", cUI_CallbackRegistry::kQueryField}});
    std::filesystem::remove(root.Folder() / "ASSETS/N_FIELD.BIN");
    ui.registry.Register(3, 12, RecordingField);
    EXPECT_EQ(ui.registry.LoadDescriptions(), 13);
    EXPECT_NE(ui.registry.GetLoadProblem().find("N_FIELD.BIN"), std::string::npos);
    EXPECT_EQ(ui.registry.Load(), 1); // the callbacks are registered all the same

    // Describe writes the full set again, so the container offsets removed next are the only gap.
    Describe({});
    std::filesystem::remove(root.Folder() / "ASSETS/N_CONT.SOF");
    ui.registry.Clear();
    // Load does not treat the gaps alike: without N_FIELD.BIN it gave 1 above, without N_CONT.SOF
    // it gives 0.
    EXPECT_EQ(ui.registry.Load(), 0);
    EXPECT_NE(ui.registry.GetLoadProblem().find("no screen shows game data"), std::string::npos);
    EXPECT_EQ(ui.registry.HasTextTables(), 0);
}

} // namespace
