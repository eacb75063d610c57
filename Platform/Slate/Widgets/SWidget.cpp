/*
 * Runs the steps a widget goes through and supplies defaults for those it need not customise.
 * SlatePrepass works out desired sizes from the leaves up, ArrangeChildren turns the allotted
 * geometry into child geometries, and Paint registers the widget for hit testing, sets clip and
 * opacity, then calls OnPaint, from where PaintVisibleChildren can paint the children. Setters
 * record a reason with Invalidate, which only counts. Parent links and timer handles are kept here
 * too, and input handlers answer unhandled until overridden.
 */
#include "Widgets/SWidget.h"

#include "Framework/Application/SlateApplication.h"
#include "Input/HittestGrid.h"
#include "Math/UnrealMathUtility.h"

#include <cstring>

SWidget::SWidget() = default;
SWidget::~SWidget() = default;

void SWidget::SWidgetConstruct(const FSlateBaseNamedArgs& Args)
{
	// Members are assigned directly, not through the setters, so construction counts no
	// invalidations.
	Visibility = Args._Visibility;
	RenderOpacity = Args._RenderOpacity;
	RenderTransform = Args._RenderTransform;
	RenderTransformPivot = Args._RenderTransformPivot;
	Clipping = Args._Clipping;
	EnabledState = Args._IsEnabled;
	Tag = Args._Tag;
}

void SWidget::SetDebugInfo(const char* InType, const char* InFile, int32 InLine, size_t InAllocSize)
{
	TypeName = FName(InType ? InType : "");
	CreatedInFile = InFile ? FString(InFile) : FString();
	CreatedInLine = InLine;
	AllocSize = InAllocSize;
}

FString SWidget::GetReadableLocation() const
{
	FString File = CreatedInFile;
	int32 Slash = INDEX_NONE;
	if (File.FindLastChar('/', Slash)) File = File.RightChop(Slash + 1);
	return FString::Printf("%s(%d)", *File, CreatedInLine);
}

// ---- Layout ------------------------------------------------------------------------------

void SWidget::SlatePrepass(float InLayoutScaleMultiplier)
{
	// A collapsed widget ends the walk here: its children are not visited and keep the sizes of
	// their last prepass.
	if (GetVisibility() == EVisibility::Collapsed)
	{
		DesiredSize = FVector2D::ZeroVector;
		return;
	}
	if (FChildren* Children = GetChildren())
	{
		// Children go first, because ComputeDesiredSize may read their sizes. Scales multiply on
		// the way down: 1.5 here with a relative scale of 2 reaches the child as 3.
		for (int32 i = 0; i < Children->Num(); ++i)
		{
			const TSharedRef<SWidget> Child = Children->GetChildAt(i);
			Child->SlatePrepass(InLayoutScaleMultiplier * GetRelativeLayoutScale(i, InLayoutScaleMultiplier));
		}
	}
	DesiredSize = ComputeDesiredSize(InLayoutScaleMultiplier);
}

void SWidget::ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	OnArrangeChildren(AllottedGeometry, ArrangedChildren);
}

void SWidget::CacheLayoutGeometry(const FGeometry& AllottedGeometry)
{
	// Paint stores the geometry too, but it neither marks the widget as laid out nor calls
	// OnLayoutGeometry.
	CachedGeometry = AllottedGeometry;
	bHasBeenLaidOut = true;
	OnLayoutGeometry(AllottedGeometry);
}

void SWidget::Tick(const FGeometry&, const double, const float) {}

// ---- Painting --------------------------------------------------------------------------------

