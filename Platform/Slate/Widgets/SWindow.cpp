/*
 * Fills a window from its declared arguments and turns its pixel size and position into the root
 * geometry for layout.
 */
#include "Widgets/SWindow.h"

#include "Math/UnrealMathUtility.h"

void SWindow::Construct(const FArguments& InArgs)
{
	Title = InArgs._Title;
	ScreenPosition = InArgs._ScreenPosition;
	Resize(InArgs._ClientSize);
	ChildSlot[InArgs._Content.Widget];
}

void SWindow::Resize(FVector2D NewClientSize)
{
	Size = FVector2D(FMath::Max(NewClientSize.X, 0.0), FMath::Max(NewClientSize.Y, 0.0));
	Invalidate(EInvalidateWidgetReason::Layout);
}

FGeometry SWindow::GetWindowGeometryInScreen(float ApplicationScale) const
{
	const float Scale = ApplicationScale > 0.0f ? ApplicationScale : 1.0f;
	// At scale 2, a client area of 1920 by 1080 pixels becomes a root of 960 by 540 layout units.
	return FGeometry::MakeRoot(Size / static_cast<double>(Scale), ScreenPosition, Scale);
}
