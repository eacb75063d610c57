// The game's 33 contexts: their order, flags and tuning, and which one the weights choose.
#include "Camera/CameraContexts.h"
#include "Camera/CameraMovementState.h"
#include "CameraContextTestSupport.h"
#include "Testing/EngineTestKit.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
using CSM = CameraStateModifiers;

// Expected values for one context. A row's position is also its expected index in the real table,
// so the lookups below work on positions in this list.
struct FRecordRow
{
	// Written without the "FCCWeights::" prefix that the real records carry; the tests put it in
	// front before comparing.
	const char* Name;
	bool bLook;
	// Compared with what the record's PivotFrameFactor function returns, not with a stored number.
	double FrameFactor;
	// One value stands for both TPC_MaxX and TPC_MaxY, so a context with different limits per axis
	// would need a second column.
	float MaxXY;
};
// The order matters as much as the values: on equal weights the earlier record wins.
// LookAtMamaWeight (index 14) beats LookAtParentsSlideFirstWeight (17) at 2051, and
// SlidingContextWeight (18) beats PreCutscene4ContextWeight (21) at 1. A context added to or moved
// in the real table has to be added or moved here too.
const FRecordRow Records[33] = {
	{"StaticCameraShotTesting", false, 1.0, 1000000.0f},
	{"DefaultCameraSettingsWeight", true, 1.0, 1000000.0f},
	{"NotInMainScene", true, 1.0, 1000000.0f},
	{"RailCamTesting", true, 1.0, 1000000.0f},
	{"WaddlingContextWeight", true, 1.0, 1000000.0f},
	{"HeavyWaddlingContextWeight", true, 1.0, 1000000.0f},
	{"WaddlingContextReturnWeight", true, 1.0, 1000000.0f},
	{"WaddlingNestContextWeight", true, 1.0, 1000000.0f},
	{"WaddlingContextWeightNoRail", false, 1.0, 1000000.0f},
	{"FallContextWeightNoRail", false, 1.0, 1000000.0f},
	{"FallContextWeight", false, 1.0, 1000000.0f},
	{"PetrelFlyover1Weight", false, 1.0, 1000000.0f},
	{"PetrelFlyover2Weight", false, 1.0, 1000000.0f},
	{"PetrelSequenceWeight", false, 1.0, 1000000.0f},
	{"LookAtMamaWeight", false, 1.0, 1000000.0f},
	{"LookAtPapaWeight", false, 1.0, 1000000.0f},
	{"PapaFirstSlideWeight", false, 0.5, 1000000.0f},
	{"LookAtParentsSlideFirstWeight", false, 0.5, 1000000.0f},
	{"SlidingContextWeight", true, 1.0, 30.0f},
	{"HeavySliding1ContextWeight", true, 1.0, 30.0f},
	{"HeavySliding2ContextWeight", true, 1.0, 30.0f},
	{"PreCutscene4ContextWeight", false, 1.0, 1000000.0f},
	{"TimeWorldIntroWeight", false, 1.0, 1000000.0f},
	{"TimeWorldContextWeight", true, 1.0, 10.0f},
	{"CinematicContextWeight", false, 1.0, 1000000.0f},
	{"FlyingContextWeight", false, 1.0, 1000000.0f},
	{"FlyingFreeRoamWeight", false, 1.0, 1000000.0f},
	{"FlyingEndingLookAtBirdsWeight", false, 1.0, 1000000.0f},
	{"FlyingEndingLookAtRocketWeight", false, 1.0, 1000000.0f},
	{"FlyingEndingPower", false, 1.0, 1000000.0f},
	{"FlyingEndingCredits", false, 1.0, 1000000.0f},
	{"BalletContextWeight", false, 1.0, 1000000.0f},
	{"DepressionContextWeight", false, 1.0, 1000000.0f},
};

// Gives the row position for a name without its prefix. It fits CameraContextTable only while both
// lists have the same order, which the first test checks.
int32 IndexOf(const char* Name)
{
	for (int32 i = 0; i < 33; ++i)
		if (FString(Records[i].Name) == Name) return i;
	// No row has this name. The result is used directly as a table index in many checks, so names
	// passed in must be spelled as in Records.
	return -1;
}

