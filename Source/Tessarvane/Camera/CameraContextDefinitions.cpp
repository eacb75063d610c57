// The 33 camera contexts of the game, in table order (the order is the override index).
#include "Camera/CameraContextRules.h"
#include "Camera/CameraContexts.h"
#include "Camera/CameraMovementState.h"
#include "Camera/LookAtTargeting.h"

#include <bit>

namespace
{
using namespace CameraContextRules;
using State = FST_CameraMovementState;

// ---- Building blocks: every rule must be a plain function, so constants and parameterised rules are
// instantiated as templates. Not every compiler takes a double as a template argument, so a value
// travels as its bit pattern and comes back unchanged.

constexpr uint64 Bits(double Value) { return std::bit_cast<uint64>(Value); }
constexpr double FromBits(uint64 Value) { return std::bit_cast<double>(Value); }

// A rule takes no arguments, so the number has to be part of the function's type: each distinct
// value gets its own instantiation, whose address can stand in a rule slot.
template <uint64 Value>
double Constant()
{
	return FromBits(Value);
}

// A target that answers the field's current value, so the value stays where it is.
template <double State::*Field>
double Hold()
{
	// Built once, on the first call, and read only while no live state is registered; the rule
	// then answers the field's default value.
	static const State Defaults;
	return GLiveCameraState ? GLiveCameraState->*Field : Defaults.*Field;
}

// Vector counterpart of Hold, needed because Hold accepts only double members. Without a live
// state it answers the origin.
FVector HoldPivot()
{
	return GLiveCameraState ? GLiveCameraState->PivotLocation : FVector(0.0, 0.0, 0.0);
}

// Binds the three arguments of CloseRange in advance, so that one formula can fill many slots of
// the table with different numbers.
template <uint64 Range, uint64 Factor, uint64 Offset>
double CloseRangeRule()
{
	return CloseRange(FromBits(Range), FromBits(Factor), FromBits(Offset));
}

// Being constexpr, it can pass through Bits into a template argument, just like a literal.
constexpr double OneSeventh = 1.0 / 7.0;

// Look-at rotations are single precision; the camera widens them and may add a constant.
template <LookAtTargets Target, uint64 Add = Bits(0.0)>
double ToTargetYaw()
{
	// Add is applied after widening, in double precision. Its default is the bit pattern of 0.0,
	// which leaves the angle unchanged.
	return static_cast<double>(LookAtRotationToTarget(Target).Yaw) + FromBits(Add);
}
template <LookAtTargets Target, uint64 Add = Bits(0.0)>
double ToTargetPitch()
{
	return static_cast<double>(LookAtRotationToTarget(Target).Pitch) + FromBits(Add);
}
template <LookAtTargets Target, uint64 Add = Bits(0.0)>
double FromPivotYaw()
{
	return static_cast<double>(LookAtRotationFromPivot(Target).Yaw) + FromBits(Add);
}
template <LookAtTargets Target, uint64 Add = Bits(0.0)>
double FromPivotPitch()
{
	return static_cast<double>(LookAtRotationFromPivot(Target).Pitch) + FromBits(Add);
}
template <LookAtTargets Target, uint64 Add = Bits(0.0)>
double FromPivotSplineYaw()
{
	// The sum is not wrapped back into a half-turn range here: a look-at yaw of 170 with Add = 20
	// answers 190.
	return static_cast<double>(LookAtRotationFromPivotSpline(Target).Yaw) + FromBits(Add);
}
template <LookAtTargets Target, uint64 Add = Bits(0.0)>
double FromPivotSplinePitch()
{
	return static_cast<double>(LookAtRotationFromPivotSpline(Target).Pitch) + FromBits(Add);
}

double PhysicsPitchCappedPlus20()
{
	// The 20 is added after PhysicsPitchCapped has returned, so its cap is not applied again to
	// the sum.
	return PhysicsPitchCapped() + 20.0;
}

// ---- Weights.

// M(x): 1 when the live state holds the modifier.
double M(CameraStateModifiers Modifier)
{
	// The null test must come first. With no live state registered every modifier counts as absent
	// and the answer is 0.
	return GLiveCameraState && GLiveCameraState->modifiers.Contains(Modifier) ? 1.0 : 0.0;
}

// I(name): 1 when the player controller's script reports the mapping context as the primary one.
double I(const TCHAR* MappingContext)
{
	return QueryPrimaryMappingContext(MappingContext);
}

// A weight that is all or nothing. The values given in the table rank the contexts when several
// modifiers are set at once: 2101 outweighs 2100.
template <CameraStateModifiers Modifier, uint64 Value>
double IfModifier()
{
	return M(Modifier) > 0.0 ? FromBits(Value) : 0.0;
}

double WeightWaddling() { return I(TEXT("IMC_WaddlingMovementContext")); }
double WeightHeavyWaddling() { return I(TEXT("IMC_HeavyWaddlingMovementContext")); }
double WeightWaddlingNest()
{
	// In the nest while waddling this is 0.05 + 1 - 0.01 = 1.04, just above the 1 of plain
	// waddling. Without the modifier it is 0.99, just below. With the modifier but another mapping
	// context it is 0.04, still under the constant 0.1 of the default context.
	return IfModifier<CameraStateModifiers::I1_IN_NEST, Bits(0.05)>() + I(TEXT("IMC_WaddlingMovementContext")) - 0.01;
}
double WeightWaddlingNoRail()
{
	// With the modifier while waddling this is 0.06 + 1 - 0.001 = 1.059, above both plain waddling
	// (1) and the nest (1.04). Without the modifier it is 0.999 and plain waddling stays ahead.
	return IfModifier<CameraStateModifiers::WADDLE_WITHOUT_RAIL_CAM, Bits(0.06)>() + I(TEXT("IMC_WaddlingMovementContext")) -
		   0.001;
}
double WeightFallNoRail()
{
	// The same margins against WeightFall: 1.059 with the modifier, 0.999 without it, and 0.059
	// when the modifier is set but the fall context is not primary.
	return IfModifier<CameraStateModifiers::WADDLE_WITHOUT_RAIL_CAM, Bits(0.06)>() + I(TEXT("IMC_FallContext")) - 0.001;
}
double WeightFall() { return I(TEXT("IMC_FallContext")); }
double WeightSliding() { return I(TEXT("IMC_SlidingMovementContext")); }

// The sliding query is made whether or not the modifier is set, so every frame asks the script the
// same questions.
template <CameraStateModifiers Modifier, uint64 Value>
double WeightHeavySliding()
{
	// Stored in a local before the modifier is tested; placed behind the && it would be skipped
	// whenever the modifier is absent.
	const bool bSliding = I(TEXT("IMC_SlidingMovementContext")) != 0.0;
	return M(Modifier) > 0.0 && bSliding ? FromBits(Value) : 0.0;
}

double WeightPreCutscene4()
{
	bool bPreCutscene4 = false;
	// When the question cannot be answered the weight is 0 and the sliding query is not made, so
	// sliding alone cannot raise this context.
	if (!QueryIsPreCutscene4(bPreCutscene4))
	{
		return 0.0;
	}
	// The flag and sliding add up: both give 2, which outweighs the 1 of the plain sliding
	// context; either one alone gives 1.
	return (bPreCutscene4 ? 1.0 : 0.0) + I(TEXT("IMC_SlidingMovementContext"));
}

// 2000 lies above the heavy slides (1000 and 1001) but below the modifier contexts from 2050
// upward, so those can still take over in this mapping context.
double WeightTimeWorld() { return 2000.0 * I(TEXT("IMC_TimeWorld")); }
double WeightCinematic() { return I(TEXT("IMC_CinematicContext")); }
double WeightFlying() { return I(TEXT("IMC_FlyingMovementContext")); }
// A product, so both conditions must hold: 2 x 1 x 1 = 2 outweighs plain flying at 1, and either
// one missing gives 0. The query runs even when the modifier is absent.
double WeightFlyingFreeRoam() { return 2.0 * M(CameraStateModifiers::FLIGHT_FREE_ROAM) * I(TEXT("IMC_FlyingMovementContext")); }

// The ending flights only count while free roam does; F is recomputed, with its own query, each time.
template <CameraStateModifiers Modifier, uint64 Value>
double WeightEndingFlight()
{
	// For a Value of 1000 this is 2 x 1000 x 2 = 4000, and each step of 1 in Value adds 4, so 1003
	// gives 4012. Without free roam or the flying context the product is 0.
	return 2.0 * IfModifier<Modifier, Value>() * WeightFlyingFreeRoam();
}

double WeightBallet() { return I(TEXT("IMC_BalletMovementContext")); }
double WeightDepression() { return I(TEXT("IMC_DepressionContext")); }

// ---- Records.

enum class ELookTuning
{
	// Leaves TPC_MaxX and TPC_MaxY as CameraContext initialises them.
	Default,
	Maxima30,
	Maxima10
};

// Filled by position from the braces in the table, so the member order here is the column order
// there. Most members share one type: swapping a stiffness with its target, or two pairs, still
// compiles. A row cut short leaves the remaining rules null.
struct FRuleRow
{
	FCameraScalarRule YawStiffness, YawTarget;
	FCameraScalarRule PitchStiffness, PitchTarget;
	FCameraScalarRule RollStiffness, RollTarget;
	FCameraScalarRule DistanceStiffness, DistanceTarget;
	FCameraScalarRule PivotStiffness;
	// The one rule in the row that answers a vector. A scalar rule that slips into this column is
	// rejected by the compiler, which helps to find a shifted row.
	FCameraVectorRule PivotTarget;
	FCameraScalarRule HorizontalOffsetStiffness, HorizontalOffsetTarget;
	FCameraScalarRule VerticalOffsetStiffness, VerticalOffsetTarget;
	FCameraScalarRule FOVStiffness, FOVTarget;
};

// Appends one context and copies every rule out of the row, so the row may be a temporary that
// ends with the call.
void Add(TArray<CameraContext>& Table, const TCHAR* Name, FCameraScalarRule Weight, bool bAllowLookInput,
		 FCameraScalarRule PivotFrameFactor, ELookTuning Tuning, const FRuleRow& Rules)
{
	// The reference points into the array's storage and would dangle after another append that
	// reallocates, so it must not outlive this call.
	CameraContext& Context = Table.AddDefaulted_GetRef();
	// Name is stored with a prefix: "FlyingEndingPower" becomes "FCCWeights::FlyingEndingPower".
	// Code that looks a context up by name needs the full form.
	Context.ContextName = FString(TEXT("FCCWeights::")) + Name;
	Context.WeightFunction = Weight;
	Context.bAllowLookInput = bAllowLookInput;
	Context.PivotFrameFactor = PivotFrameFactor;
	if (Tuning == ELookTuning::Maxima30)
	{
		Context.TPC_MaxX = 30.0f;
		Context.TPC_MaxY = 30.0f;
	}
	else if (Tuning == ELookTuning::Maxima10)
	{
		Context.TPC_MaxX = 10.0f;
		Context.TPC_MaxY = 10.0f;
	}
	Context.YawStiffness = Rules.YawStiffness;
	Context.YawTarget = Rules.YawTarget;
	Context.PitchStiffness = Rules.PitchStiffness;
	Context.PitchTarget = Rules.PitchTarget;
	Context.RollStiffness = Rules.RollStiffness;
	Context.RollTarget = Rules.RollTarget;
	Context.DistanceStiffness = Rules.DistanceStiffness;
	Context.DistanceTarget = Rules.DistanceTarget;
	Context.PivotStiffness = Rules.PivotStiffness;
	Context.PivotTarget = Rules.PivotTarget;
	Context.HorizontalOffsetStiffness = Rules.HorizontalOffsetStiffness;
	Context.HorizontalOffsetTarget = Rules.HorizontalOffsetTarget;
	Context.VerticalOffsetStiffness = Rules.VerticalOffsetStiffness;
	Context.VerticalOffsetTarget = Rules.VerticalOffsetTarget;
	Context.FOVStiffness = Rules.FOVStiffness;
	Context.FOVTarget = Rules.FOVTarget;
}

// Short names for the table below.
#define K(V) &Constant<Bits(V)>
// Field must be a double member of the state, given by its bare name.
#define HOLD(Field) &Hold<&State::Field>
#define CR(R, F, O) &CloseRangeRule<Bits(R), Bits(F), Bits(O)>
using LT = LookAtTargets;
using CSM = CameraStateModifiers;

// Every value held with stiffness 1: while such a context wins the camera stays exactly where the
// player's scripts put it.
const FRuleRow HoldEverything = {
	K(1.0), HOLD(CameraYaw),      K(1.0), HOLD(CameraPitch),           K(1.0), HOLD(CameraRoll),
	K(1.0), HOLD(CameraDistance), K(1.0), &HoldPivot,                  K(1.0), HOLD(HorizontalPivotOffset),
	K(1.0), HOLD(VerticalPivotOffset), K(1.0), HOLD(CameraFOV)};
} // namespace

