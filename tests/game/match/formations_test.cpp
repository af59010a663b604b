#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/clubs/tactics.h"
#include "game/match/formation_codes.h"
#include "game/match/formations.h"
#include "game/match/match_engine.h"
#include "game/people/positions.h"
#include "game/world/game_core.h"
#include "match_fixture.h"
#include "support/scratch_folder.h"
#include "tools/content/formations_writer.h"
#include "tools/content/image_source.h"

namespace
{
std::string TinySource(const std::string& skip = "")
{
    std::string text = "blend 0 0 0 0\nblend 1 1 1 0\n";
    for (const char* code : formation_files::kCodes)
        if (code != skip)
            text +=
                std::string(code) + " | values=4 4 2 | cells=1,3 4,3 6,3 9,3 1,7 4,7 6,7 9,7 4,11 6,11,f\n";
    return text;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(Formations, CompiledFilesLoadWithTheirValuesAndCells)
{
    ScratchRoot root;
    content::WriteFormationFiles(content::ParseFormationsText(TinySource(), "tiny"),
                                 (root.Folder() / "ASSETS").string());
    EXPECT_EQ(std::filesystem::file_size(root.Folder() / "ASSETS" / "posinfo.bin"),
              16u + cFormations::kTableSize);

    cFormations formations;
    ASSERT_EQ(formations.Load("."), 0);
    const FormationRecord* record = formations.GetRecord(24);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->values[8], 4);
    EXPECT_EQ(record->values[10], 2);
    EXPECT_EQ(record->cells[0], (PitchCell{1, 3, 0}));
    EXPECT_EQ(record->cells[9], (PitchCell{6, 11, 1}));
    // Blend 1 follows the ball wholly, blend 0 stays at home.
    EXPECT_EQ(formations.LookupPosition(1, {4, 3, 0}, {8500, 0, 12500}, false), (PitchCell{8, 12, 0}));
    EXPECT_EQ(formations.LookupPosition(0, {4, 3, 0}, {8500, 0, 12500}, false), (PitchCell{4, 3, 0}));
}

TEST(Formations, ShortOrMiscountedFilesAreRefused)
{
    ScratchRoot root;
    const std::filesystem::path assets = root.Folder() / "ASSETS";
    content::WriteFormationFiles(content::ParseFormationsText(TinySource(), "tiny"), assets.string());

    std::vector<uint8_t> table =
        content::BuildPositionTableFile({content::PositionBlend{1, 1, 0}, content::PositionBlend{1, 1, 0}});
    table.resize(table.size() - 1);
    WriteBytes(assets / "posinfo.bin", table);
    std::vector<uint8_t> formation(20, 0);
    formation[8] = 1; // one record announced, none there
    WriteBytes(assets / "442N.for", formation);

    cFormations formations;
    EXPECT_EQ(formations.Load("."), cFormations::kRefused);
    // The refused table stays zero and the refused record fresh; the others load.
    EXPECT_EQ(formations.LookupPosition(1, {4, 3, 0}, {8500, 0, 12500}, false), (PitchCell{0, 0, 0}));
    EXPECT_EQ(formations.GetRecord(14)->cells[0], PitchCell{});
    EXPECT_EQ(formations.GetRecord(13)->cells[0], (PitchCell{1, 3, 0}));

    // A whole table whose header counts one group too few is refused in memory as well.
    table = content::BuildPositionTableFile({content::PositionBlend{}, content::PositionBlend{}});
    table[8] = static_cast<uint8_t>(cFormations::kGroupCount - 1);
    EXPECT_EQ(formations.ReadPositionTable(table.data(), table.size()), cFormations::kRefused);
}

TEST(Formations, EveryCutOfAFileIsRefused)
{
    const content::FormationsSource source = content::ParseFormationsText(TinySource(), "tiny");
    const std::vector<uint8_t> file = content::BuildFormationFile(source.formations[3]);
    ASSERT_EQ(file.size(), 16u + FormationRecord::kSize);
    cFormations formations;
    for (size_t size = 0; size < file.size(); ++size)
        EXPECT_EQ(formations.ReadFormationFile(3, file.data(), size), cFormations::kRefused) << size;
    EXPECT_EQ(formations.GetRecord(3)->cells[0], PitchCell{});
    EXPECT_EQ(formations.ReadFormationFile(3, file.data(), file.size()), 0);
    EXPECT_EQ(formations.GetRecord(3)->cells[0], (PitchCell{1, 3, 0}));
    EXPECT_EQ(formations.ReadFormationFile(25, file.data(), file.size()), cFormations::kRefused);

    const std::vector<uint8_t> table = content::BuildPositionTableFile(source.blends);
    for (size_t size : {size_t(0), size_t(15), size_t(16), size_t(17), table.size() / 2, table.size() - 1})
        EXPECT_EQ(formations.ReadPositionTable(table.data(), size), cFormations::kRefused) << size;
    EXPECT_EQ(formations.ReadPositionTable(table.data(), table.size()), 0);
}

TEST(Formations, MissingFilesLeaveZerosAndFreshRecords)
{
    ScratchRoot root;
    cFormations formations;
    EXPECT_FALSE(formations.HasRecords());
    EXPECT_EQ(formations.GetFormationValue1(RecordRef(1, kKindTactic)), 0);
    EXPECT_EQ(formations.Load("."), 0);
    ASSERT_TRUE(formations.HasRecords());
    EXPECT_EQ(formations.GetRecord(0)->cells[3], PitchCell{});
    EXPECT_EQ(formations.LookupPosition(1, {5, 5, 0}, {0, 0, 0}, false), (PitchCell{0, 0, 0}));
}

TEST(Formations, SourceErrorsNameTheLine)
{
    EXPECT_THROW(content::ParseFormationsText(TinySource("433D"), "tiny"), std::runtime_error);
    EXPECT_THROW(content::ParseFormationsText(TinySource() + "352A | values=1 1 1 | cells=" +
                                                  "0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0\n",
                                              "tiny"),
                 std::runtime_error);
    try
    {
        content::ParseFormationsText("blend 0 0 0 0\n999X | values=1 1 1\n", "tiny");
        FAIL();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("tiny:2"), std::string::npos) << e.what();
    }
    std::string offGrid = TinySource();
    offGrid.replace(offGrid.find("4,11 6,11,f"), 11, "4,11 33,0,f");
    EXPECT_THROW(content::ParseFormationsText(offGrid, "tiny"), std::runtime_error);
}

