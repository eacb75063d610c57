/*
 * Computes the stiffness, target and weight inputs that the camera contexts are built from, using
 * the shared camera state, the player pawn and the player controller. Script functions are found
 * by name through FScriptQuery and called with a parameter block, and their answers are turned
 * into plain numbers or components. Most results are targets that the context evaluation then
 * smooths, so a jump here need not be a jump on screen. Several rules advance timers or amounts in
 * the state by the frame time when called, so how often and in what order they run changes the
 * result. The rocket rules share one timer, which RocketDollyDistance moves.
 */
#include "Camera/CameraContextRules.h"

#include "Camera/CameraFollowSpline.h"
#include "Camera/CameraMovementState.h"
#include "Camera/CameraRuleSupport.h"
#include "Camera/LookAtTargeting.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SceneComponent.h"
#include "Components/SplineComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetMathLibrary.h"
#include "Kismet/KismetSystemLibrary.h"
#include "PC_PenguinPlayerControllerParentClass.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <cmath>
#include <cstring>
#include <utility>

using namespace CameraRuleSupport;

namespace CameraContextRules
{
namespace
{
// A script function that a rule calls by name, found once per class with the parts of its
// parameter layout the rule reads: the first parameter and the result. Game thread only.
class FScriptQuery
{
public:
	explicit FScriptQuery(const TCHAR* Name) : Lookup(Name) {}