// One evaluation of the real table with the given modifiers and primary mapping context.
int32 Winner(FST_CameraMovementState& State, std::initializer_list<CSM> Modifiers, const FString& Mapping)
{
	// Callers pass the same state for case after case, so the modifiers of the previous case have
	// to go first.
	State.modifiers.Empty();
	for (CSM M : Modifiers) State.modifiers.Add(M);
	// The test controller's script compares against this static, so it must be set before the
	// evaluation asks. It has no effect in tests that run without a controller.
	FCameraTestScript::PrimaryMappingContext = Mapping;
	RegisterLiveCameraState(State, nullptr);
	// The first argument is null even in the tests with a running level, so the mapping weights
	// find the controller without it. Each evaluation also leaves the weights in LastWeight, so
	// checks on LastWeight refer to the most recent call.
	EvaluateCameraContexts(nullptr, 1.0f / 60.0f, State);
	// This is the choice made by weight. It can differ from the context in effect when an override
	// is set, as the hold test at the end shows.
	return State.WinningContextIndex;
}
} // namespace

// Walks the real table and Records side by side, straight after a reload and before any
// evaluation, so it sees the records as they are built.
TEST(CameraContextTable, HoldsTheThirtyThreeContextsInOrderWithTheirFlagsAndTuning)
{
	FCameraGlobalsGuard Guard;
	ReloadCameraContexts();
	// Stops the test on a wrong count, because the loop indexes the table up to 32.
	ASSERT_EQ(CameraContextTable.Num(), 33);
	for (int32 i = 0; i < 33; ++i)
	{
		const CameraContext& C = CameraContextTable[i];
		EXPECT_EQ(C.ContextName, FString(TEXT("FCCWeights::")) + Records[i].Name) << i;
		EXPECT_EQ(C.bAllowLookInput, Records[i].bLook) << Records[i].Name;
		// Has to be an ASSERT: the next line calls through this pointer.
		ASSERT_NE(C.PivotFrameFactor, nullptr);
		EXPECT_EQ(C.PivotFrameFactor(), Records[i].FrameFactor) << Records[i].Name;
		EXPECT_EQ(C.TPC_MaxX, Records[i].MaxXY) << Records[i].Name;
		EXPECT_EQ(C.TPC_MaxY, Records[i].MaxXY) << Records[i].Name;
		// From here to the catch-up speed the tuning is the same for all 33 contexts, which is why
		// Records has no columns for it.
		EXPECT_EQ(C.TPC_SpeedX, 12.0f);
		EXPECT_EQ(C.TPC_SpeedY, 12.0f);
		EXPECT_EQ(C.TPC_UntouchedDecaySpeed, 2.0f);
		EXPECT_EQ(C.TPC_UntouchedTimeAngleMultiplier, 4.0f);
		EXPECT_EQ(C.TPC_UntouchedBaseTimeBeforeDecay, 1.0f);
		EXPECT_EQ(C.TPC_UntouchedCameraCatchupSpeed, 1.0f);
		EXPECT_EQ(C.LastWeight, 0.0);
		// A range-for over a braced list needs one common type, so these sixteen rules share a
		// function type. A new rule has to be added to this list by hand to be checked.
		for (auto Rule : {C.YawStiffness, C.YawTarget, C.PitchStiffness, C.PitchTarget, C.RollStiffness, C.RollTarget,
						  C.DistanceStiffness, C.DistanceTarget, C.PivotStiffness, C.HorizontalOffsetStiffness,
						  C.HorizontalOffsetTarget, C.VerticalOffsetStiffness, C.VerticalOffsetTarget, C.FOVStiffness,
						  C.FOVTarget, C.WeightFunction})
		{
			EXPECT_NE(Rule, nullptr) << Records[i].Name;
		}
		EXPECT_NE(C.PivotTarget, nullptr) << Records[i].Name;
	}
}

// Dirties one record by evaluating, then reloads and expects the trace to be gone.
TEST(CameraContextTable, ReloadGivesFreshRecords)
{
	FCameraGlobalsGuard Guard;
	ReloadCameraContexts();
	FST_CameraMovementState State;
	State.modifiers.Add(CSM::LOOK_AT_PAPA);
	RegisterLiveCameraState(State, nullptr);
	EvaluateCameraContexts(nullptr, 1.0f / 60.0f, State);
	// Shows that the evaluation really wrote into the table; without this the zero check after the
	// reload would prove nothing.
	EXPECT_EQ(CameraContextTable[IndexOf("LookAtPapaWeight")].LastWeight, 2050.0);
	ReloadCameraContexts();
	// The count must still be 33, not 66: a reload replaces the records and does not append to
	// them.
	ASSERT_EQ(CameraContextTable.Num(), 33);
	for (const CameraContext& C : CameraContextTable) EXPECT_EQ(C.LastWeight, 0.0);
}