TEST(Formations, LookupMirrorsAndHoldsTheBallToTheGrid)
{
    cFormations formations;
    const PitchCell home{2, 6, 0};
    formations.SetEntry(1, home, 8, 13, {3, 4, 0});   // read mirrored for a ball in (2, 3)
    formations.SetEntry(1, home, 8, 12, {3, 4, 1});   // for a ball in (2, 4)
    formations.SetEntry(1, home, 8, 11, {-1, -1, 0}); // for a ball in (2, 5)
    formations.SetEntry(0, home, 10, 16, {7, 7, 0});
    formations.SetEntry(0, home, 0, 0, {1, 1, 0});

    EXPECT_EQ(formations.LookupPosition(1, home, {2500, 0, 3500}, true), (PitchCell{7, 12, 0}));
    EXPECT_EQ(formations.LookupPosition(1, home, {2500, 0, 4500}, true), (PitchCell{29, 46, 1}));
    EXPECT_EQ(formations.LookupPosition(1, home, {2500, 0, 5500}, true), (PitchCell{-1, -1, 0}));
    // x 10999 lies in column 10; a clearance aimed past the lines reads the nearest cell.
    EXPECT_EQ(formations.LookupPosition(0, home, {10999, 0, 16999}, false), (PitchCell{7, 7, 0}));
    EXPECT_EQ(formations.LookupPosition(0, home, {14000, 0, 25000}, false), (PitchCell{7, 7, 0}));
    EXPECT_EQ(formations.LookupPosition(0, home, {-3000, 0, -500}, false), (PitchCell{1, 1, 0}));
    // A home cell off the grid has no block.
    EXPECT_EQ(formations.LookupPosition(0, {-1, -1, 0}, {0, 0, 0}, false), PitchCell{});
    EXPECT_EQ(formations.LookupPosition(0, {11, 0, 0}, {0, 0, 0}, false), PitchCell{});
}

