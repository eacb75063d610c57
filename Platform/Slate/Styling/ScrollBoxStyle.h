#pragma once
// The shadows a scroll box draws at an edge while there is more content beyond it.
#include "Styling/SlateBrush.h"

struct FScrollBoxStyle
{
	FScrollBoxStyle();

	FSlateBrush TopShadowBrush;
	FSlateBrush BottomShadowBrush;
	FSlateBrush LeftShadowBrush;
	FSlateBrush RightShadowBrush;

	FScrollBoxStyle& SetTopShadowBrush(const FSlateBrush& B) { TopShadowBrush = B; return *this; }
	FScrollBoxStyle& SetBottomShadowBrush(const FSlateBrush& B) { BottomShadowBrush = B; return *this; }
	FScrollBoxStyle& SetLeftShadowBrush(const FSlateBrush& B) { LeftShadowBrush = B; return *this; }
	FScrollBoxStyle& SetRightShadowBrush(const FSlateBrush& B) { RightShadowBrush = B; return *this; }

	// Translucent black bands 8 units deep.
	static const FScrollBoxStyle& GetDefault();
};
