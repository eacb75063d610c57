/*
 * Pins down the layout, defaults and lifetime of the camera state record. The layout tests walk
 * the reflection data and compare names, flags, sizes and enum positions with fixed lists, so
 * adding or moving a field means updating those lists. The later tests work on live values: copies
 * must not share containers with their source, cached actors must read as gone once destroyed, and
 * the global live pointer must follow the world it was registered with.
 */
#include "Camera/CameraMovementState.h"
#include "Camera/LookAtTargets.h"
#include "CameraContextTestSupport.h"
#include "Testing/EngineTestKit.h"
#include "UObject/UnrealType.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
UScriptStruct* StateStruct()
{
	return FST_CameraMovementState::StaticStruct();
}

// Order matters: entry i is compared with property i. A new reflected field needs its name at the
// matching position here, and the expected count of 46 raised.
const std::vector<const char*> ReflectedStateFields = {
	"PreviousDistanceFromRequested",
	"UntouchedTimer",
	"CameraDistance",
	"CameraYaw",
	"CameraPitch",
	"CameraRoll",
	"CameraFOV",
	"PivotLocation",
	"HorizontalPivotOffset",
	"VerticalPivotOffset",
	"SplineDistanceModifier",
	"SplinePosition",
	"CameraControlValue",
	"CameraOcclusionAllowedActors",
	"CameraUpdateOcclusionAllowedActorsTimer",
	"CameraWhiskerRegionHits",
	"InclineNormal",
	"CurrentContextName",
	"overrideContextTarget",
	"contextOverrideIndex",
	"SpeedBoostDistance",
	"SpeedBoostActual",
	"HorizontalLagTurnValue",
	"PreviousHorizontalLagTurnValue",
	"LastTickHorizontalLagTurnValue",
	"HorizontalLagAmount",
	"HorizontalLagTimer",
	"modifiers",
	"actorReferences",
	"bDoTeleportCameraToDestinationThisTick",
	"HorizontalTransitionAmount",
	"TPC_SpeedX",
	"TPC_SpeedY",
	"TPC_MaxX",
	"TPC_MaxY",
	"EndingSequencePowerTime",
	"CreditsOffset",
	"CreditsTime",
	"TPC_UntouchedDecaySpeed",
	"TPC_UntouchedTimeAngleMultiplier",
	"TPC_UntouchedBaseTimeBeforeDecay",
	"TPC_UntouchedCameraCatchupSpeed",
	"RocketShotTimer",
	"TimeWorldIntroTimer",
	"Cinematic12Override",
	"PowerFlightTimer",
};
} // namespace

TEST(CameraState, RegistersItsFieldsInOrderAsEditableScriptReadWrite)
{
	// Registers pending reflected types first, so that the package and name lookups below can find
	// the struct.
	ProcessNewlyLoadedUObjects();
	UScriptStruct* S = StateStruct();
	EXPECT_EQ(S->GetName(), "ST_CameraMovementState");
	EXPECT_EQ(S->GetPackage(), FindPackage("/Script/Tessarvane"));
	EXPECT_EQ(FindStructByName("ST_CameraMovementState"), S);

	const TArray<FProperty*>& Props = S->GetOwnProperties();
	// An assertion rather than an expectation, because the loop indexes ReflectedStateFields with
	// i and extra properties would read past its end.
	ASSERT_EQ(Props.Num(), 46);
	for (int32 i = 0; i < Props.Num(); ++i)
	{
		EXPECT_EQ(Props[i]->GetName(), ReflectedStateFields[i]) << i;
		EXPECT_TRUE(Props[i]->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible)) << ReflectedStateFields[i];
		// HasAny must fail for the whole mask: one of these flags alone is enough to break the
		// rule, while the check above needs both of its flags present.
		EXPECT_FALSE(Props[i]->HasAnyPropertyFlags(CPF_BlueprintReadOnly | CPF_EditConst | CPF_Transient | CPF_SaveGame))
			<< ReflectedStateFields[i];
	}
	// The winning index is native only.
	EXPECT_EQ(S->FindPropertyByName("WinningContextIndex"), nullptr);

	// Every bool a whole byte, every enumeration in one byte.
	EXPECT_STREQ(S->FindPropertyByName("Cinematic12Override")->GetKindName(), "BoolProperty");
	EXPECT_EQ(S->FindPropertyByName("Cinematic12Override")->GetSize(), 1);
	EXPECT_STREQ(S->FindPropertyByName("modifiers")->GetKindName(), "SetProperty");
	EXPECT_EQ(sizeof(CameraStateModifiers), 1u);
	EXPECT_EQ(sizeof(LookAtTargets), 1u);
}