TEST(Formations, IndexOfShapeAndVariant)
{
    EXPECT_EQ(cFormations::FormationIndexOfShape(3, 2), 0); // "352A", also the fallback
    EXPECT_EQ(cFormations::FormationIndexOfShape(1, 0), 14);
    EXPECT_EQ(cFormations::FormationIndexOfShape(1, 4), 11);
    EXPECT_EQ(cFormations::FormationIndexOfShape(4, 5), 21);
    EXPECT_EQ(cFormations::FormationIndexOfShape(7, 2), 15);
    EXPECT_EQ(cFormations::FormationIndexOfShape(2, 3), 0);
    EXPECT_EQ(cFormations::FormationIndexOfShape(8, 0), 0);
    EXPECT_EQ(cFormations::GetFormationIndex(RecordRef(1, kKindClub)), 0);
    EXPECT_EQ(cFormations::GetFormationIndex(RecordRef(0, kKindTactic)), 0);
}

// The content compiler's table of formation numbers names the file the game reads for each number.
TEST(Formations, EachFormationNumberPicturesTheFileTheGameReadsForIt)
{
    for (int32_t number = 1; number <= formation_files::kCount; ++number)
        EXPECT_EQ(formation_files::kFileIndexOfFormation[number - 1],
                  cFormations::FormationIndexOfShape(ShapeOfFormation(number), VariantOfFormation(number)))
            << number;
}

// A formation's picture: the goalkeeper at the bottom, each place on its cell in its line's colour (a fine
// cell a third of a cell), and every number's file written.
TEST(Formations, PicturesMarkTheGoalkeeperAndEachPlaceInItsLinesColour)
{
    const content::FormationsSource source = content::ParseFormationsText(TinySource(), "tiny");
    const std::unique_ptr<Quarry_lib::qImage> picture =
        content::BuildPicture(content::FormationPictureSource(source.formations.front()));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->GetWidth(), 66);
    ASSERT_EQ(picture->GetHeight(), 102);
    const auto pixel = [&](int32_t x, int32_t y)
    {
        Quarry_lib::qImageLevelInfo level{};
        picture->GetLevel(0, level);
        const uint8_t* p = level.pixels + static_cast<size_t>(y) * level.pitch + 4 * static_cast<size_t>(x);
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    };
    EXPECT_EQ(pixel(33, 99), 0xFF32CD32u) << "the goalkeeper";
    EXPECT_EQ(pixel(9, 81), 0xFF64C8FFu) << "the first defender, cell 1,3";
    EXPECT_EQ(pixel(57, 57), 0xFFFFFF64u) << "the last midfielder, cell 9,7";
    EXPECT_EQ(pixel(27, 33), 0xFFFF6432u) << "the first forward, cell 4,11";
    EXPECT_EQ(pixel(13, 79), 0xFFFF6432u) << "the second forward, fine cell 6,11";
    EXPECT_EQ(pixel(20, 20), 0xFF287838u) << "grass";

    ScratchRoot root;
    content::WriteFormationFiles(source, (root.Folder() / "ASSETS").string());
    for (int32_t number = 1; number <= formation_files::kCount; ++number)
        EXPECT_TRUE(std::filesystem::exists(root.Folder() / "ASSETS" / "TEXTURES" / "PITCHES" /
                                            ("FRM_" + std::to_string(number) + ".PNG")))
            << number;
}

using FormationsInGame = MatchTest;

TEST_F(FormationsInGame, TheGameLoadsTheSampleFormations)
{
    const cFormations& formations = engine.GetFormations();
    ASSERT_TRUE(formations.HasRecords());
    // The sample's tactic 1 is a 4-4-2: four defenders, four midfielders, two forwards.
    const RecordRef tactic(1, kKindTactic);
    EXPECT_EQ(formations.GetFormationValue1(tactic), 4);
    EXPECT_EQ(formations.GetFormationValue2(tactic), 4);
    EXPECT_EQ(formations.GetFormationValue3(tactic), 2);
}

