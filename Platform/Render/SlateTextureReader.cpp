// Lets the widget rasteriser draw textures and render targets: their texels are read back
// from the GPU (waiting for the render thread and the copy), or taken from a 2D texture's
// own CPU copy when there is no device. 8-bit textures are taken as display colours;
// floating-point ones hold linear values and are sRGB-encoded.
#include "Engine/Texture.h"
#include "Engine/Texture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "PixelFormat.h"
#include "Rendering/CairoSurfaces.h"
#include "Rendering/SlateTextureSource.h"
#include "RenderTesting.h"
#include "TextureResource.h"

#include <cmath>

namespace
{
// Clamps before scaling, so values outside 0 to 1 saturate; 0.5 gives 127.5, which rounds to 128.
uint8 ToByte(float V) { return static_cast<uint8>(std::lround(FMath::Clamp(V, 0.0f, 1.0f) * 255.0f)); }

uint8 ToSRGBByte(float V) { return static_cast<uint8>(std::lround(TvSlate::LinearToSRGB(V) * 255.0)); }

bool IsEightBit(EPixelFormat Format) { return Format == PF_R8G8B8A8 || Format == PF_B8G8R8A8; }

// A texture of neither class yields PF_Unknown, which fails IsEightBit and so is treated as
// linear.
EPixelFormat FormatOf(const UTexture* Texture)
{
	if (const UTexture2D* T2D = Cast<UTexture2D>(const_cast<UTexture*>(Texture))) return T2D->GetPixelFormat();
	if (const UTextureRenderTarget2D* RT = Cast<UTextureRenderTarget2D>(const_cast<UTexture*>(Texture))) return RT->GetFormat();
	return PF_Unknown;
}

// Reads mip 0 only. Every check comes before the first write to Out, so a false return leaves it
// untouched.
bool ReadCpuCopy(const UTexture2D* Texture, FSlateTexturePixels& Out)
{
	const FTexturePlatformData* Data = Texture->GetPlatformData();
	if (!Data || Data->Mips.IsEmpty() || !IsEightBit(Data->PixelFormat)) return false;
	const TArray<uint8>& Bytes = Data->Mips[0].BulkData.GetData();
	const int32 W = Data->Mips[0].SizeX, H = Data->Mips[0].SizeY;
	// Four bytes per texel are required: a 64x64 mip needs 16384 bytes, and a shorter array is
	// refused rather than read past its end.
	if (W <= 0 || H <= 0 || Bytes.Num() < W * H * 4) return false;
	Out.Width = W;
	Out.Height = H;
	Out.Pixels.SetNum(W * H);
	const bool bBGRA = Data->PixelFormat == PF_B8G8R8A8;
	for (int32 i = 0; i < W * H; ++i)
	{
		const uint8* P = Bytes.GetData() + 4 * i;
		// FColor takes red first, while BGRA data stores blue first, hence the swap of bytes 0 and
		// 2.
		Out.Pixels[i] = bBGRA ? FColor(P[2], P[1], P[0], P[3]) : FColor(P[0], P[1], P[2], P[3]);
	}
	return true;
}

bool ReadTexture(const UObject* Resource, FSlateTexturePixels& Out)
{
	const UTexture* Texture = Cast<UTexture>(const_cast<UObject*>(Resource));
	if (!Texture) return false;
	const FTextureResource* Render = Texture->GetResource();
	if (Render && Render->GetTextureRHI())
	{
		const FIntPoint Size = Render->GetTextureRHI()->GetSizeXY();
		const TArray<FLinearColor> Texels = TvRenderTesting::ReadTexturePixels(Texture);
		// An empty or mismatched read-back is not an error here: control falls through to the CPU
		// copy.
		if (Size.X > 0 && Size.Y > 0 && Texels.Num() == Size.X * Size.Y)
		{
			const bool bEightBit = IsEightBit(FormatOf(Texture));
			Out.Width = Size.X;
			Out.Height = Size.Y;
			Out.Pixels.SetNum(Texels.Num());
			for (int32 i = 0; i < Texels.Num(); ++i)
			{
				const FLinearColor& C = Texels[i];
				// Alpha is coverage, not colour, so it goes through ToByte even when the colour
				// channels are sRGB-encoded.
				Out.Pixels[i] = bEightBit ? FColor(ToByte(C.R), ToByte(C.G), ToByte(C.B), ToByte(C.A))
				                          : FColor(ToSRGBByte(C.R), ToSRGBByte(C.G), ToSRGBByte(C.B), ToByte(C.A));
			}
			return true;
		}
	}
	// Render targets end with false here, since only a UTexture2D has a CPU copy to fall back on.
	if (const UTexture2D* T2D = Cast<UTexture2D>(const_cast<UTexture*>(Texture))) return ReadCpuCopy(T2D, Out);
	return false;
}

// The constructor of the global object below registers ReadTexture during static initialisation,
// so no explicit call is needed.
struct FRegisterSlateTextureReader
{
	FRegisterSlateTextureReader() { FSlateTextureSources::Register(FName("Textures"), &ReadTexture); }
} RegisterSlateTextureReader;
}
