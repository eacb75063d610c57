/*
 * Converts between FColor arrays and PNG bytes in memory with libpng. Encoding sends one row at a
 * time through a callback that appends to the output array. Decoding checks the signature, sets up
 * libpng transforms so that accepted images arrive as 8-bit RGBA, and fills the caller's outputs
 * only after the whole read has succeeded. A libpng error jumps back to the setjmp of the function
 * doing the work, which frees the libpng structures and returns false.
 */
#include "ImageUtils.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace
{
void AppendToArray(png_structp Png, png_bytep Data, png_size_t Length)
{
	auto* Out = static_cast<TArray<uint8>*>(png_get_io_ptr(Png));
	for (png_size_t I = 0; I < Length; ++I) Out->Add(Data[I]);
}

// An array has nothing to flush, but a null flush function would make libpng use its default,
// which treats the I/O pointer as a FILE.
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
	// Made before setjmp, so a jump back lands within its lifetime and the return there frees its
	// memory.
	std::vector<png_byte> Row(static_cast<size_t>(ImageWidth) * 4);
	if (setjmp(png_jmpbuf(Png)))
	{
		png_destroy_write_struct(&Png, &Info);
		// Drops the bytes that were appended before the failure.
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
			// With a width of 4, X = 2 and Y = 1 read Colors[6] and fill bytes 8 to 11 of Row.
			// Copying by channel name keeps the result independent of how FColor orders its bytes.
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

namespace
{
struct FPNGReadSource
{
	const TArray<uint8>* Data = nullptr;
	// Advances only by lengths that fit, so it stays within the data size and the subtraction in
	// ReadFromArray cannot wrap.
	size_t Offset = 0;
};

void ReadFromArray(png_structp Png, png_bytep Out, png_size_t Length)
{
	auto* Source = static_cast<FPNGReadSource*>(png_get_io_ptr(Png));
	const size_t Available = static_cast<size_t>(Source->Data->Num()) - Source->Offset;
	// png_error does not return, so the copy is not reached. With 100 bytes and Offset at 96, a
	// request for 8 finds 4 and fails.
	if (Length > Available) png_error(Png, "truncated PNG data");
	std::memcpy(Out, Source->Data->GetData() + Source->Offset, Length);
	Source->Offset += Length;
}

// libpng reports through longjmp; the message is not needed beyond the failure itself.
void SilentError(png_structp Png, png_const_charp) { png_longjmp(Png, 1); }
// A warning does not stop decoding, and this handler keeps libpng from printing it.
void SilentWarning(png_structp, png_const_charp) {}

// Everything that changes after setjmp belongs to the caller, so nothing is left
// indeterminate when libpng jumps back on an error.
struct FPNGDecodeBuffers
{
	std::vector<png_byte> Pixels;
	// Points into Pixels, which must not be resized once these are set.
	std::vector<png_bytep> Rows;
	png_uint_32 Width = 0;
	png_uint_32 Height = 0;
};

bool DecodePNG(FPNGReadSource& Source, FPNGDecodeBuffers& Out)
{
	png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &SilentError, &SilentWarning);
	if (!Png) return false;
	png_infop Info = png_create_info_struct(Png);
	if (!Info)
	{
		png_destroy_read_struct(&Png, nullptr, nullptr);
		return false;
	}
	if (setjmp(png_jmpbuf(Png)))
	{
		png_destroy_read_struct(&Png, &Info, nullptr);
		return false;
	}
	png_set_read_fn(Png, &Source, &ReadFromArray);
	// A side over the limit fails in png_read_info, before the buffers are sized. The largest
	// pixel buffer is therefore 8192 * 8192 * 4 bytes, or 256 MiB.
	png_set_user_limits(Png, FImageUtils::MaxDecodedImageSide, FImageUtils::MaxDecodedImageSide);
	png_read_info(Png, Info);
	Out.Width = png_get_image_width(Png, Info);
	Out.Height = png_get_image_height(Png, Info);
	const int ColorType = png_get_color_type(Png, Info);
	const int BitDepth = png_get_bit_depth(Png, Info);
	if (BitDepth == 16) png_set_strip_16(Png);
	if (ColorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(Png);
	if (ColorType == PNG_COLOR_TYPE_GRAY && BitDepth < 8) png_set_expand_gray_1_2_4_to_8(Png);
	if (png_get_valid(Png, Info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(Png);
	if (ColorType == PNG_COLOR_TYPE_GRAY || ColorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(Png);
	// Adds an opaque fourth byte to pixels without alpha and leaves those with alpha as they are.
	// A 100-pixel RGB row grows from 300 to 400 bytes.
	png_set_filler(Png, 0xFF, PNG_FILLER_AFTER);
	png_set_interlace_handling(Png);
	// Makes the info structure describe rows after the transforms, which the size check below
	// relies on.
	png_read_update_info(Png, Info);
	const size_t RowBytes = static_cast<size_t>(Out.Width) * 4;
	// The row pointers are spaced exactly four bytes per pixel apart; longer rows from libpng
	// would run over the next row or the end of the buffer.
	if (png_get_rowbytes(Png, Info) != RowBytes) png_error(Png, "unexpected row layout");
	Out.Pixels.resize(RowBytes * Out.Height);
	Out.Rows.resize(Out.Height);
	for (png_uint_32 Y = 0; Y < Out.Height; ++Y) Out.Rows[Y] = Out.Pixels.data() + RowBytes * Y;
	png_read_image(Png, Out.Rows.data());
	png_read_end(Png, nullptr);
	png_destroy_read_struct(&Png, &Info, nullptr);
	return true;
}
}

bool FImageUtils::PNGDecompressImageArray(const TArray<uint8>& PNGData, int32& OutWidth, int32& OutHeight,
                                          TArray<FColor>& OutColors)
{
	OutWidth = 0;
	OutHeight = 0;
	OutColors.Reset();
	constexpr size_t SignatureBytes = 8;
	// The length test comes first because png_sig_cmp reads all eight bytes.
	if (PNGData.Num() < static_cast<int32>(SignatureBytes) || png_sig_cmp(PNGData.GetData(), 0, SignatureBytes) != 0)
		return false;
	FPNGReadSource Source{&PNGData, 0};
	FPNGDecodeBuffers Decoded;
	if (!DecodePNG(Source, Decoded)) return false;

	const size_t Count = static_cast<size_t>(Decoded.Width) * Decoded.Height;
	// The side limit keeps Count at or below 67108864, so the cast to int32 loses nothing.
	OutColors.SetNum(static_cast<int32>(Count));
	for (size_t I = 0; I < Count; ++I)
	{
		const png_byte* P = &Decoded.Pixels[I * 4];
		OutColors[static_cast<int32>(I)] = FColor(P[0], P[1], P[2], P[3]);
	}
	OutWidth = static_cast<int32>(Decoded.Width);
	OutHeight = static_cast<int32>(Decoded.Height);
	return true;
}