// Without a player controller every input-mapping weight is 0: only the modifiers decide.
TEST(CameraContextTable, WithoutAControllerTheModifiersDecide)
{
	// Puts the table and the camera globals back at the end and clears the live state pointer, so
	// later tests do not see what this one did.
	FCameraGlobalsGuard Guard;
	ReloadCameraContexts();
	FST_CameraMovementState State;
	struct FCase
	{
		// The braces in Cases keep each list's backing array alive as long as Cases itself.
		// Assigning a new braced list to this member later would not, and would leave it dangling.
		std::initializer_list<CSM> Modifiers;
		const char* Winner;
	};
	// Most cases pair the expected winner with a modifier of lower rank, so together they fix the
	// order. For example, Papa alone wins with 2050, Mama beats him with 2051, and the first slide
	// with Papa beats Mama.
	const FCase Cases[] = {
		{{}, "DefaultCameraSettingsWeight"},
		{{CSM::I1_IN_NEST, CSM::WADDLE_WITHOUT_RAIL_CAM, CSM::FLIGHT_FREE_ROAM, CSM::ENDING_FLIGHT_CREDITS},
		 "DefaultCameraSettingsWeight"},
		{{CSM::HEAVY_SLIDE_1, CSM::HEAVY_SLIDE_2}, "DefaultCameraSettingsWeight"}, // not sliding
		{{CSM::LOOK_AT_PAPA}, "LookAtPapaWeight"},
		{{CSM::LOOK_AT_PAPA, CSM::LOOK_AT_MAMA}, "LookAtMamaWeight"},
		{{CSM::LOOK_AT_MAMA, CSM::LOOK_AT_PARENTS_SLIDE_FIRST}, "LookAtMamaWeight"}, // 2051 tie: earlier
		{{CSM::PAPA_FIRST_SLIDE, CSM::LOOK_AT_MAMA}, "PapaFirstSlideWeight"},
		{{CSM::I1_PETREL_LOOK1, CSM::PETREL_SEQUENCE_ANGLE}, "PetrelFlyover1Weight"},
		{{CSM::I1_PETREL_LOOK2, CSM::I1_PETREL_LOOK1}, "PetrelFlyover2Weight"},
		{{CSM::SLOW_RETURN_TO_WADDLE, CSM::I1_PETREL_LOOK2}, "WaddlingContextReturnWeight"},
		{{CSM::TIME_WORLD_INTRO, CSM::SLOW_RETURN_TO_WADDLE, CSM::I1_PETREL_LOOK2}, "TimeWorldIntroWeight"},
	};
	for (const FCase& Case : Cases)
	{
		const int32 Index = Winner(State, Case.Modifiers, TEXT(""));
		EXPECT_EQ(Index, IndexOf(Case.Winner)) << Case.Winner;
		// No override is set here, so the name of the context in effect must agree with the
		// winning index.
		EXPECT_EQ(State.CurrentContextName, FString(TEXT("FCCWeights::")) + Case.Winner);
	}
	// The plain default weight and the fixed negative offsets of the nest and railless weights.
	Winner(State, {}, TEXT(""));
	// This small positive weight makes the default the fallback: it beats every context that
	// weighs 0 or less, but loses to an active mapping, which gives 1.
	EXPECT_EQ(CameraContextTable[IndexOf("DefaultCameraSettingsWeight")].LastWeight, 0.1);
	EXPECT_DOUBLE_EQ(CameraContextTable[IndexOf("WaddlingNestContextWeight")].LastWeight, -0.01);
	EXPECT_DOUBLE_EQ(CameraContextTable[IndexOf("WaddlingContextWeightNoRail")].LastWeight, -0.001);
	EXPECT_EQ(CameraContextTable[IndexOf("PreCutscene4ContextWeight")].LastWeight, 0.0);
}

// Runs the same table inside a started level whose player controller answers the mapping queries,
// so those weights can rise above 0.
class CameraContextTableWithController : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// If the level does not start, the ASSERT below ends SetUp with a fatal failure and the
		// test framework skips the test body.
		Kit.Start(MakeCameraTestLevel("CameraContextWeights"));
		ASSERT_TRUE(Kit.IsRunning()) << *Kit.GetStartError();
		ReloadCameraContexts();
	}
	// Declared before Kit on purpose: members are destroyed in reverse order, so the level is shut
	// down first and the saved globals are put back last.
	FCameraGlobalsGuard Guard;
	FEngineTestKit Kit;
	FST_CameraMovementState State;
};

