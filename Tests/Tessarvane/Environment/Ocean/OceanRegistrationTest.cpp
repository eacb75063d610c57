/*
 * Checks what the reflection system reports for the ocean's classes, structs and enums: paths,
 * flags, functions, properties and enumerator names. Members are looked up by string or by
 * position, so a renamed, reordered or newly exposed one can fail here even though the C++ still
 * compiles. Where a lookup is asserted rather than expected, the lines after it depend on the
 * result, and the test ends there.
 */
#include "Environment/Ocean.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

TEST(OceanRegistration, ClassesStructsAndEnumsUnderTheirRegisteredNames)
{
	UClass* Ocean = AOcean::StaticClass();
	EXPECT_EQ(Ocean->GetPathName(), "/Script/Tessarvane.Ocean");
	EXPECT_TRUE(Ocean->HasAllClassFlags(CLASS_Config));
	EXPECT_TRUE(Ocean->HasAllClassFlags(CLASS_HasInstancedReference));
	EXPECT_EQ(Ocean->GetConfigFileName(), "Engine");
	EXPECT_EQ(Ocean->GetOwnFunctions().Num(), 2);
	for (const char* Name : {"SampleBufferAtWorldPosition", "SetOceanUpdateEnabled"})
	{
		UFunction* F = Ocean->FindFunctionByName(Name);
		ASSERT_NE(F, nullptr) << Name;
		EXPECT_TRUE(F->HasAllFunctionFlags(FUNC_Native | FUNC_Final | FUNC_BlueprintCallable)) << Name;
		EXPECT_FALSE(F->HasAnyFunctionFlags(FUNC_BlueprintPure | FUNC_Static)) << Name;
	}
	// The return value is reported apart from the parameters: two parameters are expected although
	// the function also returns something.
	UFunction* Sample = Ocean->FindFunctionByName("SampleBufferAtWorldPosition");
	ASSERT_EQ(Sample->GetParameters().Num(), 2);
	EXPECT_EQ(Sample->GetParameters()[0]->GetName(), "worldPosition");
	EXPECT_EQ(Sample->GetParameters()[1]->GetName(), "iterations");
	EXPECT_NE(Sample->GetReturnProperty(), nullptr);

	UClass* Cascade = UWaveCascade::StaticClass();
	EXPECT_EQ(Cascade->GetPathName(), "/Script/Tessarvane.WaveCascade");
	EXPECT_FALSE(Cascade->HasAnyClassFlags(CLASS_Config));
	EXPECT_EQ(Cascade->GetOwnFunctions().Num(), 0);
	const FProperty* Length = Cascade->FindPropertyByName("lengthScale");
	ASSERT_NE(Length, nullptr);
	EXPECT_TRUE(Length->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
	EXPECT_FALSE(Cascade->FindPropertyByName("initialSpectrumTexture")->HasAnyPropertyFlags(CPF_BlueprintVisible));
	// ownerOcean is an ordinary C++ member that code can set but reflection must not list, so the
	// lookup has to come back null.
	EXPECT_EQ(Cascade->FindPropertyByName("ownerOcean"), nullptr);

	UScriptStruct* SampleStruct = FCascadeSample::StaticStruct();
	EXPECT_EQ(SampleStruct->GetName(), "CascadeSample");
	ASSERT_EQ(SampleStruct->GetAllProperties().Num(), 2);
	EXPECT_EQ(SampleStruct->GetAllProperties()[0]->GetName(), "displacementSample");
	UScriptStruct* Buoyant = FBuoyantPointData::StaticStruct();
	EXPECT_EQ(Buoyant->GetName(), "BuoyantPointData");
	ASSERT_EQ(Buoyant->GetAllProperties().Num(), 2);
	EXPECT_EQ(Buoyant->GetAllProperties()[1]->GetName(), "BuoyantForceStrength");

	struct FEnumCase
	{
		UEnum* Enum;
		int32 Count;
		const char* Last;
	};
	// Enumerators are expected to count up from zero, so Last names the value Count − 1: with five
	// spreading functions, FLAT must be value 4. NumEnums may exceed Count, which leaves room for
	// further entries such as a trailing maximum.
	for (const FEnumCase& Case : {FEnumCase{StaticEnum<SpectrumType>(), 1, "SpectrumType::JONSWAP"},
	                              FEnumCase{StaticEnum<DispersionRelations>(), 2, "DispersionRelations::RELATIVELY_SHALLOW"},
	                              FEnumCase{StaticEnum<DirectionalSpreadingFunctions>(), 5,
	                                        "DirectionalSpreadingFunctions::FLAT"},
	                              FEnumCase{StaticEnum<GPUReadbackState>(), 3, "GPUReadbackState::ARRIVED"}})
	{
		ASSERT_NE(Case.Enum, nullptr);
		ASSERT_GE(Case.Enum->NumEnums(), Case.Count) << Case.Last;
		EXPECT_EQ(Case.Enum->GetNameByValue(Case.Count - 1).ToString(), Case.Last);
	}
}