	// Null when the object or the function is missing. bOutFound: looked up again, so what the
	// caller derived from the layout is stale.
	UFunction* Find(UObject* Object)
	{
		// For callers that read the layout afresh through the getters on each call and so keep
		// nothing that could go stale.
		bool bFound = false;
		return Find(Object, bFound);
	}
	UFunction* Find(UObject* Object, bool& bFound)
	{
		// The cached layout is touched only when the lookup reports a new search; otherwise the
		// properties from the earlier search still belong to this function.
		UFunction* Function = Lookup.Find(Object, bFound);
		if (bFound)
		{
			// Cleared before the function is tested, so a failed search cannot leave properties of
			// the previous class behind.
			FirstParam = nullptr;
			Result = Function ? Function->GetReturnProperty() : nullptr;
			if (Function)
			{
				const TArray<FProperty*> Params = Function->GetParameters();
				FirstParam = Params.IsEmpty() ? nullptr : Params[0];
			}
		}
		return Function;
	}
	FProperty* GetFirstParam() const { return FirstParam; }
	FProperty* GetResult() const { return Result; }

private:
	FScriptFunctionLookup Lookup;
	FProperty* FirstParam = nullptr;
	FProperty* Result = nullptr;
};

// The pawn's physics body as its script reports it; a call that returns no component counts as missing.
UPrimitiveComponent* QueryPhysicsRoot(APawn* Pawn)
{
	// Static, so the search result outlives the call and is shared by all pawns passed in.
	static FScriptQuery Query(TEXT("GetPhysicsRoot"));
	UFunction* Function = Query.Find(Pawn);
	if (!Function)
	{
		return nullptr;
	}
	// The result must be an object property before the call is made; with another type its slot
	// could not be read as a pointer.
	const FObjectPropertyBase* Result = CastField<FObjectPropertyBase>(Query.GetResult());
	if (!Result)
	{
		return nullptr;
	}
	FParamBlock Block(Function);
	Pawn->ProcessEvent(Function, Block.GetData());
	UObject* Root = Result->GetObjectPropertyValue(Block.GetReturnValue());
	return IsValid(Root) ? Cast<UPrimitiveComponent>(Root) : nullptr;
}

// Yaw and pitch of a vector, single precision widened to double.
void YawPitchOf(const FVector& Vector, double& OutYaw, double& OutPitch)
{
	float Yaw = 0.0f;
	float Pitch = 0.0f;
	GetYawPitch(Vector, Yaw, Pitch);
	OutYaw = static_cast<double>(Yaw);
	OutPitch = static_cast<double>(Pitch);
}

// The lag decay toward 0 at Rate per second; crossing 0 clears the amount and the timer.
void DecayLag(FST_CameraMovementState& State, float Dtw, double Rate)
{
	// Steps the amount toward 0 from either side without overshooting: at a rate of 500 and a
	// frame of 0.1 s, 120 becomes 70, then 20, then 0 rather than -30.
	double& Amount = State.HorizontalLagAmount;
	const double Step = static_cast<double>(Dtw) * Rate;
	if (Amount > 0.0)
	{
		Amount -= Step;
		if (Amount < 0.0)
		{
			Amount = 0.0;
			State.HorizontalLagTimer = 0.0;
		}
	}
	else if (Amount < 0.0)
	{
		Amount += Step;
		if (Amount > 0.0)
		{
			Amount = 0.0;
			State.HorizontalLagTimer = 0.0;
		}
	}
}

// The signed turn times the frame time, formed in single precision.
double TurnStep(int32 Turn, float Dtw)
{
	return static_cast<double>(static_cast<float>(Turn) * Dtw);
}

// Angle in degrees between the ground normal under the pawn and the camera's view direction; false
// without a pawn.
bool GroundViewAngle(double& OutAngle)
{
	// Over flat ground the angle is 90 minus the camera pitch: a level view gives 90, a view 20
	// degrees downward gives 110, and straight down gives 180.
	APawn* Pawn = GetRulePawn();
	if (!Pawn)
	{
		return false;
	}
	FST_CameraMovementState& State = GetRuleState();
	const FVector Start = GetActorLocationOrZero(Pawn);
	const FVector End = Start - FVector(0.0, 0.0, 1000.0);
	FHitResult Hit;
	// The pawn is the tracing actor, so its own collision never counts as ground.
	const bool bHit = UKismetSystemLibrary::LineTraceSingle(Pawn, Start, End, TraceTypeQuery1, false,
	                                                        State.CameraOcclusionAllowedActors, EDrawDebugTrace::None,
	                                                        Hit, true);
	// With nothing hit within 1000 units below the pawn, the ground is taken as flat, so a pawn
	// high in the air still gets an angle.
	const FVector Normal = bHit ? FVector(Hit.ImpactNormal) : FVector(0.0, 0.0, 1.0);
	const FVector View = UKismetMathLibrary::CreateVectorFromYawPitch(static_cast<float>(State.CameraYaw),
	                                                                 static_cast<float>(State.CameraPitch), 1.0f);
	// Rounding can push the dot product of two unit vectors slightly past 1, where acos would
	// return NaN; the clamp prevents that.
	const double Dot = FMath::Clamp(FVector::DotProduct(Normal, View), -1.0, 1.0);
	OutAngle = FMath::RadiansToDegrees(std::acos(Dot));
	return true;
}

// The "hold" of a pivot rule.
FVector HoldPivot()
{
	return GetRuleState().PivotLocation;
}
} // namespace

// ---- Script queries -----------------------------------------------------------------------------------

namespace
{
double AskPrimaryMappingContext(const TCHAR* MappingContextName, size_t Length)
{
	static FScriptQuery Query(TEXT("IsPrimaryMappingContext"));
	// These typed views of the layout are kept between calls and must be renewed whenever the
	// lookup reports a new search, because they point into the function found at that time.
	static const FStrProperty* Name = nullptr;
	static const FBoolProperty* Result = nullptr;
	// The name goes into the block in a string that keeps its room from call to call, so that
	// asking allocates nothing; it holds no object, only characters.
	static FString Spare;
	APlayerController* Controller = GetRuleController();
	bool bFound = false;
	UFunction* Function = Query.Find(Controller, bFound);
	if (bFound)
	{
		Name = CastField<FStrProperty>(Query.GetFirstParam());
		Result = CastField<FBoolProperty>(Query.GetResult());
	}
	if (!Function)
	{
		return 0.0;
	}
	// A function with another shape cannot be asked the question; treat it as absent.
	if (!Name || !Result)
	{
		return 0.0;
	}
	FParamBlock Block(Function);
	FString& Slot = *Name->ContainerPtrToValuePtr<FString>(Block.GetData());
	Spare.GetCharArray().assign(MappingContextName, Length);
	// The parameter slot borrows the buffer of Spare for the call. The second swap, after the
	// call, hands it back before the block goes out of scope; without it the buffer would be lost
	// with the block and the next call would have to allocate again.
	std::swap(Slot.GetCharArray(), Spare.GetCharArray());
	Controller->ProcessEvent(Function, Block.GetData());
	std::swap(Slot.GetCharArray(), Spare.GetCharArray());
	return Result->GetPropertyValue(Block.GetReturnValue()) ? 1.0 : 0.0;
}
} // namespace

double QueryPrimaryMappingContext(const FString& MappingContextName)
{
	return AskPrimaryMappingContext(*MappingContextName, static_cast<size_t>(MappingContextName.Len()));
}

double QueryPrimaryMappingContext(const TCHAR* MappingContextName)
{
	// strlen must not be given null, so a null name is passed on with length 0.
	return AskPrimaryMappingContext(MappingContextName, MappingContextName ? std::strlen(MappingContextName) : 0);
}

bool QueryIsPreCutscene4(bool& bOutIsPreCutscene4)
{
	static FScriptQuery Query(TEXT("IsPreCutscene4"));
	// Cleared first, so the caller reads false both when the function is missing and when its
	// result is not a bool. The return value tells whether the function was called, not what it
	// answered.
	bOutIsPreCutscene4 = false;
	APlayerController* Controller = GetRuleController();
	UFunction* Function = Query.Find(Controller);
	if (!Function)
	{
		return false;
	}
	FParamBlock Block(Function);
	Controller->ProcessEvent(Function, Block.GetData());
	if (const FBoolProperty* Result = CastField<FBoolProperty>(Query.GetResult()))
	{
		bOutIsPreCutscene4 = Result->GetPropertyValue(Block.GetReturnValue());
	}
	return true;
}

int32 QueryWaddleState()
{
	static FScriptQuery Query(TEXT("GetWaddleState"));
	APlayerController* Controller = GetRuleController();
	UFunction* Function = Query.Find(Controller);
	if (!Function)
	{
		return 0;
	}
	FParamBlock Block(Function);
	Controller->ProcessEvent(Function, Block.GetData());
	// The result slot starts zeroed, so a function that writes nothing (or has no result) answers 0.
	const FNumericProperty* Result = CastField<FNumericProperty>(Query.GetResult());
	// A floating-point result is refused as well, since the integer read below applies to integer
	// properties.
	if (!Result || !Result->IsInteger())
	{
		return 0;
	}
	return static_cast<int32>(Result->GetSignedIntPropertyValue(Block.GetReturnValue()));
}

// ---- Input and distance rules -------------------------------------------------------------------------

double InputYaw()
{
	const FST_CameraMovementState& State = GetRuleState();
	// The input is added to the current yaw, so with no input the target equals the present value
	// and the yaw holds. A yaw of 30 with X at 0.2 gives a target of 50. The sum is not wrapped to
	// one turn.
	return State.CameraControlValue.X * 100.0 + State.CameraYaw;
}

double InputPitch()
{
	const FST_CameraMovementState& State = GetRuleState();
	const double Pitch = State.CameraControlValue.Y * 3000.0 + State.CameraPitch;
	// Kept short of straight up or down, where yaw would lose its meaning. A pitch of 80 with Y at
	// 0.01 would give 110 and is held to 85.
	return FMath::Max(FMath::Min(Pitch, 85.0), -85.0);
}

double CloseRange(double Range, double Factor, double Offset)
{
	// Adds more the closer the camera is. With 300, 0.1 and 40, a camera distance of 100 gives 20
	// + 40 = 60, while 300 or more gives just the 40.
	return FMath::Max(0.0, (Range - GetRuleState().CameraDistance) * Factor) + Offset;
}

// ---- Pawn rules ---------------------------------------------------------------------------------------

FVector PawnLocation()
{
	APawn* Pawn = GetRulePawn();
	return Pawn ? GetActorLocationOrZero(Pawn) : HoldPivot();
}

double PawnFacingYaw()
{
	APawn* Pawn = GetRulePawn();
	if (!Pawn)
	{
		// Without a pawn the yaw follows the input instead of holding, so the player can still
		// turn the camera.
		return InputYaw();
	}
	const USceneComponent* Root = Pawn->GetRootComponent();
	const FVector Forward = Root ? Root->GetForwardVector() : FVector(1.0, 0.0, 0.0);
	double Yaw = 0.0;
	double Pitch = 0.0;
	YawPitchOf(Forward, Yaw, Pitch);
	return Yaw;
}

FVector PetrelSequencePivot()
{
	APawn* Pawn = GetRulePawn();
	// The offset is along world axes and does not turn with the pawn.
	return Pawn ? GetActorLocationOrZero(Pawn) + FVector(-100.0, 0.0, 3000.0) : HoldPivot();
}

// ---- Ground-angle distances ---------------------------------------------------------------------------

double GroundAngleDistance()
{
	// Pulls the camera in as the view lifts away from the ground. The inner formula equals 10 *
	// Angle - 600, limited to 75 through 500: an angle of 67.5 or less gives 75, 90 gives M = 300
	// and a distance of 525, and 110 gives M = 500 and 925.
	double Angle = 0.0;
	if (!GroundViewAngle(Angle))
	{
		return GetRuleState().CameraDistance;
	}
	if (Angle > 110.0)
	{
		return 1000.0;
	}
	const double M = FMath::Max(FMath::Min(300.0 - (900.0 - 10.0 * Angle), 500.0), 75.0);
	return M - 75.0 + M;
}

double SlideGroundAngleDistance()
{
	// Same angle and inner formula as GroundAngleDistance, but with a lower limit of 50 and just a
	// tenth of the excess added, so the camera stays near: 65 or less gives 50, 90 gives 75 and
	// 110 gives 95.
	double Angle = 0.0;
	if (!GroundViewAngle(Angle))
	{
		return GetRuleState().CameraDistance;
	}
	if (Angle > 110.0)
	{
		return 50.0;
	}
	const double M = FMath::Max(FMath::Min(300.0 - (900.0 - 10.0 * Angle), 500.0), 50.0);
	return 50.0 + (M - 50.0) * 0.1;
}

// ---- Rail rules ---------------------------------------------------------------------------------------

FVector RailPivot()
{
	FST_CameraMovementState& State = GetRuleState();
	APawn* Pawn = GetRulePawn();
	ACameraFollowSpline* Spline = GetFollowSpline(State);
	if (!Pawn || !Spline)
	{
		return State.PivotLocation;
	}
	const double Key = static_cast<double>(Spline->PlayerSplineDistance);
	// 0^dtw: a jump to the key on every frame with time in it, no move on a frame of 0.
	State.SplinePosition = Key + std::pow(0.0, static_cast<double>(GetRuleDeltaSeconds())) * (State.SplinePosition - Key);

	USplineComponent* Component = Spline->splineComponent;
	const FVector RailPoint = Component->GetLocationAtDistanceAlongSpline(static_cast<float>(State.SplinePosition),
	                                                                      ESplineCoordinateSpace::World);
	const FCameraSplineNodeInterpolatedData& Data = Spline->CurrentNodeData;
	double Back = Data.DesiredDistanceToPlayer.data;
	const double Tangent = std::tan(FMath::DegreesToRadians(Data.MaxAngleBeforeBackup.data));
	const FVector PawnAt = GetActorLocationOrZero(Pawn);
	// Height is left out, so a jump or a fall does not count as leaving the rail.
	const double Sideways = FMath::Sqrt(FMath::Square(PawnAt.X - RailPoint.X) + FMath::Square(PawnAt.Y - RailPoint.Y));
	// Once the pawn is further off the rail than the view angle allows, back away along the rail.
	if (Sideways > Tangent * Back)
	{
		// Sideways / Tangent is the distance at which the pawn would be back at the allowed angle;
		// 30 percent of the shortfall is added, up to the cap. With 45 degrees, Back at 400 and
		// the pawn 600 off the rail, that is 400 + 60 = 460 if the cap is at least 60.
		Back = Back + FMath::Min((Sideways / Tangent - Back) * 0.3, Data.MaxBackupDistance.data);
	}
	// Smaller distances lie toward the start of the spline, so subtracting Back puts the pivot
	// behind the point that matches the player.
	return Component->GetLocationAtDistanceAlongSpline(static_cast<float>(State.SplinePosition - Back),
	                                                  ESplineCoordinateSpace::World);
}

double RailFOV()
{
	const FST_CameraMovementState& State = GetRuleState();
	ACameraFollowSpline* Spline = GetFollowSpline(State);
	// The pawn is not used for the value, but its absence makes this rule hold, in step with
	// RailPivot.
	if (!GetRulePawn() || !Spline)
	{
		return State.CameraFOV;
	}
	return Spline->CurrentNodeData.FOV.data;
}

double WaddleRoll()
{
	switch (QueryWaddleState())
	{
	case 1:
		return -2.0;
	case 2:
		return 2.0;
	default:
		return 0.0;
	}
}

// ---- Physics rules ------------------------------------------------------------------------------------

namespace
{
// The two failures are kept apart because callers answer them differently: without a pawn the
// angle holds, without a physics body it follows the input.
enum class EPhysicsAngles
{
	NoPawn,
	NoPhysicsRoot,
	Valid,
};

// Writes the angles of the physics body's velocity, so they describe where it is moving and not
// where it faces. On either failure the outputs keep the caller's values.
EPhysicsAngles PhysicsAngles(double& OutYaw, double& OutPitch)
{
	APawn* Pawn = GetRulePawn();
	if (!Pawn)
	{
		return EPhysicsAngles::NoPawn;
	}
	UPrimitiveComponent* Root = QueryPhysicsRoot(Pawn);
	if (!Root)
	{
		return EPhysicsAngles::NoPhysicsRoot;
	}
	YawPitchOf(Root->GetPhysicsLinearVelocity(), OutYaw, OutPitch);
	return EPhysicsAngles::Valid;
}
} // namespace

double PhysicsYaw()
{
	double Yaw = 0.0;
	double Pitch = 0.0;
	switch (PhysicsAngles(Yaw, Pitch))
	{
	case EPhysicsAngles::NoPawn:
		return GetRuleState().CameraYaw;
	case EPhysicsAngles::NoPhysicsRoot:
		return InputYaw();
	case EPhysicsAngles::Valid:
		break;
	}
	return Yaw;
}

double PhysicsPitch()
{
	double Yaw = 0.0;
	double Pitch = 0.0;
	switch (PhysicsAngles(Yaw, Pitch))
	{
	case EPhysicsAngles::NoPawn:
		return GetRuleState().CameraPitch;
	case EPhysicsAngles::NoPhysicsRoot:
		return InputPitch();
	case EPhysicsAngles::Valid:
		break;
	}
	// Looks 10 degrees below the path of travel: level movement gives -10 and a climb of 30
	// degrees gives 20.
	return Pitch - 10.0;
}

double PhysicsPitchCapped()
{
	double Yaw = 0.0;
	double Pitch = 0.0;
	switch (PhysicsAngles(Yaw, Pitch))
	{
	case EPhysicsAngles::NoPawn:
		return GetRuleState().CameraPitch;
	case EPhysicsAngles::NoPhysicsRoot:
		return InputPitch();
	case EPhysicsAngles::Valid:
		break;
	}
	// The cap keeps the view pointing down while climbing: a climb of 30 degrees gives -10 instead
	// of 20, and a dive of 40 degrees still gives -50.
	return FMath::Min(Pitch - 10.0, -10.0);
}

// ---- Flight rules -------------------------------------------------------------------------------------

double FlightFOV()
{
	APawn* Pawn = GetRulePawn();
	if (!Pawn)
	{
		return GetRuleState().CameraFOV;
	}
	const double Z = DirectionOf(Pawn->GetVelocity()).Z;
	// Widen toward 110 in a vertical dive.
	return Z >= 0.0 ? 90.0 : 90.0 - 20.0 * Z;
}

// Trails the pivot behind the pawn, against its velocity, by a smoothed distance. Each call drains
// the boost and eases the trail, so a second call in the same frame would run both twice as fast.
FVector SpeedBoostPivot()
{
	FST_CameraMovementState& State = GetRuleState();
	APawn* Pawn = GetRulePawn();
	if (!Pawn)
	{
		return State.PivotLocation;
	}
	const float Dtw = GetRuleDeltaSeconds();
	State.SpeedBoostDistance -= static_cast<double>(Dtw * 800.0f);
	if (State.SpeedBoostDistance < 0.0)
	{
		State.SpeedBoostDistance = 0.0;
	}
	const double Keep = 1.0 - 0.9;
	// The actual trail closes 90 percent of its gap to the boost distance per second, whatever the
	// frame rate: a gap of 100 is about 10 after one second.
	State.SpeedBoostActual = State.SpeedBoostDistance +
	                         std::pow(Keep, static_cast<double>(Dtw)) * (State.SpeedBoostActual - State.SpeedBoostDistance);
	return GetActorLocationOrZero(Pawn) - DirectionOf(Pawn->GetVelocity()) * State.SpeedBoostActual;
}

FVector PreCutsceneRunPivot()
{
	APawn* Pawn = GetRulePawn();
	APC_PenguinPlayerControllerParentClass* Controller = Cast<APC_PenguinPlayerControllerParentClass>(GetRuleController());
	if (!Pawn || !Controller)
	{
		return HoldPivot();
	}
	// A negative timer counts as not started and is brought to 0, so the lead begins at the pawn
	// and not behind it.
	if (Controller->PreCutsceneTimer < 0.0f)
	{
		Controller->PreCutsceneTimer = 0.0f;
	}
	Controller->PreCutsceneTimer += GetRuleDeltaSeconds();
	// The pivot runs ahead along the velocity direction by 1000 units for each second on the
	// timer, whatever the speed: after 0.5 s it leads by 500.
	return GetActorLocationOrZero(Pawn) +
	       DirectionOf(Pawn->GetVelocity()) * static_cast<double>(Controller->PreCutsceneTimer) * 1000.0;
}

// ---- Lag rules ----------------------------------------------------------------------------------------

double HorizontalLag()
{
	// A held turn pushes the amount by 500 per second for about 0.7 s, to roughly 350, and then
	// the amount decays to 0 although the turn is still held. PreviousHorizontalLagTurnValue marks
	// the direction whose push is used up, and LastTickHorizontalLagTurnValue detects a change of
	// turn.
	FST_CameraMovementState& State = GetRuleState();
	const float Dtw = GetRuleDeltaSeconds();
	const int32 Turn = State.HorizontalLagTurnValue;
	// A reversed turn mirrors the timer so that the push resumes.
	if (Turn != 0 && Turn != State.LastTickHorizontalLagTurnValue)
	{
		State.PreviousHorizontalLagTurnValue = 0;
		// Reversing at a timer of 0.7 starts again from -0.7, so the opposite push lasts about 1.4
		// s and can carry the amount from 350 through 0 to -350. A turn that begins with the timer
		// at 0 is unaffected.
		State.HorizontalLagTimer = -State.HorizontalLagTimer;
	}
	if (Turn != 0 && Turn != State.PreviousHorizontalLagTurnValue)
	{
		State.HorizontalLagTimer += static_cast<double>(Dtw);
		if (State.HorizontalLagTimer > 0.7)
		{
			// From the next frame on, this direction fails the test above and falls into the
			// decay.
			State.PreviousHorizontalLagTurnValue = Turn;
		}
		State.HorizontalLagAmount += TurnStep(Turn, Dtw) * 500.0;
	}
	else
	{
		DecayLag(State, Dtw, 500.0);
	}
	if (Turn == 0)
	{
		// Letting go frees both directions, so the next turn can push again.
		State.PreviousHorizontalLagTurnValue = 0;
	}
	State.LastTickHorizontalLagTurnValue = Turn;
	return CloseRange(300.0, 0.1, 0.0) + State.HorizontalLagAmount;
}

double PowerFlightHorizontalLag()
{
	// Unlike HorizontalLag, a held turn keeps its push: the amount grows by 6000 per second,
	// reaches the limit of 3000 after half a second from 0 and stays there until the turn ends.
	FST_CameraMovementState& State = GetRuleState();
	const float Dtw = GetRuleDeltaSeconds();
	const int32 Turn = State.HorizontalLagTurnValue;
	if (Turn != 0)
	{
		State.HorizontalLagTimer += static_cast<double>(Dtw);
		const double Amount = State.HorizontalLagAmount + TurnStep(Turn, Dtw) * 6000.0;
		State.HorizontalLagAmount = FMath::Max(FMath::Min(Amount, 3000.0), -3000.0);
	}
	else
	{
		DecayLag(State, Dtw, 6000.0);
	}
	return CloseRange(300.0, 0.1, 0.0) + State.HorizontalLagAmount;
}

double CreditsHorizontalTransition()
{
	FST_CameraMovementState& State = GetRuleState();
	// Reaches its limit of 6000 after 0.8 s and then stays there; nothing in this rule starts it
	// over.
	State.HorizontalTransitionAmount += static_cast<double>(GetRuleDeltaSeconds()) * 7500.0;
	if (State.HorizontalTransitionAmount > 6000.0)
	{
		State.HorizontalTransitionAmount = 6000.0;
	}
	const double Amount = State.HorizontalTransitionAmount;
	// Only for its bookkeeping: the lag keeps tracking the turn while the credits slide in.
	(void)HorizontalLag();
	return Amount;
}

// ---- Timed sequences ----------------------------------------------------------------------------------

double TimeWorldIntroDistance()
{
	FST_CameraMovementState& State = GetRuleState();
	State.TimeWorldIntroTimer += static_cast<double>(GetRuleDeltaSeconds());
	// Linear over 7 seconds, from 2000000 down to 2000; halfway, at 3.5 s, the distance is
	// 1001000. The clamp keeps it at 2000 afterwards, while the timer runs on.
	const double S = FMath::Clamp(State.TimeWorldIntroTimer / 7.0, 0.0, 1.0);
	return 2000000.0 - S * 1998000.0;
}

FVector TimeWalrusPivot()
{
	FST_CameraMovementState& State = GetRuleState();
	const FString Tag(TEXT("TimeWalrus"));
	TMap<FString, TWeakObjectPtr<AActor>>& Cache = State.actorReferences.ActorsByTag;
	// The world search is costly, so the actor found is remembered by its tag as a weak pointer,
	// which does not keep the actor alive.
	if (TWeakObjectPtr<AActor>* Entry = Cache.Find(Tag))
	{
		if (AActor* Actor = Entry->Get())
		{
			return GetActorLocationOrZero(Actor);
		}
		// The remembered actor is gone. The pivot holds for this call, and with the entry removed
		// the next call searches the world again.
		Cache.Remove(Tag);
		return State.PivotLocation;
	}
	TArray<AActor*> Found;
	if (UWorld* World = GetRuleWorld())
	{
		UGameplayStatics::GetAllActorsWithTag(World, FName(*Tag), Found);
	}
	if (Found.Num() == 0)
	{
		// A failed search is not remembered, so the search repeats on each call until a tagged
		// actor appears.
		return State.PivotLocation;
	}
	Cache.Add(Tag, TWeakObjectPtr<AActor>(Found[0]));
	return GetActorLocationOrZero(Found[0]);
}

double PowerSequenceDistance()
{
	FST_CameraMovementState& State = GetRuleState();
	const double T = State.EndingSequencePowerTime;
	double Distance;
	if (T < 1.0)
	{
		Distance = 1000.0;
	}
	else if (T < 6.2)
	{
		// Closes in by 80 per second for 5.2 s and ends at 1000 - 416 = 584, the value held by the
		// next phase.
		Distance = 1000.0 - 80.0 * (T - 1.0);
	}
	else if (T < 10.2)
	{
		Distance = 584.0;
	}
	else if (T < 11.2)
	{
		Distance = 100.0 * T + 10000.0;
	}
	else
	{
		Distance = 100.0 * T + 3000.0;
	}
	// The clock moves after the distance is chosen, so the first call answers for the starting
	// time itself.
	State.EndingSequencePowerTime = T + static_cast<double>(GetRuleDeltaSeconds());
	return Distance;
}

double PowerFlightVerticalOffset()
{
	FST_CameraMovementState& State = GetRuleState();
	State.PowerFlightTimer += static_cast<double>(GetRuleDeltaSeconds());
	// From 11 s on the offset swings between -1100 and 1100, one full swing taking about 5.2 s;
	// before that it rests at 200.
	return State.PowerFlightTimer >= 11.0 ? std::sin(1.2 * State.PowerFlightTimer) * 1100.0 : 200.0;
}

// ---- Rocket shot --------------------------------------------------------------------------------------

double RocketStiffness()
{
	const double R = GetRuleState().RocketShotTimer;
	// 0.65 / 3, the slope that carries the stiffness from 0.3 to 0.95 in three seconds; at 7.5 s
	// it is 0.625. The same slope leads back down between 11 and 14 s.
	const double Slope = 0.21666666666666662;
	if (R < 6.0)
	{
		return 0.3;
	}
	if (R < 9.0)
	{
		return 0.3 + (R - 6.0) * Slope;
	}
	if (R < 11.0)
	{
		return 0.95;
	}
	if (R < 14.0)
	{
		return 0.95 - (R - 11.0) * Slope;
	}
	return 0.3;
}

double RocketPitch()
{
	const double R = GetRuleState().RocketShotTimer;
	double Offset;
	if (R < 6.0)
	{
		Offset = -20.0;
	}
	else if (R < 9.0)
	{
		// The downward tilt fades out as RocketPivot moves to the target: -20 at 6 s, -10 at 7.5
		// s, 0 at 9 s. It returns within the one second after 11 s, again together with the pivot.
		Offset = -20.0 * (1.0 - (R - 6.0) / 3.0);
	}
	else if (R < 11.0)
	{
		Offset = 0.0;
	}
	else if (R < 12.0)
	{
		Offset = -20.0 * (R - 11.0);
	}
	else
	{
		Offset = -20.0;
	}
	return static_cast<double>(LookAtRotationFromPivot(LookAtTargets::ENDING_FLIGHT_LOOK_AT_ROCKET).Pitch) + Offset;
}

double RocketFOV()
{
	const double R = GetRuleState().RocketShotTimer;
	// The zoom starts from and returns to the live flight value, so the ends join without a step
	// even if the flight speed or direction changes meanwhile. With F at 90, both 4 s and 14 s
	// give 50.
	const double F = FlightFOV();
	if (R < 2.0)
	{
		return F;
	}
	if (R < 6.0)
	{
		return F + (R - 2.0) * 0.25 * (10.0 - F);
	}
	if (R < 12.0)
	{
		return 10.0;
	}
	if (R < 16.0)
	{
		return 10.0 + (R - 12.0) * 0.25 * (F - 10.0);
	}
	return F;
}

double RocketDollyDistance()
{
	FST_CameraMovementState& State = GetRuleState();
	// The sole place among the rocket rules where the shared timer advances. Rules called earlier
	// in the frame see the old time and later ones the new time, and a second call would speed up
	// the whole shot.
	State.RocketShotTimer += static_cast<double>(GetRuleDeltaSeconds());
	const double R = State.RocketShotTimer;
	// Read after the timer has moved, so the distance is worked out for the field of view at the
	// new time.
	const double F = RocketFOV();
	const double Wide = 3239.55038109;
	// Takes the width from Wide to 1500 in four seconds, so the pieces meet at 6 s, and the same
	// slope returns it to Wide between 12 and 16 s.
	const double Slope = 434.8875952725;
	double Width;
	if (R < 2.0)
	{
		Width = Wide;
	}
	else if (R < 6.0)
	{
		Width = Wide - (R - 2.0) * Slope;
	}
	else if (R < 9.0)
	{
		Width = 1500.0 - (R - 6.0) * 400.0;
	}
	else if (R < 11.0)
	{
		Width = 300.0;
	}
	else if (R < 12.0)
	{
		Width = 300.0 + (R - 11.0) * 1200.0;
	}
	else if (R < 16.0)
	{
		Width = 1500.0 + (R - 12.0) * Slope;
	}
	else
	{
		Width = Wide;
	}
	// The distance at which a frame Width wide fills the field of view (0.0087... is pi / 360).
	return 0.5 / std::tan(F * 0.008726646259971648) * Width;
}

FVector RocketPivot()
{
	FST_CameraMovementState& State = GetRuleState();
	// Called before any early exit and even when its result goes unused, so the boost keeps
	// draining throughout the shot and the pivot returns to an up-to-date position.
	const FVector Boost = SpeedBoostPivot();
	const double R = State.RocketShotTimer;
	// Relies on the target already being in the actor cache; unlike TimeWalrusPivot, this rule
	// does not search the world for it.
	const TWeakObjectPtr<AActor>* Entry = State.actorReferences.ActorsByTag.Find(FString(TEXT("EndingFlightRocketTarget")));
	AActor* Rocket = Entry ? Entry->Get() : nullptr;
	if (!Rocket)
	{
		return Boost;
	}
	const USceneComponent* PivotComponent = nullptr;
	for (UActorComponent* Component : Rocket->GetComponentsByTag(USceneComponent::StaticClass(), FName(TEXT("BananaCamPivot"))))
	{
		if (const USceneComponent* Scene = Cast<USceneComponent>(Component))
		{
			PivotComponent = Scene;
			break;
		}
	}
	if (!PivotComponent)
	{
		return Boost;
	}
	const FVector P = PivotComponent->GetComponentLocation();
	if (R < 6.0)
	{
		return Boost;
	}
	if (R < 9.0)
	{
		// Blends from the flight pivot to the tagged component over three seconds; at 7.5 s the
		// pivot is midway. The way back after 11 s takes one second.
		return Boost + (P - Boost) * ((R - 6.0) / 3.0);
	}
	if (R < 11.0)
	{
		return P;
	}
	if (R < 12.0)
	{
		return P + (Boost - P) * (R - 11.0);
	}
	return Boost;
}

// ---- Ballet rules -------------------------------------------------------------------------------------

double BalletYaw()
{
	const FST_CameraMovementState& State = GetRuleState();
	const FRotator Current(0.0, State.CameraYaw, 0.0);
	const FRotator Target(0.0, PhysicsYaw(), 0.0);
	// RInterpTo turns the shorter way round and covers at most the whole gap. At speed 100, a
	// frame of 0.01 s or longer reaches the target at once, and a frame of 0 keeps the current
	// yaw.
	return UKismetMathLibrary::RInterpTo(Current, Target, GetRuleDeltaSeconds(), 100.0f).Yaw;
}

double BalletPitch()
{
	APawn* Pawn = GetRulePawn();
	if (!Pawn)
	{
		return -20.0;
	}
	// Tilts further down with the square of the speed: the limit of -20 applies up to a speed of
	// about 31.6, and -30 is reached at about 44.7.
	const double Pitch = -10.0 - static_cast<double>(0.01f) * Pawn->GetVelocity().Size() * Pawn->GetVelocity().Size();
	return FMath::Max(FMath::Min(Pitch, -20.0), -30.0);
}

double BalletDistance()
{
	APawn* Pawn = GetRulePawn();
	if (!Pawn)
	{
		return 600.0;
	}
	// The floor of 600 holds up to a speed of 500; at 1000 the distance is 1000.
	return FMath::Max(static_cast<double>(0.8f) * Pawn->GetVelocity().Size() + 200.0, 600.0);
}

double BalletVerticalOffset()
{
	APawn* Pawn = GetRulePawn();
	if (!Pawn)
	{
		return 600.0;
	}
	// The floor of 200 also gives way at a speed of 500, so the offset starts to rise together
	// with BalletDistance; at 1000 it is 400.
	return FMath::Max(static_cast<double>(0.4f) * Pawn->GetVelocity().Size(), 200.0);
}
} // namespace CameraContextRules
