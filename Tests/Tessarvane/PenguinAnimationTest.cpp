/*
 * Checks the reflection data, defaults and copying of the penguin's animation, flight and sliding
 * types, which Blueprints and assets reach by name. The helpers list the fields of a type, find
 * the enum behind a field and compare an enum with the expected names. Tests first compare
 * registered names, order and flags, then build values both in C++ and through the reflection and
 * expect them to be equal. The last test calls the sliding tick directly and through ProcessEvent
 * and expects the record to come back unchanged.
 */
#include "Animation/AnimInstance.h"
#include "BPFL_SlidingMovementContextCpp.h"
#include "Components/SkeletalMeshComponent.h"
#include "FlightAnimationState.h"
#include "FlightMovementState.h"
#include "FlightMovementVersion.h"
#include "PenguinAnimInstance.h"
#include "UObject/UObjectGlobals.h"
#include "WaddlingState.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Lists only the type's own fields, without inherited ones, in registration order, so a comparison
// with a fixed list catches a moved field as well as a missing one.
TArray<FString> FieldNames(const UStruct* Struct)
{
	TArray<FString> Names;
	for (FProperty* P : Struct->GetOwnProperties()) Names.Add(P->GetName());
	return Names;
}

// Enumerators must have the values 0, 1, 2 and so on without a gap. For WaddlingState, index 1
// must be LEFT in short form, WaddlingState::LEFT in full, and have the value 1. A failed ASSERT
// leaves only this helper; the calling test goes on.
void ExpectEnum(UEnum* Enum, const char* Name, const TArray<FString>& Short)
{
	ASSERT_NE(Enum, nullptr) << Name;
	EXPECT_EQ(Enum->GetName(), Name);
	EXPECT_EQ(Enum->GetPackage(), FindPackage("/Script/Tessarvane"));
	// The count must match exactly, so an extra closing entry such as a MAX value would fail here.
	ASSERT_EQ(Enum->NumEnums(), Short.Num()) << Name;
	for (int32 i = 0; i < Short.Num(); ++i)
	{
		EXPECT_EQ(Enum->GetNameStringByIndex(i), Short[i]);
		EXPECT_EQ(Enum->GetNameByIndex(i).ToString(), FString(Name) + TEXT("::") + Short[i]);
		EXPECT_EQ(Enum->GetValueByIndex(i), i);
	}
}

// An enum class field is an FEnumProperty and a TEnumAsByte field an FByteProperty, so both are
// tried. The result is null for a field of another kind and also for an unknown name, since
// dynamic_cast of a null pointer gives null; ExpectEnum reports that.
UEnum* EnumOfField(const UStruct* Struct, const char* Field)
{
	FProperty* P = Struct->FindPropertyByName(FName(Field));
	if (auto* AsEnum = dynamic_cast<FEnumProperty*>(P)) return AsEnum->GetEnum();
	if (auto* AsByte = dynamic_cast<FByteProperty*>(P)) return AsByte->GetIntPropertyEnum();
	return nullptr;
}

// A record with every field away from its default, arrays filled.
FFlightMovementState BusyFlight(AActor* Actor)
{
	FFlightMovementState S;
	S.Version = EFlightMovementVersion::CLAMPED_FLIGHT;
	S.bDoInitFlyingContext = true;
	S.LeftWingGameVal2 = 0.25;
	S.FlapState = 3;
	S.TiltControlValue = FVector2D(0.5, -0.5);
	// This flag and AllowFlapping start as true, so false is the value that differs from the
	// default.
	S.doStalling = false;
	S.AnimationState.RaiseWingsTime = 2.0;
	S.BoidsActor = Actor;
	S.AllowFlapping = false;
	S.RocketArriveEquation = {1.0, 2.0, 3.0};
	S.RocketLeaveEquation = {-1.0};
	return S;
}
}

