#pragma once
// The base of every widget.
//
// A frame of the application: active timers run, then layout in two passes (desired
// sizes bottom-up in SlatePrepass, then arrangement top-down, which caches each widget's
// geometry and ticks it), then painting into the window's draw list, which also records
// every painted widget for hit testing.
//
// Input hooks answer an FReply; unhandled mouse events bubble from the deepest widget
// under the pointer up through its parents. Keyboard hooks (OnKeyDown, OnKeyUp,
// OnAnalogValueChanged) and focus (SupportsKeyboardFocus, OnFocusReceived,
// OnFocusLost) are declared here for the focus routing that comes with keyboard and
// gamepad input.
#include "Application/ActiveTimerHandle.h"
#include "CoreTypes.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/ArrangedChildren.h"
#include "Layout/Children.h"
#include "Layout/Clipping.h"
#include "Layout/Geometry.h"
#include "Layout/SlateRect.h"
#include "Layout/Visibility.h"
#include "Math/Vector2D.h"
#include "Misc/Attribute.h"
#include "Misc/Optional.h"
#include "Rendering/DrawElements.h"
#include "Rendering/PaintArgs.h"
#include "Rendering/SlateRenderTransform.h"
#include "Styling/WidgetStyle.h"
#include "Templates/SharedPointer.h"
#include "UObject/NameTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/InvalidateWidgetReason.h"

class FSlateApplication;

class SWidget : public TSharedFromThis<SWidget>
{
public:
	SWidget();
	virtual ~SWidget();
	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;

	// ---- Construction (SNew) -----------------------------------------------------------
	void SWidgetConstruct(const FSlateBaseNamedArgs& Args);
	void SetDebugInfo(const char* InType, const char* InFile, int32 InLine, size_t InAllocSize);
	// The declared type ("SVerticalBox"), the creation site ("File.cpp(12)").
	FName GetType() const { return TypeName; }
	FString GetTypeAsString() const { return TypeName.ToString(); }
	FString GetReadableLocation() const;
	const FString& GetCreatedInFile() const { return CreatedInFile; }
	int32 GetCreatedInLine() const { return CreatedInLine; }
	FName GetTag() const { return Tag; }

	// ---- Layout ----------------------------------------------------------------------
	// Computes the desired sizes of the children, then this widget's (at the layout
	// scale: pixels per layout unit). Collapsed widgets desire nothing.
	void SlatePrepass(float InLayoutScaleMultiplier = 1.0f);
	// As of the last pre-pass.
	FVector2D GetDesiredSize() const { return DesiredSize; }
	// Places the children inside the geometry (panels honour visibility: collapsed
	// children take no space).
	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const;
	virtual FChildren* GetChildren() = 0;
	// The geometry of the last layout or paint; empty before the first.
	const FGeometry& GetCachedGeometry() const { return CachedGeometry; }
	const FGeometry& GetPaintSpaceGeometry() const { return CachedGeometry; }
	const FGeometry& GetTickSpaceGeometry() const { return CachedGeometry; }
	bool HasBeenLaidOut() const { return bHasBeenLaidOut; }

