// Picture sources made of named shapes: filled, graded and framed rectangles with rounded corners, and
// triangles.
#include "tools/content/image_source.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

uint32_t At(const Quarry_lib::qImage& picture, int x, int y)
{
    Quarry_lib::qImageLevelInfo level{};
    picture.GetLevel(0, level);
    const uint8_t* p = level.pixels + static_cast<size_t>(y) * level.pitch + 4 * static_cast<size_t>(x);
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

TEST(PictureShapesTest, ShapesDrawInOrderOverATransparentPicture)
{
    const auto source = content::ParsePictureSource("size 32 32\noutput p.png\n"
                                                    "rect round 0 0 16 16 FFFF0000 radius 4\n"
                                                    "frame edge 16 0 16 16 2 FF00FF00\n"
                                                    "rect graded 0 16 16 16 FF000000 to FF0000FF vertical\n"
                                                    "triangle tri 16 16 32 16 16 32 FFFFFFFF\n",
                                                    "shapes.txt");
    ASSERT_EQ(source.shapes.size(), 4u);
    const auto picture = content::BuildPicture(source);
    EXPECT_EQ(At(*picture, 0, 0), 0u); // cut off by the rounded corner
    EXPECT_EQ(At(*picture, 4, 0), 0xFFFF0000u);
    EXPECT_EQ(At(*picture, 8, 8), 0xFFFF0000u);
    EXPECT_EQ(At(*picture, 17, 8), 0xFF00FF00u);  // the frame's side
    EXPECT_EQ(At(*picture, 24, 8), 0u);           // its inside
    EXPECT_EQ(At(*picture, 5, 16), 0xFF000000u);  // the gradient's top
    EXPECT_EQ(At(*picture, 5, 31), 0xFF0000FFu);  // and bottom
    EXPECT_EQ(At(*picture, 17, 17), 0xFFFFFFFFu); // inside the triangle
    EXPECT_EQ(At(*picture, 30, 30), 0u);          // beyond its long side
}

TEST(PictureShapesTest, FaultsNameTheLine)
{
    for (const char* text :
         {"size 8 8\nrect a 0 0 2 2 FF000000\nrect a 1 1 2 2 FF000000\n",
          "size 8 8\nrect a 0 0 2 2 FF000000 to FF00FF00 sideways\n",
          "size 8 8\ntriangle t 0 0 1 1 FF000000\n", "size 8 8\n", "rect a 0 0 2 2 FF000000\n"})
        EXPECT_THROW(content::ParsePictureSource(text, "bad.txt"), std::runtime_error) << text;
}

} // namespace
