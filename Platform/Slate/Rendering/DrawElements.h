#pragma once
// The draw list a window is painted into: boxes and texts in window pixels, each with a
// layer (higher layers are drawn later), the clipping in force when it was added, and a
// tint that already holds the render opacity of the widgets it was painted under.
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Fonts/ShapedText.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Clipping.h"
#include "Math/Color.h"
#include "Misc/EnumClassFlags.h"
#include "Rendering/PaintGeometry.h"
#include "Styling/SlateBrush.h"
#include "Templates/SharedPointer.h"

class SWindow;
class FSlateWindowElementList;

enum class ESlateDrawEffect : uint8
{
	None = 0,
	NoBlending = 1 << 0,
	PreMultipliedAlpha = 1 << 1,
	NoGamma = 1 << 2,
	InvertAlpha = 1 << 3,
	NoPixelSnapping = 1 << 4,
	DisabledEffect = 1 << 5,
	IgnoreTextureAlpha = 1 << 6,
	ReverseGamma = 1 << 7,
};
ENUM_CLASS_FLAGS(ESlateDrawEffect)

class FSlateDrawElement
{
public:
	enum class EElementType : uint8
	{
		Box,
		Text,
	};

	// A rectangle filled by a brush, multiplied by the tint.
	static void MakeBox(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry,
	                    const FSlateBrush* InBrush, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
	                    const FLinearColor& InTint = FLinearColor::White);
	// One line of text with its top left at the geometry's origin, shaped at the scale of
	// the geometry. The font's outline is drawn under the glyphs.
	static void MakeText(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry,
	                     const FString& InText, const FSlateFontInfo& InFontInfo,
	                     ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
	                     const FLinearColor& InTint = FLinearColor::White);
	// Text shaped already (see FTextShaper); its outline settings come from the font.
	static void MakeShapedText(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry,
	                           const TSharedRef<const FShapedText>& InShapedText, const FSlateFontInfo& InFontInfo,
	                           ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
	                           const FLinearColor& InTint = FLinearColor::White);

	EElementType GetElementType() const { return ElementType; }
	int32 GetLayer() const { return Layer; }
	const FPaintGeometry& GetPaintGeometry() const { return Geometry; }
	ESlateDrawEffect GetDrawEffects() const { return DrawEffects; }
	// The tint with the render opacity of the widgets above applied.
	const FLinearColor& GetTint() const { return Tint; }
	// Opacity of the widgets above alone (already in GetTint).
	float GetInheritedOpacity() const { return InheritedOpacity; }
	// Index into the list's clipping states; -1: not clipped.
	int32 GetClippingIndex() const { return ClippingIndex; }

	const FSlateBrush& GetBrush() const { return Brush; }
	const FString& GetText() const { return Text; }
	const FSlateFontInfo& GetFontInfo() const { return Font; }
	const TSharedPtr<const FShapedText>& GetShapedText() const { return Shaped; }

private:
	static FSlateDrawElement& Add(FSlateWindowElementList& ElementList, EElementType Type, uint32 InLayer,
	                              const FPaintGeometry& PaintGeometry, ESlateDrawEffect InDrawEffects,
	                              const FLinearColor& InTint);

	EElementType ElementType = EElementType::Box;
	int32 Layer = 0;
	FPaintGeometry Geometry;
	ESlateDrawEffect DrawEffects = ESlateDrawEffect::None;
	FLinearColor Tint = FLinearColor::White;
	float InheritedOpacity = 1.0f;
	int32 ClippingIndex = -1;
	FSlateBrush Brush;
	FString Text;
	FSlateFontInfo Font;
	TSharedPtr<const FShapedText> Shaped;
};

class FSlateWindowElementList
{
public:
	explicit FSlateWindowElementList(const TSharedPtr<SWindow>& InPaintWindow = nullptr) : PaintWindow(InPaintWindow) {}

	const TArray<FSlateDrawElement>& GetDrawElements() const { return Elements; }
	TSharedPtr<SWindow> GetPaintWindow() const { return PaintWindow.Pin(); }
	void Reset();

	// Clipping: zones stack up (a point must lie in every one); answers the state index.
	int32 PushClip(const FSlateClippingZone& Zone);
	void PopClip();
	int32 GetClippingIndex() const { return ClipStack.IsEmpty() ? -1 : ClipStack.Last(); }
	const TArray<FSlateClippingState>& GetClippingStates() const { return ClippingStates; }
	const FSlateClippingState* GetClippingState(int32 Index) const
	{
		return ClippingStates.IsValidIndex(Index) ? &ClippingStates[Index] : nullptr;
	}

	// Render opacity of the widgets being painted, multiplied together.
	void PushOpacity(float Opacity) { OpacityStack.Add(GetOpacity() * Opacity); }
	void PopOpacity()
	{
		if (!OpacityStack.IsEmpty()) OpacityStack.Pop();
	}
	float GetOpacity() const { return OpacityStack.IsEmpty() ? 1.0f : OpacityStack.Last(); }

private:
	friend class FSlateDrawElement;
	TWeakPtr<SWindow> PaintWindow;
	TArray<FSlateDrawElement> Elements;
	TArray<FSlateClippingState> ClippingStates;
	TArray<int32> ClipStack;
	TArray<float> OpacityStack;
};