// A player's position in a match is the code of his formation cell, and his skills count by how well his own
// position fits it. Wide midfielders stood in cells coded as defenders (a fit of 0.4), so the sample's
// "balanced" shapes, the human manager's default among them, played two men short.
TEST_F(FormationsInGame, EverySampleFormationPlacesEachLineInCellsOfThatLine)
{
    const cFormations& formations = engine.GetFormations();
    for (int32_t index = 0; index < formation_files::kCount; ++index)
    {
        const FormationRecord* record = formations.GetRecord(index);
        ASSERT_NE(record, nullptr);
        const int32_t defenders = record->values[8], midfielders = record->values[9];
        EXPECT_EQ(defenders + midfielders + record->values[10], 10) << formation_files::kCodes[index];
        for (int32_t slot = 1; slot <= FormationRecord::kCellCount; ++slot)
        {
            const PitchCell cell = cPitch::FormationSlotCell(record, slot, false);
            const int32_t line = slot <= defenders                 ? kPositionCategoryDEF
                                 : slot <= defenders + midfielders ? kPositionCategoryMID
                                                                   : kPositionCategoryATT;
            EXPECT_EQ(GetPositionCategory(cPitch::CellPosition(cell.column, cell.row)), line)
                << formation_files::kCodes[index] << " slot " << slot;
        }
    }
}

TEST_F(FormationsInGame, WidthAndDepthAdjustWithinThePitch)
{
    const cPitch& pitch = engine.GetPitch();
    MatchInstructions values;
    values.weights[0] = 1.0f; // as wide as it goes: half a cell out
    values.weights[1] = 1.0f;
    struct Case
    {
        Vector3f in;
        bool forward;
        Vector3f out;
    } const cases[] = {
        {{7000, 0, 4000}, true, {7500, 0, 4500}},    // own half, attacking up: pushed up
        {{3000, 0, 4000}, false, {2500, 0, 4000}},   // the low half is not his own when attacking down
        {{3000, 0, 12000}, false, {2500, 0, 11500}}, // his own half when attacking down
        {{10800, 0, 16800}, true, {11000, 0, 16800}},
        {{200, 0, 8500}, true, {0, 0, 9000}}, // the middle counts as his own half
    };
    for (const Case& c : cases)
    {
        Vector3f p = c.in;
        AdjustWidth(pitch, p, values);
        AdjustDepth(pitch, p, values, c.forward);
        EXPECT_EQ(p, c.out) << c.in.x << "," << c.in.z;
    }
    values.weights[0] = 0.0f; // narrow: half a cell in
    Vector3f p{7000, 0, 4000};
    AdjustWidth(pitch, p, values);
    EXPECT_EQ(p.x, 6500.0f);
    p = {3000, 0, 4000};
    AdjustWidth(pitch, p, values);
    EXPECT_EQ(p.x, 3500.0f);
}

TEST_F(FormationsInGame, AMarkerSnapsToTheOpponentHoldingTheCell)
{
    // A long step: each player reaches a disc of nine fine cells across.
    SetStep(10, 0, 200, 100);
    cMatchPlayer& marker = Place(0, 4, {5000, 0, 6000});
    cMatchPlayer& man = Place(1, 9, {5200, 0, 6900});
    for (int32_t slot = 0; slot < 11; ++slot)
        if (slot != 9) Place(1, slot, {1000.0f * slot, 0, 16000});
    const MatchInstructions& values = Team(0).Instructions();
    ASSERT_EQ(values.markingMode, 2);

    Vector3f target{5100, 0, 7000};
    ApplyPositionAdjustments(target, values, true, marker);
    // Width and depth first (5100 is left of the middle: -0 at weight 0.5; z + 250), then the snap.
    EXPECT_EQ(target, man.GetPosition());

    // Too far from the marker (2000 or more), or the marker carries the engine's no-snap mark: no snap.
    Place(0, 4, {5000, 0, 4800});
    target = {5100, 0, 7000};
    ApplyPositionAdjustments(target, values, true, marker);
    EXPECT_NE(target, man.GetPosition());
    Place(0, 4, {5000, 0, 6000});
    engine.noSnapPlayer = &marker;
    target = {5100, 0, 7000};
    ApplyPositionAdjustments(target, values, true, marker);
    EXPECT_EQ(target, (Vector3f{5100, 0, 7250}));
}
} // namespace
