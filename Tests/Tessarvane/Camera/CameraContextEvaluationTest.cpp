// The evaluation on small hand-made tables whose rules record their calls.
#include "Camera/ACT_TessarvaneCameraManager.h"
#include "Camera/CameraComponent.h"
#include "Camera/CameraContexts.h"
#include "Camera/CameraMovementState.h"
#include "CameraContextTestSupport.h"
#include "Testing/EngineTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Values: 0 yaw, 1 pitch, 2 roll, 3 distance, 4 pivot, 5 horizontal offset, 6 vertical offset, 7 field of view.
enum EValue
{
	// These numbers index the second dimension of the rig's Stiffness and Target arrays as well as
	// ValueNames, so the order of the names below must follow the order here.
	Yaw,
	Pitch,
	Roll,
	Distance,
	Pivot,
	HOffset,
	VOffset,
	FOV,
	NumValues
};
const char* const ValueNames[] = {"yaw", "pitch", "roll", "distance", "pivot", "hoffset", "voffset", "fov"};

// Raising this takes more than the number: SetUp adds the records one by one, and a further
// FrameFactor would start at 0 instead of 1.
constexpr int32 NumRecords = 3;

struct FRig
{
	double Weight[NumRecords] = {0.0, 0.0, 0.0};
	double Stiffness[NumRecords][NumValues] = {};
	double Target[NumRecords][NumValues] = {};
	FVector PivotTarget[NumRecords];
	// At 1 the pivot takes the plain path; tests that want the camera-frame path lower it to 0.5.
	double FrameFactor[NumRecords] = {1.0, 1.0, 1.0};
	std::vector<std::string> Calls;

	// Entries read "W0" for a weight, "S0:yaw" and "T0:yaw" for a stiffness or target and "F0" for
	// a frame factor. The negative default leaves out the value's name.
	void Log(const char* Kind, int32 Record, int32 Value = -1)
	{
		Calls.push_back(std::string(Kind) + std::to_string(Record) + (Value >= 0 ? std::string(":") + ValueNames[Value] : ""));
	}
	int32 Count(const std::string& Call) const
	{
		int32 N = 0;
		for (const std::string& C : Calls) N += C == Call ? 1 : 0;
		return N;
	}
};
// Global because the rules are free functions without arguments: this is where they find their
// numbers and leave their log. SetUp replaces it for each test, so nothing carries over.
FRig Rig;

template <int32 R>
double WeightRule()
{
	Rig.Log("W", R);
	return Rig.Weight[R];
}
template <int32 R, int32 V>
double StiffnessRule()
{
	Rig.Log("S", R, V);
	return Rig.Stiffness[R][V];
}
template <int32 R, int32 V>
double TargetRule()
{
	Rig.Log("T", R, V);
	return Rig.Target[R][V];
}
template <int32 R>
FVector PivotTargetRule()
{
	Rig.Log("T", R, Pivot);
	return Rig.PivotTarget[R];
}
template <int32 R>
double FrameFactorRule()
{
	Rig.Log("F", R);
	return Rig.FrameFactor[R];
}

template <int32 R>
CameraContext MakeRecord()
{
	CameraContext C;
	C.ContextName = FString::Printf(TEXT("FCCWeights::Test%d"), R);
	C.WeightFunction = &WeightRule<R>;
	C.YawStiffness = &StiffnessRule<R, Yaw>;
	C.YawTarget = &TargetRule<R, Yaw>;
	C.PitchStiffness = &StiffnessRule<R, Pitch>;
	C.PitchTarget = &TargetRule<R, Pitch>;
	C.RollStiffness = &StiffnessRule<R, Roll>;
	C.RollTarget = &TargetRule<R, Roll>;
	C.DistanceStiffness = &StiffnessRule<R, Distance>;
	C.DistanceTarget = &TargetRule<R, Distance>;
	C.PivotStiffness = &StiffnessRule<R, Pivot>;
	C.PivotTarget = &PivotTargetRule<R>;
	C.HorizontalOffsetStiffness = &StiffnessRule<R, HOffset>;
	C.HorizontalOffsetTarget = &TargetRule<R, HOffset>;
	C.VerticalOffsetStiffness = &StiffnessRule<R, VOffset>;
	C.VerticalOffsetTarget = &TargetRule<R, VOffset>;
	C.FOVStiffness = &StiffnessRule<R, FOV>;
	C.FOVTarget = &TargetRule<R, FOV>;
	C.PivotFrameFactor = &FrameFactorRule<R>;
	// Distinct look tuning per record, to see whose tuning the state gets.
	C.TPC_SpeedX = 10.0f + R;
	C.TPC_MaxY = 100.0f + R;
	C.TPC_UntouchedCameraCatchupSpeed = 0.5f + R;
	C.bAllowLookInput = R == 1;
	return C;
}