TEST(PenguinAnimation, EnumerationsRegisterWithTheirEnumerators)
{
	ExpectEnum(EnumOfField(UPenguinAnimInstance::StaticClass(), "WaddlingState"), "WaddlingState",
	           {"IDLE", "LEFT", "RIGHT", "ROTATING", "WAIT"});
	ExpectEnum(EnumOfField(FFlightMovementState::StaticStruct(), "Version"), "EFlightMovementVersion",
	           {"V1_OCTOBER_14", "V2_OCTOBER_20", "CLAMPED_FLIGHT"});
	ExpectEnum(EnumOfField(FSlidingData::StaticStruct(), "slidingType"), "TessarvaneSliding",
	           {"Normal", "Sluggish", "Free"});
	// An enum wrapped in a namespace is registered under the namespace's name, which is why the
	// check above expects TessarvaneSliding and not FSlidingType.
	EXPECT_EQ(EnumOfField(FSlidingData::StaticStruct(), "slidingType")->GetCppForm(), UEnum::ECppForm::Namespaced);
	EXPECT_STREQ(FSlidingData::StaticStruct()->FindPropertyByName("slidingType")->GetKindName(), "ByteProperty");
	// Enums used by Blueprints have to be based on uint8; a wider type would also change the
	// layout of the records that hold them.
	EXPECT_EQ(sizeof(WaddlingState), 1u);
	EXPECT_EQ(sizeof(EFlightMovementVersion), 1u);
	EXPECT_EQ(sizeof(TEnumAsByte<TessarvaneSliding::FSlidingType>), 1u);
}

TEST(PenguinAnimation, AnimInstanceRegistersItsPoseVariablesInOrder)
{
	UClass* Class = UPenguinAnimInstance::StaticClass();
	EXPECT_EQ(Class->GetPathName(), "/Script/Tessarvane.PenguinAnimInstance");
	EXPECT_EQ(Class->GetSuperClass(), UAnimInstance::StaticClass());
	// Names the kind of object an instance is expected to live in, which is why a later test
	// creates a mesh component first and passes it as the outer.
	EXPECT_EQ(Class->ClassWithin, USkeletalMeshComponent::StaticClass());
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Transient | CLASS_HasInstancedReference));
	EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Config));
	EXPECT_TRUE(Class->GetOwnFunctions().IsEmpty());

	// The eight properties without the Interp flag, which lets timelines and sequences animate a
	// value. The other 33 of the 41 must have it, so a new property without the flag has to be
	// added here as well as to Expected.
	const TArray<FString> Untracked = {"WaddlingState", "FlightMovementState",     "PP",          "MovementContext",
	                                   "TippingAnimationDuration", "StandUpBool", "RotationBeforeStandUp", "StandUpper"};
	const TArray<FString> Expected = {
	    "WaddlingState",       "FlightMovementState",     "PP",                    "testVar",
	    "MovementContext",     "leftFeetMoved",           "rightFeetMoved",        "PenguinWalking",
	    "BlendWeights0",       "LookUp",                  "MovingArm",             "PenguinYelling",
	    "LookSideWays",        "OverrideWingsForFakeFlights", "FakeFlightLeft",    "FakeFlightRight",
	    "IsDepressed",         "LeftWingLowered",         "LeftWingClosed",        "RightWingClosed",
	    "RightWingLowered",    "LeftWingBlendWeight",     "RightWingBlendWeight",  "HeadRotationBlendWeight",
	    "Waddle_FromIdle",     "SlideLeftFlipper",        "SlideRightFlipper",     "TipOverPercentage",
	    "testrotation",        "TurnDirection",           "TotalTippingTime",      "StepPlayRate",
	    "TippingAnimationDuration", "StandUpBool",        "RotateCapsuleTimer",    "RotationBeforeStandUp",
	    "StandUpper",          "DistanceOfPenguinFromGround", "IsChirping",        "InCinematic",
	    "ActiveCinematic17Pose"};
	EXPECT_EQ(FieldNames(Class), Expected);
	EXPECT_EQ(Expected.Num(), 41);
	for (FProperty* P : Class->GetOwnProperties())
	{
		EXPECT_TRUE(P->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible)) << P->GetName();
		EXPECT_FALSE(P->HasAnyPropertyFlags(CPF_BlueprintReadOnly | CPF_Transient)) << P->GetName();
		// Comparing the two answers catches both a listed property that gains the flag and an
		// unlisted one that loses it.
		EXPECT_EQ(P->HasAnyPropertyFlags(CPF_Interp), !Untracked.Contains(P->GetName())) << P->GetName();
	}
	struct FCase
	{
		const char* Name;
		const char* Kind;
	};
	// TippingAnimationDuration is an object reference in spite of its name, so it starts as null
	// and not as zero.
	const FCase Kinds[] = {{"WaddlingState", "EnumProperty"},         {"FlightMovementState", "StructProperty"},
	                       {"PP", "ObjectProperty"},                  {"testVar", "FloatProperty"},
	                       {"MovementContext", "ObjectProperty"},     {"leftFeetMoved", "BoolProperty"},
	                       {"TippingAnimationDuration", "ObjectProperty"}, {"RotationBeforeStandUp", "StructProperty"}};
	for (const FCase& Case : Kinds)
		EXPECT_STREQ(Class->FindPropertyByName(Case.Name)->GetKindName(), Case.Kind) << Case.Name;
}

