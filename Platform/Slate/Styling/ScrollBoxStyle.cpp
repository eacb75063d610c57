/*
 * Builds the default scroll box style from four equal half-transparent black brushes.
 */
#include "Styling/ScrollBoxStyle.h"

namespace
{
FSlateBrush ShadowBrush(const FVector2D& Size)
{
	FSlateColorBrush Brush(FLinearColor(0.0f, 0.0f, 0.0f, 0.5f));
	Brush.ImageSize = Size;
	return Brush;
}
}

FScrollBoxStyle::FScrollBoxStyle()
	: TopShadowBrush(ShadowBrush(FVector2D(8, 8))), BottomShadowBrush(ShadowBrush(FVector2D(8, 8))),
	  LeftShadowBrush(ShadowBrush(FVector2D(8, 8))), RightShadowBrush(ShadowBrush(FVector2D(8, 8)))
{
}

const FScrollBoxStyle& FScrollBoxStyle::GetDefault()
{
	// Allocated once and never deleted, so references stay valid while other statics are destroyed
	// at exit.
	static const FScrollBoxStyle* Default = new FScrollBoxStyle();
	return *Default;
}