TEST_F(CameraContextTableWithController, InputMappingAndModifiersRankTheContexts)
{
	struct FCase
	{
		const char* Mapping;
		std::initializer_list<CSM> Modifiers;
		const char* Winner;
	};
	// Without modifiers the mapping alone decides. Each modifier then lifts its context above the
	// plain one: free roam gives 2 against a plain flight, and the ending shots start at 4000.
	// Credits without free roam weigh 0, so the plain flying context keeps winning there.
	const FCase Cases[] = {
		{"IMC_WaddlingMovementContext", {}, "WaddlingContextWeight"},             // 1 over 0.999 and 0.99
		{"IMC_WaddlingMovementContext", {CSM::I1_IN_NEST}, "WaddlingNestContextWeight"},          // 1.04
		{"IMC_WaddlingMovementContext", {CSM::WADDLE_WITHOUT_RAIL_CAM}, "WaddlingContextWeightNoRail"}, // 1.059
		{"IMC_HeavyWaddlingMovementContext", {}, "HeavyWaddlingContextWeight"},
		{"IMC_FallContext", {}, "FallContextWeight"},
		{"IMC_FallContext", {CSM::WADDLE_WITHOUT_RAIL_CAM}, "FallContextWeightNoRail"},
		{"IMC_SlidingMovementContext", {}, "SlidingContextWeight"}, // ties the pre-cutscene weight (0 + 1)
		{"IMC_SlidingMovementContext", {CSM::HEAVY_SLIDE_1}, "HeavySliding1ContextWeight"},
		{"IMC_SlidingMovementContext", {CSM::HEAVY_SLIDE_1, CSM::HEAVY_SLIDE_2}, "HeavySliding2ContextWeight"},
		{"IMC_TimeWorld", {CSM::LOOK_AT_MAMA}, "LookAtMamaWeight"}, // 2051 over 2000
		{"IMC_TimeWorld", {}, "TimeWorldContextWeight"},
		{"IMC_CinematicContext", {}, "CinematicContextWeight"},
		{"IMC_FlyingMovementContext", {}, "FlyingContextWeight"},
		{"IMC_FlyingMovementContext", {CSM::FLIGHT_FREE_ROAM}, "FlyingFreeRoamWeight"},
		{"IMC_FlyingMovementContext", {CSM::ENDING_FLIGHT_CREDITS}, "FlyingContextWeight"},
		{"IMC_FlyingMovementContext", {CSM::FLIGHT_FREE_ROAM, CSM::ENDING_FLIGHT_LOOK_AT_BIRDS}, "FlyingEndingLookAtBirdsWeight"},
		{"IMC_FlyingMovementContext", {CSM::FLIGHT_FREE_ROAM, CSM::ENDING_FLIGHT_LOOK_AT_BIRDS, CSM::ENDING_FLIGHT_LOOK_AT_ROCKET},
		 "FlyingEndingLookAtRocketWeight"},
		{"IMC_FlyingMovementContext", {CSM::FLIGHT_FREE_ROAM, CSM::ENDING_FLIGHT_POWER, CSM::ENDING_FLIGHT_CREDITS},
		 "FlyingEndingCredits"},
		{"IMC_BalletMovementContext", {}, "BalletContextWeight"},
		{"IMC_DepressionContext", {}, "DepressionContextWeight"},
		{"IMC_DepressionContext", {CSM::TIME_WORLD_INTRO}, "TimeWorldIntroWeight"},
	};
	for (const FCase& Case : Cases)
	{
		// Were this true, the plain sliding case would go to PreCutscene4ContextWeight, with 2
		// against 1.
		FCameraTestScript::bPreCutscene4 = false;
		EXPECT_EQ(Winner(State, Case.Modifiers, Case.Mapping), IndexOf(Case.Winner)) << Case.Mapping << " " << Case.Winner;
	}
}

