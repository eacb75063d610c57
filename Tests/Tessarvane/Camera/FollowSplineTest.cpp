/*
 * Checks how the follow-spline camera blends node values by distance, and how its types are
 * registered with the reflection system. The blending tests fill BehaviorNodes, set a key, tick
 * the actor once and read back CurrentNodeData; one test calls the static interpolation function
 * directly with two nodes. No world is created, so the key a test stores is the one the tick uses.
 * The expected numbers follow one rule: the lower node of a pair picks the mode of each value, and
 * a linear value runs on past both ends of the spline.
 */
#include "Camera/CameraFollowSpline.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using EMode = ECameraSplineInterpolationMode;

// Only the distance and FOV differ from a default node, so the other values can be expected to
// stay at their record defaults after a blend.
FCameraSplineNode Node(double Distance, double Fov, EMode FovMode = EMode::LINEAR)
{
	FCameraSplineNode N;
	N.distanceAlongSpline = Distance;
	N.data.FOV = FCameraSplineNodeInterpolatedDataType(FovMode, Fov);
	return N;
}

// A follow-spline actor outside any world: its tick interpolates at the key it holds.
struct FSplineOutsideWorld
{
	ACameraFollowSpline* Spline = NewObject<ACameraFollowSpline>();
	// No world holds this actor, so the helper starts its destruction itself when the test ends.
	~FSplineOutsideWorld() { Spline->ConditionalBeginDestroy(); }

	// The result refers to the actor's own CurrentNodeData, so the next call overwrites it. Copy
	// it if two keys must be compared.
	const FCameraSplineNodeInterpolatedData& At(float Key)
	{
		// The key has to be stored before the tick, because the tick computes CurrentNodeData from
		// it.
		Spline->PlayerSplineDistance = Key;
		Spline->Tick(0.016f);
		return Spline->CurrentNodeData;
	}
};

const FCameraSplineNodeInterpolatedData Defaults;
}

TEST(FollowSpline, RecordDefaultsAreLinearWithTheCameraValues)
{
	struct FCase
	{
		const char* Name;
		// A reference is enough here: it points into Defaults, which outlives the table.
		const FCameraSplineNodeInterpolatedDataType& Value;
		double Want;
	};
	const FCase Cases[] = {
		{"MaxAngleBeforeBackup", Defaults.MaxAngleBeforeBackup, 30},
		{"LookAheadDistance", Defaults.LookAheadDistance, 130},
		{"DesiredDistanceToPlayer", Defaults.DesiredDistanceToPlayer, 500},
		{"PlayerVLookDirectionFactor", Defaults.PlayerVLookDirectionFactor, 0.5},
		{"CameraModifierSpeed", Defaults.CameraModifierSpeed, 75},
		{"HorizontalFreedom", Defaults.HorizontalFreedom, 0},
		{"FOV", Defaults.FOV, 75},
		{"MaxBackupDistance", Defaults.MaxBackupDistance, 700},
		{"PitchOffset", Defaults.PitchOffset, 0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Value.mode, EMode::LINEAR) << Case.Name;
		// Exact comparison is right because these numbers are stored, not computed.
		EXPECT_EQ(Case.Value.data, Case.Want) << Case.Name;
	}
	// A value standing alone starts as CONSTANT and 0. The linear modes and camera numbers above
	// come from the record that contains it.
	const FCameraSplineNodeInterpolatedDataType Plain;
	EXPECT_EQ(Plain.mode, EMode::CONSTANT);
	EXPECT_EQ(Plain.data, 0.0);
	EXPECT_EQ(FCameraSplineNode().debuggingColor, FColor(0, 255, 0, 255));
	EXPECT_EQ(FCameraTestNode().debuggingColor, FColor(0, 255, 0, 255));

	FSplineOutsideWorld S;
	EXPECT_EQ(S.Spline->testNode.debuggingColor, FColor(169, 7, 228, 255));
	EXPECT_EQ(S.Spline->testNode.distanceAlongSpline, 0.0);
	EXPECT_EQ(S.Spline->minimumNodeDelta, 10.0);
	EXPECT_EQ(S.Spline->PlayerSplineDistance, 0.0f);
	EXPECT_EQ(S.Spline->CurrentNodeData, Defaults);
	EXPECT_TRUE(S.Spline->BehaviorNodes.IsEmpty());
	// The two lines below dereference the component, so a null pointer must end the test here.
	ASSERT_NE(S.Spline->splineComponent, nullptr);
	EXPECT_EQ(S.Spline->splineComponent->GetName(), "Spline");
	EXPECT_EQ(S.Spline->splineComponent->GetOwner(), S.Spline);
	EXPECT_TRUE(S.Spline->PrimaryActorTick.bCanEverTick);
}

