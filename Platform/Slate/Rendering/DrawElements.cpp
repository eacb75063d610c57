/*
 * Builds the list of boxes and text lines that the rasteriser later draws. Each Make call drops
 * input that has nothing to show, then goes through Add, which stamps the new element with the
 * list's opacity and clipping index at that moment. Clips and opacity therefore have to be pushed
 * before the elements they cover are added.
 */
#include "Rendering/DrawElements.h"

#include "Fonts/TextShaper.h"

FSlateDrawElement& FSlateDrawElement::Add(FSlateWindowElementList& List, EElementType Type, uint32 InLayer,
                                          const FPaintGeometry& PaintGeometry, ESlateDrawEffect InDrawEffects,
                                          const FLinearColor& InTint)
{
	FSlateDrawElement& E = List.Elements.AddDefaulted_GetRef();
	E.ElementType = Type;
	E.Layer = static_cast<int32>(InLayer);
	E.Geometry = PaintGeometry;
	E.DrawEffects = InDrawEffects;
	E.InheritedOpacity = List.GetOpacity();
	E.Tint = InTint;
	// Tint alpha 0.5 under widgets of opacity 0.5 is stored as 0.25; the opacity is also kept
	// apart, for text outlines, which don't use the tint.
	E.Tint.A *= E.InheritedOpacity;
	E.ClippingIndex = List.GetClippingIndex();
	return E;
}

void FSlateDrawElement::MakeBox(FSlateWindowElementList& List, uint32 InLayer, const FPaintGeometry& PaintGeometry,
                                const FSlateBrush* InBrush, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint)
{
	if (!InBrush || InBrush->DrawAs == ESlateBrushDrawType::NoDrawType) return;
	FSlateDrawElement& E = Add(List, EElementType::Box, InLayer, PaintGeometry, InDrawEffects, InTint);
	E.Brush = *InBrush;
}

void FSlateDrawElement::MakeText(FSlateWindowElementList& List, uint32 InLayer, const FPaintGeometry& PaintGeometry,
                                 const FString& InText, const FSlateFontInfo& InFontInfo, ESlateDrawEffect InDrawEffects,
                                 const FLinearColor& InTint)
{
	if (InText.IsEmpty()) return;
	// Shaped at the geometry's scale, so the glyphs come out at their pixel size.
	const float Scale = static_cast<float>(PaintGeometry.Transform.GetScale2D().X);
	// Only the X scale counts, and a scale of zero falls back to 1.
	MakeShapedText(List, InLayer, PaintGeometry,
	               FTextShaper::Get().ShapeLine(InText.ToStdString(), InFontInfo, Scale > 0.0f ? Scale : 1.0f),
	               InFontInfo, InDrawEffects, InTint);
	List.Elements.Last().Text = InText;
}

void FSlateDrawElement::MakeShapedText(FSlateWindowElementList& List, uint32 InLayer, const FPaintGeometry& PaintGeometry,
                                       const TSharedRef<const FShapedText>& InShapedText, const FSlateFontInfo& InFontInfo,
                                       ESlateDrawEffect InDrawEffects, const FLinearColor& InTint)
{
	if (InShapedText->Glyphs.IsEmpty()) return;
	FSlateDrawElement& E = Add(List, EElementType::Text, InLayer, PaintGeometry, InDrawEffects, InTint);
	E.Shaped = InShapedText;
	E.Font = InFontInfo;
}

void FSlateWindowElementList::Reset()
{
	Elements.Reset();
	ClippingStates.Reset();
	ClipStack.Reset();
	OpacityStack.Reset();
}

int32 FSlateWindowElementList::PushClip(const FSlateClippingZone& Zone)
{
	FSlateClippingState State;
	// A new state starts as a copy of the current one, so pushing A and then B stores state 0 with
	// {A} and state 1 with {A, B}.
	if (const FSlateClippingState* Current = GetClippingState(GetClippingIndex())) State = *Current;
	State.Zones.Add(Zone);
	const int32 Index = ClippingStates.Add(State);
	ClipStack.Add(Index);
	return Index;
}

void FSlateWindowElementList::PopClip()
{
	// Only the stack shrinks. The state stays in ClippingStates because elements added earlier
	// still refer to it by index.
	if (!ClipStack.IsEmpty()) ClipStack.Pop();
}
