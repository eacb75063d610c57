#pragma once
// Whether a widget is drawn, takes space and takes part in hit testing.
//
//   Visible               drawn, takes space, hit-testable with its children
//   Collapsed             not drawn, takes no space, no hits
//   Hidden                not drawn, keeps its space, no hits
//   HitTestInvisible      drawn, but neither it nor its children take hits
//   SelfHitTestInvisible  drawn; its children take hits, it does not
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

struct EVisibility
{
	static const EVisibility Visible;
	static const EVisibility Collapsed;
	static const EVisibility Hidden;
	static const EVisibility HitTestInvisible;
	static const EVisibility SelfHitTestInvisible;
	// Matches every visibility (a filter for arranging).
	static const EVisibility All;

	constexpr EVisibility() : Value(VIS_Visible) {}

	bool IsVisible() const { return (Value & VISPRIVATE_Visible) != 0; }
	bool IsHitTestVisible() const { return (Value & VISPRIVATE_SelfHitTestVisible) != 0; }
	bool AreChildrenHitTestVisible() const { return (Value & VISPRIVATE_ChildrenHitTestVisible) != 0; }
	bool TakesSpace() const { return Value != VIS_Collapsed; }

	constexpr bool operator==(const EVisibility& O) const { return Value == O.Value; }
	constexpr bool operator!=(const EVisibility& O) const { return Value != O.Value; }
	// True when this filter admits the other visibility (All admits every one; Visible
	// admits every drawn one).
	static bool DoesVisibilityPassFilter(const EVisibility& InVisibility, const EVisibility& InFilter)
	{
		return InFilter.Value == VIS_All || (InFilter.IsVisible() ? InVisibility.IsVisible() : InVisibility == InFilter);
	}
	FString ToString() const;

private:
	enum Private : uint8
	{
		VISPRIVATE_Visible = 0x1,
		VISPRIVATE_Collapsed = 0x2,
		VISPRIVATE_Hiddden = 0x4,
		VISPRIVATE_SelfHitTestVisible = 0x8,
		VISPRIVATE_ChildrenHitTestVisible = 0x10,
		VIS_Visible = VISPRIVATE_Visible | VISPRIVATE_SelfHitTestVisible | VISPRIVATE_ChildrenHitTestVisible,
		VIS_Collapsed = VISPRIVATE_Collapsed,
		VIS_Hidden = VISPRIVATE_Hiddden,
		VIS_HitTestInvisible = VISPRIVATE_Visible,
		VIS_SelfHitTestInvisible = VISPRIVATE_Visible | VISPRIVATE_ChildrenHitTestVisible,
		VIS_All = 0xff,
	};
	constexpr explicit EVisibility(uint8 InValue) : Value(InValue) {}
	uint8 Value;
};

inline constexpr EVisibility EVisibility::Visible(EVisibility::VIS_Visible);
inline constexpr EVisibility EVisibility::Collapsed(EVisibility::VIS_Collapsed);
inline constexpr EVisibility EVisibility::Hidden(EVisibility::VIS_Hidden);
inline constexpr EVisibility EVisibility::HitTestInvisible(EVisibility::VIS_HitTestInvisible);
inline constexpr EVisibility EVisibility::SelfHitTestInvisible(EVisibility::VIS_SelfHitTestInvisible);
inline constexpr EVisibility EVisibility::All(EVisibility::VIS_All);

inline FString EVisibility::ToString() const
{
	if (*this == Visible) return "Visible";
	if (*this == Collapsed) return "Collapsed";
	if (*this == Hidden) return "Hidden";
	if (*this == HitTestInvisible) return "HitTestInvisible";
	if (*this == SelfHitTestInvisible) return "SelfHitTestInvisible";
	return "All";
}
