/*
 * Supplies the culture-dependent menu fonts and the behaviour of a plain text row. The font
 * functions share one cached asset, so the face they use is that of the culture that was current
 * when the cache was filled. Hover, highlight, lock and gamepad changes are kept as flags, and
 * UpdateItemVisual turns those flags into a font and a colour. Mouse clicks and Activate meet in
 * ActivateMenuItem, which asks the gate, clears bInteractive, posts two sounds and then runs the
 * callback. Construct has to run first, since it creates the label and looks up the actor behind
 * the gate.
 */
#include "UI/Widgets/STessarvaneMenuItem.h"

#include "Engine/Engine.h"
#include "Engine/Font.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Internationalization/Internationalization.h"
#include "Kismet/GameplayStatics.h"
#include "UI/Widgets/MenuWidgetPlumbing.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Text/STextBlock.h"

// ---- Menu fonts ----------------------------------------------------------------------------

namespace
{
// A plain pointer does not keep a UObject alive, so the font is added to the root set for as long
// as it is cached. Pointer and root entry must change together.
UFont* CachedMenuFont = nullptr;

struct FCultureFont
{
	const TCHAR* Culture;
	const TCHAR* AssetPath;
};

// The whole culture name has to match: "ja-JP" finds its entry, while "ja" alone falls through to
// the default font.
const FCultureFont CultureFonts[] = {
	{TEXT("ja-JP"), TEXT("/Game/UI/DoviUI/NotoSansJP-Regular_Font.NotoSansJP-Regular_Font")},
	{TEXT("zh-Hans"), TEXT("/Game/UI/DoviUI/NotoSansSC-VariableFont_wght_Font.NotoSansSC-VariableFont_wght_Font")},
	{TEXT("ru-RU"), TEXT("/Game/UI/DoviUI/NotoSans-Regular_Font.NotoSans-Regular_Font")},
	{TEXT("lv-LV"), TEXT("/Game/UI/DoviUI/NotoSans-Regular_Font.NotoSans-Regular_Font")},
};
const TCHAR* const DefaultMenuFontPath = TEXT("/Game/UI/DoviUI/Trirong-Regular_Font.Trirong-Regular_Font");

const FLinearColor MenuDisabledColor(0.55f, 0.74f, 0.74f, 1.0f);
const FLinearColor MenuOutlineColor(1.0f, 0.871367f, 0.701102f, 0.25f);
const FLinearColor LockedOutlineColor(0.27f, 0.27f, 0.27f, 0.3f);

FSlateFontInfo MakeOutlinedFont(int32 Size, int32 OutlineSize, const FLinearColor& OutlineColor)
{
	FFontOutlineSettings Outline;
	Outline.OutlineSize = OutlineSize;
	// Keeps the translucent outline from showing behind the letter fill, so the fill colour is not
	// tinted by it.
	Outline.bSeparateFillAlpha = true;
	Outline.OutlineColor = OutlineColor;
	return FSlateFontInfo(GetCultureMenuFont(), static_cast<float>(Size), NAME_None, Outline);
}

const TCHAR* const GameStartManagerTag = TEXT("GameStartManager");
const TCHAR* const GateFunctionName = TEXT("IsRelevantIslandLoaded");
}

FString GetMenuFontPathForCulture(const FString& CultureName)
{
	for (const FCultureFont& Entry : CultureFonts)
		if (CultureName.Equals(Entry.Culture, ESearchCase::IgnoreCase)) return Entry.AssetPath;
	return DefaultMenuFontPath;
}

UFont* GetCultureMenuFont()
{
	// The cached font is returned without looking at the culture again. After a language change
	// ReleaseCultureMenuFont must run before new fonts are made, or the old face stays in use.
	if (CachedMenuFont) return CachedMenuFont;
	const FString Path = GetMenuFontPathForCulture(FInternationalization::Get().GetCurrentCulture()->GetName());
	UFont* Font = LoadObject<UFont>(nullptr, *Path);
	if (!Font) return nullptr;
	CachedMenuFont = Font;
	CachedMenuFont->AddToRoot();
	return CachedMenuFont;
}

FSlateFontInfo MakeMenuFont(int32 Size) { return MakeOutlinedFont(Size, 4, MenuOutlineColor); }

FSlateFontInfo MakeMenuFontDisabled(int32 Size) { return MakeOutlinedFont(Size, 3, LockedOutlineColor); }

void ReleaseCultureMenuFont()
{
	if (!CachedMenuFont) return;
	// Unrooting comes before the pointer is dropped, because the pointer is needed to reach the
	// font. From here on the garbage collector may take the font if nothing else refers to it.
	CachedMenuFont->RemoveFromRoot();
	CachedMenuFont = nullptr;
}

FLinearColor GetMenuDisabledColor() { return MenuDisabledColor; }

// ---- The row ---------------------------------------------------------------------------

