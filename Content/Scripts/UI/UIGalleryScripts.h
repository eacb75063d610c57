#pragma once
// The UI_Gallery level's director: it puts a menu root with plain and value rows (made
// from menu entries, as the menu controller makes them), the logo and the input blocker
// into the game viewport and runs a short show through the menu action queue: the rows
// fly in, a row is highlighted, a slider moves, a toggle flips, a row pulses, the menu
// fades out, then the credits roll (pushed along by wheel and navigation bursts) until
// they close. Each step, the credits' states and the end of the show go to the timeline.
#include "CoreMinimal.h"
#include "UI/MenuController/MenuActionQueue.h"

class STessarvaneCreditsPanel;
class STessarvaneMenuRoot;
class UClass;
class UWorld;

namespace UIGalleryScripts
{
// "/Game/Blueprints/UI/BP_UIGallery.BP_UIGallery_C"
extern const TCHAR* const GalleryPath;
UClass* GalleryClass();

// Seconds into the show.
constexpr float RowsFlyInSeconds = 0.5f;
constexpr float RowStaggerSeconds = 0.06f;
constexpr float MenuFadeSeconds = 0.6f;

// What the gallery of a world shows now; empty pointers when it shows nothing (or the
// world has no gallery).
struct FGalleryView
{
	TSharedPtr<STessarvaneMenuRoot> Root;
	TSharedPtr<STessarvaneCreditsPanel> Credits;
	// Named steps of the show started and finished so far.
	int32 StepsStarted = 0;
	int32 StepsFinished = 0;
	bool bCreditsClosed = false;
};
FGalleryView FindGallery(const UWorld* World);

// The menu's overall opacity as an action: from one value to another over a duration.
class FMenuRootFade : public FMenuAction
{
public:
	FMenuRootFade(const TSharedPtr<STessarvaneMenuRoot>& InRoot, float InFrom, float InTo, float InDuration);
	void Start() override;
	bool Tick(float DeltaTime) override;
	void Finish() override;

private:
	TWeakPtr<STessarvaneMenuRoot> Root;
	float From;
	float To;
};
}