TEST(FollowSpline, LinearValuesBlendAndExtrapolateAlongTheEndSegments)
{
	FSplineOutsideWorld S;
	// FOV is 60 + t * 30 with t = key / 1000. Key 250 gives t = 0.25 and 67.5. Keys outside the
	// nodes are not clamped: -500 gives t = -0.5 and 45, and 1500 gives t = 1.5 and 105.
	S.Spline->BehaviorNodes = {Node(0, 60), Node(1000, 90)};
	const float Keys[] = {250.0f, -500.0f, 1500.0f, 0.0f, 1000.0f};
	const double Want[] = {67.5, 45.0, 105.0, 60.0, 90.0};
	for (int32 i = 0; i < 5; ++i)
	{
		const FCameraSplineNodeInterpolatedData& D = S.At(Keys[i]);
		EXPECT_DOUBLE_EQ(D.FOV.data, Want[i]) << "key " << Keys[i];
		EXPECT_EQ(D.FOV.mode, EMode::LINEAR);
		// Values the nodes leave at their defaults stay there.
		EXPECT_DOUBLE_EQ(D.DesiredDistanceToPlayer.data, 500.0) << "key " << Keys[i];
	}
}

TEST(FollowSpline, ConstantValuesHoldTheLowerNodeEvenPastTheLast)
{
	FSplineOutsideWorld S;
	// Only the first node is CONSTANT. The pair (0, 1000) also serves keys at and after 1000, so
	// the 90 of the last node is never reached, not even at key 1000 itself.
	S.Spline->BehaviorNodes = {Node(0, 60, EMode::CONSTANT), Node(1000, 90)};
	for (const float Key : {-500.0f, 0.0f, 250.0f, 999.0f, 1000.0f, 1500.0f})
	{
		const FCameraSplineNodeInterpolatedData& D = S.At(Key);
		EXPECT_EQ(D.FOV.data, 60.0) << "key " << Key;
		EXPECT_EQ(D.FOV.mode, EMode::CONSTANT) << "key " << Key; // a reader sees the value is held
	}
}

TEST(FollowSpline, KeyOnANodeBelongsToTheSegmentAfterIt)
{
	// All values held constant, so the answer names the lower node of the pair.
	FSplineOutsideWorld S;
	// The distinct values 10, 20 and 40 tell which pair was chosen. Key 99.9 still uses (0, 100),
	// while key 100 moves on to (100, 200). No pair starts at the last node, so 200 and 250 stay
	// with (100, 200) and give 20, not 40.
	S.Spline->BehaviorNodes = {Node(0, 10, EMode::CONSTANT), Node(100, 20, EMode::CONSTANT), Node(200, 40, EMode::CONSTANT)};
	struct FCase
	{
		float Key;
		double Want;
	};
	const FCase Cases[] = {{-50.0f, 10}, {0.0f, 10}, {99.9f, 10}, {100.0f, 20}, {199.0f, 20}, {200.0f, 20}, {250.0f, 20}};
	for (const FCase& Case : Cases) EXPECT_EQ(S.At(Case.Key).FOV.data, Case.Want) << "key " << Case.Key;

	// Linear, the last segment extrapolates: at 250, t = 1.5 over (100, 200).
	S.Spline->BehaviorNodes = {Node(0, 10), Node(100, 20), Node(200, 40)};
	EXPECT_DOUBLE_EQ(S.At(250.0f).FOV.data, 50.0);
	// Key 50 lies halfway along the first pair: 10 + 0.5 * 10 = 15.
	EXPECT_DOUBLE_EQ(S.At(50.0f).FOV.data, 15.0);
}

TEST(FollowSpline, FewerThanTwoNodesGiveTheRecordDefaults)
{
	FSplineOutsideWorld S;
	S.Spline->BehaviorNodes = {Node(0, 60), Node(1000, 90)};
	// With two nodes the blend still works: t = 0.5, so 60 + 0.5 * 30 = 75.
	EXPECT_DOUBLE_EQ(S.At(500.0f).FOV.data, 75.0);
	FCameraSplineNode Only = Node(0, 20, EMode::CONSTANT);
	// FOV 20 and pitch -15 both differ from the defaults 75 and 0, so equality with Defaults shows
	// that a lone node's values are not used.
	Only.data.PitchOffset.data = -15;
	S.Spline->BehaviorNodes = {Only};
	EXPECT_EQ(S.At(500.0f), Defaults);
	// An empty list must be accepted as well, without reading a node.
	S.Spline->BehaviorNodes.Empty();
	EXPECT_EQ(S.At(0.0f), Defaults);
}