// Gives a reference, so tests use it to set a value as well as to read it. The pivot is a vector
// and has no case: asked for it, this would give the field of view, so callers loop over
// ScalarValues.
double& ValueOf(FST_CameraMovementState& S, int32 V)
{
	switch (V)
	{
	case Yaw: return S.CameraYaw;
	case Pitch: return S.CameraPitch;
	case Roll: return S.CameraRoll;
	case Distance: return S.CameraDistance;
	case HOffset: return S.HorizontalPivotOffset;
	case VOffset: return S.VerticalPivotOffset;
	default: return S.CameraFOV;
	}
}
const int32 ScalarValues[] = {Yaw, Pitch, Roll, Distance, HOffset, VOffset, FOV};

class CameraContextEvaluation : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Rig = FRig();
		CameraContextTable.Empty();
		// The order of adding is the record's index, which decides ties and is what
		// WinningContextIndex reports.
		CameraContextTable.Add(MakeRecord<0>());
		CameraContextTable.Add(MakeRecord<1>());
		CameraContextTable.Add(MakeRecord<2>());
		// Every value starts at 0 and every record aims at 100 (pivot (100, 100, 100)) with k = 0.75.
		for (int32 R = 0; R < NumRecords; ++R)
		{
			for (int32 V = 0; V < NumValues; ++V)
			{
				// With k = 0.75, half a second leaves 0.25^0.5 = 0.5 of the way to go, so a value
				// starting at 0 lands on 50.
				Rig.Stiffness[R][V] = 0.75;
				Rig.Target[R][V] = 100.0;
			}
			Rig.PivotTarget[R] = FVector(100.0, 100.0, 100.0);
		}
		State.CameraDistance = 0.0;
		State.CameraFOV = 0.0;
		RegisterLiveCameraState(State, nullptr);
	}

	// Members are built in order and before SetUp, so the guard exists before the global table is
	// replaced, and it is destroyed after State.
	FCameraGlobalsGuard Guard;
	FST_CameraMovementState State;
};
} // namespace

TEST_F(CameraContextEvaluation, HeaviestWinsTiesKeepTheEarlierRecordAndNaNNeverWins)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	struct FCase
	{
		double W0, W1, W2;
		int32 Winner;
	};
	// A record must be strictly heavier than the best so far. In {0.5, NaN, 0.7} the comparison
	// with NaN is false and 0.7 > 0.5 makes it record 2; in {NaN, 1, 2} both comparisons are
	// false, so record 0 stays.
	const FCase Cases[] = {
		{0.0, 0.0, 0.0, 0},    // nothing above record 0
		{0.1, -1.0, 0.05, 0},  //
		{1.0, 2.0, 2.0, 1},    // tie: the earlier record
		{5.0, 7.0, 6.0, 1},    //
		{0.1, -1.0, 5.0, 2},   //
		{0.5, NaN, 0.2, 0},    // not a number never wins
		{0.5, NaN, 0.7, 2},    //
		{NaN, 1.0, 2.0, 0},    // a NaN start is never exceeded
	};
	for (const FCase& Case : Cases)
	{
		Rig.Calls.clear();
		Rig.Weight[0] = Case.W0;
		Rig.Weight[1] = Case.W1;
		Rig.Weight[2] = Case.W2;
		// No case uses 123 as a weight, so a stored weight would show as a changed value here.
		CameraContextTable[0].LastWeight = 123.0;
		EvaluateCameraContexts(nullptr, 0.5f, State);

		EXPECT_EQ(State.WinningContextIndex, Case.Winner) << Case.W0 << " " << Case.W1 << " " << Case.W2;
		EXPECT_EQ(State.CurrentContextName, FString::Printf(TEXT("FCCWeights::Test%d"), Case.Winner));
		EXPECT_EQ(CameraContextTable[0].LastWeight, 123.0); // record 0's weight is never stored
		// NaN is unequal to itself, so a stored NaN needs the isnan branch. W2 is a number in each
		// case, so plain equality does for it below.
		EXPECT_TRUE(CameraContextTable[1].LastWeight == Case.W1 || (std::isnan(Case.W1) && std::isnan(CameraContextTable[1].LastWeight)));
		EXPECT_EQ(CameraContextTable[2].LastWeight, Case.W2);
		for (int32 R = 0; R < NumRecords; ++R) EXPECT_EQ(Rig.Count("W" + std::to_string(R)), 1);
		// Only the winner's rules run.
		for (int32 R = 0; R < NumRecords; ++R)
		{
			// The field of view is the last value evaluated, so a count of 1 also shows that the
			// winner's rules ran to the end.
			EXPECT_EQ(Rig.Count("T" + std::to_string(R) + ":fov"), R == Case.Winner ? 1 : 0);
		}
	}
}

