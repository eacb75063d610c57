#pragma once
#include "CoreMinimal.h"

// The rule library the camera contexts are assembled from.
//
// Every rule takes no arguments: it reads the registered camera state (GLiveCameraState), the current game
// world, player pawn 0 and player controller 0, and some rules advance clocks kept in the state. A rule that
// cannot reach what it needs falls back without a diagnostic; the usual fallback ("hold") answers the current
// value of the state field the rule is the target of, so the value stays put. While no state is registered the
// rules answer as for a default-constructed state and change nothing that persists.
//
// Rules return double, pivot rules FVector, so they fit the context record's `double (*)()` and
// `FVector (*)()` slots directly. Parameterised rules (CloseRange) are wrapped by the table in captureless
// lambdas, e.g. `[] { return CloseRange(300.0, 0.1, 40.0); }`.
//
// All of this runs on the game thread, inside the context evaluation.
namespace CameraContextRules
{
// ---- Script queries (called by name on player controller 0 / player pawn 0) ----------------------------

// "IsPrimaryMappingContext"(Name) on the controller: 1.0 when it answers true, 0.0 when false, when there is
// no controller or when its class has no such function.
double QueryPrimaryMappingContext(const FString& MappingContextName);
double QueryPrimaryMappingContext(const TCHAR* MappingContextName);

// "IsPreCutscene4" on the controller. Returns false when there is no controller or no such function (the
// weight that uses it is then 0 as a whole); otherwise true, with the script's answer in bOutIsPreCutscene4.
bool QueryIsPreCutscene4(bool& bOutIsPreCutscene4);

// "GetWaddleState" on the controller, read as a 32-bit integer: 0 without a controller or function, and
// 0 when the function writes nothing.
int32 QueryWaddleState();

// ---- Input and distance rules ---------------------------------------------------------------------------

double InputYaw();
double InputPitch();
// max(0, (Range - CameraDistance) * Factor) + Offset.
double CloseRange(double Range, double Factor, double Offset);

// ---- Pawn rules -----------------------------------------------------------------------------------------

FVector PawnLocation();
double PawnFacingYaw();
FVector PetrelSequencePivot();

// ---- Ground-angle distances (trace below the pawn) ------------------------------------------------------

double GroundAngleDistance();
double SlideGroundAngleDistance();

// ---- Rail rules (the level's follow spline) -------------------------------------------------------------

FVector RailPivot();
double RailFOV();
double WaddleRoll();

// ---- Physics rules (the pawn's "GetPhysicsRoot") --------------------------------------------------------

double PhysicsYaw();
double PhysicsPitch();
double PhysicsPitchCapped();

// ---- Flight rules ---------------------------------------------------------------------------------------

double FlightFOV();
FVector SpeedBoostPivot();
FVector PreCutsceneRunPivot();

// ---- Lag rules ------------------------------------------------------------------------------------------

double HorizontalLag();
double PowerFlightHorizontalLag();
double CreditsHorizontalTransition();

// ---- Timed sequences ------------------------------------------------------------------------------------

double TimeWorldIntroDistance();
FVector TimeWalrusPivot();
double PowerSequenceDistance();
double PowerFlightVerticalOffset();

// ---- Rocket shot ----------------------------------------------------------------------------------------

double RocketStiffness();
double RocketPitch();
double RocketFOV();
double RocketDollyDistance();
FVector RocketPivot();

// ---- Ballet rules ---------------------------------------------------------------------------------------

double BalletYaw();
double BalletPitch();
double BalletDistance();
double BalletVerticalOffset();
} // namespace CameraContextRules