TEST(FollowSpline, EachValueTakesTheLowerNodesMode)
{
	FCameraSplineNode Lower = Node(0, 60, EMode::LINEAR);
	FCameraSplineNode Upper = Node(100, 80, EMode::CONSTANT);
	// The two values carry opposite modes in each node, so taking the mode from the upper node, or
	// one mode for the whole record, would fail. At 25 of 100, FOV blends to 60 + 0.25 * 20 = 65.
	// PitchOffset stays at -10, where a blend would give -5.
	Lower.data.PitchOffset = FCameraSplineNodeInterpolatedDataType(EMode::CONSTANT, -10);
	Upper.data.PitchOffset = FCameraSplineNodeInterpolatedDataType(EMode::LINEAR, 10);
	const FCameraSplineNodeInterpolatedData D = ACameraFollowSpline::InterpolateSplineNodeData(Lower, Upper, 25.0);
	EXPECT_DOUBLE_EQ(D.FOV.data, 65.0);
	EXPECT_EQ(D.FOV.mode, EMode::LINEAR);
	EXPECT_DOUBLE_EQ(D.PitchOffset.data, -10.0);
	EXPECT_EQ(D.PitchOffset.mode, EMode::CONSTANT);

	// Any mode other than CONSTANT blends.
	Lower.data.FOV.mode = static_cast<EMode>(7);
	EXPECT_DOUBLE_EQ(ACameraFollowSpline::InterpolateSplineNodeData(Lower, Upper, 25.0).FOV.data, 65.0);
}

// Two nodes at one distance would divide by zero; the lower node's values are used.
TEST(FollowSpline, NodesAtTheSameDistanceGiveTheLowerValues)
{
	FSplineOutsideWorld S;
	// The keys lie before, on and after the shared distance, so each side of the pair is covered.
	S.Spline->BehaviorNodes = {Node(100, 60), Node(100, 90)};
	for (const float Key : {0.0f, 100.0f, 300.0f})
	{
		const FCameraSplineNodeInterpolatedData& D = S.At(Key);
		EXPECT_EQ(D.FOV.data, 60.0) << "key " << Key;
		// This value is equal in both nodes, yet a division by the zero distance could still turn
		// it into NaN.
		EXPECT_TRUE(std::isfinite(D.MaxBackupDistance.data));
	}
}

