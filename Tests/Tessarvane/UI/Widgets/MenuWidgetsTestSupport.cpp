/*
 * Registers the font and sound assets that menu widgets look up by path, and builds script classes
 * and a small running game for tests to put widgets in. A test picks a manager class, passes it to
 * FMenuGame, shows its widgets and ticks before using the mouse helpers, which rely on laid-out
 * geometry. The gate function on the manager class reads and counts through two globals, so a test
 * can change the answer while the game runs.
 */
#include "MenuWidgetsTestSupport.h"

#include "AkAudioAssets.h"
#include "AkAudioLog.h"
#include "Engine/Font.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/Actor.h"
#include "UI/Widgets/MenuWidgetPlumbing.h"
#include "UI/Widgets/STessarvaneMenuItem.h"
#include "UObject/Class.h"
#include "UObject/ReflectionBuilder.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"
#include "Widgets/Text/STextBlock.h"

namespace MenuWidgetsTesting
{
// Shared by all tests in the process and not reset here, so a test that changes it must put it
// back.
bool bIslandLoaded = true;
// Only ever grows here; a test should zero it or compare against an earlier count.
int32 GateQueries = 0;

void RegisterMenuFonts()
{
	static bool bDone = false;
	if (bDone) return;
	bDone = true;
	struct FFace
	{
		const TCHAR* Culture;
		const TCHAR* File;
		// Picks a face within the file: Japanese and Simplified Chinese share one collection and
		// differ only by this index.
		int32 Index;
	};
	const FFace Faces[] = {
		{TEXT("ja-JP"), TEXT("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"), 0},
		{TEXT("zh-Hans"), TEXT("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"), 2},
		{TEXT("ru-RU"), TEXT("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"), 0},
		{TEXT("en"), TEXT("/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf"), 0},
	};
	// Each face is registered under the path that the culture lookup returns, so widgets find it
	// through their normal route.
	for (const FFace& Face : Faces)
		RegisterAsset(GetMenuFontPathForCulture(Face.Culture), UFont::CreateFontAsset(Face.File, Face.Index, TEXT("test")));
}

void RegisterMenuSounds()
{
	using namespace TessarvaneMenuWidgets;
	FAkAudioAssets::Register(MakeSoundEventPath(MenuSoundEvent));
	// Switch events live in their own subfolder, unlike the menu event above.
	for (const TCHAR* Switch : {TEXT("Set_Switch_UI_Confirm"), TEXT("Set_Switch_UI_Cancel")})
		FAkAudioAssets::Register(MakeSoundEventPath(Switch, SwitchEventSubFolder));
}

int32 Posts(const TCHAR* EventName) { return FAkAudioLog::Get().CountEvent(EventName); }

TArray<FString> PostedEvents() { return FAkAudioLog::Get().GetPostedEventNames(); }

FLinearColor ColorOf(const STextBlock& Text) { return Text.GetColorAndOpacity().GetSpecifiedColor(); }

namespace
{
UClass* MakeManagerClass(const TCHAR* Path, bool bWithGate)
{
	UClass* Class = UClass::CreateScriptClass(Path, AActor::StaticClass());
	if (!bWithGate) return Class;
	UFunction* Gate = TvReflect::NewFunctionObject(Class, TEXT("IsRelevantIslandLoaded"),
	                                               FUNC_Public | FUNC_BlueprintEvent | FUNC_BlueprintCallable);
	TvReflect::AddSignatureParams<bool()>(Gate, {});
	// The script body writes its answer into the call's parameter block, at the place given by the
	// function's return property. The flag is read on each call, so changes take effect at once.
	Class->SetScriptFunction(
		"IsRelevantIslandLoaded",
		[Gate](UObject*, void* Parms) {
			++GateQueries;
			*Gate->GetReturnProperty()->ContainerPtrToValuePtr<bool>(Parms) = bIslandLoaded;
		},
		Gate);
	return Class;
}
}

UClass* StartManagerClass()
{
	// Made on the first call and kept, so the class path is created only once per process.
	static UClass* Class = MakeManagerClass(TEXT("/Game/Tests/BP_TestStartManager.BP_TestStartManager_C"), true);
	return Class;
}

UClass* SilentStartManagerClass()
{
	static UClass* Class = MakeManagerClass(TEXT("/Game/Tests/BP_SilentStartManager.BP_SilentStartManager_C"), false);
	return Class;
}

FMenuGame::FMenuGame(UClass* ManagerClass, const FVector2D& ViewportSize)
{
	FLevelDescription Level("MenuWidgetsMap");
	// The level refers to the class by path name, so the class must exist before the game starts.
	if (ManagerClass) Level.AddActor(ManagerClass->GetPathName(), "StartManager").WithTag("GameStartManager");
	FEngineTestKitOptions Options;
	Options.ViewportSize = ViewportSize;
	// Turns down every subsystem offered.
	Options.SubsystemFilter = [](UClass*) { return false; };
	Kit.Start(Level, Options);
}

void FMenuGame::Show(const TSharedRef<SWidget>& Widget, int32 ZOrder)
{
	GEngine->GameViewport->AddViewportWidgetContent(Widget, ZOrder);
}

void FMenuGame::Tick(int32 Frames) { Kit.TickFrames(Frames); }

bool FMenuGame::MoveMouse(const FVector2D& Position) { return FSlateApplication::Get().OnMouseMove(Position); }

bool FMenuGame::Click(const FVector2D& Position)
{
	// Press and release are both sent, even if the press is not handled; either being handled
	// counts as a click.
	const bool bDown = FSlateApplication::Get().OnMouseDown(EKeys::LeftMouseButton, Position);
	const bool bUp = FSlateApplication::Get().OnMouseUp(EKeys::LeftMouseButton, Position);
	return bDown || bUp;
}

FVector2D FMenuGame::CenterOf(const SWidget& Widget) const
{
	// Uses the render rectangle, so a widget shifted by a render transform is hit where it is
	// drawn.
	const FSlateRect R = Widget.GetCachedGeometry().GetRenderBoundingRect();
	return FVector2D((R.Left + R.Right) * 0.5, (R.Top + R.Bottom) * 0.5);
}
}
