#pragma once
// The game viewport's widget: it holds the viewport's layers and takes keyboard focus
// when the game has it.
#include "Widgets/SCompoundWidget.h"

class SViewport : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SViewport) {}
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs) { ChildSlot[InArgs._Content.Widget]; }
	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	bool SupportsKeyboardFocus() const override { return true; }
};
