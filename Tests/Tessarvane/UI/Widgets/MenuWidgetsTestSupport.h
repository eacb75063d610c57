#pragma once
// Shared by the menu widgets' tests: the menu font assets and sound events registered as
// content would, the colour a text block shows, and a running game whose level holds a
// start manager that answers "IsRelevantIslandLoaded" as the test says.
#include "CoreMinimal.h"
#include "Testing/EngineTestKit.h"

class STextBlock;
class SWidget;
class UClass;

namespace MenuWidgetsTesting
{
// The four culture font assets, as faces of Debian's font packages (once per process).
void RegisterMenuFonts();
// Play_UI_Menu and the confirm and cancel switch events (once per process).
void RegisterMenuSounds();
// Posts of the event (short name) since the sound log was last cleared.
int32 Posts(const TCHAR* EventName);
TArray<FString> PostedEvents();

// The colour the text block was given.
FLinearColor ColorOf(const STextBlock& Text);

// The start manager's answer; true unless a test says otherwise.
extern bool bIslandLoaded;
// Counts the answers asked for.
extern int32 GateQueries;
// An actor script class whose "IsRelevantIslandLoaded" answers bIslandLoaded, and one
// without the function.
UClass* StartManagerClass();
UClass* SilentStartManagerClass();

// A game on a level with an actor tagged "GameStartManager" of the class (none: no such
// actor), the game viewport showing the widgets added with Show.
class FMenuGame
{
public:
	explicit FMenuGame(UClass* ManagerClass, const FVector2D& ViewportSize = FVector2D(800.0, 600.0));
	void Show(const TSharedRef<SWidget>& Widget, int32 ZOrder = 10);
	void Tick(int32 Frames = 1);
	bool MoveMouse(const FVector2D& Position);
	bool Click(const FVector2D& Position);
	FVector2D CenterOf(const SWidget& Widget) const;

	FEngineTestKit Kit;
};
}
