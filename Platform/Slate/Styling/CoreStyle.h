#pragma once
// The toolkit's style set: the default styles of its widgets by name ("Button",
// "ScrollBox") and its default font.
//
//   FScrollBoxStyle Style = FCoreStyle::Get().GetWidgetStyle<FScrollBoxStyle>("ScrollBox");
#include "Fonts/SlateFontInfo.h"
#include "Styling/ButtonStyle.h"
#include "Styling/ScrollBoxStyle.h"
#include "UObject/NameTypes.h"

#include <type_traits>

class FCoreStyle
{
public:
	static const FCoreStyle& Get();

	// The style registered under the name; the type's default for an unknown name.
	template <typename WidgetStyleType>
	const WidgetStyleType& GetWidgetStyle(FName /*StyleName*/) const
	{
		if constexpr (std::is_same_v<WidgetStyleType, FButtonStyle>)
			return FButtonStyle::GetDefault();
		else if constexpr (std::is_same_v<WidgetStyleType, FScrollBoxStyle>)
			return FScrollBoxStyle::GetDefault();
		else
			static_assert(sizeof(WidgetStyleType) == 0, "no such widget style in the core style set");
	}

	// The default font (no font asset) at a size in points; the typeface is kept as a name.
	static FSlateFontInfo GetDefaultFontStyle(FName TypefaceName, float Size,
	                                          const FFontOutlineSettings& OutlineSettings = FFontOutlineSettings());
};

// The application's style set is the core one.
using FAppStyle = FCoreStyle;
