/*
 * Builds the one empty widget that serves as a placeholder, with zero size and no drawing.
 */
#include "Widgets/SNullWidget.h"

#include "Widgets/SLeafWidget.h"

namespace
{
class SNullWidgetContent final : public SLeafWidget
{
public:
	SNullWidgetContent() { SetDebugInfo("SNullWidget", __FILE__, __LINE__, sizeof(*this)); }
	// The instance is shared, so one holder hiding it would affect the others; changes are
	// ignored.
	void SetVisibility(TAttribute<EVisibility>) override {}

protected:
	FVector2D ComputeDesiredSize(float) const override { return FVector2D::ZeroVector; }
	int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId,
	              const FWidgetStyle&, bool) const override
	{
		return LayerId;
	}
};

TSharedRef<SWidget> MakeNullWidget()
{
	TSharedRef<SNullWidgetContent> Widget = MakeShared<SNullWidgetContent>();
	Widget->SWidgetConstruct(FSlateBaseNamedArgs());
	// The qualified call gets past the override above, and comes after SWidgetConstruct because
	// that overwrites the visibility.
	Widget->SWidget::SetVisibility(EVisibility::SelfHitTestInvisible);
	return Widget;
}
}

const TSharedRef<SWidget> SNullWidget::NullWidget = MakeNullWidget();