TEST(PenguinAnimation, NewAnimInstanceStartsWithTheFlightDefaultsAndZeroPose)
{
	auto* Mesh = NewObject<USkeletalMeshComponent>(GetTransientPackage());
	auto* Anim = NewObject<UPenguinAnimInstance>(Mesh);
	ASSERT_NE(Anim, nullptr);
	const FFlightMovementState& Flight = Anim->FlightMovementState;
	EXPECT_EQ(Flight.Version, EFlightMovementVersion::V2_OCTOBER_20);
	EXPECT_EQ(Flight.TiltStrength, 1.0);
	for (double Wing : {Flight.LeftWingGameVal, Flight.LeftWingGameVal2, Flight.LeftWingGameVal3, Flight.RightWingGameVal,
	                    Flight.RightWingGameVal2, Flight.RightWingGameVal3})
		EXPECT_EQ(Wing, 1.0);
	EXPECT_TRUE(Flight.doStalling);
	EXPECT_TRUE(Flight.AllowTurningHorizontalModifer);
	EXPECT_TRUE(Flight.AllowFlapping);
	EXPECT_EQ(Flight.AnimationState.LowerWingsEndAngle, -75.0);
	// Covers the fields not checked one by one above, as far as the record's operator== compares
	// them.
	EXPECT_EQ(Flight, FFlightMovementState());

	// The property and its enum have the same name. Outside the class the plain name still means
	// the enum, so WaddlingState::IDLE resolves here.
	EXPECT_EQ(Anim->WaddlingState, WaddlingState::IDLE);
	EXPECT_EQ(Anim->PP, nullptr);
	EXPECT_EQ(Anim->MovementContext, nullptr);
	EXPECT_EQ(Anim->TippingAnimationDuration, nullptr);
	EXPECT_EQ(Anim->StandUpper, nullptr);
	EXPECT_EQ(Anim->RotationBeforeStandUp, FRotator(0.0, 0.0, 0.0));
	// Every float and bool variable starts at zero / false.
	for (FProperty* P : UPenguinAnimInstance::StaticClass()->GetOwnProperties())
	{
		const FString Kind = P->GetKindName();
		if (Kind == "FloatProperty")
		{
			// The property's offset is added to the object's address and the bytes there are read
			// as the given type. The kind has to be checked first, because a wrong template
			// argument would read the value as something it is not.
			EXPECT_EQ(*P->ContainerPtrToValuePtr<float>(Anim), 0.0f) << P->GetName();
		}
		else if (Kind == "BoolProperty")
		{
			// Reading through a bool pointer works only while these variables are whole bools and
			// not bit fields.
			EXPECT_FALSE(*P->ContainerPtrToValuePtr<bool>(Anim)) << P->GetName();
		}
	}
}

