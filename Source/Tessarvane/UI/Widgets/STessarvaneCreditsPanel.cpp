/*
 * Builds the credits column inside a clipped scroll box and moves it from an active timer. The
 * panel's own ScrollOffset is the authority: wheel and navigation input only set a direction and a
 * burst time, and TickCreditsScroll turns these, or the automatic roll, into an offset that it
 * hands to the scroll box. The same timer runs the end hold and the fade, which finishes by
 * calling OnClose; a click outside the frame calls it directly.
 */
#include "UI/Widgets/STessarvaneCreditsPanel.h"

#include "Styling/CoreStyle.h"
#include "UI/Widgets/MenuWidgetPlumbing.h"
#include "UI/Widgets/STessarvaneMenuItem.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
constexpr float FrameWidth = 700.0f;
constexpr float FrameHeight = 560.0f;
constexpr float RoleColumnWidth = 380.0f;
constexpr float RoleToNameGap = 90.0f;
constexpr float SmallGapHeight = 14.0f;
constexpr float LargeGapHeight = 112.0f;

// Culture-invariant text keeps names and roles out of localisation; a null pointer becomes empty
// text.
FText LineText(const TCHAR* Text) { return FText::AsCultureInvariant(FString(Text ? Text : TEXT(""))); }

TSharedRef<STextBlock> CreditsText(const TCHAR* Text, const FSlateFontInfo& Font, const FLinearColor& Color)
{
	return SNew(STextBlock)
	       .Text(LineText(Text))
	       .Font(Font)
	       .ColorAndOpacity(Color)
	       .ShadowOffset(FVector2D::ZeroVector)
	       .ShadowColorAndOpacity(TessarvaneMenuWidgets::TextShadowColor);
}
}

void STessarvaneCreditsPanel::Construct(const FArguments& InArgs)
{
	OnClose = InArgs._OnClose;
	// The roll has no shadows at its upper and lower edges.
	ScrollStyle = FCoreStyle::Get().GetWidgetStyle<FScrollBoxStyle>(FName(TEXT("ScrollBox")));
	ScrollStyle.SetTopShadowBrush(FSlateNoResource()).SetBottomShadowBrush(FSlateNoResource());

	// The two fill slots share the width left over by the frame in the ratio 1.69 to 0.31. With
	// 1920 units, 1220 are left: about 1031 go to the left and 189 to the right. The scroll box
	// never consumes the wheel, so wheel events bubble up to this panel's OnMouseWheel.
	ChildSlot
	[
		SNew(SOverlay)
		+ SOverlay::Slot().HAlign(HAlign_Fill).VAlign(VAlign_Center)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().FillWidth(1.69f)
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
			[
				SAssignNew(ScrollFrame, SBox)
				.WidthOverride(FrameWidth)
				.HeightOverride(FrameHeight)
				.Clipping(EWidgetClipping::ClipToBounds)
				[
					SAssignNew(ScrollBox, SScrollBox)
					.Style(&ScrollStyle)
					.ScrollBarVisibility(EVisibility::Collapsed)
					.AllowOverscroll(EAllowOverscroll::No)
					.AnimateWheelScrolling(false)
					.ConsumeMouseWheel(EConsumeMouseWheel::Never)
					+ SScrollBox::Slot()[SNew(SSpacer).Size(FVector2D(FrameWidth, FrameHeight))]
					+ SScrollBox::Slot()[BuildCreditsContent()]
				]
			]
			+ SHorizontalBox::Slot().FillWidth(0.31f)
		]
	];

	RegisterActiveTimer(0.0f, FWidgetActiveTimerDelegate::CreateSP(this, &STessarvaneCreditsPanel::TickCreditsScroll));
}

TSharedRef<SVerticalBox> STessarvaneCreditsPanel::BuildCreditsContent() const
{
	return BuildCreditsColumn(GetCreditsLines());
}

TSharedRef<SVerticalBox> STessarvaneCreditsPanel::BuildCreditsColumn(const TArray<FCreditsLine>& Lines)
{
	const FSlateFontInfo RowFont = MakeMenuFont(22);
	const FSlateFontInfo RoleFont = MakeMenuFontDisabled(22);
	const FSlateFontInfo HeadingFont = MakeMenuFont(24);
	TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
	for (const FCreditsLine& Line : Lines)
	{
		// A kind outside the enum falls to the default and is shown as a role row.
		switch (Line.Kind)
		{
		case ECreditsLineKind::SmallGap:
			Column->AddSlot().AutoHeight()[SNew(SSpacer).Size(FVector2D(1.0f, SmallGapHeight))];
			break;
		case ECreditsLineKind::LargeGap:
			Column->AddSlot().AutoHeight()[SNew(SSpacer).Size(FVector2D(1.0f, LargeGapHeight))];
			break;
		case ECreditsLineKind::CenteredLine:
		{
			TSharedRef<STextBlock> Text = CreditsText(Line.First, HeadingFont, TessarvaneMenuWidgets::LitTextColor);
			Text->SetJustification(ETextJustify::Center);
			Column->AddSlot().AutoHeight().Padding(0.0f, 2.0f, 0.0f, 2.0f).HAlign(HAlign_Center)[Text];
			break;
		}
		case ECreditsLineKind::RoleRow:
		default:
		{
			// The role column and gap keep their width even for an empty role, so names always
			// start at 380 + 90 = 470 units.
			TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox)
			                                 + SHorizontalBox::Slot().AutoWidth()
			                                 [
			                                     SNew(SBox).WidthOverride(RoleColumnWidth).HAlign(HAlign_Left)
			                                     [CreditsText(Line.First, RoleFont, GetMenuDisabledColor())]
			                                 ]
			                                 + SHorizontalBox::Slot().AutoWidth()
			                                 [SNew(SSpacer).Size(FVector2D(RoleToNameGap, 1.0f))];
			if (Line.Second && Line.Second[0] != 0)
				Row->AddSlot().AutoWidth()[CreditsText(Line.Second, RowFont, TessarvaneMenuWidgets::NormalTextColor)];
			Column->AddSlot().AutoHeight().Padding(0.0f, 2.0f, 0.0f, 2.0f)[Row];
			break;
		}
		}
	}
	return Column;
}