int32 SWidget::Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                     FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                     bool bParentEnabled) const
{
	const EVisibility MyVisibility = GetVisibility();
	// Leaving before the grid and the pushes means a widget that isn't visible is not registered
	// for hits and leaves clip and opacity untouched.
	if (!MyVisibility.IsVisible()) return LayerId;
	CachedGeometry = AllottedGeometry;

	FPaintArgs ChildArgs = Args;
	if (FHittestGrid* Grid = Args.GetHittestGrid())
	{
		// The grid is given a shared, non-const reference; a widget no shared pointer owns is
		// painted but not registered.
		const TSharedPtr<SWidget> Self = std::const_pointer_cast<SWidget>(weak_from_this().lock());
		if (Self)
		{
			// Hit testing needs the ancestors' consent as well as this widget's visibility. The
			// widget is added even when it can't be hit itself, so that its children have a parent
			// index to refer to.
			const bool bSelfHit = Args.AreChildrenHitTestable() && MyVisibility.IsHitTestVisible();
			const bool bChildrenHit = Args.AreChildrenHitTestable() && MyVisibility.AreChildrenHitTestVisible();
			// The clipping index is read before this widget pushes its own clip, so its entry
			// carries the clip in force around it.
			const int32 Index = Grid->AddWidget(Self.ToSharedRef(), AllottedGeometry, Args.GetParentHitIndex(), LayerId,
			                                    bSelfHit, OutDrawElements.GetClippingIndex());
			ChildArgs = Args.WithHitTestParent(Index, bChildrenHit);
		}
	}

	const bool bClip = Clipping == EWidgetClipping::ClipToBounds || Clipping == EWidgetClipping::ClipToBoundsAlways ||
	                   Clipping == EWidgetClipping::ClipToBoundsWithoutIntersecting;
	if (bClip) OutDrawElements.PushClip(FSlateClippingZone(AllottedGeometry));
	// Opacity is pushed after the clip and popped before it, and both span OnPaint so that
	// children painted there are covered too.
	OutDrawElements.PushOpacity(FMath::Clamp(RenderOpacity, 0.0f, 1.0f));
	const int32 Result = OnPaint(ChildArgs, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle,
	                             bParentEnabled && IsEnabled());
	OutDrawElements.PopOpacity();
	if (bClip) OutDrawElements.PopClip();
	return Result;
}