TEST(PenguinAnimation, FlightRecordsRegisterTheirFieldsAndDefaults)
{
	UScriptStruct* Animation = FFlightAnimationState::StaticStruct();
	EXPECT_EQ(Animation->GetPathName(), "/Script/Tessarvane.FlightAnimationState");
	EXPECT_EQ(FieldNames(Animation), (TArray<FString>{"OpenWingSeconds", "RaiseWingsTime", "RaiseWingsEndAngle",
	                                                   "LowerWingsTime", "LowerWingsEndAngle", "RaiseWings2Time",
	                                                   "FlapAgainTValue"}));
	const FFlightAnimationState A;
	// Compared without a tolerance, which also holds the fields to double precision: a float field
	// set to 0.1f would not equal 0.1.
	EXPECT_EQ(A.OpenWingSeconds, 0.1);
	EXPECT_EQ(A.RaiseWingsTime, 0.6);
	EXPECT_EQ(A.RaiseWingsEndAngle, 40.0);
	EXPECT_EQ(A.LowerWingsTime, 0.3);
	EXPECT_EQ(A.LowerWingsEndAngle, -75.0);
	EXPECT_EQ(A.RaiseWings2Time, 0.4);
	EXPECT_EQ(A.FlapAgainTValue, 0.0);

	UScriptStruct* Flight = FFlightMovementState::StaticStruct();
	EXPECT_EQ(Flight->GetPathName(), "/Script/Tessarvane.FlightMovementState");
	const TArray<FString> Fields = FieldNames(Flight);
	ASSERT_EQ(Fields.Num(), 42);
	// Six positions spread over the 42 fields show an inserted or moved field without listing
	// every name. A field added in front of speed, for example, would push it from 23 to 24.
	EXPECT_EQ(Fields[0], "Version");
	EXPECT_EQ(Fields[21], "TiltControlValue");
	EXPECT_EQ(Fields[23], "speed");
	EXPECT_EQ(Fields[25], "AnimationState");
	EXPECT_EQ(Fields[35], "AllowTurningHorizontalModifer");
	EXPECT_EQ(Fields[41], "RocketLeaveEquation");
	for (FProperty* P : Flight->GetOwnProperties())
		EXPECT_TRUE(P->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible)) << P->GetName();

	// A value built through the reflection gets the same defaults as the C++ one.
	TArray<uint8> Memory;
	Memory.SetNum(Flight->GetStructureSize() + 16);
	void* Value = Memory.GetData();
	// Runs the record's construction in raw bytes. Value may be used as an FFlightMovementState
	// only after this call, and DestroyStruct must end its life.
	Flight->InitializeStruct(Value);
	EXPECT_EQ(*static_cast<FFlightMovementState*>(Value), FFlightMovementState());
	const FFlightMovementState& D = *static_cast<FFlightMovementState*>(Value);
	EXPECT_FALSE(D.bDoInitFlyingContext);
	EXPECT_EQ(D.TiltControlValue, FVector2D(0.0, 0.0));
	EXPECT_EQ(D.speed, 0);
	EXPECT_FALSE(D.doAmbientSpeed);
	EXPECT_FALSE(D.AllowStaticBoostingOffset);
	EXPECT_EQ(D.BoidsActor, nullptr);
	EXPECT_EQ(D.RocketActor, nullptr);
	EXPECT_TRUE(D.RocketArriveEquation.IsEmpty());
	EXPECT_TRUE(D.RocketLeaveEquation.IsEmpty());
	// Memory frees only its bytes and knows nothing of the arrays inside the record, so the record
	// is destroyed here, after the last use of D and before Memory goes out of scope.
	Flight->DestroyStruct(Value);
}