TEST_F(CameraContextEvaluation, RulesRunInTheFixedOrderStiffnessBeforeTarget)
{
	EvaluateCameraContexts(nullptr, 0.5f, State);
	const std::vector<std::string> Expected = {
		"W0", "W1", "W2",                                   //
		"S0:yaw", "T0:yaw", "S0:pitch", "T0:pitch", "S0:roll", "T0:roll", //
		"F0", "S0:pivot", "T0:pivot",                         //
		"S0:distance", "T0:distance", "S0:hoffset", "T0:hoffset", "S0:voffset", "T0:voffset", "S0:fov", "T0:fov"};
	EXPECT_EQ(Rig.Calls, Expected);
}

TEST_F(CameraContextEvaluation, EachValueEasesFrameRateIndependently)
{
	// (1 - 0.75)^0.5 = 0.5: half way in one evaluation of half a second.
	EvaluateCameraContexts(nullptr, 0.5f, State);
	for (int32 V : ScalarValues) EXPECT_EQ(ValueOf(State, V), 50.0) << ValueNames[V];
	EXPECT_EQ(State.PivotLocation, FVector(50.0, 50.0, 50.0));

	// Two evaluations of a quarter second land where one of half a second does.
	FST_CameraMovementState Split;
	Split.CameraDistance = 0.0;
	Split.CameraFOV = 0.0;
	RegisterLiveCameraState(Split, nullptr);
	EvaluateCameraContexts(nullptr, 0.25f, Split);
	EvaluateCameraContexts(nullptr, 0.25f, Split);
	// One quarter second leaves 0.25^0.25 = 0.7071 of the way, so the value goes 0, 29.29, 50. The
	// roots are rounded, hence the tolerance.
	for (int32 V : ScalarValues) EXPECT_NEAR(ValueOf(Split, V), 50.0, 1e-9) << ValueNames[V];
}

TEST_F(CameraContextEvaluation, ScalarsSmoothInDoubleAndThePivotFactorInSinglePrecision)
{
	// Large distances make the rounding of the factor visible.
	const float Dt = 0.1f;
	const double K = 0.9;
	for (int32 V : ScalarValues)
	{
		Rig.Stiffness[0][V] = K;
		// With a target of 0 the result is the factor times the old value, so no other term hides
		// a rounding difference.
		Rig.Target[0][V] = 0.0;
		ValueOf(State, V) = 1.0e7;
	}
	Rig.Stiffness[0][Pivot] = K;
	Rig.PivotTarget[0] = FVector(0.0, 0.0, 0.0);
	State.PivotLocation = FVector(1.0e7, -1.0e7, 3.0e7);
	EvaluateCameraContexts(nullptr, Dt, State);

	const double DoubleFactor = std::pow(1.0 - K, static_cast<double>(Dt));
	const double SingleFactor = static_cast<double>(static_cast<float>(DoubleFactor));
	// Checks the test itself: if both precisions gave the same product here, the comparisons below
	// could not tell them apart.
	ASSERT_NE(DoubleFactor * 1.0e7, SingleFactor * 1.0e7);
	// The frame time is widened from float, not rounded to a shorter decimal.
	ASSERT_NE(std::pow(1.0 - K, 0.1), DoubleFactor);
	for (int32 V : ScalarValues)
	{
		// The old yaw first moves a turn nearer the target of 0.
		const double Old = V == Yaw ? 1.0e7 - 360.0 : 1.0e7;
		EXPECT_EQ(ValueOf(State, V), DoubleFactor * Old) << ValueNames[V];
	}
	EXPECT_EQ(State.PivotLocation.X, SingleFactor * 1.0e7);
	EXPECT_EQ(State.PivotLocation.Y, SingleFactor * -1.0e7);
	EXPECT_EQ(State.PivotLocation.Z, SingleFactor * 3.0e7);
}