void STessarvaneMenuItem::Construct(const FArguments& InArgs)
{
	OnActivate = InArgs._OnActivate;
	SoundSwitch = InArgs._SoundSwitch;
	FontSize = InArgs._FontSize;

	ChildSlot
	[
		SNew(SBox).Padding(FMargin(0.0f, 4.0f, 0.0f, 4.0f))
		[
			SAssignNew(LabelText, STextBlock)
			.Text(InArgs._Label)
			.Font(MakeMenuFont(FontSize))
			.ColorAndOpacity(TessarvaneMenuWidgets::NormalTextColor)
			.ShadowOffset(FVector2D::ZeroVector)
			.ShadowColorAndOpacity(TessarvaneMenuWidgets::TextShadowColor)
			.AutoWrapText(true)
			.Justification(ETextJustify::Center)
		]
	];

	SetRenderOpacity(Pose.Opacity);

	// The row keeps the start manager it finds now for its whole life.
	UGameViewportClient* Viewport = GEngine ? GEngine->GameViewport : nullptr;
	if (UWorld* World = Viewport ? Viewport->GetWorld() : nullptr)
	{
		TArray<AActor*> Managers;
		UGameplayStatics::GetAllActorsWithTag(World, FName(GameStartManagerTag), Managers);
		// Held weakly: if the actor is destroyed later, the pointer reads as null and the gate
		// counts as closed.
		if (!Managers.IsEmpty()) GameStartManager = Managers[0];
	}
}

AActor* STessarvaneMenuItem::GetGameStartManager() const { return GameStartManager.Get(); }

// Calls the gate function by name through reflection, so this code needs no knowledge of the
// actor's class. A missing actor, a missing function or a result that is not a bool all answer
// false.
bool STessarvaneMenuItem::IsGateOpen() const
{
	AActor* Manager = GameStartManager.Get();
	UFunction* Function = Manager ? Manager->FindFunction(FName(GateFunctionName)) : nullptr;
	if (!Function) return false;
	// A function without a bool result cannot answer; its gate stays closed.
	const FBoolProperty* Result = CastField<FBoolProperty>(Function->GetReturnProperty());
	if (!Result) return false;
	// The block holds the call's parameters and its return value, so it must live until the result
	// has been read from it.
	FParamBlock Block(Function);
	Manager->ProcessEvent(Function, Block.GetData());
	return Result->GetPropertyValue(Block.GetReturnValue());
}

void STessarvaneMenuItem::ActivateMenuItem(const FString& /*Source*/)
{
	if (!GameStartManager.IsValid() || !IsGateOpen()) return;
	// Further clicks are ignored until the controller makes the row interactive again;
	// the lit look stays until the next refresh.
	bInteractive = false;
	using namespace TessarvaneMenuWidgets;
	PostSoundEventByPath(MakeSoundEventPath(SoundSwitch.ToString(), SwitchEventSubFolder));
	PostSoundEventByPath(MakeSoundEventPath(MenuSoundEvent));
	// Runs last, when bInteractive is already false, so a callback that inspects the row sees it
	// as used.
	OnActivate.ExecuteIfBound();
}

FReply STessarvaneMenuItem::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (!bInteractive || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
	ActivateMenuItem(TEXT("Mouse"));
	return FReply::Handled();
}

void STessarvaneMenuItem::OnMouseEnter(const FGeometry&, const FPointerEvent&)
{
	// Returning here leaves bMouseOver false too, so IsHovered answers false although the pointer
	// is on the row. If the gate opens meanwhile, the row lights up at the next enter event.
	if (GameStartManager.IsValid() && !IsGateOpen()) return;
	bMouseOver = true;
	// bMouseOver is set before the callback, so IsHovered is already true inside it. bHovered is
	// set afterwards, so the hover look holds whatever the callback resets.
	if (!bGamepadMode && OnHovered) OnHovered();
	bHovered = true;
	UpdateItemVisual();
}

void STessarvaneMenuItem::OnMouseLeave(const FPointerEvent&)
{
	// The hover look stays until the controller clears the highlight.
	bMouseOver = false;
}

void STessarvaneMenuItem::SetHighlighted(bool bInHighlighted)
{
	bHighlighted = bInHighlighted;
	UpdateItemVisual();
}

void STessarvaneMenuItem::Activate()
{
	if (!bLocked) ActivateMenuItem(TEXT("Controller/Keyboard"));
}

// A plain row has no value to step, so left and right do nothing here.
void STessarvaneMenuItem::Adjust(int32) {}

void STessarvaneMenuItem::ClearHighlight()
{
	bHighlighted = false;
	// A row still under the pointer keeps its hover look, as no new enter event would come to
	// restore it.
	if (!bMouseOver) bHovered = false;
	UpdateItemVisual();
}

void STessarvaneMenuItem::SetLocked(bool bInLocked)
{
	bLocked = bInLocked;
	UpdateItemVisual();
}

void STessarvaneMenuItem::SetGamepadMode(bool bInGamepadMode)
{
	bGamepadMode = bInGamepadMode;
	UpdateItemVisual();
}

void STessarvaneMenuItem::SetTextJustification(ETextJustify::Type Justification)
{
	if (LabelText) LabelText->SetJustification(Justification);
}

void STessarvaneMenuItem::UpdateItemVisual()
{
	if (!LabelText) return;
	// Locked wins over hover and highlight, whose flags are kept and show again once the row is
	// unlocked.
	if (bLocked)
	{
		LabelText->SetFont(MakeMenuFontDisabled(FontSize));
		LabelText->SetColorAndOpacity(FSlateColor(GetMenuDisabledColor()));
		return;
	}
	// In gamepad mode a resting pointer does not light the row. With bHovered true and
	// bHighlighted false, an interactive row is lit in mouse mode, normal in gamepad mode, and lit
	// again after switching back.
	const bool bLit = bInteractive && ((bHovered && !bGamepadMode) || bHighlighted);
	LabelText->SetFont(MakeMenuFont(FontSize));
	LabelText->SetColorAndOpacity(
		FSlateColor(bLit ? TessarvaneMenuWidgets::LitTextColor : TessarvaneMenuWidgets::NormalTextColor));
}
