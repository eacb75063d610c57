/*
 * Checks PNG writing and reading with libpng as the independent judge. Pixels encoded by
 * FImageUtils are read back through libpng, and images that libpng wrote in other colour types are
 * decoded by FImageUtils. A further test joins both halves of FImageUtils in one lossless round
 * trip. For refused input the tests fill the outputs beforehand, so that clearing them can be
 * seen.
 */
#include "ImageUtils.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <vector>

TEST(ImageUtils, PngRoundTripsTheColours)
{
	TArray<FColor> Colors;
	// Each channel follows its own formula, so swapped channels show up: I = 3 gives (120, 252, 9,
	// 203). Alpha stays below 255 to show that it is stored and not replaced by opaque.
	for (int32 I = 0; I < 6; ++I) Colors.Add(FColor(uint8(40 * I), uint8(255 - I), uint8(I * I), uint8(200 + I)));
	TArray<uint8> Png;
	ASSERT_TRUE(FImageUtils::PNGCompressImageArray(3, 2, Colors, Png));
	// Makes sure there are enough bytes for the comparison with the eight-byte PNG signature.
	ASSERT_GT(Png.Num(), 8);
	EXPECT_EQ(std::memcmp(Png.GetData(), "\x89PNG\r\n\x1a\n", 8), 0);

	png_image Image;
	// libpng's simplified reader expects a zeroed structure with the version filled in before the
	// first call.
	std::memset(&Image, 0, sizeof(Image));
	Image.version = PNG_IMAGE_VERSION;
	ASSERT_TRUE(png_image_begin_read_from_memory(&Image, Png.GetData(), static_cast<size_t>(Png.Num())));
	EXPECT_EQ(Image.width, 3u);
	EXPECT_EQ(Image.height, 2u);
	// Has to be set before the buffer is sized, as PNG_IMAGE_SIZE depends on it: 3 x 2 pixels of 4
	// bytes are 24 bytes.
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
	// A leftover byte, so that emptying the output on failure is visible.
	Png.Add(1);
	TArray<FColor> Colors;
	// Five colours for 3 x 2 = 6 pixels.
	Colors.SetNum(5);
	EXPECT_FALSE(FImageUtils::PNGCompressImageArray(3, 2, Colors, Png));
	EXPECT_TRUE(Png.IsEmpty());
	// Zero colours do match 0 x 0, but an image without pixels is refused all the same.
	EXPECT_FALSE(FImageUtils::PNGCompressImageArray(0, 0, TArray<FColor>(), Png));
}

