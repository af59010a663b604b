// The skill spinner, the box, the level and the frequency bonus: what each builds for the values the Parts of
// the game hand them, and what their copies keep.
#include "../runtime/ui_font_fixture.h"
#include "../runtime/ui_page_fixture.h"
#include "game/people/char_skill_types.h"
#include "ui/widgets/uip_box.h"
#include "ui/widgets/uip_freqbonus.h"
#include "ui/widgets/uip_level.h"
#include "ui/widgets/uip_spinner.h"

namespace
{
using namespace ui_test;

class DisplaysTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        ASSERT_EQ(ui.fonts.Create(FontImageCallback, 640, 512, 25), 0);
        ASSERT_EQ(ui.fonts.PutAt(1, MakeTestFont(22).release()), 0);
    }
    template <class T> T& Put(uint32_t id)
    {
        auto element = std::make_unique<T>();
        element->handle = ui_page::MakeHandle(T::kType, id);
        element->scene = &page;
        T* raw = element.get();
        page.elements.push_back(std::move(element));
        page.TreeChanged();
        return *raw;
    }
    SampleRoot root;
};

TEST_F(DisplaysTest, TheSpinnerWheelTurnsByTheRatingAndKeepsItsSkillForOtherRecords)
{
    cUIP_Spinner& spinner = Put<cUIP_Spinner>(1);
    // Without a skill: ring 8, a white wheel, no icon, so nothing is drawn.
    EXPECT_EQ(spinner.GetShownLevel(), 8);
    EXPECT_EQ(spinner.GetWheelColour(), g_UIColourWhite);
    EXPECT_EQ(spinner.Draw(5), 1);
    EXPECT_EQ(GetUIDrawQueue().GetCount(), 0);

    cPersonSkill skill;
    skill.rating = 20.0f;
    skill.used = 1;
    spinner.skill = &skill;
    EXPECT_EQ(spinner.GetWheelColour(), (cUI_Colour{255, 0, 255, 0}));
    skill.used = 0;
    EXPECT_EQ(spinner.GetWheelColour(), (cUI_Colour{255, 255, 0, 0}));
    const struct
    {
        float rating, from, to;
    } turns[] = {{20.0f, 10.0f, 13.0f}, {20.0f, 359.0f, 0.0f}, {0.0f, 100.0f, 100.0f}, {10.0f, 0.0f, 1.5f}};
    for (const auto& t : turns)
    {
        skill.rating = t.rating;
        spinner.angle = t.from;
        spinner.TurnWheel(1.0f);
        EXPECT_FLOAT_EQ(spinner.angle, t.to) << t.rating << " " << t.from;
    }

    // A record of another kind leaves the skill shown so far in place.
    spinner.SetDataHandle(RecordRef(3, kKindClub));
    spinner.flags |= cUI_Base::kRefresh;
    EXPECT_EQ(spinner.Update(), 1);
    EXPECT_EQ(spinner.skill, &skill);
    // A copy fetches its own skill on its next refresh.
    cUIP_Spinner copy;
    spinner.CopyFrom(spinner, copy);
    EXPECT_EQ(copy.skill, nullptr);
}

TEST_F(DisplaysTest, BoxFramesOutgrowNarrowBoxesAndOddStylesDrawTheMirroredSkin)
{
    cUIP_Box& box = Put<cUIP_Box>(1);
    box.skinStyle = 0;
    box.width = 50;
    box.height = 40;
    GetUIQuadBatch().Reset();
    float frameWidth = 0.0f, frameHeight = 0.0f;
    box.BuildFrame({}, frameWidth, frameHeight);
    EXPECT_FLOAT_EQ(frameWidth, 73.0f); // 29 + 43 and an inner width raised to 1
    EXPECT_FLOAT_EQ(frameHeight, 73.0f);
    EXPECT_EQ(GetUIQuadBatch().GetCount(), 9);
    EXPECT_EQ(&cUIP_Box::GetSkin(5), &cUIP_Box::GetSkin(2));
    EXPECT_NE(&cUIP_Box::GetSkin(1), &cUIP_Box::GetSkin(2));
    // The mirrored skin's corners are 20 x 20 whichever way they face.
    EXPECT_FLOAT_EQ(cUIP_Box::GetSkin(2)[8].Width(), 20.0f);
    EXPECT_FLOAT_EQ(cUIP_Box::GetSkin(2)[8].Height(), 20.0f);
    GetUIQuadBatch().Reset();
    ASSERT_EQ(box.Draw(5), 1);
    EXPECT_EQ(Quads(box.sprite).size(), 9u);

    cUIP_Box copy;
    box.recordValue = 7;
    copy.Assign(box);
    EXPECT_EQ(copy.skinStyle, 0);
    EXPECT_EQ(copy.recordValue, 7);
}