TEST(PenguinAnimation, CopiedFlightStateSharesNoArrayWithItsSource)
{
	UScriptStruct* Flight = FFlightMovementState::StaticStruct();
	FFlightMovementState Source = BusyFlight(nullptr);
	FFlightMovementState Copy;
	// A plain byte copy would leave both records pointing to the same array storage, which would
	// then be changed through either one and freed twice.
	Flight->CopyScriptStruct(&Copy, &Source);
	EXPECT_EQ(Copy, Source);
	EXPECT_NE(Copy.RocketArriveEquation.GetData(), Source.RocketArriveEquation.GetData());

	// Changes an element, appends one and empties the other array, so that sharing would show in
	// the source whichever way it came about.
	Copy.RocketArriveEquation[0] = 99.0;
	Copy.RocketArriveEquation.Add(4.0);
	Copy.RocketLeaveEquation.Empty();
	EXPECT_EQ(Source.RocketArriveEquation, (TArray<double>{1.0, 2.0, 3.0}));
	EXPECT_EQ(Source.RocketLeaveEquation, TArray<double>{-1.0});

	// The same holds for the record inside the animation instance.
	auto* Anim = NewObject<UPenguinAnimInstance>(GetTransientPackage());
	Anim->FlightMovementState = Source;
	FProperty* Prop = UPenguinAnimInstance::StaticClass()->FindPropertyByName("FlightMovementState");
	FFlightMovementState Out;
	// This copy goes through the property, whereas the assignment above used C++. Out then gets a
	// second element, while the instance must keep its single -1.
	Prop->CopyCompleteValue(&Out, Prop->ContainerPtrToValuePtr<void>(Anim));
	Out.RocketLeaveEquation.Add(5.0);
	EXPECT_EQ(Anim->FlightMovementState.RocketLeaveEquation, TArray<double>{-1.0});
}

TEST(PenguinAnimation, SlidingRecordRegistersItsFieldsAndDefaults)
{
	UScriptStruct* Sliding = FSlidingData::StaticStruct();
	EXPECT_EQ(Sliding->GetPathName(), "/Script/Tessarvane.SlidingData");
	// Spellings count letter for letter, backwardDirecion and maxBoostSliggish included.
	// Blueprints and assets find properties by these names, so renaming a field breaks such
	// references unless a redirect is set up.
	const TArray<FString> Expected = {
	    "isSliding",        "slidingType",          "forwardDirection",      "backwardDirecion",   "internalMaxSpeed",
	    "maxSpeed",         "maxSpeedSluggish",     "maxSpeedFree",          "isTurning",          "internalTurnStrength",
	    "turnStrength",     "turnStrengthSluggish", "turnStrengthFree",      "turnDirection",      "controllerTriggerStrength",
	    "isJumping",        "veloBoost",            "fishResource",          "isBoosting",         "fishBoostCooldowmn",
	    "fishBoostInitialPress", "initialBoostTimer", "debuffMod",           "slideDelay",         "fishCollected",
	    "allowControls",    "allowBoost",           "maxBoost",              "maxBoostSliggish",   "maxBoostFree",
	    "oilSlide",         "jump2",                "ignoreGlueRotation",    "player"};
	EXPECT_EQ(FieldNames(Sliding), Expected);
	EXPECT_EQ(Expected.Num(), 34);
	for (const char* Name : {"internalMaxSpeed", "maxSpeed", "turnStrength", "fishBoostCooldowmn", "maxBoostSliggish"})
		EXPECT_STREQ(Sliding->FindPropertyByName(Name)->GetKindName(), "FloatProperty") << Name;
	for (FProperty* P : Sliding->GetOwnProperties())
		EXPECT_TRUE(P->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible)) << P->GetName();

	const FSlidingData D;
	EXPECT_TRUE(D.allowControls);
	EXPECT_TRUE(D.allowBoost);
	EXPECT_EQ(D.maxBoostSliggish, 625.0f);
	EXPECT_EQ(D.maxSpeed, 1600.0f);
	EXPECT_EQ(D.slidingType, TessarvaneSliding::Normal);
	struct FTriple
	{
		float Speed, Turn, Boost;
	};
	// Per sliding type: Normal, Sluggish, Free.
	const FTriple Types[] = {{D.maxSpeed, D.turnStrength, D.maxBoost},
	                         {D.maxSpeedSluggish, D.turnStrengthSluggish, D.maxBoostSliggish},
	                         {D.maxSpeedFree, D.turnStrengthFree, D.maxBoostFree}};
	// Sluggish lowers all three limits, whereas Free differs from Normal only in speed, 2000
	// against 1600.
	const FTriple Expect[] = {{1600.0f, 25.0f, 1000.0f}, {1200.0f, 12.0f, 625.0f}, {2000.0f, 25.0f, 1000.0f}};
	for (int32 i = 0; i < 3; ++i)
	{
		EXPECT_EQ(Types[i].Speed, Expect[i].Speed) << i;
		EXPECT_EQ(Types[i].Turn, Expect[i].Turn) << i;
		EXPECT_EQ(Types[i].Boost, Expect[i].Boost) << i;
	}
	// One true flag among the nine fails the check, though the message does not tell which one it
	// was.
	EXPECT_FALSE(D.isSliding || D.isTurning || D.isJumping || D.isBoosting || D.fishBoostInitialPress ||
	             D.fishCollected || D.oilSlide || D.jump2 || D.ignoreGlueRotation);
	EXPECT_EQ(D.forwardDirection, FVector(0.0, 0.0, 0.0));
	EXPECT_EQ(D.player, nullptr);
}

