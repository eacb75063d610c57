// The menus' content assets and script classes. The logo texture is a PNG file under UI/
// (see ContentTextures.h); the pause effect's material is made here.
#include "Scripts/UI/UIScripts.h"

#include "ContentScripts.h"
#include "GameFramework/Actor.h"
#include "Materials/MaterialInstanceConstant.h"
#include "UObject/UObjectGlobals.h"

namespace
{
const TCHAR* const PauseMaterialPath =
	TEXT("/Game/Art/Materials/PostProcess/PauseMenuPostProcess_Inst.PauseMenuPostProcess_Inst");

// The full-screen pause effect: "FillFactor" (0 clear to 1 covered) and "LineDirection"
// (1 while the lines grow, 0 while they recede), both at rest until the game drives them.
UObject* MakePauseMaterial()
{
	UMaterialInstanceConstant* Material =
		NewObject<UMaterialInstanceConstant>(nullptr, FName(TEXT("PauseMenuPostProcess_Inst")));
	for (const TCHAR* Name : {TEXT("FillFactor"), TEXT("LineDirection")})
	{
		FScalarParameterValue& Parameter = Material->ScalarParameterValues.AddDefaulted_GetRef();
		Parameter.ParameterName = FName(Name);
		Parameter.ParameterValue = 0.0f;
	}
	return Material;
}
}

namespace UIScripts
{
const TCHAR* const GameStartManagerPath = TEXT("/Game/Blueprints/UI/BP_GameStartManager.BP_GameStartManager_C");

UClass* GameStartManagerClass()
{
	static UClass* Class = [] {
		UClass* C = UClass::CreateScriptClass(GameStartManagerPath, AActor::StaticClass());
		UFunction* Loaded = ContentScripts::NewSignature<bool()>(C, TEXT("IsRelevantIslandLoaded"), {});
		C->SetScriptFunction(
			"IsRelevantIslandLoaded",
			[Loaded](UObject*, void* Parms) { ContentScripts::Result<bool>(Loaded, Parms) = true; }, Loaded);
		return C;
	}();
	return Class;
}
}

TV_CONTENT_SCRIPTS(UIScripts)
{
	FContentAssets::RegisterFactory(PauseMaterialPath, &MakePauseMaterial);
	// The sound the menu rows post when used, and the menu's sound switches.
	FContentAssets::SoundEvent(TEXT("Play_UI_Menu"));
	for (const TCHAR* Switch : {TEXT("Set_Switch_UI_Confirm"), TEXT("Set_Switch_UI_Cancel")})
		FContentAssets::SoundEvent(Switch, TEXT("Switches/UI/"));
	UIScripts::GameStartManagerClass();
}