EActiveTimerReturnType STessarvaneCreditsPanel::TickCreditsScroll(double, float InDeltaTime)
{
	if (!ScrollBox) return EActiveTimerReturnType::Continue;
	const float End = ScrollBox->GetScrollOffsetOfEnd();
	const float Dt = InDeltaTime;
	// The first matching branch alone runs each frame, so a burst freezes the roll, hold and fade
	// timers. One notch moves about 480 * 0.35 = 168 units.
	if (WheelTimeLeft > 0.0f)
	{
		WheelTimeLeft -= Dt;
		ScrollOffset = ScrollOffset + static_cast<float>(WheelDirection) * WheelSpeed * Dt;
		ScrollOffset = FMath::Max(FMath::Min(ScrollOffset, End), 0.0f);
		// A downward burst that reaches the end leaves bAtEnd alone; the next rolling frame finds
		// the offset at End and starts the hold.
		if (WheelDirection < 0) bAtEnd = false;
	}
	else if (!bAtEnd)
	{
		ScrollOffset += RollSpeed * Dt;
		if (ScrollOffset >= End)
		{
			ScrollOffset = End;
			bAtEnd = true;
			EndHoldLeft = EndHoldSeconds;
		}
	}
	else if (EndHoldLeft > 0.0f)
	{
		EndHoldLeft -= Dt;
		if (EndHoldLeft <= 0.0f)
		{
			// With the hold at exactly 0, the next frame falls through to the fade branch.
			EndHoldLeft = 0.0f;
			FadeLeft = FadeSeconds;
		}
	}
	else if (FadeLeft > 0.0f)
	{
		FadeLeft -= Dt;
		// The seconds left serve directly as opacity, 0.25 s giving 0.25. This relies on
		// FadeSeconds being 1: a longer fade would stay opaque until its last second.
		SetRenderOpacity(FMath::Max(FMath::Min(FadeLeft, 1.0f), 0.0f));
		if (FadeLeft <= 0.0f)
		{
			FadeLeft = 0.0f;
			// Set before OnClose so that a handler already sees it, and set even when the lock
			// holds the close back. With both timers at 0 no branch matches afterwards, so the
			// fade does not call OnClose again.
			bFadeOutDone = true;
			if (!bScrollInputLocked) OnClose.ExecuteIfBound();
		}
	}
	// Written every frame, so a position the scroll box reached by itself would be overwritten.
	ScrollBox->SetScrollOffset(ScrollOffset);
	return EActiveTimerReturnType::Continue;
}

void STessarvaneCreditsPanel::ScrollByDirection(int32 Direction)
{
	if (bScrollInputLocked) return;
	WheelDirection = Direction;
	// Restarts the burst instead of adding to it: repeated input prolongs the motion but never
	// speeds it up.
	WheelTimeLeft = WheelBurstSeconds;
}

FReply STessarvaneCreditsPanel::OnMouseWheel(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (!bScrollInputLocked)
	{
		WheelTimeLeft = WheelBurstSeconds;
		// A wheel turned away from the user moves back toward the start.
		WheelDirection = MouseEvent.GetWheelDelta() > 0.0f ? -1 : 1;
	}
	// Handled even while locked, so the wheel does not reach widgets further up.
	return FReply::Handled();
}

FReply STessarvaneCreditsPanel::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
	if (ScrollFrame)
	{
		// The click is converted to the frame's local space, so the comparison with its size holds
		// at any UI scale.
		const FGeometry& Frame = ScrollFrame->GetCachedGeometry();
		const FVector2D Local = Frame.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
		const FVector2D Size = Frame.GetLocalSize();
		// The frame's edges count as inside.
		if (Local.X >= 0.0 && Local.X <= Size.X && Local.Y >= 0.0 && Local.Y <= Size.Y) return FReply::Handled();
	}
	// This close does not look at the scroll lock.
	OnClose.ExecuteIfBound();
	return FReply::Handled();
}