namespace
{
// A PNG written by libpng itself in the given colour type and depth.
TArray<uint8> EncodeWithLibpng(int32 Width, int32 Height, int ColorType, int BitDepth, const std::vector<uint8>& Rows,
                               const std::vector<png_color>& Palette = {})
{
	TArray<uint8> Out;
	png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop Info = png_create_info_struct(Png);
	// libpng reports errors by jumping back to this point. The structures are freed and the empty
	// array tells the caller of the failure.
	if (setjmp(png_jmpbuf(Png)))
	{
		png_destroy_write_struct(&Png, &Info);
		return TArray<uint8>();
	}
	// libpng hands over the encoded bytes piece by piece. The callback appends them to Out, which
	// it gets back through the io pointer.
	png_set_write_fn(
		Png, &Out,
		[](png_structp P, png_bytep Data, png_size_t Length) {
			auto* Bytes = static_cast<TArray<uint8>*>(png_get_io_ptr(P));
			Bytes->Append(Data, static_cast<int32>(Length));
		},
		nullptr);
	png_set_IHDR(Png, Info, static_cast<png_uint_32>(Width), static_cast<png_uint_32>(Height), BitDepth, ColorType,
	             PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	// The palette must be set before png_write_info, which writes the chunks that precede the
	// pixels.
	if (!Palette.empty()) png_set_PLTE(Png, Info, Palette.data(), static_cast<int>(Palette.size()));
	png_write_info(Png, Info);
	// The row length comes from the data, so Rows must hold Height rows of equal size, already
	// packed for the depth. The 16-bit RGB case has 12 bytes for one row of two pixels.
	const size_t Stride = Rows.size() / static_cast<size_t>(Height);
	for (int32 Y = 0; Y < Height; ++Y) png_write_row(Png, const_cast<uint8*>(Rows.data() + Stride * Y));
	png_write_end(Png, nullptr);
	png_destroy_write_struct(&Png, &Info);
	return Out;
}
}

TEST(ImageUtils, DecodesWhatItEncodes)
{
	TArray<FColor> Colors;
	for (int32 I = 0; I < 12; ++I) Colors.Add(FColor(uint8(20 * I), uint8(255 - 3 * I), uint8(I * I), uint8(100 + I)));
	TArray<uint8> Png;
	ASSERT_TRUE(FImageUtils::PNGCompressImageArray(4, 3, Colors, Png));
	int32 Width = 0, Height = 0;
	TArray<FColor> Decoded;
	ASSERT_TRUE(FImageUtils::PNGDecompressImageArray(Png, Width, Height, Decoded));
	EXPECT_EQ(Width, 4);
	EXPECT_EQ(Height, 3);
	EXPECT_EQ(Decoded, Colors);
}

TEST(ImageUtils, DecodesOtherColourTypesToOpaqueRgba)
{
	struct FCase
	{
		const char* Name;
		TArray<uint8> Png;
		FColor First;
		FColor Second;
	};
	// From 16 bits the high byte is kept: 0xFF00 gives 255, where scaling would give 65280 / 257 =
	// 254, and 0x1234 gives 0x12 = 18. In the 2-bit palette case the byte 0x10 is 00 01 00 00 in
	// binary, so the two pixels take entries 0 and 1.
	const FCase Cases[] = {
		{"grey 8", EncodeWithLibpng(2, 1, PNG_COLOR_TYPE_GRAY, 8, {10, 200}), FColor(10, 10, 10, 255),
		 FColor(200, 200, 200, 255)},
		{"rgb 16", EncodeWithLibpng(2, 1, PNG_COLOR_TYPE_RGB, 16, {0xFF, 0, 0x80, 0, 0, 0, 0, 0, 0x12, 0x34, 0xFF, 0xFF}),
		 FColor(255, 128, 0, 255), FColor(0, 18, 255, 255)},
		{"palette 2", EncodeWithLibpng(2, 1, PNG_COLOR_TYPE_PALETTE, 2, {0x10}, {{1, 2, 3}, {40, 50, 60}}),
		 FColor(1, 2, 3, 255), FColor(40, 50, 60, 255)},
	};
	for (const FCase& Case : Cases)
	{
		ASSERT_FALSE(Case.Png.IsEmpty()) << Case.Name;
		int32 Width = 0, Height = 0;
		TArray<FColor> Decoded;
		ASSERT_TRUE(FImageUtils::PNGDecompressImageArray(Case.Png, Width, Height, Decoded)) << Case.Name;
		ASSERT_EQ(Decoded.Num(), 2) << Case.Name;
		EXPECT_EQ(Decoded[0], Case.First) << Case.Name;
		EXPECT_EQ(Decoded[1], Case.Second) << Case.Name;
	}
}

TEST(ImageUtils, BrokenOrOversizedDataDecodesToNothing)
{
	TArray<FColor> Colors;
	Colors.Init(FColor(9, 9, 9, 9), 64 * 64);
	TArray<uint8> Png;
	ASSERT_TRUE(FImageUtils::PNGCompressImageArray(64, 64, Colors, Png));

	TArray<uint8> Truncated = Png;
	// The signature and the header survive, so the failure comes only when the pixel data ends
	// early.
	Truncated.SetNum(Png.Num() / 2);
	TArray<uint8> Corrupt = Png;
	// The first 33 bytes, the signature (8) and the header chunk (25), stay intact, so the decoder
	// gets past them before it meets the damage.
	for (int32 I = 40; I < Corrupt.Num() - 20; ++I) Corrupt[I] = uint8(Corrupt[I] ^ 0x5A);
	TArray<uint8> NotPng;
	NotPng.Init(0x42, 100);
	// A well-formed header claiming 65536 x 65536 pixels, far past the decoder's limit.
	TArray<uint8> Huge = EncodeWithLibpng(1, 1, PNG_COLOR_TYPE_GRAY, 8, {0});
	// The header chunk ends at byte 33, and the edits below write up to byte 32.
	ASSERT_GT(Huge.Num(), 33);
	// The signature takes 8 bytes, the chunk's length 4 and its type 4, which puts the width at 16
	// and the height at 20. The bytes 00 01 00 00 are 65536.
	for (int32 Field : {16, 20}) // width, height: big-endian after "IHDR"
	{
		Huge[Field] = 0x00;
		Huge[Field + 1] = 0x01;
		Huge[Field + 2] = 0x00;
		Huge[Field + 3] = 0x00;
	}
	// The checksum covers the type (4 bytes) and the data (13), from byte 12 on. Without a
	// matching one the file would be refused as corrupt and the size limit would go untested.
	const uLong Crc = crc32(crc32(0L, Z_NULL, 0), Huge.GetData() + 12, 17);
	for (int32 I = 0; I < 4; ++I) Huge[29 + I] = uint8(Crc >> (24 - 8 * I));

	for (const TArray<uint8>* Data : {&Truncated, &Corrupt, &NotPng, &Huge})
	{
		// Values other than zero, so that the reset on failure can be told from outputs left
		// alone.
		int32 Width = 7, Height = 7;
		TArray<FColor> Decoded;
		Decoded.Add(FColor(1, 1, 1, 1));
		EXPECT_FALSE(FImageUtils::PNGDecompressImageArray(*Data, Width, Height, Decoded));
		EXPECT_TRUE(Decoded.IsEmpty());
		EXPECT_EQ(Width, 0);
		EXPECT_EQ(Height, 0);
	}
}