TEST_F(CameraContextEvaluation, TeleportCounterSnapsWithoutAskingTheStiffnessThenCountsDown)
{
	State.bDoTeleportCameraToDestinationThisTick = 2;
	for (int32 Pass = 0; Pass < 2; ++Pass)
	{
		// A target that moves each pass: every value lands exactly on it.
		for (int32 V = 0; V < NumValues; ++V) Rig.Target[0][V] = 100.0 + 10.0 * Pass;
		Rig.PivotTarget[0] = FVector(1.0, 2.0, 3.0) * (Pass + 1);
		EvaluateCameraContexts(nullptr, 1.0f / 60.0f, State);
		for (int32 V : ScalarValues) EXPECT_EQ(ValueOf(State, V), 100.0 + 10.0 * Pass) << ValueNames[V];
		EXPECT_EQ(State.PivotLocation, FVector(1.0, 2.0, 3.0) * (Pass + 1));
		// The counter goes 2, 1, 0: each teleporting evaluation takes one off.
		EXPECT_EQ(State.bDoTeleportCameraToDestinationThisTick, 1 - Pass);
	}
	for (const std::string& Call : Rig.Calls) EXPECT_NE(Call[0], 'S') << Call;

	EvaluateCameraContexts(nullptr, 1.0f / 60.0f, State);
	EXPECT_EQ(Rig.Count("S0:yaw"), 1);
	EXPECT_EQ(State.bDoTeleportCameraToDestinationThisTick, 0);

	// A negative count written by a script is brought back to 0 and does not teleport.
	State.bDoTeleportCameraToDestinationThisTick = std::numeric_limits<int32>::min();
	// The smallest int32 is the hardest case, since subtracting 1 from it would overflow. The log
	// still holds the earlier call, so the count below rises to 2.
	EvaluateCameraContexts(nullptr, 1.0f / 60.0f, State);
	EXPECT_EQ(Rig.Count("S0:yaw"), 2);
	EXPECT_EQ(State.bDoTeleportCameraToDestinationThisTick, 0);
}

TEST_F(CameraContextEvaluation, ZeroFrameTimeMovesNothingEvenWhileTeleporting)
{
	for (const int32 Teleport : {0, 3})
	{
		for (int32 V : ScalarValues) ValueOf(State, V) = 40.0;
		State.PivotLocation = FVector(40.0, 40.0, 40.0);
		State.bDoTeleportCameraToDestinationThisTick = Teleport;
		EvaluateCameraContexts(nullptr, 0.0f, State);
		for (int32 V : ScalarValues) EXPECT_EQ(ValueOf(State, V), 40.0) << ValueNames[V] << " teleport " << Teleport;
		EXPECT_EQ(State.PivotLocation, FVector(40.0, 40.0, 40.0));
		// The counter goes down even though nothing moved: 3 becomes 2, so a frame of zero length
		// uses up one teleport.
		EXPECT_EQ(State.bDoTeleportCameraToDestinationThisTick, Teleport > 0 ? Teleport - 1 : 0);
	}
}

TEST(CameraContextYaw, OldYawIsShiftedByAFullTurnTowardTheTarget)
{
	struct FCase
	{
		double Old, Target, Expected;
	};
	const FCase Cases[] = {
		{170.0, -170.0, -190.0}, // through 180, not 340 degrees the other way
		{-170.0, 170.0, 190.0},  //
		{350.0, 0.0, -10.0},     //
		{720.0, 0.0, 360.0},     // one shift only: the yaw is not wrapped otherwise
		{10.0, 20.0, 10.0},      //
		{0.0, 180.0, 0.0},       // tie with old + 360: unshifted wins
		{0.0, -180.0, 0.0},      // tie with old - 360: unshifted wins
	};
	// Of the old yaw and its neighbours a full turn away, the one nearest the target is taken. 170
	// is 340 from -170, while 170 - 360 = -190 is 20 from it.
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(CameraUnwrapYaw(Case.Old, Case.Target), Case.Expected) << Case.Old << " -> " << Case.Target;
	}
	// Comparisons with NaN are false, so no shift is taken and the yaw stays as it was.
	EXPECT_EQ(CameraUnwrapYaw(30.0, std::numeric_limits<double>::quiet_NaN()), 30.0);
}

