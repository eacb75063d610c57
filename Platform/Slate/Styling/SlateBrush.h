#pragma once
// How to fill a rectangle: a colour, an image (a texture or render target as the resource
// object), a rounded box, a border, or nothing.
#include "CoreTypes.h"
#include "Layout/Margin.h"
#include "Math/Color.h"
#include "Math/Vector2D.h"
#include "Math/Vector4.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateHeldObject.h"
#include "UObject/NameTypes.h"

class UObject;

namespace ESlateBrushDrawType
{
enum Type : uint8
{
	// Draws nothing.
	NoDrawType,
	// The image (or the tint colour) stretched over the rectangle; the margin is kept for
	// styles but not used to slice the image.
	Box,
	// Only the frame: the margin (in layout units) is its thickness on each side.
	Border,
	// The image (or the tint colour) stretched over the rectangle.
	Image,
	// The tint colour with rounded corners and an optional outline.
	RoundedBox,
};
}

struct FSlateBrushOutlineSettings
{
	// Top left, top right, bottom right, bottom left (layout units).
	FVector4 CornerRadii = FVector4(0, 0, 0, 0);
	FSlateColor Color = FLinearColor::Transparent;
	float Width = 0.0f;

	FSlateBrushOutlineSettings() = default;
	FSlateBrushOutlineSettings(float Uniform, const FSlateColor& InColor = FLinearColor::Transparent, float InWidth = 0.0f)
		: CornerRadii(Uniform, Uniform, Uniform, Uniform), Color(InColor), Width(InWidth)
	{
	}
	bool operator==(const FSlateBrushOutlineSettings& O) const
	{
		return CornerRadii == O.CornerRadii && Color == O.Color && Width == O.Width;
	}
};

struct FSlateBrush
{
	FSlateBrush() = default;
	virtual ~FSlateBrush() = default;
	FSlateBrush(const FSlateBrush&) = default;
	FSlateBrush& operator=(const FSlateBrush&) = default;

	FVector2D ImageSize = FVector2D(32.0, 32.0);
	FMargin Margin;
	FSlateColor TintColor = FLinearColor::White;
	ESlateBrushDrawType::Type DrawAs = ESlateBrushDrawType::Image;
	FSlateBrushOutlineSettings OutlineSettings;

	// The texture or render target drawn; none draws the tint colour.
	UObject* GetResourceObject() const { return ResourceObject.Get(); }
	void SetResourceObject(UObject* InResourceObject) { ResourceObject = InResourceObject; }
	bool HasUObject() const { return ResourceObject.IsValid(); }
	const FName& GetResourceName() const { return ResourceName; }
	void SetResourceName(FName InName) { ResourceName = InName; }

	const FVector2D& GetImageSize() const { return ImageSize; }
	void SetImageSize(const FVector2D& InImageSize) { ImageSize = InImageSize; }
	ESlateBrushDrawType::Type GetDrawType() const { return DrawAs; }
	const FMargin& GetMargin() const { return Margin; }
	FLinearColor GetTint(const class FWidgetStyle& InWidgetStyle) const;

	// A brush that draws nothing.
	static const FSlateBrush* GetNoBrush();

	bool operator==(const FSlateBrush& O) const
	{
		return ImageSize == O.ImageSize && Margin == O.Margin && TintColor == O.TintColor && DrawAs == O.DrawAs &&
		       OutlineSettings == O.OutlineSettings && ResourceName == O.ResourceName &&
		       GetResourceObject() == O.GetResourceObject();
	}

protected:
	FName ResourceName;
	FSlateHeldObject ResourceObject;
};

// Draws nothing (the engine's empty brush for style slots).
struct FSlateNoResource : public FSlateBrush
{
	explicit FSlateNoResource(const FVector2D& InImageSize = FVector2D::ZeroVector)
	{
		ImageSize = InImageSize;
		DrawAs = ESlateBrushDrawType::NoDrawType;
	}
};

// A solid colour.
struct FSlateColorBrush : public FSlateBrush
{
	explicit FSlateColorBrush(const FLinearColor& InColor)
	{
		TintColor = InColor;
		ImageSize = FVector2D(16.0, 16.0);
	}
};

// An image from a texture or render target.
struct FSlateImageBrush : public FSlateBrush
{
	FSlateImageBrush(UObject* InResourceObject, const FVector2D& InImageSize,
	                 const FSlateColor& InTint = FLinearColor::White)
	{
		SetResourceObject(InResourceObject);
		ImageSize = InImageSize;
		TintColor = InTint;
	}
};

// A box of one colour with rounded corners and an optional outline.
struct FSlateRoundedBoxBrush : public FSlateBrush
{
	FSlateRoundedBoxBrush(const FSlateColor& InFill, float InRadius, const FSlateColor& InOutline = FLinearColor::Transparent,
	                      float InOutlineWidth = 0.0f)
	{
		DrawAs = ESlateBrushDrawType::RoundedBox;
		TintColor = InFill;
		OutlineSettings = FSlateBrushOutlineSettings(InRadius, InOutline, InOutlineWidth);
	}
};