TEST(PenguinAnimation, SlidingTickLeavesTheRecordUnchanged)
{
	UClass* Library = UBPFL_SlidingMovementContextCpp::StaticClass();
	EXPECT_EQ(Library->GetPathName(), "/Script/Tessarvane.BPFL_SlidingMovementContextCpp");
	EXPECT_EQ(Library->GetSuperClass(), UBlueprintFunctionLibrary::StaticClass());
	EXPECT_TRUE(Library->GetOwnProperties().IsEmpty());
	ASSERT_EQ(Library->GetOwnFunctions().Num(), 1);
	UFunction* OnTick = Library->FindFunctionByName("OnTick");
	ASSERT_NE(OnTick, nullptr);
	EXPECT_TRUE(OnTick->HasAllFunctionFlags(FUNC_Static | FUNC_Native | FUNC_Final | FUNC_BlueprintCallable | FUNC_Public));
	// A function that is not pure gets execution pins in a Blueprint, so it runs when the flow
	// reaches it and not whenever a value is asked for.
	EXPECT_FALSE(OnTick->HasAnyFunctionFlags(FUNC_BlueprintPure));
	const TArray<FProperty*> Params = OnTick->GetParameters();
	ASSERT_EQ(Params.Num(), 2);
	EXPECT_EQ(Params[0]->GetName(), "state");
	// Passed by reference so that changes made by the tick could reach the caller's record.
	EXPECT_EQ(UFunction::GetPassing(Params[0]), EParamPassing::Reference);
	EXPECT_EQ(Params[1]->GetName(), "dt");
	EXPECT_EQ(UFunction::GetPassing(Params[1]), EParamPassing::ByValue);

	FSlidingData Busy;
	// These values differ from the defaults, so a tick that reset the record or advanced a value
	// would be noticed.
	Busy.isSliding = true;
	Busy.slidingType = TessarvaneSliding::Free;
	Busy.forwardDirection = FVector(1.0, 2.0, 3.0);
	Busy.internalMaxSpeed = 1234.5f;
	Busy.fishResource = 0.75f;
	Busy.allowBoost = false;
	Busy.slideDelay = 0.1f;

	// The tick gets a copy, and Busy stays untouched as the value to compare with.
	FSlidingData Direct = Busy;
	UBPFL_SlidingMovementContextCpp::OnTick(Direct, 0.016f);
	EXPECT_EQ(Direct, Busy);

	// As a Blueprint calls it: through the block, on the library's default object.
	FParamBlock Block(OnTick);
	// Block indexes follow the parameter order checked above: state is 0 and dt is 1.
	Block.Param<FSlidingData>(0) = Busy;
	Block.Param<float>(1) = 1.0f;
	Library->GetDefaultObject()->ProcessEvent(OnTick, Block.GetData());
	// Read back from the block, since that is where a change to the reference parameter would
	// appear.
	EXPECT_EQ(Block.Param<FSlidingData>(0), Busy);

	const FSlidingData Fresh;
	FSlidingData Defaults;
	// A step of 100 on a fresh record would expose a timer or speed that moves even while nothing
	// is sliding.
	UBPFL_SlidingMovementContextCpp::OnTick(Defaults, 100.0f);
	EXPECT_EQ(Defaults, Fresh);
}