// Checks the numbers behind the ranking. The gaps between them decide which context wins when
// several apply at once.
TEST_F(CameraContextTableWithController, WeightsHaveTheirDocumentedValues)
{
	Winner(State, {}, TEXT("IMC_WaddlingMovementContext"));
	EXPECT_EQ(CameraContextTable[IndexOf("WaddlingContextWeight")].LastWeight, 1.0);
	// Weights with a fractional offset use EXPECT_DOUBLE_EQ, which tolerates a few units in the
	// last place from rounding; whole-number weights are compared exactly.
	EXPECT_DOUBLE_EQ(CameraContextTable[IndexOf("WaddlingNestContextWeight")].LastWeight, 0.99);
	EXPECT_DOUBLE_EQ(CameraContextTable[IndexOf("WaddlingContextWeightNoRail")].LastWeight, 0.999);

	Winner(State, {CSM::I1_IN_NEST}, TEXT("IMC_WaddlingMovementContext"));
	// The modifier adds 0.05 to the 0.99 above, just enough to pass the plain waddling weight of
	// 1.
	EXPECT_DOUBLE_EQ(CameraContextTable[IndexOf("WaddlingNestContextWeight")].LastWeight, 1.04);

	Winner(State, {CSM::WADDLE_WITHOUT_RAIL_CAM}, TEXT("IMC_WaddlingMovementContext"));
	// Here the modifier adds 0.06 to 0.999, which also puts this weight above the nest's 1.04.
	EXPECT_DOUBLE_EQ(CameraContextTable[IndexOf("WaddlingContextWeightNoRail")].LastWeight, 1.059);

	// Credits without free roam weigh nothing; with it 2 x 1003 x 2.
	Winner(State, {CSM::ENDING_FLIGHT_CREDITS}, TEXT("IMC_FlyingMovementContext"));
	EXPECT_EQ(CameraContextTable[IndexOf("FlyingEndingCredits")].LastWeight, 0.0);
	Winner(State, {CSM::ENDING_FLIGHT_CREDITS, CSM::ENDING_FLIGHT_LOOK_AT_BIRDS, CSM::ENDING_FLIGHT_LOOK_AT_ROCKET,
				   CSM::ENDING_FLIGHT_POWER, CSM::FLIGHT_FREE_ROAM},
		   TEXT("IMC_FlyingMovementContext"));
	// All five modifiers are set in this call. Free roam stays at 2, while the ending shots follow
	// the same product with 1000 to 1003 in the middle: 2 x 1000 x 2 = 4000, then steps of 4. The
	// last ending shot in the table therefore wins when several are set.
	EXPECT_EQ(CameraContextTable[IndexOf("FlyingFreeRoamWeight")].LastWeight, 2.0);
	EXPECT_EQ(CameraContextTable[IndexOf("FlyingEndingLookAtBirdsWeight")].LastWeight, 4000.0);
	EXPECT_EQ(CameraContextTable[IndexOf("FlyingEndingLookAtRocketWeight")].LastWeight, 4004.0);
	EXPECT_EQ(CameraContextTable[IndexOf("FlyingEndingPower")].LastWeight, 4008.0);
	EXPECT_EQ(CameraContextTable[IndexOf("FlyingEndingCredits")].LastWeight, 4012.0);

	Winner(State, {}, TEXT("IMC_TimeWorld"));
	// High enough to beat ordinary movement, yet below the look-at weights of 2050 and 2051, so
	// those shots still work under this mapping.
	EXPECT_EQ(CameraContextTable[IndexOf("TimeWorldContextWeight")].LastWeight, 2000.0);

	// Heavy slides need the sliding mapping as well as their modifier.
	Winner(State, {CSM::HEAVY_SLIDE_1, CSM::HEAVY_SLIDE_2}, TEXT("IMC_FallContext"));
	EXPECT_EQ(CameraContextTable[IndexOf("HeavySliding1ContextWeight")].LastWeight, 0.0);
	EXPECT_EQ(CameraContextTable[IndexOf("HeavySliding2ContextWeight")].LastWeight, 0.0);
	Winner(State, {CSM::HEAVY_SLIDE_1, CSM::HEAVY_SLIDE_2}, TEXT("IMC_SlidingMovementContext"));
	// Both are far above the plain sliding weight of 1, and the difference of one lets the second
	// heavy slide win when both modifiers are present.
	EXPECT_EQ(CameraContextTable[IndexOf("HeavySliding1ContextWeight")].LastWeight, 1000.0);
	EXPECT_EQ(CameraContextTable[IndexOf("HeavySliding2ContextWeight")].LastWeight, 1001.0);
}