TEST(CameraState, NestedRecordsAreRegisteredWithoutVisibleFields)
{
	UScriptStruct* Refs = FST_ActorReferences::StaticStruct();
	UScriptStruct* Whiskers = FST_CameraWhiskerRegions::StaticStruct();
	EXPECT_EQ(Refs->GetName(), "ST_ActorReferences");
	EXPECT_EQ(Whiskers->GetName(), "ST_CameraWhiskerRegions");
	// The records do have native members, such as ActorsByTag and FollowSpline; they are just not
	// exposed as properties.
	EXPECT_TRUE(Refs->GetOwnProperties().IsEmpty());
	EXPECT_TRUE(Whiskers->GetOwnProperties().IsEmpty());
	EXPECT_EQ(Whiskers->GetStructureSize(), 10);

	const FST_CameraWhiskerRegions Defaults;
	// With no properties to walk, the defaults are read as raw bytes, and the size of 10 checked
	// above is the bound of the loop.
	const uint8* Bytes = reinterpret_cast<const uint8*>(&Defaults);
	for (int32 i = 0; i < 10; ++i) EXPECT_EQ(Bytes[i], 0) << i;
}

TEST(CameraState, EnumerationsCarryTheirNamesAndPositions)
{
	UEnum* Modifiers = StaticEnum<CameraStateModifiers>();
	// Values run from 0 to 22, which makes 23 entries, so no extra end marker is counted.
	ASSERT_EQ(Modifiers->NumEnums(), 23);
	EXPECT_EQ(Modifiers->GetName(), "CameraStateModifiers");
	EXPECT_EQ(Modifiers->GetNameStringByIndex(0), "DEFAULT");
	// GetNameByIndex gives the name qualified by the enum, GetNameStringByIndex the short one.
	EXPECT_EQ(Modifiers->GetNameByIndex(0), FName("CameraStateModifiers::DEFAULT"));
	EXPECT_EQ(Modifiers->GetNameStringByIndex(13), "FLIGHT_CHASE_ROCKET");
	EXPECT_EQ(Modifiers->GetValueByIndex(22), static_cast<int64>(CameraStateModifiers::HEAVY_SLIDE_2));
	EXPECT_EQ(static_cast<int32>(CameraStateModifiers::HEAVY_SLIDE_2), 22);

	UEnum* Targets = StaticEnum<LookAtTargets>();
	ASSERT_EQ(Targets->NumEnums(), 11);
	EXPECT_EQ(Targets->GetNameStringByIndex(5), "PLAYER");
	EXPECT_EQ(Targets->GetNameStringByIndex(10), "ENDING_FLIGHT_LOOK_AT_ROCKET");
	EXPECT_EQ(static_cast<int32>(LookAtTargets::ENDING_FLIGHT_LOOK_AT_ROCKET), 10);
	EXPECT_EQ(FindEnumByName("LookAtTargets"), Targets);
}

