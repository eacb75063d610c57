// The menus' content assets. The logo texture is a PNG file under UI/ (see
// ContentTextures.h); the pause effect's material is made here.
#include "ContentScripts.h"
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

TV_CONTENT_SCRIPTS(UIScripts) { FContentAssets::RegisterFactory(PauseMaterialPath, &MakePauseMaterial); }