	// ---- Painting --------------------------------------------------------------------
	// Paints the widget and its children (nothing when not visible), applying its render
	// opacity and clipping; answers the highest layer used.
	int32 Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	            FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	            bool bParentEnabled) const;
	// Called once a frame after arrangement, for every widget that takes space.
	virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime);

	// ---- State -----------------------------------------------------------------------
	EVisibility GetVisibility() const { return Visibility.Get(); }
	virtual void SetVisibility(TAttribute<EVisibility> InVisibility);
	float GetRenderOpacity() const { return RenderOpacity; }
	void SetRenderOpacity(float InOpacity);
	const TOptional<FSlateRenderTransform>& GetRenderTransform() const { return RenderTransform.Get(); }
	void SetRenderTransform(TAttribute<TOptional<FSlateRenderTransform>> InTransform);
	void SetRenderTransform(const FSlateRenderTransform& InTransform)
	{
		SetRenderTransform(TAttribute<TOptional<FSlateRenderTransform>>(TOptional<FSlateRenderTransform>(InTransform)));
	}
	// 0..1 of the widget's size; (0.5, 0.5) is its centre.
	FVector2D GetRenderTransformPivot() const { return RenderTransformPivot.Get(); }
	void SetRenderTransformPivot(TAttribute<FVector2D> InPivot);
	EWidgetClipping GetClipping() const { return Clipping; }
	void SetClipping(EWidgetClipping InClipping);
	bool IsEnabled() const { return EnabledState.Get(); }
	void SetEnabled(TAttribute<bool> InEnabledState);
	// The pointer is over this widget or one of its children (as of the last mouse move).
	bool IsHovered() const { return bIsHovered; }
	bool IsDirectlyHovered() const { return bIsDirectlyHovered; }

	// Asks for layout or painting again. Every frame is laid out and painted anyway, so
	// this only counts (GetInvalidationCount) for code that checks what asked.
	void Invalidate(EInvalidateWidgetReason InvalidateReason);
	int32 GetInvalidationCount(EInvalidateWidgetReason Reason) const;

	// ---- Hierarchy -------------------------------------------------------------------
	TSharedPtr<SWidget> GetParentWidget() const { return ParentWidgetPtr.Pin(); }
	bool IsParentValid() const { return ParentWidgetPtr.IsValid(); }
	void AssignParentWidget(const TSharedPtr<SWidget>& InParent);
	// Clears the parent when it is the expected one.
	bool ConditionallyDetatchParentWidget(SWidget* InExpectedParent);

	// ---- Active timers ---------------------------------------------------------------
	// Runs the delegate every TickPeriod seconds (0: every frame) from the first frame
	// after this widget has been laid out, until it answers Stop, the handle is
	// unregistered, the delegate's object is gone or this widget is destroyed.
	TSharedRef<FActiveTimerHandle> RegisterActiveTimer(float TickPeriod, FWidgetActiveTimerDelegate TickFunction);
	void UnRegisterActiveTimer(const TSharedRef<FActiveTimerHandle>& ActiveTimerHandle);

	// ---- Mouse -----------------------------------------------------------------------
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual void OnMouseLeave(const FPointerEvent& MouseEvent);
	virtual void OnMouseCaptureLost() {}

	// ---- Keyboard, gamepad and focus ---------------------------------------------------
	virtual bool SupportsKeyboardFocus() const { return false; }
	bool HasKeyboardFocus() const;
	bool HasUserFocus(uint32 UserIndex) const;
	virtual FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent);
	virtual void OnFocusLost(const FFocusEvent& /*InFocusEvent*/) {}
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply OnAnalogValueChanged(const FGeometry& MyGeometry, const FAnalogInputEvent& InAnalogInputEvent);

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const = 0;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const = 0;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const = 0;
	// The layout pass gave the widget this geometry (before its children are arranged).
	virtual void OnLayoutGeometry(const FGeometry& /*AllottedGeometry*/) {}
	// The scale a child is laid out at relative to this widget.
	virtual float GetRelativeLayoutScale(int32 /*ChildIndex*/, float /*LayoutScaleMultiplier*/) const { return 1.0f; }

	// Arranges the visible children and paints them one after another on the layer.
	int32 PaintVisibleChildren(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                           FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                           bool bParentEnabled) const;
	// Paints the arranged children one after another on the same layer.
	int32 PaintArrangedChildren(const FPaintArgs& Args, const FArrangedChildren& ArrangedChildren,
	                            const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	                            const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;

private:
	friend class FSlateApplication;
	void CacheLayoutGeometry(const FGeometry& AllottedGeometry);

	TAttribute<EVisibility> Visibility = EVisibility::Visible;
	float RenderOpacity = 1.0f;
	TAttribute<TOptional<FSlateRenderTransform>> RenderTransform;
	TAttribute<FVector2D> RenderTransformPivot = FVector2D::ZeroVector;
	EWidgetClipping Clipping = EWidgetClipping::Inherit;
	TAttribute<bool> EnabledState = true;
	FName Tag;

	FName TypeName;
	FString CreatedInFile;
	int32 CreatedInLine = 0;
	size_t AllocSize = 0;

	FVector2D DesiredSize = FVector2D::ZeroVector;
	mutable FGeometry CachedGeometry;
	bool bHasBeenLaidOut = false;
	bool bIsHovered = false;
	bool bIsDirectlyHovered = false;
	TWeakPtr<SWidget> ParentWidgetPtr;
	// Layout, paint, other.
	int32 Invalidations[3] = {0, 0, 0};
	TArray<TSharedRef<FActiveTimerHandle>> ActiveTimers;
};