// Checked through the reflection so that no field can be forgotten: the listed ones have their
// defaults, every other number is 0, every flag false, every container empty.
TEST(CameraState, DefaultConstructionGivesTheDocumentedDefaults)
{
	UScriptStruct* S = StateStruct();
	std::vector<uint8> Storage(static_cast<size_t>(S->GetStructureSize()));
	// Constructs the record in place inside the byte buffer, as reflection would. It has to be
	// paired with DestroyStruct, since the vector knows nothing of the object in it.
	S->InitializeStruct(Storage.data());
	const auto* State = reinterpret_cast<const FST_CameraMovementState*>(Storage.data());

	// Only the exceptions are listed. A numeric field missing from this map is expected to be 0,
	// so a new field with another default must be added.
	const TMap<FString, double> NonZero = {
		{"CameraDistance", 500.0},
		{"CameraFOV", 75.0},
		{"TPC_SpeedX", 12.0},
		{"TPC_SpeedY", 12.0},
		{"TPC_MaxX", 1000000.0},
		{"TPC_MaxY", 1000000.0},
		{"TPC_UntouchedDecaySpeed", 2.0},
		{"TPC_UntouchedTimeAngleMultiplier", 4.0},
		{"TPC_UntouchedBaseTimeBeforeDecay", 1.0},
		{"TPC_UntouchedCameraCatchupSpeed", 1.0},
	};
	int32 NumericFields = 0;
	for (FProperty* P : S->GetOwnProperties())
	{
		const void* Value = P->ContainerPtrToValuePtr<void>(Storage.data());
		if (const FNumericProperty* Number = CastField<FNumericProperty>(P))
		{
			++NumericFields;
			// Floating-point and integer fields are both brought to double. The comparison can be
			// exact because the listed defaults are whole numbers that float holds exactly, even
			// 1000000.
			const double Got = Number->IsFloatingPoint() ? Number->GetFloatingPointPropertyValue(Value)
														 : static_cast<double>(Number->GetSignedIntPropertyValue(Value));
			// Find returns null for an unlisted name: CameraFOV finds 75, while CameraYaw finds
			// nothing and is compared with 0.
			const double* Expected = NonZero.Find(P->GetName());
			EXPECT_EQ(Got, Expected ? *Expected : 0.0) << *P->GetName();
		}
		else if (const FBoolProperty* Flag = CastField<FBoolProperty>(P))
		{
			EXPECT_FALSE(Flag->GetPropertyValue(Value)) << *P->GetName();
		}
	}
	// Guards against fields slipping past the cast unnoticed: of the 46 properties, ten are flags,
	// vectors, containers, strings or nested records, which leaves 36.
	EXPECT_EQ(NumericFields, 36); // every numeric field but the hidden winning index

	// Vectors, containers, the string and nested records match neither cast in the loop, so they
	// are checked by hand.
	EXPECT_EQ(State->PivotLocation, FVector(0.0, 0.0, 0.0));
	EXPECT_EQ(State->InclineNormal, FVector(0.0, 0.0, 1.0));
	EXPECT_EQ(State->CameraControlValue, FVector2D(0.0, 0.0));
	EXPECT_TRUE(State->CameraOcclusionAllowedActors.IsEmpty());
	EXPECT_TRUE(State->modifiers.IsEmpty());
	EXPECT_TRUE(State->CurrentContextName.IsEmpty());
	EXPECT_TRUE(State->actorReferences.ActorsByTag.IsEmpty());
	EXPECT_FALSE(State->actorReferences.FollowSpline.IsValid());
	// Read through the struct pointer, as this field has no property for the loop to visit.
	EXPECT_EQ(State->WinningContextIndex, 0);
	// Runs the destructors of the strings and containers before the vector frees the bytes beneath
	// them.
	S->DestroyStruct(Storage.data());
}

