#include "ImageUtils.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

TEST(ImageUtils, PngRoundTripsTheColours)
{
	TArray<FColor> Colors;
	for (int32 I = 0; I < 6; ++I) Colors.Add(FColor(uint8(40 * I), uint8(255 - I), uint8(I * I), uint8(200 + I)));
	TArray<uint8> Png;
	ASSERT_TRUE(FImageUtils::PNGCompressImageArray(3, 2, Colors, Png));
	ASSERT_GT(Png.Num(), 8);
	EXPECT_EQ(std::memcmp(Png.GetData(), "\x89PNG\r\n\x1a\n", 8), 0);

	png_image Image;
	std::memset(&Image, 0, sizeof(Image));
	Image.version = PNG_IMAGE_VERSION;
	ASSERT_TRUE(png_image_begin_read_from_memory(&Image, Png.GetData(), static_cast<size_t>(Png.Num())));
	EXPECT_EQ(Image.width, 3u);
	EXPECT_EQ(Image.height, 2u);
	Image.format = PNG_FORMAT_RGBA;
	std::vector<uint8> Pixels(PNG_IMAGE_SIZE(Image));
	ASSERT_TRUE(png_image_finish_read(&Image, nullptr, Pixels.data(), 0, nullptr));
	for (int32 I = 0; I < 6; ++I)
	{
		EXPECT_EQ(Pixels[4 * I + 0], Colors[I].R) << I;
		EXPECT_EQ(Pixels[4 * I + 1], Colors[I].G) << I;
		EXPECT_EQ(Pixels[4 * I + 2], Colors[I].B) << I;
		EXPECT_EQ(Pixels[4 * I + 3], Colors[I].A) << I;
	}
}

TEST(ImageUtils, SizeThatDoesNotMatchTheColoursIsRefused)
{
	TArray<uint8> Png;
	Png.Add(1);
	TArray<FColor> Colors;
	Colors.SetNum(5);
	EXPECT_FALSE(FImageUtils::PNGCompressImageArray(3, 2, Colors, Png));
	EXPECT_TRUE(Png.IsEmpty());
	EXPECT_FALSE(FImageUtils::PNGCompressImageArray(0, 0, TArray<FColor>(), Png));
}