int32 SWidget::PaintVisibleChildren(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                    FSlateWindowElementList& OutDrawElements, int32 LayerId,
                                    const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	FArrangedChildren Arranged(EVisibility::Visible);
	ArrangeChildren(AllottedGeometry, Arranged);
	return PaintArrangedChildren(Args, Arranged, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

int32 SWidget::PaintArrangedChildren(const FPaintArgs& Args, const FArrangedChildren& ArrangedChildren,
                                     const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
                                     int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	// Siblings share LayerId, unlike in SOverlay; the highest layer reached is returned so a
	// caller can draw above them all. From 5, child results 7 and 6 give 7.
	int32 MaxLayerId = LayerId;
	for (const FArrangedWidget& Child : ArrangedChildren)
	{
		const int32 ChildMax = Child.Widget->Paint(Args.WithNewParent(this), Child.Geometry, MyCullingRect, OutDrawElements,
		                                           LayerId, InWidgetStyle, bParentEnabled);
		MaxLayerId = FMath::Max(MaxLayerId, ChildMax);
	}
	return MaxLayerId;
}

// ---- State -----------------------------------------------------------------------------------

void SWidget::SetVisibility(TAttribute<EVisibility> InVisibility)
{
	// Setting an identical attribute counts nothing. The two reasons below share a group, so a
	// change counts once.
	if (!Visibility.IdenticalTo(InVisibility))
	{
		Visibility = InVisibility;
		Invalidate(EInvalidateWidgetReason::Visibility | EInvalidateWidgetReason::Layout);
	}
}

void SWidget::SetRenderOpacity(float InOpacity)
{
	if (RenderOpacity != InOpacity)
	{
		RenderOpacity = InOpacity;
		Invalidate(EInvalidateWidgetReason::Paint);
	}
}

void SWidget::SetRenderTransform(TAttribute<TOptional<FSlateRenderTransform>> InTransform)
{
	RenderTransform = InTransform;
	Invalidate(EInvalidateWidgetReason::RenderTransform);
}

void SWidget::SetRenderTransformPivot(TAttribute<FVector2D> InPivot)
{
	RenderTransformPivot = InPivot;
	Invalidate(EInvalidateWidgetReason::RenderTransform);
}

void SWidget::SetClipping(EWidgetClipping InClipping)
{
	if (Clipping != InClipping)
	{
		Clipping = InClipping;
		Invalidate(EInvalidateWidgetReason::Paint);
	}
}

void SWidget::SetEnabled(TAttribute<bool> InEnabledState)
{
	EnabledState = InEnabledState;
	Invalidate(EInvalidateWidgetReason::Paint);
}

namespace
{
// Invalidations are counted in three groups: layout, paint and the rest.
constexpr EInvalidateWidgetReason InvalidationGroups[3] = {
	EInvalidateWidgetReason::Layout | EInvalidateWidgetReason::Prepass | EInvalidateWidgetReason::ChildOrder |
		EInvalidateWidgetReason::Visibility,
	EInvalidateWidgetReason::Paint,
	EInvalidateWidgetReason::RenderTransform | EInvalidateWidgetReason::Volatility |
		EInvalidateWidgetReason::AttributeRegistration,
};
}

// One call adds at most 1 to a group, however many of its reasons are set; Layout with Paint
// raises two groups by 1 each.
void SWidget::Invalidate(EInvalidateWidgetReason Reason)
{
	for (int32 Group = 0; Group < 3; ++Group)
		if (EnumHasAnyFlags(Reason, InvalidationGroups[Group])) ++Invalidations[Group];
}

// Counts are kept per group, so asking for Prepass also returns invalidations made for Visibility
// or ChildOrder.
int32 SWidget::GetInvalidationCount(EInvalidateWidgetReason Reason) const
{
	int32 Count = 0;
	for (int32 Group = 0; Group < 3; ++Group)
		if (EnumHasAnyFlags(Reason, InvalidationGroups[Group])) Count += Invalidations[Group];
	return Count;
}

// ---- Hierarchy -------------------------------------------------------------------------------

void SWidget::AssignParentWidget(const TSharedPtr<SWidget>& InParent)
{
	ParentWidgetPtr = InParent;
}

// The link is cleared only while it still names the expected parent, so an old parent letting go
// can't cut a widget off from its new one. An expired parent pins to null and matches only a null
// argument.
bool SWidget::ConditionallyDetatchParentWidget(SWidget* InExpectedParent)
{
	if (ParentWidgetPtr.Pin().Get() == InExpectedParent)
	{
		ParentWidgetPtr.Reset();
		return true;
	}
	return false;
}

// ---- Active timers ---------------------------------------------------------------------------

TSharedRef<FActiveTimerHandle> SWidget::RegisterActiveTimer(float TickPeriod, FWidgetActiveTimerDelegate TickFunction)
{
	// The handle is kept on the widget in either case, but goes to TvSlate only if a shared
	// pointer already owns the widget, which isn't so inside its constructor.
	auto Handle = MakeShared<FActiveTimerHandle>(TickPeriod, std::move(TickFunction), TvSlate::GetActiveTimerClock());
	ActiveTimers.Add(Handle);
	if (const TSharedPtr<SWidget> Self = weak_from_this().lock()) TvSlate::AddActiveTimer(Self.ToSharedRef(), Handle);
	return Handle;
}

void SWidget::UnRegisterActiveTimer(const TSharedRef<FActiveTimerHandle>& ActiveTimerHandle)
{
	// Only this widget's own list is changed here; a handle that isn't in it is ignored.
	ActiveTimers.RemoveAll([&](const TSharedRef<FActiveTimerHandle>& H) { return H.Get() == ActiveTimerHandle.Get(); });
}

// ---- Input defaults ----------------------------------------------------------------------------

FReply SWidget::OnMouseButtonDown(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnMouseButtonUp(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// As the engine: a double click is a press unless the widget says otherwise.
	return OnMouseButtonDown(MyGeometry, MouseEvent);
}
FReply SWidget::OnMouseMove(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnMouseWheel(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
void SWidget::OnMouseEnter(const FGeometry&, const FPointerEvent&) {}
void SWidget::OnMouseLeave(const FPointerEvent&) {}

bool SWidget::HasKeyboardFocus() const { return HasUserFocus(0); }

bool SWidget::HasUserFocus(uint32 UserIndex) const
{
	// Checked before Get, so that asking about focus without an application answers false.
	if (!FSlateApplication::IsInitialized()) return false;
	// Focus counts only on this exact widget, not on a descendant.
	return FSlateApplication::Get().GetUserFocusedWidget(UserIndex).Get() == this;
}

FReply SWidget::OnFocusReceived(const FGeometry&, const FFocusEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnKeyDown(const FGeometry&, const FKeyEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnKeyUp(const FGeometry&, const FKeyEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnAnalogValueChanged(const FGeometry&, const FAnalogInputEvent&) { return FReply::Unhandled(); }
