#pragma once
// What the menu widgets share: their colours, posting a menu sound event by path, and how
// a row applies its opacity, scale and translation.
//
// Rows keep their own opacity, scale and translation and push them into the widget:
// the opacity as the widget's render opacity (multiplied into everything it contains),
// scale and translation as a render transform about the row's centre, which moves what
// is drawn and hit-tested but never the layout.
#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/Vector2D.h"

class SWidget;

namespace TessarvaneMenuWidgets
{
// Linear colours of the menu text.
extern const FLinearColor NormalTextColor;
// Hovered or highlighted.
extern const FLinearColor LitTextColor;
// The glow behind menu text (drawn by the engine only with a shadow offset; ours is 0, 0).
extern const FLinearColor TextShadowColor;
// The dot between a value row's label and its value.
extern const FLinearColor ValueDotColor;

// The sound events of the menus live in this folder; the ones that set the menu's sound
// switch in its "Switches/UI/" sub-folder.
extern const TCHAR* const SoundEventFolder;
extern const TCHAR* const SwitchEventSubFolder;
// The event every row posts when it is used.
extern const TCHAR* const MenuSoundEvent;

// "<folder><SubFolder><Name>.<Name>".
FString MakeSoundEventPath(const FString& EventName, const FString& SubFolder = FString());
// Loads the event at the path and posts it with no actor; an event that does not load is
// skipped. Answers whether it was posted.
bool PostSoundEventByPath(const FString& ObjectPath);
}

// A row's own opacity, translation and scale, and how they reach its widget.
struct FMenuRowPose
{
	float Opacity = 1.0f;
	FVector2D Translation = FVector2D::ZeroVector;
	float Scale = 1.0f;

	// Clamped to [0, 1] and given to the widget (a paint invalidation only when it changes).
	void SetOpacity(SWidget& Row, float Value);
	void SetTranslation(SWidget& Row, const FVector2D& Value);
	// At least 0.01, so a row never collapses to nothing.
	void SetScale(SWidget& Row, float Value);

private:
	// Scale first, then translation (as 32-bit floats), about the centre of the row.
	void ApplyTransform(SWidget& Row) const;
};
