#pragma once
// A plain menu row ("Start", "Options", "Back"): one line of text that lights up when
// hovered or highlighted, greys out when locked, and on activation posts its sound-switch
// event and the menu sound, then calls its callback.
//
// Hover and activation ask the level's start manager (the first actor tagged
// "GameStartManager", found once when the row is made) whether the relevant island is
// loaded. Without a start manager hovering is allowed but activation is refused, so
// plain rows do nothing in a level that has none.
//
// The same file holds the menu fonts: one font asset per culture, loaded on first use and
// cached until ReleaseCultureMenuFont, and the two font descriptions made from it.
#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Framework/SlateDelegates.h"
#include "Internationalization/Text.h"
#include "UI/Widgets/IMenuRow.h"
#include "UI/Widgets/MenuWidgetPlumbing.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/SCompoundWidget.h"

class AActor;
class STextBlock;
class UFont;

// ---- Menu fonts ----------------------------------------------------------------------------

// The current culture's menu font asset, loaded and rooted on first use; null when it
// does not load (the next call tries again).
UFont* GetCultureMenuFont();
// The menu font at a size in points, with the warm translucent outline.
FSlateFontInfo MakeMenuFont(int32 Size);
// The locked rows' font: the same face with a thinner grey outline.
FSlateFontInfo MakeMenuFontDisabled(int32 Size);
// Forgets the cached font (after a language change, and when the menus shut down).
void ReleaseCultureMenuFont();
// The colour of locked rows and of the credits' roles.
FLinearColor GetMenuDisabledColor();
// The font asset path for a culture name (letter case ignored).
FString GetMenuFontPathForCulture(const FString& CultureName);

// ---- The row ---------------------------------------------------------------------------

class STessarvaneMenuItem : public SCompoundWidget, public IMenuRow
{
public:
	SLATE_BEGIN_ARGS(STessarvaneMenuItem)
		: _Label(FText::GetEmpty()), _FontSize(24), _SoundSwitch(FName(TEXT("Set_Switch_UI_Confirm")))
	{
	}
		SLATE_ARGUMENT(FText, Label)
		SLATE_ARGUMENT(int32, FontSize)
		SLATE_ARGUMENT(FName, SoundSwitch)
		SLATE_EVENT(FSimpleDelegate, OnActivate)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// IMenuRow
	void SetTranslation(const FVector2D& InTranslation) override { Pose.SetTranslation(*this, InTranslation); }
	FVector2D GetTranslation() const override { return Pose.Translation; }
	void SetOpacity(float InOpacity) override { Pose.SetOpacity(*this, InOpacity); }
	float GetOpacity() const override { return Pose.Opacity; }
	void SetScale(float InScale) override { Pose.SetScale(*this, InScale); }
	float GetScale() const override { return Pose.Scale; }
	void SetHighlighted(bool bInHighlighted) override;
	void Activate() override;
	void Adjust(int32 Direction) override;
	void ClearHighlight() override;
	bool IsLocked() const override { return bLocked; }
	// The pointer is over the row (not the widget base's hover).
	bool IsHovered() const override { return bMouseOver; }

	void SetLocked(bool bInLocked);
	void SetTextJustification(ETextJustify::Type Justification);
	void SetGamepadMode(bool bInGamepadMode);
	// Refreshes font and colour; the controller calls it after writing bInteractive.
	void UpdateItemVisual();
	// Source: "Mouse" or "Controller/Keyboard"; what happens does not depend on it.
	void ActivateMenuItem(const FString& Source);

	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseLeave(const FPointerEvent& MouseEvent) override;

	const TSharedPtr<STextBlock>& GetLabelText() const { return LabelText; }
	int32 GetFontSize() const { return FontSize; }
	FName GetSoundSwitch() const { return SoundSwitch; }
	bool IsInteractive() const { return bInteractive; }
	bool IsMouseOver() const { return bMouseOver; }
	bool IsHoverLookOn() const { return bHovered; }
	bool IsHighlighted() const { return bHighlighted; }
	bool IsGamepadMode() const { return bGamepadMode; }
	AActor* GetGameStartManager() const;

	// Written by the controller: true only for unlocked rows of a fully opened page;
	// activation clears it.
	bool bInteractive = false;
	// Called on a pointer hover outside gamepad mode; set by the controller.
	TFunction<void()> OnHovered;

private:
	// Whether the start manager lets rows act.
	bool IsGateOpen() const;

	TSharedPtr<STextBlock> LabelText;
	FSimpleDelegate OnActivate;
	FMenuRowPose Pose;
	bool bLocked = false;
	int32 FontSize = 24;
	bool bMouseOver = false;
	bool bHovered = false;
	bool bHighlighted = false;
	bool bGamepadMode = false;
	FName SoundSwitch = FName(TEXT("Set_Switch_UI_Confirm"));
	TWeakObjectPtr<AActor> GameStartManager;
};
