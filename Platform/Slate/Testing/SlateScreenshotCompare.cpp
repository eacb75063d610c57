/*
 * Measures each pixel by its largest channel difference from the reference PNG and tolerates a
 * small share of large ones. In update mode it saves and returns before any loading. Pictures are
 * written out only after a failed comparison.
 */
#include "Testing/SlateScreenshotCompare.h"

#include "Math/UnrealMathUtility.h"

#include <cstdlib>
#include <filesystem>

namespace TvSlateTesting
{
FString CompareWithReference(const FSlateRasterImage& Actual, const FString& ReferenceDir, const FString& Name)
{
	const FString ReferencePath = ReferenceDir + "/" + Name + ".png";
	FString Error;
	if (const char* Update = std::getenv("TESSARVANE_UPDATE_REFERENCES"); Update && FString(Update) == "1")
	{
		if (!Actual.SavePNG(ReferencePath, Error)) return Error;
		return FString();
	}
	FSlateRasterImage Reference;
	if (!FSlateRasterImage::LoadPNG(ReferencePath, Reference, Error)) return Error;
	// Sizes must agree first, because the loop reads both pixel arrays with one index.
	if (Reference.Width != Actual.Width || Reference.Height != Actual.Height)
		return FString::Printf("size %d x %d, reference %d x %d", Actual.Width, Actual.Height, Reference.Width,
		                       Reference.Height);
	FSlateRasterImage Diff = Actual;
	int32 Differing = 0;
	for (int32 i = 0; i < Actual.Pixels.Num(); ++i)
	{
		const FColor& A = Actual.Pixels[i];
		const FColor& R = Reference.Pixels[i];
		const int32 D = FMath::Max(FMath::Max(FMath::Abs(A.R - R.R), FMath::Abs(A.G - R.G)),
		                           FMath::Max(FMath::Abs(A.B - R.B), FMath::Abs(A.A - R.A)));
		if (D > 40) ++Differing;
		// A difference of 10 becomes grey 40 and one of 40 becomes 160; anything larger turns red
		// below.
		const uint8 V = static_cast<uint8>(FMath::Min(255, D * 4));
		Diff.Pixels[i] = D > 40 ? FColor(255, 0, 0, 255) : FColor(V, V, V, 255);
	}
	// Integer division: 120000 pixels allow 240 to differ, while a picture under 500 pixels allows
	// none.
	if (Differing <= Actual.Pixels.Num() / 500) return FString();
	std::filesystem::create_directories("SlateScreenshots");
	Actual.SavePNG("SlateScreenshots/" + Name + ".png", Error);
	Diff.SavePNG("SlateScreenshots/" + Name + "-diff.png", Error);
	return FString::Printf("%d of %d pixels differ; see SlateScreenshots/%s.png and %s-diff.png", Differing,
	                       Actual.Pixels.Num(), *Name, *Name);
}
}
