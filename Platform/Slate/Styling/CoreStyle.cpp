/*
 * Creates the shared style set on first use and describes default fonts by typeface name alone.
 */
#include "Styling/CoreStyle.h"

const FCoreStyle& FCoreStyle::Get()
{
	static const FCoreStyle Style;
	return Style;
}

FSlateFontInfo FCoreStyle::GetDefaultFontStyle(FName TypefaceName, float Size, const FFontOutlineSettings& OutlineSettings)
{
	return FSlateFontInfo(nullptr, Size, TypefaceName, OutlineSettings);
}
