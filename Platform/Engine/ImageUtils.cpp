#include "ImageUtils.h"

#include <png.h>

#include <vector>

namespace
{
void AppendToArray(png_structp Png, png_bytep Data, png_size_t Length)
{
	auto* Out = static_cast<TArray<uint8>*>(png_get_io_ptr(Png));
	for (png_size_t I = 0; I < Length; ++I) Out->Add(Data[I]);
}

void NoFlush(png_structp) {}
}

bool FImageUtils::PNGCompressImageArray(int32 ImageWidth, int32 ImageHeight, const TArray<FColor>& Colors,
                                        TArray<uint8>& OutData)
{
	OutData.Reset();
	if (ImageWidth < 1 || ImageHeight < 1 || Colors.Num() != ImageWidth * ImageHeight) return false;
	png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	if (!Png) return false;
	png_infop Info = png_create_info_struct(Png);
	if (!Info)
	{
		png_destroy_write_struct(&Png, nullptr);
		return false;
	}
	std::vector<png_byte> Row(static_cast<size_t>(ImageWidth) * 4);
	if (setjmp(png_jmpbuf(Png)))
	{
		png_destroy_write_struct(&Png, &Info);
		OutData.Reset();
		return false;
	}
	png_set_write_fn(Png, &OutData, &AppendToArray, &NoFlush);
	png_set_IHDR(Png, Info, static_cast<png_uint_32>(ImageWidth), static_cast<png_uint_32>(ImageHeight), 8,
	             PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_write_info(Png, Info);
	for (int32 Y = 0; Y < ImageHeight; ++Y)
	{
		for (int32 X = 0; X < ImageWidth; ++X)
		{
			const FColor& C = Colors[X + Y * ImageWidth];
			png_byte* P = &Row[static_cast<size_t>(X) * 4];
			P[0] = C.R;
			P[1] = C.G;
			P[2] = C.B;
			P[3] = C.A;
		}
		png_write_row(Png, Row.data());
	}
	png_write_end(Png, nullptr);
	png_destroy_write_struct(&Png, &Info);
	return true;
}
