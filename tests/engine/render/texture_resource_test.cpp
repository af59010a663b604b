/*
 * Checks how a texture resource lays out its single block, which sizes it refuses, what a repeated
 * Init keeps, and how the counted handles share and release it. The block holds the palette, if
 * the format has one, followed by the levels from largest to smallest with no gaps. Several checks
 * rely on a build with the sanitizer, since a leak or a stray write would not fail an expectation
 * by itself.
 */
#include "engine/core/q_memory.h"
#include "engine/render/qr_texture_resource.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Quarry_lib;

namespace
{

TEST(qrTextureResource, LevelGeometry)
{
    qrTextureRef texture = qrTextureResourcePC::Create(256, 64, 3, qImageFormat::ARGB_8888);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->m_refCount, 1);
    EXPECT_EQ(texture->m_flags, 7u);
    EXPECT_EQ(texture->GetLevelCount(), 3);
    // At four bytes a pixel the levels take 256x64x4 = 65536, 128x32x4 = 16384 and 64x16x4 = 4096
    // bytes, 86016 in all.
    EXPECT_EQ(texture->GetDataSize(), 86016u);
    const uint64_t sizes[] = {65536, 16384, 4096};
    const int32_t pitches[] = {1024, 512, 256};
    uint64_t offset = 0;
    for (int32_t level = 0; level < 3; ++level)
    {
        qImageLevelInfo info{};
        ASSERT_TRUE(texture->GetLevel(level, info));
        EXPECT_EQ(info.size, sizes[level]);
        EXPECT_EQ(info.pitch, pitches[level]);
        EXPECT_EQ(info.width, 256 >> level);
        EXPECT_EQ(info.height, 64 >> level);
        // The levels start at 0, 65536 and 81920 from the block's start, as this format puts no
        // palette before them.
        EXPECT_EQ(info.pixels, texture->GetPixels() + offset);
        EXPECT_EQ(info.palette, nullptr);
        offset += sizes[level];
    }
    qImageLevelInfo untouched{};
    // The 77 is a marker: with three levels, index 3 is out of range, and a refused GetLevel must
    // leave the caller's struct as it was.
    untouched.width = 77;
    EXPECT_FALSE(texture->GetLevel(3, untouched));
    EXPECT_EQ(untouched.width, 77);
}

TEST(qrTextureResource, APaletteComesBeforeTheLevels)
{
    qrTextureRef texture = qrTextureResourcePC::Create(16, 16, 1, qImageFormat::PAL_8);
    ASSERT_TRUE(texture);
    qImageLevelInfo info{};
    ASSERT_TRUE(texture->GetLevel(0, info));
    EXPECT_EQ(info.paletteSize, 1024u);
    // GetPixels gives the start of the block, which here is the palette and not the first pixel;
    // use GetLevel to find the pixels.
    EXPECT_EQ(info.palette, texture->GetPixels());
    EXPECT_EQ(info.pixels, texture->GetPixels() + 1024);
    EXPECT_EQ(info.size, 256u);
}

TEST(qrTextureResource, SidesThatAreNotPowersOfTwoGiveAnEmptyResource)
{
    // A refused size still gives a resource, only with no format, levels or data. Callers
    // therefore can't take a non-null result as proof of a usable texture.
    qrTextureRef texture = qrTextureResourcePC::Create(100, 64, 1, qImageFormat::ARGB_8888);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetFormat(), qImageFormat::UNKNOWN);
    EXPECT_EQ(texture->GetLevelCount(), 0);
    EXPECT_EQ(texture->GetDataSize(), 0u);
    EXPECT_FALSE(texture->Init(64, 0, 1, qImageFormat::ARGB_8888, nullptr, false));
    EXPECT_FALSE(texture->Init(64, 64, 16, qImageFormat::ARGB_8888, nullptr, false));
    // A block that cannot be had gives no resource at all.
    EXPECT_EQ(qrTextureResourcePC::Create(32768, 32768, 1, qImageFormat::ARGB_8888), nullptr);
}

// A texture once marked external or dynamic stays so through a later Init that does not ask for it.
TEST(qrTextureResource, InitKeepsTheExternalAndDynamicBits)
{
    qrTextureRef texture = qrTextureResourcePC::Create(4, 4, 1, qImageFormat::ARGB_8888);
    ASSERT_TRUE(texture);
    uint8_t* pixels = texture->GetPixels();
    // Init is handed the resource's own block. It holds 4x4x4 = 64 bytes, enough for the later 8x2
    // A_8 texture with two levels, which needs 16 + 4 = 20.
    ASSERT_TRUE(texture->Init(4, 4, 1, qImageFormat::ARGB_8888, pixels, true));
    // The bit is set by hand, and the next Init passes false for dynamic, so both bits can only
    // survive by being carried over.
    texture->m_packed |= qrTextureResourcePC::kPackedExternal;
    ASSERT_TRUE(texture->Init(8, 2, 2, qImageFormat::A_8, pixels, false));
    EXPECT_TRUE(texture->IsDynamic());
    EXPECT_TRUE(texture->IsExternal());
    EXPECT_EQ(texture->GetFormat(), qImageFormat::A_8);
    EXPECT_EQ(texture->GetWidth(), 8);
    EXPECT_EQ(texture->GetHeight(), 2);
    EXPECT_EQ(texture->GetLevelCount(), 2);
}

