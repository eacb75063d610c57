/*
 * Turns event names into asset paths and posts them, and pushes a row's pose into its widget. The
 * pose setters store the limited value first and then apply it.
 */
#include "UI/Widgets/MenuWidgetPlumbing.h"

#include "AkAudioEvent.h"
#include "AkGameplayStatics.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/SWidget.h"

namespace TessarvaneMenuWidgets
{
const FLinearColor NormalTextColor(0.982251f, 0.991102f, 1.0f, 1.0f);
const FLinearColor LitTextColor(1.0f, 0.715693f, 0.127438f, 1.0f);
const FLinearColor TextShadowColor(1.0f, 0.871367f, 0.701102f, 0.4f);
const FLinearColor ValueDotColor(0.35f, 0.35f, 0.35f, 1.0f);

const TCHAR* const SoundEventFolder = TEXT("/Game/WwiseAudio/Events/Default_Work_Unit/");
const TCHAR* const SwitchEventSubFolder = TEXT("Switches/UI/");
const TCHAR* const MenuSoundEvent = TEXT("Play_UI_Menu");

// "Play_UI_Menu" without a sub-folder gives
// "/Game/WwiseAudio/Events/Default_Work_Unit/Play_UI_Menu.Play_UI_Menu".
FString MakeSoundEventPath(const FString& EventName, const FString& SubFolder)
{
	return FString(SoundEventFolder) + SubFolder + EventName + TEXT(".") + EventName;
}

bool PostSoundEventByPath(const FString& ObjectPath)
{
	UAkAudioEvent* Event = LoadObject<UAkAudioEvent>(nullptr, *ObjectPath);
	if (!Event) return false;
	// A playing ID of 0 is Wwise's invalid ID, so it counts as not posted.
	return UAkGameplayStatics::PostEvent(Event, nullptr, 0, FOnAkPostEventCallback(), false) != 0;
}
}

void FMenuRowPose::SetOpacity(SWidget& Row, float Value)
{
	Opacity = FMath::Clamp(Value, 0.0f, 1.0f);
	Row.SetRenderOpacity(Opacity);
}

void FMenuRowPose::SetTranslation(SWidget& Row, const FVector2D& Value)
{
	Translation = Value;
	ApplyTransform(Row);
}

void FMenuRowPose::SetScale(SWidget& Row, float Value)
{
	Scale = FMath::Max(Value, 0.01f);
	ApplyTransform(Row);
}

// Both parts are rebuilt from the stored fields, so changing the scale keeps the translation and
// the other way round.
void FMenuRowPose::ApplyTransform(SWidget& Row) const
{
	const FVector2f Offset(static_cast<float>(Translation.X), static_cast<float>(Translation.Y));
	Row.SetRenderTransform(FSlateRenderTransform(Scale, Offset));
	Row.SetRenderTransformPivot(FVector2D(0.5, 0.5));
}