TEST(FollowSpline, TypesAreRegisteredAsScriptsSeeThem)
{
	UClass* Class = ACameraFollowSpline::StaticClass();
	EXPECT_EQ(Class->GetName(), "CameraFollowSpline");
	EXPECT_EQ(Class->GetSuperClass(), AActor::StaticClass());
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Config | CLASS_HasInstancedReference));
	EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Abstract | CLASS_NotPlaceable | CLASS_DefaultToInstanced));
	EXPECT_EQ(Class->GetConfigFileName(), "Engine");

	struct FProp
	{
		const char* Name;
		EPropertyFlags Want;
		EPropertyFlags Not;
	};
	const FProp Props[] = {
		{"splineComponent", CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_ExportObject | CPF_InstancedReference,
		 CPF_BlueprintReadOnly},
		{"BehaviorNodes", CPF_Edit | CPF_BlueprintVisible, CPF_EditConst | CPF_BlueprintReadOnly},
		{"testNode", CPF_Edit | CPF_BlueprintVisible, CPF_EditConst | CPF_BlueprintReadOnly},
		{"minimumNodeDelta", CPF_Edit | CPF_BlueprintVisible, CPF_EditConst | CPF_BlueprintReadOnly},
	};
	// The loop indexes both lists up to 4, so a different count has to stop the test first. Names
	// are compared by index, which makes the registration order part of the check.
	ASSERT_EQ(Class->GetOwnProperties().Num(), 4);
	for (int32 i = 0; i < 4; ++i)
	{
		const FProperty* P = Class->GetOwnProperties()[i];
		EXPECT_EQ(P->GetName(), Props[i].Name);
		EXPECT_TRUE(P->HasAllPropertyFlags(Props[i].Want)) << Props[i].Name;
		// The last three flags are forbidden for each property, in addition to its own list.
		EXPECT_FALSE(P->HasAnyPropertyFlags(Props[i].Not | CPF_Config | CPF_Transient | CPF_SaveGame)) << Props[i].Name;
	}
	// The key and the result of the tick are plain C++ members that reflection cannot find.
	EXPECT_EQ(Class->FindPropertyByName("PlayerSplineDistance"), nullptr);
	EXPECT_EQ(Class->FindPropertyByName("CurrentNodeData"), nullptr);

	UFunction* Check = Class->FindFunctionByName("CheckTestNodeHeight");
	ASSERT_NE(Check, nullptr);
	EXPECT_TRUE(Check->HasAllFunctionFlags(FUNC_Const | FUNC_Native | FUNC_Final | FUNC_Public));
	EXPECT_FALSE(Check->HasAnyFunctionFlags(FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Static));

	struct FStruct
	{
		UScriptStruct* Struct;
		const char* Name;
		int32 Fields;
	};
	const FStruct Structs[] = {
		{FCameraSplineNodeInterpolatedDataType::StaticStruct(), "CameraSplineNodeInterpolatedDataType", 2},
		{FCameraSplineNodeInterpolatedData::StaticStruct(), "CameraSplineNodeInterpolatedData", 9},
		{FCameraSplineNode::StaticStruct(), "CameraSplineNode", 3},
		{FCameraTestNode::StaticStruct(), "CameraTestNode", 3},
	};
	for (const FStruct& S : Structs)
	{
		EXPECT_EQ(S.Struct->GetName(), S.Name);
		// Looking the struct up by name must give the same object as StaticStruct, not merely an
		// equal one.
		EXPECT_EQ(FindStructByName(S.Name), S.Struct);
		EXPECT_EQ(S.Struct->GetOwnProperties().Num(), S.Fields) << S.Name;
		for (const FProperty* P : S.Struct->GetOwnProperties())
			EXPECT_TRUE(P->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible)) << S.Name << "." << P->GetName();
	}
	// The data of the test node is locked in the editor but not marked read-only for Blueprints.
	// The data of an ordinary node stays editable.
	const FProperty* TestData = FCameraTestNode::StaticStruct()->FindPropertyByName("data");
	EXPECT_TRUE(TestData->HasAnyPropertyFlags(CPF_EditConst));
	EXPECT_FALSE(TestData->HasAnyPropertyFlags(CPF_BlueprintReadOnly));
	EXPECT_FALSE(FCameraSplineNode::StaticStruct()->FindPropertyByName("data")->HasAnyPropertyFlags(CPF_EditConst));
	const TArray<FProperty*>& Nine = FCameraSplineNodeInterpolatedData::StaticStruct()->GetOwnProperties();
	const char* Order[] = {"MaxAngleBeforeBackup", "LookAheadDistance", "DesiredDistanceToPlayer",
	                       "PlayerVLookDirectionFactor", "CameraModifierSpeed", "HorizontalFreedom", "FOV",
	                       "MaxBackupDistance", "PitchOffset"};
	for (int32 i = 0; i < 9; ++i) EXPECT_EQ(Nine[i]->GetName(), Order[i]);

	// Script-made records get the same defaults.
	UScriptStruct* Data = FCameraSplineNodeInterpolatedData::StaticStruct();
	// Raw bytes stand in for memory that a script would own. They hold a record only between
	// InitializeStruct and DestroyStruct, and alignas makes the cast below valid.
	alignas(FCameraSplineNodeInterpolatedData) unsigned char Storage[sizeof(FCameraSplineNodeInterpolatedData)];
	Data->InitializeStruct(Storage);
	EXPECT_EQ(*reinterpret_cast<FCameraSplineNodeInterpolatedData*>(Storage), Defaults);
	Data->DestroyStruct(Storage);

	UEnum* Mode = StaticEnum<ECameraSplineInterpolationMode>();
	EXPECT_EQ(Mode->GetName(), "ECameraSplineInterpolationMode");
	ASSERT_EQ(Mode->NumEnums(), 2);
	// Lookup by index gives the name with its enum prefix, while GetNameStringByValue gives the
	// short one.
	EXPECT_EQ(Mode->GetNameByIndex(0).ToString(), "ECameraSplineInterpolationMode::CONSTANT");
	EXPECT_EQ(Mode->GetValueByIndex(1), 1);
	EXPECT_EQ(Mode->GetNameStringByValue(1), "LINEAR");
	EXPECT_EQ(sizeof(ECameraSplineInterpolationMode), 1u);
}