TEST_F(CameraContextEvaluation, YawTurnsTheShortWayRoundAndMayRunPast180)
{
	State.CameraYaw = 170.0;
	Rig.Target[0][Yaw] = -170.0;
	EvaluateCameraContexts(nullptr, 0.5f, State);
	EXPECT_EQ(State.CameraYaw, -180.0); // half way from -190 to -170
	// The other values are not unwrapped.
	State.CameraPitch = 170.0;
	Rig.Target[0][Pitch] = -170.0;
	EvaluateCameraContexts(nullptr, 0.5f, State);
	// Half way from 170 to -170 in a straight line is 0, the long way round.
	EXPECT_EQ(State.CameraPitch, 0.0);
}

TEST_F(CameraContextEvaluation, OverrideTakesTheRulesButNotTheTuningOfAnotherRecord)
{
	Rig.Weight[1] = 1.0;
	// The negative targets set the override apart from the weighted winner, which aims at 100: 0
	// eased half way gives -50 here and 50 there.
	for (int32 V = 0; V < NumValues; ++V) Rig.Target[2][V] = -100.0;
	Rig.PivotTarget[2] = FVector(-100.0, -100.0, -100.0);
	State.overrideContextTarget = true;
	State.contextOverrideIndex = 2;
	EvaluateCameraContexts(nullptr, 0.5f, State);

	EXPECT_EQ(State.CurrentContextName, "FCCWeights::Test2");
	// The index reports the weighted winner while the name reports the record whose rules ran. The
	// tuning follows the index: 10 + 1 = 11.
	EXPECT_EQ(State.WinningContextIndex, 1);
	EXPECT_EQ(State.TPC_SpeedX, 11.0f);
	EXPECT_EQ(State.TPC_MaxY, 101.0f);
	EXPECT_EQ(State.TPC_UntouchedCameraCatchupSpeed, 1.5f);
	for (int32 V : ScalarValues) EXPECT_EQ(ValueOf(State, V), -50.0) << ValueNames[V];
	EXPECT_EQ(State.PivotLocation, FVector(-50.0, -50.0, -50.0));
	EXPECT_EQ(Rig.Count("T1:yaw"), 0);
	EXPECT_EQ(Rig.Count("F2"), 1);

	// An index outside the table, or the flag cleared, leaves the weighted winner in charge.
	for (const auto& [bFlag, Index] : {std::pair{true, -1}, std::pair{true, 3}, std::pair{false, 2}})
	{
		State.overrideContextTarget = bFlag;
		State.contextOverrideIndex = Index;
		EvaluateCameraContexts(nullptr, 0.5f, State);
		EXPECT_EQ(State.CurrentContextName, "FCCWeights::Test1") << bFlag << " " << Index;
		EXPECT_EQ(State.WinningContextIndex, 1);
	}
}

TEST_F(CameraContextEvaluation, CameraFramePivotWithoutAPlayerCameraStopsAfterTheAngles)
{
	// The factor of 0.5 asks for the pivot to be eased in the camera's frame, and the null manager
	// offers no camera for it. The angles come earlier in the order and are done by then; the
	// pivot and what follows keep their 0.
	Rig.FrameFactor[0] = 0.5;
	EvaluateCameraContexts(nullptr, 0.5f, State);
	EXPECT_EQ(State.CameraYaw, 50.0);
	EXPECT_EQ(State.CameraPitch, 50.0);
	EXPECT_EQ(State.CameraRoll, 50.0);
	EXPECT_EQ(State.PivotLocation, FVector(0.0, 0.0, 0.0));
	EXPECT_EQ(State.CameraDistance, 0.0);
	EXPECT_EQ(State.HorizontalPivotOffset, 0.0);
	EXPECT_EQ(State.VerticalPivotOffset, 0.0);
	EXPECT_EQ(State.CameraFOV, 0.0);
	EXPECT_EQ(Rig.Count("T0:pivot"), 0);
	EXPECT_EQ(Rig.Count("T0:fov"), 0);

	// While teleporting the plain path runs whatever the factor, and the counter is lowered.
	State.bDoTeleportCameraToDestinationThisTick = 1;
	EvaluateCameraContexts(nullptr, 0.5f, State);
	EXPECT_EQ(State.PivotLocation, FVector(100.0, 100.0, 100.0));
	EXPECT_EQ(State.CameraFOV, 100.0);
	EXPECT_EQ(State.bDoTeleportCameraToDestinationThisTick, 0);
}