TEST(CameraState, CopiesAreDeepAndIndependent)
{
	AActor* Papa = NewObject<AActor>(GetTransientPackage());
	FST_CameraMovementState Source;
	Source.modifiers.Add(CameraStateModifiers::LOOK_AT_PAPA);
	Source.actorReferences.ActorsByTag.Add(TEXT("PapaPenguin"), Papa);
	Source.CameraOcclusionAllowedActors.Add(Papa);
	Source.CurrentContextName = TEXT("FCCWeights::LookAtPapaWeight");

	// Native assignment and the reflected struct copy are separate paths, and both must give a
	// deep copy.
	for (const bool bThroughReflection : {false, true})
	{
		FST_CameraMovementState Copy;
		if (bThroughReflection)
		{
			StateStruct()->CopyScriptStruct(&Copy, &Source);
		}
		else
		{
			Copy = Source;
		}
		EXPECT_TRUE(Copy.modifiers.Contains(CameraStateModifiers::LOOK_AT_PAPA));
		// The lower-case key must also match, since FString map keys ignore case. The assertion
		// protects the dereference that follows.
		ASSERT_NE(Copy.actorReferences.ActorsByTag.Find(TEXT("papapenguin")), nullptr);
		EXPECT_EQ(Copy.actorReferences.ActorsByTag.Find(TEXT("PapaPenguin"))->Get(), Papa);

		// Changes each container and the string in the copy; any storage shared with Source would
		// show up in the checks below. The second pass relies on Source having stayed intact.
		Copy.modifiers.Add(CameraStateModifiers::HEAVY_SLIDE_1);
		Copy.modifiers.Remove(CameraStateModifiers::LOOK_AT_PAPA);
		Copy.actorReferences.ActorsByTag.Add(TEXT("MamaPenguin"), nullptr);
		Copy.actorReferences.ActorsByTag.Remove(TEXT("PapaPenguin"));
		Copy.CameraOcclusionAllowedActors.Empty();
		Copy.CurrentContextName += TEXT("!");

		EXPECT_EQ(Source.modifiers.Num(), 1);
		EXPECT_TRUE(Source.modifiers.Contains(CameraStateModifiers::LOOK_AT_PAPA));
		EXPECT_EQ(Source.actorReferences.ActorsByTag.Num(), 1);
		EXPECT_TRUE(Source.actorReferences.ActorsByTag.Contains(TEXT("PapaPenguin")));
		EXPECT_EQ(Source.CameraOcclusionAllowedActors.Num(), 1);
		EXPECT_EQ(Source.CurrentContextName, "FCCWeights::LookAtPapaWeight");
	}
	Papa->ConditionalBeginDestroy();
}

TEST(CameraState, CachedReferencesReadEmptyOnceTheirActorIsGone)
{
	AActor* Papa = NewObject<AActor>(GetTransientPackage());
	FST_CameraMovementState State;
	State.actorReferences.ActorsByTag.Add(TEXT("PapaPenguin"), Papa);
	// FindRef returns an empty reference for a missing key as well, so this first shows that the
	// entry exists and resolves.
	EXPECT_TRUE(State.actorReferences.ActorsByTag.FindRef(TEXT("PapaPenguin")).IsValid());
	// Marking alone must already make the weak reference invalid; the check is repeated after
	// collection, when the object itself has been reclaimed.
	Papa->MarkAsGarbage();
	EXPECT_FALSE(State.actorReferences.ActorsByTag.FindRef(TEXT("PapaPenguin")).IsValid());
	CollectGarbage();
	EXPECT_FALSE(State.actorReferences.ActorsByTag.FindRef(TEXT("PapaPenguin")).IsValid());
}

TEST(CameraState, LiveStateIsClearedWhenItsWorldIsCleanedUpButSettingsSurvive)
{
	// Declared before the kit, so it is destroyed after it.
	FCameraGlobalsGuard Guard;
	FLevelDescription First("CameraStateFirst");
	FLevelDescription Second("CameraStateSecond");
	FEngineTestKit Kit(First);
	ASSERT_TRUE(Kit.IsRunning()) << *Kit.GetStartError();
	Kit.AddLevel(Second);

	// Set before travelling, so the checks afterwards can tell settings that survived from ones
	// that were reset.
	GCameraSensitivityMultiplier = 1.4f;
	GInvertControls = true;
	FST_CameraMovementState State;
	RegisterLiveCameraState(State, Kit.World());
	EXPECT_EQ(GLiveCameraState, &State);
	Kit.TickFrames(3);
	EXPECT_EQ(GLiveCameraState, &State);

	// Travelling cleans up the first world, which must clear the live pointer even though State
	// itself still exists.
	ASSERT_TRUE(Kit.Travel("CameraStateSecond"));
	EXPECT_EQ(GLiveCameraState, nullptr);
	EXPECT_EQ(GCameraSensitivityMultiplier, 1.4f);
	EXPECT_TRUE(GInvertControls);

	// Registered again from the new world, it lives until that world goes too.
	RegisterLiveCameraState(State, Kit.World());
	Kit.TickFrames(2);
	EXPECT_EQ(GLiveCameraState, &State);

	// Shut down explicitly while State is in scope: State is declared after Kit and would
	// otherwise be destroyed before it.
	Kit.Shutdown();
	EXPECT_EQ(GLiveCameraState, nullptr);
}
