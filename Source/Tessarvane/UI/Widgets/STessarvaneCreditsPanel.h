#pragma once
// The credits: a 700 x 560 frame toward the right of the screen in which a long column of
// lines rolls upward at 70 units a second. The wheel (or navigation, ScrollByDirection)
// pushes the roll up or down at 480 units a second for 0.35 s a notch; a left click
// outside the frame closes the credits.
//
// States, advanced by the panel's active timer once a frame: rolling -> at the end
// (held 3 s) -> fading (1 s, the panel's opacity following) -> faded out (bFadeOutDone;
// OnClose called unless scroll input is locked). A wheel burst pauses whichever runs; an
// upward one also leaves the end, so the roll resumes and the hold starts again when it
// gets back there.
//
// The roll starts with a spacer as tall as the frame, so it opens on an empty frame and
// the first line enters from the bottom edge; it ends when the last line's bottom reaches
// the frame's bottom edge.
#include "CoreMinimal.h"
#include "Framework/SlateDelegates.h"
#include "Styling/ScrollBoxStyle.h"
#include "Widgets/SCompoundWidget.h"

class SBox;
class SScrollBox;
class SVerticalBox;

enum class ECreditsLineKind : int32
{
	// A role in grey-blue in a 380-unit column, then the person in white; an empty role
	// continues the names of the role above.
	RoleRow = 0,
	CenteredLine = 1,
	SmallGap = 2,
	LargeGap = 3,
};

// One line of the credits; null texts count as empty.
struct FCreditsLine
{
	ECreditsLineKind Kind = ECreditsLineKind::SmallGap;
	const TCHAR* First = nullptr;
	const TCHAR* Second = nullptr;
};

// The credits in display order (data shipped with the game).
const TArray<FCreditsLine>& GetCreditsLines();

class STessarvaneCreditsPanel : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(STessarvaneCreditsPanel) {}
		SLATE_EVENT(FSimpleDelegate, OnClose)
	SLATE_END_ARGS()

	// The roll's speeds (units a second) and times (seconds).
	static constexpr float RollSpeed = 70.0f;
	static constexpr float WheelSpeed = 480.0f;
	static constexpr float WheelBurstSeconds = 0.35f;
	static constexpr float EndHoldSeconds = 3.0f;
	static constexpr float FadeSeconds = 1.0f;

	void Construct(const FArguments& InArgs);

	// A scroll burst as from one wheel notch: -1 up (back toward the start), +1 down.
	void ScrollByDirection(int32 Direction);
	// The column of the credits' lines; used once by Construct.
	TSharedRef<SVerticalBox> BuildCreditsContent() const;
	// A column showing the lines, each by its kind.
	static TSharedRef<SVerticalBox> BuildCreditsColumn(const TArray<FCreditsLine>& Lines);
	// The active timer: one frame of the roll.
	EActiveTimerReturnType TickCreditsScroll(double InCurrentTime, float InDeltaTime);

	FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

	float GetScrollOffset() const { return ScrollOffset; }
	float GetWheelTimeLeft() const { return WheelTimeLeft; }
	int32 GetWheelDirection() const { return WheelDirection; }
	bool IsAtEnd() const { return bAtEnd; }
	float GetEndHoldLeft() const { return EndHoldLeft; }
	float GetFadeLeft() const { return FadeLeft; }
	const TSharedPtr<SBox>& GetScrollFrame() const { return ScrollFrame; }
	const TSharedPtr<SScrollBox>& GetScrollBox() const { return ScrollBox; }

	// The fade-out has finished; stays set for the panel's life. Read by the UI subsystem.
	bool bFadeOutDone = false;
	// Written by the UI subsystem: while set the wheel and navigation do not scroll and the
	// end of the fade does not close the panel.
	bool bScrollInputLocked = false;

private:
	FSimpleDelegate OnClose;
	TSharedPtr<SBox> ScrollFrame;
	TSharedPtr<SScrollBox> ScrollBox;
	float ScrollOffset = 0.0f;
	float WheelTimeLeft = 0.0f;
	int32 WheelDirection = 1;
	bool bAtEnd = false;
	float EndHoldLeft = 0.0f;
	float FadeLeft = 0.0f;
	FScrollBoxStyle ScrollStyle;
};