TEST_F(CameraContextEvaluation, EmptyTableLeavesTheStateAlone)
{
	// With no records there is not even a record 0 to fall back on, so yaw and name stay as they
	// were.
	CameraContextTable.Empty();
	State.CameraYaw = 12.0;
	EvaluateCameraContexts(nullptr, 0.5f, State);
	EXPECT_EQ(State.CameraYaw, 12.0);
	EXPECT_TRUE(State.CurrentContextName.IsEmpty());
}

// The camera-frame path: the sideways axis of the "Player" camera eases with the stiffness times
// the frame factor, forward and up with the plain stiffness.
TEST_F(CameraContextEvaluation, CameraFramePivotEasesTheSidewaysAxisAtItsOwnRate)
{
	FEngineTestKit Kit(MakeCameraTestLevel("CameraFramePivot"));
	ASSERT_TRUE(Kit.IsRunning()) << *Kit.GetStartError();
	auto* Manager = Kit.FindActor<AACT_TessarvaneCameraManager>("CameraManager");
	ASSERT_NE(Manager, nullptr);
	UCameraComponent* PlayerCamera = nullptr;
	ASSERT_TRUE(Manager->GetCamera(TEXT("Player"), PlayerCamera));

	// The factor scales the stiffness: 0.75 * 0.5 = 0.375, so 0.625^0.5 = 0.7906 of the way is
	// left on the sideways axis, which reaches 20.94 where the others reach 50.
	Rig.FrameFactor[0] = 0.5;
	const double Fast = 0.5;                         // (1 - 0.75)^0.5
	const double Slow = std::sqrt(1.0 - 0.75 * 0.5); // (1 - 0.375)^0.5
	struct FCase
	{
		double CameraYaw;
		FVector Expected;
	};
	const FCase Cases[] = {
		{0.0, FVector(100.0 - 100.0 * Fast, 100.0 - 100.0 * Slow, 100.0 - 100.0 * Fast)},
		{90.0, FVector(100.0 - 100.0 * Slow, 100.0 - 100.0 * Fast, 100.0 - 100.0 * Fast)},
	};
	for (const FCase& Case : Cases)
	{
		// At yaw 0 the camera's sideways axis is world Y, at 90 it lies along world X, so the slow
		// axis changes between the cases while Z stays fast.
		PlayerCamera->SetWorldRotation(FRotator(0.0, Case.CameraYaw, 0.0));
		State.PivotLocation = FVector(0.0, 0.0, 0.0);
		// Started from 0 again so that both cases end at 50; carried over, the second would reach
		// 75.
		State.CameraDistance = 0.0;
		Rig.Calls.clear();
		EvaluateCameraContexts(Manager, 0.5f, State);
		EXPECT_NEAR(State.PivotLocation.X, Case.Expected.X, 1e-9) << Case.CameraYaw;
		EXPECT_NEAR(State.PivotLocation.Y, Case.Expected.Y, 1e-9) << Case.CameraYaw;
		EXPECT_NEAR(State.PivotLocation.Z, Case.Expected.Z, 1e-9) << Case.CameraYaw;
		// The plain path makes one call of each kind; here the stiffness is asked three times and
		// the factor twice, while the target is read once, so all axes aim at the same point.
		EXPECT_EQ(Rig.Count("S0:pivot"), 3);
		EXPECT_EQ(Rig.Count("F0"), 2);
		EXPECT_EQ(Rig.Count("T0:pivot"), 1);
		EXPECT_EQ(State.CameraDistance, 50.0); // the evaluation goes on after the pivot
	}
}