TEST(qrTextureResource, CreateFromImageCopiesWithinItsOwnSizes)
{
    qImage image(8, 4, 2, qImageFormat::PAL_8);
    ASSERT_FALSE(image.IsEmpty());
    // Each part gets its own fill value, so a part copied to the wrong place shows up. The levels
    // are 8x4 = 32 and 4x2 = 8 bytes, which makes 31 and 7 the last indices checked below.
    std::memset(image.GetPalette(), 0x11, image.GetPaletteSize());
    std::memset(image.GetLevelPixels(0), 0x22, image.GetLevelSize(0));
    std::memset(image.GetLevelPixels(1), 0x33, image.GetLevelSize(1));
    qrTextureRef texture = qrTextureResourcePC::CreateFromImage(image);
    ASSERT_TRUE(texture);
    qImageLevelInfo level0{}, level1{};
    ASSERT_TRUE(texture->GetLevel(0, level0));
    ASSERT_TRUE(texture->GetLevel(1, level1));
    EXPECT_EQ(level0.palette[1023], 0x11);
    EXPECT_EQ(level0.pixels[0], 0x22);
    EXPECT_EQ(level0.pixels[31], 0x22);
    EXPECT_EQ(level1.pixels[0], 0x33);
    EXPECT_EQ(level1.pixels[7], 0x33);

    // A palettised image of a size the resource refuses: nothing is copied into the empty block (the
    // sanitizer would catch a write past it).
    qImage odd(10, 6, 1, qImageFormat::PAL_8);
    ASSERT_FALSE(odd.IsEmpty());
    std::memset(odd.GetPalette(), 0x44, odd.GetPaletteSize());
    qrTextureRef empty = qrTextureResourcePC::CreateFromImage(odd);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetLevelCount(), 0);
    EXPECT_EQ(empty->GetPaletteSize(), 0u);
}

TEST(RcPtr, CountsReferences)
{
    // The raw pointer is kept only to read the count; it holds no reference and is valid while
    // some handle does.
    qrTextureResourcePC* raw = qrTextureResourcePC::Create(4, 4, 1, qImageFormat::ARGB_8888);
    qrTextureRef a = raw;
    EXPECT_EQ(raw->m_refCount, 1);
    {
        qrTextureRef b = a;
        EXPECT_EQ(raw->m_refCount, 2);
        // The release and the new reference must cancel out, leaving the count at 2.
        b = a; // the one already held
        EXPECT_EQ(raw->m_refCount, 2);
        b = b;
        EXPECT_EQ(raw->m_refCount, 2);
    }
    EXPECT_EQ(raw->m_refCount, 1);
    qrTextureRef other = qrTextureResourcePC::Create(2, 2, 1, qImageFormat::ARGB_8888);
    qrTextureRef c = other;
    c = a; // releases other's second reference, takes a's
    EXPECT_EQ(other->m_refCount, 1);
    EXPECT_EQ(raw->m_refCount, 2);
    ReleaseTextureRef(c);
    EXPECT_EQ(raw->m_refCount, 1);
    // A released slot holds nothing: assigning or destroying it later releases nothing twice.
    EXPECT_FALSE(c);
    // Had c kept its old pointer, this assignment would release raw a second time and drop its
    // count to 0 while a still holds it.
    c = other;
    EXPECT_EQ(raw->m_refCount, 1);
    EXPECT_EQ(other->m_refCount, 2);
}

TEST(RcPtr, TheLastReferenceOfAResourceThatDoesNotOwnItselfLeavesItAlive)
{
    qrTextureResourcePC resource; // on the stack: not owned
    // The flag must be cleared before the last handle lets go, or the release would try to delete
    // an object on the stack.
    resource.m_flags &= ~qrTextureResourcePC::kFlagOwned;
    resource.m_auxiliary = qPlatform_MemAlloc(kqRenderAllocTag, 16);
    {
        qrTextureRef ref = &resource;
        ReleaseTextureRef(ref);
        EXPECT_EQ(resource.m_refCount, 0);
        EXPECT_EQ(ref.get(), nullptr);
    }
    // Still 0 after the handle's destructor has run, so the emptied handle did not release again.
    EXPECT_EQ(resource.m_refCount, 0);
    // Its auxiliary block still goes with its contents (the sanitizer reports a leak otherwise).
}

TEST(RcPtr, TheLastReferenceOfAnOwnedResourceDeletesIt)
{
    // This handle is the only one, so the release takes the count from 1 to 0 and, unlike in the
    // test above, deletes the resource. Its count can't be read afterwards.
    qrTextureRef ref = qrTextureResourcePC::Create(4, 4, 1, qImageFormat::ARGB_8888);
    ReleaseTextureRef(ref);
    EXPECT_FALSE(ref); // freed (the sanitizer would report a leak otherwise)
}

} // namespace