TEST_F(DisplaysTest, LevelsClampAtEightAndShowAPartIconWhileMoving)
{
    cUIP_Level& level = Put<cUIP_Level>(1);
    level.levelFlags = 0; // no bar, icons only
    level.SetValue(12);
    EXPECT_EQ(level.levelValue, 8);
    level.SetValue(-3);
    EXPECT_EQ(level.levelValue, -3);
    level.shownValue = -3.0f;
    EXPECT_EQ(level.BuildIcons(), 1);
    EXPECT_EQ(level.sprite.GetMesh(), nullptr); // no icons, no part

    const struct
    {
        float shown;
        size_t icons;
        float lastAlpha;
    } shows[] = {{3.25f, 4u, 64.0f / 255.0f}, {8.0f, 8u, 1.0f}, {0.5f, 1u, 128.0f / 255.0f}};
    for (const auto& s : shows)
    {
        level.shownValue = s.shown;
        level.sprite.Reset();
        ASSERT_EQ(level.BuildIcons(), 1);
        ASSERT_EQ(Quads(level.sprite).size(), s.icons) << s.shown;
        EXPECT_FLOAT_EQ(Quads(level.sprite).back().colours[0][3], s.lastAlpha) << s.shown;
        EXPECT_FLOAT_EQ(Quads(level.sprite).front().left + 6.5f, -45.5f)
            << s.shown; // centred places from -45.5
    }
    EXPECT_EQ(level.width, 104);
    EXPECT_EQ(level.height, 12);

    // A falling value lands at once; a rising one moves 5 % of the way at frame factor 1.
    level.shownValue = 6.0f;
    level.levelValue = 2;
    level.StepShown(1.0f);
    EXPECT_FLOAT_EQ(level.shownValue, 2.0f);
    level.levelValue = 6;
    level.StepShown(1.0f);
    EXPECT_FLOAT_EQ(level.shownValue, 2.2f);
    level.OnPageReentered();
    EXPECT_FLOAT_EQ(level.shownValue, 0.0f);

    cUIP_Level copy;
    copy.Assign(level);
    EXPECT_EQ(copy.levelValue, 0); // the value is not copied
}

TEST_F(DisplaysTest, TheFrequencyBonusGradeIconBandsAndTheMissingValue)
{
    for (const auto& [value, band] : {std::pair{25, 0}, {26, 1}, {75, 1}, {76, 2}, {90, 2}, {91, 3}})
        EXPECT_EQ(cUIP_FreqBonus::GetBand(value), band) << value;

    cUIP_FreqBonus& bonus = Put<cUIP_FreqBonus>(1);
    const struct
    {
        int32_t value, grade;
        bool icon;
        float u0;
    } cases[] = {{50, 7, true, 98.0f}, {50, 1, true, 78.0f},  {50, 0, false, 0.0f},
                 {50, 8, false, 0.0f}, {50, -4, false, 0.0f}, {cUIP_FreqBonus::kNoValue, 3, false, 0.0f}};
    for (const auto& c : cases)
    {
        bonus.SetValue(c.value);
        bonus.SetValue2(c.grade);
        EXPECT_GE(bonus.grade, 0);
        EXPECT_LE(bonus.grade, 7);
        bonus.InvalidateSprite();
        bonus.Build(bonus.sprite);
        ASSERT_EQ(bonus.sprite.GetMesh() != nullptr, c.icon) << c.value << " " << c.grade;
        if (c.icon) { EXPECT_NEAR(Quads(bonus.sprite)[0].u0 * 256.0f, c.u0, 1.0f) << c.grade; }
    }
    // The icon takes the band colours of the value: 91 is band 3.
    bonus.SetValue(91);
    bonus.SetValue2(2);
    bonus.InvalidateSprite();
    bonus.Build(bonus.sprite);
    ASSERT_EQ(Quads(bonus.sprite).size(), 1u);
    EXPECT_FLOAT_EQ(Quads(bonus.sprite)[0].colours[1][0], 2.0f / 255.0f); // corner 1: 2, 113, 0

    cUIP_FreqBonus copy;
    copy.Assign(bonus);
    EXPECT_EQ(copy.bonusValue, 0); // neither value nor grade is copied
    EXPECT_EQ(copy.grade, 4);
}

} // namespace
