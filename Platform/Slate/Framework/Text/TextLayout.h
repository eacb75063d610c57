#pragma once
// Text laid out in lines: explicit line breaks, then wrapping at a width by the line
// break rules, then each line placed by the justification. Sizes are in layout units;
// a line is as tall as its font's line height plus twice the outline size, and as wide
// as its glyphs plus twice the outline size (spaces at the end of a wrapped line do not
// count).
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Fonts/ShapedText.h"
#include "Fonts/SlateFontInfo.h"
#include "Math/Vector2D.h"
#include "Templates/SharedPointer.h"
#include "Types/SlateEnums.h"

struct FTextLayoutLine
{
	TSharedPtr<const FShapedText> Shaped;
	// Top left of the line within the layout (justification applied by Justify).
	FVector2D Offset = FVector2D::ZeroVector;
	FVector2D Size = FVector2D::ZeroVector;
};

class FSlateTextLayout
{
public:
	// Lays the text out; WrapWidth 0 or less does not wrap. Does nothing when nothing
	// changed since the last call.
	void Update(const FString& Text, const FSlateFontInfo& Font, float WrapWidth, float LayoutScale);
	// Places the lines in a box of the given width (left, centred or right).
	void Justify(ETextJustify::Type Justification, float Width);

	const TArray<FTextLayoutLine>& GetLines() const { return Lines; }
	// The widest line and the lines' total height.
	FVector2D GetSize() const { return Size; }

private:
	TArray<FTextLayoutLine> Lines;
	FVector2D Size = FVector2D::ZeroVector;
	FString LastText;
	FSlateFontInfo LastFont;
	float LastWrapWidth = -1.0f;
	float LastScale = -1.0f;
	bool bValid = false;
};