// Builds a fresh table on each call. Since a context's position is its override index, inserting
// or reordering entries shifts the index of those behind; appending at the end does not.
TArray<CameraContext> MakeCameraContexts()
{
	TArray<CameraContext> T;
	// Avoids regrowth while the table fills. A differing number would cost only time or memory,
	// not correctness.
	T.Reserve(33);
	const ELookTuning Default = ELookTuning::Default;

	//   name, weight, look input, pivot frame factor, look tuning,
	//   { yaw, pitch, roll, distance, pivot, horizontal offset, vertical offset, field of view } as stiffness, target
	Add(T, TEXT("StaticCameraShotTesting"), K(0.0), false, K(1.0), Default, HoldEverything);
	// The constant 0.1 is a floor: it outweighs contexts at 0 as well as the small remainders,
	// such as 0.04 or 0.059, that some weights keep when their mapping context is not primary.
	Add(T, TEXT("DefaultCameraSettingsWeight"), K(0.1), true, K(1.0), Default,
		{K(1.0), HOLD(CameraYaw), K(1.0), HOLD(CameraPitch), K(1.0), K(0.0), K(1.0), &GroundAngleDistance,
		 K(0.9), &PawnLocation, K(1.0), HOLD(HorizontalPivotOffset), K(1.0), HOLD(VerticalPivotOffset), K(1.0),
		 HOLD(CameraFOV)});
	// A constant weight of 0 can never outweigh the default context's 0.1.
	Add(T, TEXT("NotInMainScene"), K(0.0), true, K(1.0), Default,
		{K(1.0), &InputYaw, K(0.9), &InputPitch, K(1.0), K(0.0), K(1.0), &GroundAngleDistance, K(0.99),
		 &PawnLocation, K(1.0), CR(300.0, 0.1, 0.0), K(1.0), CR(300.0, OneSeventh, 100.0), K(0.9), K(75.0)});
	Add(T, TEXT("RailCamTesting"), K(0.0), true, K(1.0), Default,
		{K(0.9), &FromPivotSplineYaw<LT::PLAYER>, K(0.9), &FromPivotSplinePitch<LT::PLAYER>, K(0.8), &WaddleRoll,
		 K(1.0), K(0.001), K(0.99), &RailPivot, K(1.0), HOLD(HorizontalPivotOffset), K(1.0),
		 HOLD(VerticalPivotOffset), K(1.0), &RailFOV});
	// The rail rows turn the view from the pivot toward the player and shrink the distance to
	// 0.001, close to zero but not zero.
	Add(T, TEXT("WaddlingContextWeight"), &WeightWaddling, true, K(1.0), Default,
		{K(0.9), &FromPivotSplineYaw<LT::PLAYER>, K(0.9), &FromPivotSplinePitch<LT::PLAYER>, K(0.8), &WaddleRoll,
		 K(1.0), K(0.001), K(0.99), &RailPivot, K(1.0), K(0.0), K(1.0), K(0.0), K(0.8), &RailFOV});
	// Uses the same rules as the waddling row and differs only in its weight; a change to one row
	// usually belongs in the other too.
	Add(T, TEXT("HeavyWaddlingContextWeight"), &WeightHeavyWaddling, true, K(1.0), Default,
		{K(0.9), &FromPivotSplineYaw<LT::PLAYER>, K(0.9), &FromPivotSplinePitch<LT::PLAYER>, K(0.8), &WaddleRoll,
		 K(1.0), K(0.001), K(0.99), &RailPivot, K(1.0), K(0.0), K(1.0), K(0.0), K(0.8), &RailFOV});
	// Same targets as plain waddling, but with looser stiffness for yaw, pitch, distance, pivot
	// and offsets. At 2115 it outweighs the other modifier contexts in the 2000s.
	Add(T, TEXT("WaddlingContextReturnWeight"), &IfModifier<CSM::SLOW_RETURN_TO_WADDLE, Bits(2115.0)>, true, K(1.0), Default,
		{K(0.8), &FromPivotSplineYaw<LT::PLAYER>, K(0.8), &FromPivotSplinePitch<LT::PLAYER>, K(0.8), &WaddleRoll,
		 K(0.95), K(0.001), K(0.8), &RailPivot, K(0.8), K(0.0), K(0.8), K(0.0), K(0.8), &RailFOV});
	// Differs from plain waddling only in its weight and in the field of view stiffness, 1.0
	// instead of 0.8.
	Add(T, TEXT("WaddlingNestContextWeight"), &WeightWaddlingNest, true, K(1.0), Default,
		{K(0.9), &FromPivotSplineYaw<LT::PLAYER>, K(0.9), &FromPivotSplinePitch<LT::PLAYER>, K(0.8), &WaddleRoll,
		 K(1.0), K(0.001), K(0.99), &RailPivot, K(1.0), K(0.0), K(1.0), K(0.0), K(1.0), &RailFOV});
	// Without the rail the camera follows the pawn: yaw from its facing, a fixed pitch of -13 and
	// a distance of 1300, with look input off.
	Add(T, TEXT("WaddlingContextWeightNoRail"), &WeightWaddlingNoRail, false, K(1.0), Default,
		{K(0.8), &PawnFacingYaw, K(0.9), K(-13.0), K(0.8), &WaddleRoll, K(1.0), K(1300.0), K(0.99), &PawnLocation,
		 K(1.0), CR(300.0, 0.1, 40.0), K(1.0), CR(1500.0, OneSeventh, 250.0), K(0.9), K(60.0)});
	// The row equals the one above, so passing between waddling and falling without the rail
	// changes no target.
	Add(T, TEXT("FallContextWeightNoRail"), &WeightFallNoRail, false, K(1.0), Default,
		{K(0.8), &PawnFacingYaw, K(0.9), K(-13.0), K(0.8), &WaddleRoll, K(1.0), K(1300.0), K(0.99), &PawnLocation,
		 K(1.0), CR(300.0, 0.1, 40.0), K(1.0), CR(1500.0, OneSeventh, 250.0), K(0.9), K(60.0)});
	Add(T, TEXT("FallContextWeight"), &WeightFall, false, K(1.0), Default,
		{K(0.9), &FromPivotSplineYaw<LT::PLAYER>, K(0.9), &FromPivotSplinePitch<LT::PLAYER>, K(0.8), &WaddleRoll,
		 K(1.0), K(0.001), K(0.99), &RailPivot, K(1.0), K(0.0), K(1.0), K(0.0), K(1.0), &RailFOV});
	// The three petrel contexts rank by weight when their modifiers overlap: flyover 2 (2101),
	// then flyover 1 (2100), then the sequence (2099).
	Add(T, TEXT("PetrelFlyover1Weight"), &IfModifier<CSM::I1_PETREL_LOOK1, Bits(2100.0)>, false, K(1.0), Default,
		{K(0.7), &ToTargetYaw<LT::I1_PETREL_FLYOVER1>, K(0.7), &ToTargetPitch<LT::I1_PETREL_FLYOVER1>, K(0.8),
		 K(0.0), K(0.8), K(800.0), K(0.8), &PawnLocation, K(1.0), CR(300.0, 0.1, 40.0), K(1.0),
		 CR(300.0, OneSeventh, 100.0), K(0.8), K(75.0)});
	Add(T, TEXT("PetrelFlyover2Weight"), &IfModifier<CSM::I1_PETREL_LOOK2, Bits(2101.0)>, false, K(1.0), Default,
		{K(0.9), &ToTargetYaw<LT::I1_PETREL_FLYOVER2>, K(0.9), &ToTargetPitch<LT::I1_PETREL_FLYOVER2>, K(0.8),
		 K(0.0), K(0.9), &GroundAngleDistance, K(0.99), &PawnLocation, K(1.0), CR(300.0, 0.1, 40.0), K(1.0),
		 CR(300.0, OneSeventh, 100.0), K(0.9), K(75.0)});
	Add(T, TEXT("PetrelSequenceWeight"), &IfModifier<CSM::PETREL_SEQUENCE_ANGLE, Bits(2099.0)>, false, K(1.0), Default,
		{K(0.9), &FromPivotYaw<LT::PLAYER>, K(0.9), &FromPivotPitch<LT::PLAYER>, K(0.8), K(0.0), K(0.9),
		 &GroundAngleDistance, K(0.99), &PetrelSequencePivot, K(1.0), CR(300.0, 0.1, 40.0), K(1.0),
		 CR(300.0, OneSeventh, 100.0), K(0.9), K(75.0)});
	// With both parents' modifiers set, 2051 puts this view ahead of LookAtPapaWeight at 2050.
	Add(T, TEXT("LookAtMamaWeight"), &IfModifier<CSM::LOOK_AT_MAMA, Bits(2051.0)>, false, K(1.0), Default,
		{K(0.9), &ToTargetYaw<LT::MAMA_PENGUIN>, K(0.9), &ToTargetPitch<LT::MAMA_PENGUIN>, K(0.8), K(0.0), K(0.9),
		 &GroundAngleDistance, K(0.99), &PawnLocation, K(1.0), CR(300.0, 0.1, 40.0), K(1.0),
		 CR(300.0, OneSeventh, 100.0), K(0.9), K(75.0)});
	// The -18 is added to the look-at pitch: a pitch of 5 becomes a target of -13.
	Add(T, TEXT("LookAtPapaWeight"), &IfModifier<CSM::LOOK_AT_PAPA, Bits(2050.0)>, false, K(1.0), Default,
		{K(0.9), &FromPivotSplineYaw<LT::PAPA_PENGUIN>, K(0.9), &FromPivotSplinePitch<LT::PAPA_PENGUIN, Bits(-18.0)>,
		 K(0.8), K(0.0), K(0.9), K(300.0), K(0.99), &RailPivot, K(1.0), CR(300.0, 0.1, 40.0), K(1.0),
		 CR(300.0, OneSeventh, 100.0), K(0.9), &RailFOV});
	// Every stiffness and the pivot frame factor are 0.5 here. At 2052 it outweighs the two
	// look-at-parent views, so it may be set on top of them.
	Add(T, TEXT("PapaFirstSlideWeight"), &IfModifier<CSM::PAPA_FIRST_SLIDE, Bits(2052.0)>, false, K(0.5), Default,
		{K(0.5), &FromPivotSplineYaw<LT::PAPA_PENGUIN, Bits(20.0)>, K(0.5), &FromPivotSplinePitch<LT::PAPA_PENGUIN, Bits(-18.0)>,
		 K(0.5), K(0.0), K(0.5), K(225.0), K(0.5), &PawnLocation, K(0.5), K(80.0), K(0.5), K(35.0), K(0.5),
		 K(75.0)});
	Add(T, TEXT("LookAtParentsSlideFirstWeight"), &IfModifier<CSM::LOOK_AT_PARENTS_SLIDE_FIRST, Bits(2051.0)>, false,
		K(0.5), Default,
		{K(0.5), &FromPivotSplineYaw<LT::WATCH_PARENTS_SLIDE_FIRST>, K(0.5),
		 &FromPivotSplinePitch<LT::WATCH_PARENTS_SLIDE_FIRST>, K(0.5), K(0.0), K(0.5), K(480.0), K(0.5), &RailPivot,
		 K(0.5), K(-100.0), K(0.5), K(-200.0), K(0.5), K(90.0)});
	Add(T, TEXT("SlidingContextWeight"), &WeightSliding, true, K(1.0), ELookTuning::Maxima30,
		{K(0.95), &PhysicsYaw, K(0.8), &PhysicsPitchCapped, K(0.9), K(0.0), K(0.9), &SlideGroundAngleDistance,
		 K(0.99), &PawnLocation, K(0.9), &HorizontalLag, K(0.8), CR(300.0, OneSeventh, 200.0), K(0.8), K(130.0)});
	// Plain sliding with 20 added to the pitch target; the weight of 1000 needs both the modifier
	// and the sliding context.
	Add(T, TEXT("HeavySliding1ContextWeight"), &WeightHeavySliding<CSM::HEAVY_SLIDE_1, Bits(1000.0)>, true, K(1.0),
		ELookTuning::Maxima30,
		{K(0.95), &PhysicsYaw, K(0.8), &PhysicsPitchCappedPlus20, K(0.9), K(0.0), K(0.9), &SlideGroundAngleDistance,
		 K(0.99), &PawnLocation, K(0.9), &HorizontalLag, K(0.8), CR(300.0, OneSeventh, 200.0), K(0.8), K(130.0)});
	// Same rules as the first heavy slide; 1001 lets it take precedence if both modifiers are set.
	Add(T, TEXT("HeavySliding2ContextWeight"), &WeightHeavySliding<CSM::HEAVY_SLIDE_2, Bits(1001.0)>, true, K(1.0),
		ELookTuning::Maxima30,
		{K(0.95), &PhysicsYaw, K(0.8), &PhysicsPitchCappedPlus20, K(0.9), K(0.0), K(0.9), &SlideGroundAngleDistance,
		 K(0.99), &PawnLocation, K(0.9), &HorizontalLag, K(0.8), CR(300.0, OneSeventh, 200.0), K(0.8), K(130.0)});
	// Keeps the yaw, pitch and distance rules of sliding, but turns look input off and swaps in
	// its own pivot, followed at a looser 0.75.
	Add(T, TEXT("PreCutscene4ContextWeight"), &WeightPreCutscene4, false, K(1.0), Default,
		{K(0.95), &PhysicsYaw, K(0.8), &PhysicsPitchCapped, K(0.9), K(0.0), K(0.9), &SlideGroundAngleDistance,
		 K(0.75), &PreCutsceneRunPivot, K(0.9), CR(300.0, 0.1, 0.0), K(0.8), CR(300.0, OneSeventh, 200.0), K(0.8),
		 K(130.0)});
	// Ten million exceeds every other weight in the table, the next being 4012 for the credits
	// flight, so the intro wins over anything set alongside it.
	Add(T, TEXT("TimeWorldIntroWeight"), &IfModifier<CSM::TIME_WORLD_INTRO, Bits(10000000.0)>, false, K(1.0), Default,
		{K(0.95), &FromPivotYaw<LT::TIME_SAND>, K(0.8), &FromPivotPitch<LT::TIME_SAND>, K(1.0), K(0.0), K(1.0),
		 K(2000000.0), K(1.0), &TimeWalrusPivot, K(1.0), CR(300.0, 0.1, 0.0), K(1.0), K(350000.0), K(0.9),
		 K(75.0)});
	// Shares the intro's look-at target and pivot. The stiffness of 0.4 on distance and vertical
	// offset makes the move from the intro's far view gradual, for instance from an offset of
	// 350000 down to 300.
	Add(T, TEXT("TimeWorldContextWeight"), &WeightTimeWorld, true, K(1.0), ELookTuning::Maxima10,
		{K(0.95), &FromPivotYaw<LT::TIME_SAND>, K(0.8), &FromPivotPitch<LT::TIME_SAND>, K(1.0), K(0.0), K(0.4),
		 &TimeWorldIntroDistance, K(1.0), &TimeWalrusPivot, K(1.0), CR(300.0, 0.1, 0.0), K(0.4), K(300.0), K(0.9),
		 K(75.0)});
	Add(T, TEXT("CinematicContextWeight"), &WeightCinematic, false, K(1.0), Default, HoldEverything);
	Add(T, TEXT("FlyingContextWeight"), &WeightFlying, false, K(1.0), Default,
		{K(0.95), &PhysicsYaw, K(0.8), &PhysicsPitch, K(0.9), K(0.0), K(0.9), K(1000.0), K(1.0), &PawnLocation,
		 K(0.9), CR(300.0, 0.1, 0.0), K(0.8), CR(300.0, OneSeventh, 100.0), K(0.8), K(75.0)});
	Add(T, TEXT("FlyingFreeRoamWeight"), &WeightFlyingFreeRoam, false, K(1.0), Default,
		{K(0.95), &PhysicsYaw, K(0.8), &PhysicsPitch, K(0.9), K(0.0), K(0.9), K(1000.0), K(1.0), &SpeedBoostPivot,
		 K(0.9), &HorizontalLag, K(0.8), K(200.0), K(0.8), &FlightFOV});
	Add(T, TEXT("FlyingEndingLookAtBirdsWeight"), &WeightEndingFlight<CSM::ENDING_FLIGHT_LOOK_AT_BIRDS, Bits(1000.0)>,
		false, K(1.0), Default,
		{K(0.2), &ToTargetYaw<LT::ENDING_FLIGHT_LOOK_AT_BIRDS>, K(0.2),
		 &ToTargetPitch<LT::ENDING_FLIGHT_LOOK_AT_BIRDS, Bits(-10.0)>, K(0.9), K(0.0), K(0.9), K(1000.0), K(1.0),
		 &SpeedBoostPivot, K(0.9), &HorizontalLag, K(0.8), K(300.0), K(0.8), &FlightFOV});
	// A stiffness is a rule too and may be computed each time it is asked for. Yaw and pitch share
	// the same one here.
	Add(T, TEXT("FlyingEndingLookAtRocketWeight"), &WeightEndingFlight<CSM::ENDING_FLIGHT_LOOK_AT_ROCKET, Bits(1001.0)>,
		false, K(1.0), Default,
		{&RocketStiffness, &FromPivotYaw<LT::ENDING_FLIGHT_LOOK_AT_ROCKET>, &RocketStiffness, &RocketPitch, K(0.9),
		 K(0.0), K(0.9), &RocketDollyDistance, K(1.0), &RocketPivot, K(0.9), &HorizontalLag, K(0.8), K(300.0),
		 K(0.9), &RocketFOV});
	Add(T, TEXT("FlyingEndingPower"), &WeightEndingFlight<CSM::ENDING_FLIGHT_POWER, Bits(1002.0)>, false, K(1.0), Default,
		{K(0.75), &PhysicsYaw, K(0.75), &PhysicsPitch, K(0.9), K(0.0), K(0.9), &PowerSequenceDistance, K(1.0),
		 &SpeedBoostPivot, K(0.7), &PowerFlightHorizontalLag, K(0.8), &PowerFlightVerticalOffset, K(0.8),
		 &FlightFOV});
	// The heaviest of the ending flights at 4012, so the credits view prevails even if the birds,
	// rocket or power modifiers are still set.
	Add(T, TEXT("FlyingEndingCredits"), &WeightEndingFlight<CSM::ENDING_FLIGHT_CREDITS, Bits(1003.0)>, false, K(1.0),
		Default,
		{K(0.75), &PhysicsYaw, K(0.4), K(-30.0), K(0.4), K(30.0), K(0.3), K(15000.0), K(1.0), &SpeedBoostPivot,
		 K(0.9), &CreditsHorizontalTransition, K(0.8), K(300.0), K(0.8), &FlightFOV});
	Add(T, TEXT("BalletContextWeight"), &WeightBallet, false, K(1.0), Default,
		{K(0.95), &BalletYaw, K(0.7), &BalletPitch, K(0.9), K(0.0), K(0.7), &BalletDistance, K(0.999),
		 &PawnLocation, K(0.9), &HorizontalLag, K(0.7), &BalletVerticalOffset, K(0.8), K(85.0)});
	// Only the pivot follows the pawn; all other targets are constants, so the view keeps a fixed
	// direction whichever way the pawn turns.
	Add(T, TEXT("DepressionContextWeight"), &WeightDepression, false, K(1.0), Default,
		{K(0.95), K(0.0), K(0.7), K(0.0), K(0.9), K(0.0), K(0.7), K(1000.0), K(0.999), &PawnLocation, K(0.9),
		 K(0.0), K(0.7), K(0.0), K(0.8), K(75.0)});
	return T;
}

#undef K
#undef HOLD
#undef CR
