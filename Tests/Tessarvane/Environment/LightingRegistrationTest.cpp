/*
 * Checks what the reflection system knows about the preset record, the preset store class and the
 * lighting manager class. The tests read names, order, flags and parameters from the static class
 * objects, so they need no level and no files. Field names and their order matter beyond the
 * editor, because presets are saved as JSON under those names.
 */
#include "Engine/GameInstance.h"
#include "Environment/ACT_TessarvaneLightingManager.h"
#include "Environment/SS_LightingSettings.h"
#include "Environment/ST_LightingSettings.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

TEST(LightingRegistration, PresetRecordHasItsTwentyFiveFieldsInOrder)
{
	UScriptStruct* S = FST_LightingSettings::StaticStruct();
	EXPECT_EQ(S->GetPathName(), "/Script/Tessarvane.ST_LightingSettings");
	// The spelling is part of the preset file format, odd forms such as `a_mieAnistropy` included.
	// After a rename, the old key in a file would match no field, and the load would leave the
	// default in place without failing.
	const char* const Expected[] = {
		"_lightDirection", "d_intensityScale", "d_lightColor", "d_useTemperature", "d_temperature",
		"a_atmosphereHeight", "a_multiScattering", "a_rayleighScale", "a_rayleighExp", "a_rayleighColor",
		"a_mieScale", "a_mieColor", "a_mieAbsorptionScale", "a_mieAbsorptionColor", "a_mieAnistropy",
		"a_mieExponentialDistribution", "a_absorptionScale", "a_absorptionColor", "a_luminenceFactor",
		"a_heightFogContribution", "a_arialPerspectiveStartDistance", "s_intensityScale", "s_lightColor",
		"s_lowerHemisphereColor", "c_cloudAlbedo"};
	const TArray<FProperty*> Fields = S->GetAllProperties();
	// Stops the test on a wrong count, since the loop uses the same index into `Expected`, which
	// has exactly 25 names.
	ASSERT_EQ(Fields.Num(), 25);
	for (int32 i = 0; i < Fields.Num(); ++i)
	{
		EXPECT_EQ(Fields[i]->GetName(), FString(Expected[i]));
		EXPECT_TRUE(Fields[i]->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible)) << Expected[i];
		EXPECT_FALSE(Fields[i]->HasAnyPropertyFlags(CPF_BlueprintReadOnly)) << Expected[i];
	}
	// The member exists in C++ but is not reflected, which is what keeps it out of the saved JSON.
	EXPECT_EQ(S->FindPropertyByName("_loaded"), nullptr);
	const FBoolProperty* UseTemperature = CastField<FBoolProperty>(S->FindPropertyByName("d_useTemperature"));
	ASSERT_NE(UseTemperature, nullptr);
	EXPECT_EQ(UseTemperature->GetSize(), 1);
}

TEST(LightingRegistration, StoreAndManagerClassesWithTheirFunctions)
{
	UClass* Store = USS_LightingSettings::StaticClass();
	EXPECT_EQ(Store->GetPathName(), "/Script/Tessarvane.SS_LightingSettings");
	EXPECT_TRUE(Store->IsChildOf(UGameInstanceSubsystem::StaticClass()));
	for (const char* Name : {"LoadLightingSettings", "GetLightingSettings", "SaveLightingSettings"})
	{
		UFunction* F = Store->FindFunctionByName(Name);
		ASSERT_NE(F, nullptr) << Name;
		EXPECT_TRUE(F->HasAllFunctionFlags(FUNC_Native | FUNC_Final | FUNC_BlueprintCallable)) << Name;
		// None may be pure; even `GetLightingSettings` has a side effect, as it caches a default
		// for an unknown name.
		EXPECT_FALSE(F->HasAnyFunctionFlags(FUNC_BlueprintPure | FUNC_Static)) << Name;
	}
	UFunction* Save = Store->FindFunctionByName("SaveLightingSettings");
	ASSERT_EQ(Save->GetParameters().Num(), 2);
	EXPECT_EQ(Save->GetParameters()[0]->GetName(), "settings");
	EXPECT_EQ(UFunction::GetPassing(Save->GetParameters()[0]), EParamPassing::ConstReference);
	UFunction* Load = Store->FindFunctionByName("LoadLightingSettings");
	ASSERT_EQ(Load->GetParameters().Num(), 2);
	EXPECT_EQ(Load->GetParameters()[0]->GetName(), "filename");
	EXPECT_EQ(Load->GetParameters()[1]->GetName(), "inEditor");
	// The return value is not among the two parameters counted above, so it is looked up
	// separately.
	EXPECT_NE(Load->GetReturnProperty(), nullptr);

	UClass* Manager = AACT_TessarvaneLightingManager::StaticClass();
	EXPECT_EQ(Manager->GetPathName(), "/Script/Tessarvane.ACT_TessarvaneLightingManager");
	EXPECT_TRUE(Manager->HasAllClassFlags(CLASS_Config));
	EXPECT_EQ(Manager->GetConfigFileName(), "Engine");
	// Counts only what the manager declares itself, without inherited actor properties. A new
	// property or function has to be entered here.
	EXPECT_EQ(Manager->GetOwnProperties().Num(), 1);
	FProperty* FileName = Manager->FindPropertyByName("_fileName");
	ASSERT_NE(FileName, nullptr);
	EXPECT_TRUE(FileName->HasAnyPropertyFlags(CPF_Edit));
	// The preset name can be edited in the details panel but is not exposed to Blueprint graphs.
	EXPECT_FALSE(FileName->HasAnyPropertyFlags(CPF_BlueprintVisible));
	EXPECT_EQ(Manager->GetOwnFunctions().Num(), 8);
}