// The weight is the sliding weight plus 1 if the script says yes: 1 + 1 = 2 wins outright, 1 + 0 =
// 1 only ties with sliding and loses to it, and another mapping with a no gives 0.
TEST_F(CameraContextTableWithController, PreCutscene4AddsTheScriptAnswerToTheSlidingWeight)
{
	FCameraTestScript::bPreCutscene4 = true;
	EXPECT_EQ(Winner(State, {}, TEXT("IMC_SlidingMovementContext")), IndexOf("PreCutscene4ContextWeight"));
	EXPECT_EQ(CameraContextTable[IndexOf("PreCutscene4ContextWeight")].LastWeight, 2.0);
	FCameraTestScript::bPreCutscene4 = false;
	Winner(State, {}, TEXT("IMC_SlidingMovementContext"));
	EXPECT_EQ(CameraContextTable[IndexOf("PreCutscene4ContextWeight")].LastWeight, 1.0);
	Winner(State, {}, TEXT("IMC_FallContext"));
	EXPECT_EQ(CameraContextTable[IndexOf("PreCutscene4ContextWeight")].LastWeight, 0.0);
}

// Compares a frame without modifiers to one with two. A weight that skipped its mapping query when
// its modifier is absent would lower the first count, so moving a modifier test ahead of the query
// breaks this.
TEST_F(CameraContextTableWithController, EveryFrameAsksTheScriptTheSameQuestions)
{
	for (const auto& Modifiers : {std::initializer_list<CSM>{}, std::initializer_list<CSM>{CSM::FLIGHT_FREE_ROAM, CSM::HEAVY_SLIDE_1}})
	{
		// The counter only grows during evaluations, so it is cleared for each set.
		FCameraTestScript::MappingQueries = 0;
		Winner(State, Modifiers, TEXT("IMC_FallContext"));
		// Twenty weights ask by mapping name (the sliding one inside the pre-cutscene weight too).
		EXPECT_EQ(FCameraTestScript::MappingQueries, 20);
	}
}

// Forces two contexts through the override and expects them to leave every eased value untouched,
// to the last bit.
TEST(CameraContextTable, HoldContextsKeepEveryValueWhereItIs)
{
	FCameraGlobalsGuard Guard;
	ReloadCameraContexts();
	FST_CameraMovementState State;
	// Distinct non-zero values, so that easing towards 0 or mixing up two fields would show.
	State.CameraYaw = 33.0;
	State.CameraPitch = -12.0;
	State.CameraRoll = 4.0;
	State.CameraDistance = 640.0;
	State.PivotLocation = FVector(1.0, 2.0, 3.0);
	State.HorizontalPivotOffset = 7.0;
	State.VerticalPivotOffset = 8.0;
	State.CameraFOV = 66.0;
	// A copy, because the evaluations below work on State itself.
	const FST_CameraMovementState Before = State;
	RegisterLiveCameraState(State, nullptr);
	for (const char* Name : {"StaticCameraShotTesting", "CinematicContextWeight"})
	{
		// The override replaces the context that drives the values but not the ranking: the name
		// below is the forced one, while the winning index still points to the default context.
		State.overrideContextTarget = true;
		State.contextOverrideIndex = IndexOf(Name);
		// Three long frames, 0.75 seconds in total, give any pull towards a target time to become
		// visible.
		for (int32 Frame = 0; Frame < 3; ++Frame) EvaluateCameraContexts(nullptr, 0.25f, State);
		EXPECT_EQ(State.CurrentContextName, FString(TEXT("FCCWeights::")) + Name);
		EXPECT_EQ(State.WinningContextIndex, IndexOf("DefaultCameraSettingsWeight"));
		EXPECT_EQ(State.CameraYaw, Before.CameraYaw) << Name;
		EXPECT_EQ(State.CameraPitch, Before.CameraPitch) << Name;
		EXPECT_EQ(State.CameraRoll, Before.CameraRoll) << Name;
		EXPECT_EQ(State.CameraDistance, Before.CameraDistance) << Name;
		EXPECT_EQ(State.PivotLocation, Before.PivotLocation) << Name;
		EXPECT_EQ(State.HorizontalPivotOffset, Before.HorizontalPivotOffset) << Name;
		EXPECT_EQ(State.VerticalPivotOffset, Before.VerticalPivotOffset) << Name;
		EXPECT_EQ(State.CameraFOV, Before.CameraFOV) << Name;
	}
}
