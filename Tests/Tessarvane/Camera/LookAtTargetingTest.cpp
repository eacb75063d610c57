/*
 * Checks the yaw and pitch, in degrees, that the look-at functions return for tagged targets and
 * for the player. Each test builds a rules world, places actors, pawn and pivot, calls a function
 * with just the target, and compares the angles. Everything else the functions need comes from the
 * running world and its State: the pivot location, the actors cached by tag and the follow spline.
 * A failed look-up answers zero yaw and pitch, so tests also inspect the cache or the messages to
 * tell failure from a target straight ahead.
 */
#include "Camera/CameraActor.h"
#include "Camera/CameraFollowSpline.h"
#include "Camera/CameraMovementState.h"
#include "Camera/LookAtTargeting.h"
#include "CameraRulesTestWorld.h"
#include "GameFramework/Pawn.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CameraContextRules;

namespace
{
constexpr double Pi = 3.14159265358979323846;

// The first two texts end with a space because the tag is appended to them. Tests compare whole
// messages, so the wording and spacing must match exactly.
const FString NoActorWarning(TEXT("Warning: CameraContexts: No actors found with tag: "));
const FString MultipleWarning(TEXT("Warning: CameraContexts: Multiple actors found with tag that should be unique: "));
const FString TargetError(TEXT("Error: CameraContexts: Tried to target actor with tag but couldn't find it."));
const FString PawnError(TEXT("Error: CameraContexts: Could not find player pawn."));

// A level with target actors (camera actors, which have a root to be placed by) at the given places.
FCameraRulesWorldSetup WithTargets(TArray<TPair<FName, FVector>> Targets, bool bWithPawn = true)
{
	FCameraRulesWorldSetup Setup;
	if (!bWithPawn)
	{
		// Without a pawn class the level starts with no player pawn.
		Setup.PawnClass.Reset();
	}
	// With the pawn at the origin, the coordinates of a target give its direction from the pawn
	// directly.
	Setup.PawnLocation = FVector(0.0, 0.0, 0.0);
	// The targets are captured by copy because this runs when the world is built, after the
	// parameter of WithTargets is gone. A reference would dangle.
	Setup.AddToLevel = [Targets](FLevelDescription& Level) {
		int32 Index = 0;
		for (const TPair<FName, FVector>& Target : Targets)
		{
			// Numbered names keep the actors apart even when they share a tag, and let a test
			// fetch one as Target0.
			Level.AddActor(TEXT("CameraActor"), FName(*FString::Printf(TEXT("Target%d"), Index++)))
				.WithTag(Target.Key)
				.At(Target.Value);
		}
	};
	return Setup;
}

// Angles are compared as plain numbers without wrapping, so 180 and -180 count as different.
void ExpectRotation(const FLookAtRotation& Rotation, double Yaw, double Pitch, const char* What = "")
{
	EXPECT_NEAR(Rotation.Yaw, Yaw, 1e-4) << What;
	EXPECT_NEAR(Rotation.Pitch, Pitch, 1e-4) << What;
}

void ExpectMessage(const FCameraRulesWorld& W, const FString& Text, float R, float G, float B, float Seconds)
{
	bool bFound = false;
	for (const FOnScreenMessage& Message : W.Kit.OnScreenMessages())
	{
		// Every message with this text must have the expected colour and duration, not just the
		// first one. At least one must exist, and the log must contain the text too.
		if (Message.Text.Equals(Text, ESearchCase::CaseSensitive))
		{
			bFound = true;
			EXPECT_EQ(Message.Color, FOnScreenMessageColor(R, G, B, 1.0f)) << *Text;
			EXPECT_EQ(Message.Duration, Seconds) << *Text;
		}
	}
	EXPECT_TRUE(bFound) << *Text;
	EXPECT_TRUE(W.Kit.LogContains(Text)) << *Text;
}
} // namespace

TEST(LookAtTags, EveryTargetButThePlayerHasItsTag)
{
	using LT = LookAtTargets;
	const struct
	{
		LT Target;
		const TCHAR* Tag;
	} Cases[] = {
		{LT::I1_PETREL_FLYOVER1, TEXT("PetrelShadow")},
		{LT::I1_PETREL_FLYOVER2, TEXT("PetrelPivot")},
		{LT::PAPA_PENGUIN, TEXT("PapaPenguin")},
		{LT::MAMA_PENGUIN, TEXT("MamaPenguin")},
		{LT::WATCH_PARENTS_SLIDE_FIRST, TEXT("WatchParentsSlideFirst")},
		{LT::BALLET_GATE, TEXT("LanternCamera")},
		{LT::TIME_SAND, TEXT("TimeSand")},
		{LT::BALLET_TARGET, TEXT("BalletTarget")},
		{LT::ENDING_FLIGHT_LOOK_AT_BIRDS, TEXT("EndingFlightBirdsTarget")},
		{LT::ENDING_FLIGHT_LOOK_AT_ROCKET, TEXT("EndingFlightRocketTarget")},
	};
	for (const auto& Case : Cases)
	{
		// The next line builds a string from this pointer, so null must stop the test.
		ASSERT_NE(GetLookAtTargetTag(Case.Target), nullptr);
		EXPECT_TRUE(FString(GetLookAtTargetTag(Case.Target)).Equals(Case.Tag, ESearchCase::CaseSensitive)) << Case.Tag;
	}
	EXPECT_EQ(GetLookAtTargetTag(LT::PLAYER), nullptr);
	// A value with no tag of its own is answered like PLAYER, with nullptr.
	EXPECT_EQ(GetLookAtTargetTag(static_cast<LT>(11)), nullptr);
}

TEST(LookAtCache, AUniqueActorIsCachedUntilItIsDestroyed)
{
	FCameraRulesWorld W(WithTargets({{TEXT("PapaPenguin"), FVector(1000.0, 0.0, 0.0)}}));
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	AActor* First = W.Kit.FindActor(TEXT("Target0"));
	ASSERT_NE(First, nullptr);

	// The target lies along +X, so the right answer is zero, the same as for a failure. The cache
	// entry checked next proves that the actor was found.
	ExpectRotation(LookAtRotationFromPivot(LookAtTargets::PAPA_PENGUIN), 0.0, 0.0);
	const TWeakObjectPtr<AActor>* Entry = W.State.actorReferences.ActorsByTag.Find(TEXT("PapaPenguin"));
	ASSERT_NE(Entry, nullptr);
	EXPECT_EQ(Entry->Get(), First);

	// A second actor with the tag does not matter while the cached one lives: no search, no warning.
	AActor* Second = W.Kit.Spawn<AActor>(ACameraActor::StaticClass(), FVector(0.0, 1000.0, 0.0));
	ASSERT_NE(Second, nullptr);
	// This actor stands on +Y, so a yaw of 90 would reveal that it was used in place of the cached
	// one.
	Second->Tags.Add(TEXT("PapaPenguin"));
	ExpectRotation(LookAtRotationFromPivot(LookAtTargets::PAPA_PENGUIN), 0.0, 0.0);
	EXPECT_EQ(W.CountMessages(MultipleWarning + TEXT("PapaPenguin")), 0);

	// Once it is destroyed the tag is searched again and the remaining actor is cached.
	First->Destroy();
	ExpectRotation(LookAtRotationFromPivot(LookAtTargets::PAPA_PENGUIN), 90.0, 0.0);
	// The entry is replaced under the same tag, so the destroyed actor does not block later
	// look-ups.
	EXPECT_EQ(W.State.actorReferences.ActorsByTag.Find(TEXT("PapaPenguin"))->Get(), Second);
}

TEST(LookAtCache, CacheKeysIgnoreCase)
{
	FCameraRulesWorld W(WithTargets({{TEXT("MamaPenguin"), FVector(0.0, 0.0, 500.0)}}));
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	AActor* Elsewhere = W.Kit.Spawn<AActor>(ACameraActor::StaticClass(), FVector(0.0, -100.0, 0.0));
	// The cache is filled under a lower-case key with an actor at -Y. A yaw of -90 shows that this
	// entry was used; the tagged actor straight above would have given a pitch of 90. FName keys
	// compare without regard to case.
	W.State.actorReferences.ActorsByTag.Add(TEXT("mamapenguin"), Elsewhere);
	ExpectRotation(LookAtRotationFromPivot(LookAtTargets::MAMA_PENGUIN), -90.0, 0.0);
}

TEST(LookAtWarnings, DuplicateTagsWarnOnEveryCallAndAreNotCached)
{
	FCameraRulesWorld W(WithTargets({{TEXT("TimeSand"), FVector(100.0, 0.0, 0.0)}, {TEXT("TimeSand"), FVector(0.0, 100.0, 0.0)}}));
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	// A stale entry (its actor destroyed) stays as it is.
	AActor* Stale = W.Kit.Spawn<AActor>(ACameraActor::StaticClass());
	// The cache holds weak pointers, so after the destruction below the key remains but leads to
	// no actor.
	W.State.actorReferences.ActorsByTag.Add(TEXT("TimeSand"), Stale);
	Stale->Destroy();

	for (int32 Call = 1; Call <= 3; ++Call)
	{
		ExpectRotation(LookAtRotationFromPivot(LookAtTargets::TIME_SAND), 0.0, 0.0);
		// The count grows by one with each call, so the warning is neither suppressed nor repeated
		// within a call.
		EXPECT_EQ(W.CountMessages(MultipleWarning + TEXT("TimeSand")), Call);
	}
	ExpectMessage(W, MultipleWarning + TEXT("TimeSand"), 1.0f, 1.0f, 0.0f, 2.0f);
	const TWeakObjectPtr<AActor>* Entry = W.State.actorReferences.ActorsByTag.Find(TEXT("TimeSand"));
	ASSERT_NE(Entry, nullptr);
	// The old entry is still there and still invalid: an ambiguous search neither stores one of
	// the candidates nor removes the key.
	EXPECT_FALSE(Entry->IsValid());
}

TEST(LookAtWarnings, AMissingTagWarnsOnEveryCall)
{
	// The default setup adds no actor with this tag.
	FCameraRulesWorld W;
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	ExpectRotation(LookAtRotationToTarget(LookAtTargets::BALLET_TARGET), 0.0, 0.0);
	ExpectRotation(LookAtRotationFromPivotSpline(LookAtTargets::BALLET_TARGET), 0.0, 0.0);
	// One warning comes from each of the two functions called above.
	EXPECT_EQ(W.CountMessages(NoActorWarning + TEXT("BalletTarget")), 2);
	ExpectMessage(W, NoActorWarning + TEXT("BalletTarget"), 1.0f, 1.0f, 0.0f, 2.0f);
	// A failed search leaves no key behind, so an actor that appears later can still be found.
	EXPECT_FALSE(W.State.actorReferences.ActorsByTag.Contains(TEXT("BalletTarget")));
}

TEST(LookAtToTarget, TheBirdsAreAnOffsetFromThePawn)
{
	// For this target the actor's location is read as an offset, not as a place in the world. The
	// offset (0, 100, 0) gives yaw 90 wherever the pawn stands.
	FCameraRulesWorld W(WithTargets({{TEXT("EndingFlightBirdsTarget"), FVector(0.0, 100.0, 0.0)}}));
	ASSERT_NE(W.Pawn, nullptr);
	for (const FVector& PawnAt : {FVector(0.0, 0.0, 0.0), FVector(5000.0, -300.0, 2000.0), FVector(-1.0, 7.0, -9.0)})
	{
		W.PlacePawn(PawnAt);
		ExpectRotation(LookAtRotationToTarget(LookAtTargets::ENDING_FLIGHT_LOOK_AT_BIRDS), 90.0, 0.0);
	}
	// From the pivot the aim point is the pawn plus the offset.
	W.PlacePawn(FVector(500.0, 0.0, 0.0));
	// The aim point is (500, 0, 0) + (0, 100, 0) = (500, 100, 0). Seen from this pivot that is (0,
	// 100, 100), hence yaw 90 and pitch 45.
	W.State.PivotLocation = FVector(500.0, 0.0, -100.0);
	ExpectRotation(LookAtRotationFromPivot(LookAtTargets::ENDING_FLIGHT_LOOK_AT_BIRDS), 90.0, 45.0);
	EXPECT_TRUE(W.Kit.OnScreenMessages().IsEmpty());
}

TEST(LookAtToTarget, OtherTargetsAreAimedAtFromThePawn)
{
	FCameraRulesWorld W(WithTargets({{TEXT("MamaPenguin"), FVector(100.0, 0.0, 100.0)}}));
	ASSERT_NE(W.Pawn, nullptr);
	W.State.PivotLocation = FVector(100.0, -100.0, 100.0); // not used from the pawn
	ExpectRotation(LookAtRotationToTarget(LookAtTargets::MAMA_PENGUIN), 0.0, 45.0);
	// The target is now at (-100, 0, 0) from the pawn, so yaw is 180. From the pivot it is at (0,
	// 100, 0), so the last check expects 90.
	W.PlacePawn(FVector(200.0, 0.0, 100.0));
	ExpectRotation(LookAtRotationToTarget(LookAtTargets::MAMA_PENGUIN), 180.0, 0.0);
	ExpectRotation(LookAtRotationFromPivot(LookAtTargets::MAMA_PENGUIN), 90.0, 0.0);
}

TEST(LookAtToTarget, WithoutAPawnTheAnswerIsZeroWithoutError)
{
	FCameraRulesWorld W(WithTargets({{TEXT("MamaPenguin"), FVector(100.0, 0.0, 100.0)}}, false));
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	ExpectRotation(LookAtRotationToTarget(LookAtTargets::MAMA_PENGUIN), 0.0, 0.0);
	// A missing pawn is silent here, whereas aiming from the pivot at the player reports it as an
	// error.
	EXPECT_TRUE(W.Kit.OnScreenMessages().IsEmpty());
	// The pivot-based look needs no pawn.
	ExpectRotation(LookAtRotationFromPivot(LookAtTargets::MAMA_PENGUIN), 0.0, 45.0);
}

TEST(LookAtErrors, ThePlayerAndUnknownValuesAreNotTargetsByTag)
{
	FCameraRulesWorld W;
	ASSERT_NE(W.Pawn, nullptr);
	W.PlacePawn(FVector(300.0, 0.0, 0.0));
	// A pawn exists, so the error is about the target: PLAYER has no tag, and this function finds
	// its targets by tag.
	ExpectRotation(LookAtRotationToTarget(LookAtTargets::PLAYER), 0.0, 0.0);
	EXPECT_EQ(W.CountMessages(TargetError), 1);
	ExpectMessage(W, TargetError, 1.0f, 0.0f, 0.0f, 10.0f);

	const LookAtTargets Unknown = static_cast<LookAtTargets>(42);
	ExpectRotation(LookAtRotationToTarget(Unknown), 0.0, 0.0);
	ExpectRotation(LookAtRotationFromPivot(Unknown), 0.0, 0.0);
	ExpectRotation(LookAtRotationFromPivotSpline(Unknown), 0.0, 0.0);
	// One error from PLAYER plus one from each of the three calls with the unknown value.
	EXPECT_EQ(W.CountMessages(TargetError), 4);
}

TEST(LookAtFromPivot, ThePlayerIsAimedAtOrReportedMissing)
{
	{
		// The inner block ends this world before the one without a pawn is built.
		FCameraRulesWorld W;
		ASSERT_NE(W.Pawn, nullptr);
		W.PlacePawn(FVector(100.0, 100.0, 0.0));
		ExpectRotation(LookAtRotationFromPivot(LookAtTargets::PLAYER), 45.0, 0.0);
		// The pivot is now directly below the pawn. The direction has no horizontal part, so yaw
		// is 0 and pitch is 90.
		W.State.PivotLocation = FVector(100.0, 100.0, -100.0);
		ExpectRotation(LookAtRotationFromPivot(LookAtTargets::PLAYER), 0.0, 90.0);
		EXPECT_TRUE(W.Kit.OnScreenMessages().IsEmpty());
	}
	FCameraRulesWorld W(WithoutPawn());
	ASSERT_TRUE(W.Kit.IsRunning()) << W.Kit.GetStartError();
	ExpectRotation(LookAtRotationFromPivot(LookAtTargets::PLAYER), 0.0, 0.0);
	ExpectMessage(W, PawnError, 1.0f, 0.0f, 0.0f, 10.0f);
}

TEST(LookAtFromPivot, ATargetAtTheOriginGivesZeroWithoutDiagnostic)
{
	FCameraRulesWorld W(WithTargets({{TEXT("LanternCamera"), FVector(40.0, 50.0, 60.0)}}));
	ASSERT_NE(W.Pawn, nullptr);
	// Pivot and target coincide, so the direction has zero length and no angle can be derived from
	// it. That counts as a normal case, not an error.
	W.State.PivotLocation = FVector(40.0, 50.0, 60.0);
	ExpectRotation(LookAtRotationFromPivot(LookAtTargets::BALLET_GATE), 0.0, 0.0);
	W.PlacePawn(FVector(0.0, 0.0, 0.0));
	W.State.PivotLocation = FVector(0.0, 0.0, 0.0);
	ExpectRotation(LookAtRotationFromPivot(LookAtTargets::PLAYER), 0.0, 0.0);
	EXPECT_TRUE(W.Kit.OnScreenMessages().IsEmpty());
}

namespace
{
// The rail runs along X; the pivot sits on it at x = 1000 and the pawn is off to the side and above.
struct FSplineLookWorld : FCameraRulesWorld
{
	ACameraFollowSpline* Rail = nullptr;
	explicit FSplineLookWorld(const FCameraRulesWorldSetup& Setup = FCameraRulesWorldSetup()) : FCameraRulesWorld(Setup)
	{
		Rail = AddRail({FVector(0.0, 0.0, 0.0), FVector(5000.0, 0.0, 0.0)});
		PlacePawn(FVector(1000.0, 400.0, 300.0));
		Frame(1.0f / 60.0f);
		// The pivot is set after the frame, so the tests start from this exact value whatever the
		// frame did to it.
		State.PivotLocation = FVector(1000.0, 0.0, 0.0);
	}
};

// D = (0, 400, 300) turned by a fraction of its 90 degrees toward +X, length 500 kept.
FVector TurnedTowardRail(double Fraction)
{
	// Fraction 0 gives (0, 400, 300) and 1 gives (500, 0, 0). For 0.3 the angle is 27 degrees and
	// the result is about (227, 356, 267).
	const double Angle = Fraction * Pi / 2.0;
	return FVector(500.0 * std::sin(Angle), 400.0 * std::cos(Angle), 300.0 * std::cos(Angle));
}

double YawOf(const FVector& V)
{
	return std::atan2(V.Y, V.X) * 180.0 / Pi;
}
double PitchOf(const FVector& V)
{
	// Dividing by the horizontal length keeps pitch between -90 and 90, whichever way the vector
	// points.
	return std::atan2(V.Z, std::sqrt(V.X * V.X + V.Y * V.Y)) * 180.0 / Pi;
}
} // namespace

TEST(LookAtSpline, HorizontalAimFollowsTheFactorVerticalAimTurnsThirtyPercent)
{
	FSplineLookWorld W;
	ASSERT_NE(W.Rail, nullptr);
	ASSERT_NE(W.Pawn, nullptr);
	const FVector B = TurnedTowardRail(0.3);
	for (const double Factor : {0.0, 0.5, 1.0})
	{
		// The rail's tick writes CurrentNodeData, so the factor is set directly and no frame is
		// run before the look-up.
		W.Rail->CurrentNodeData.PlayerVLookDirectionFactor.data = Factor;
		const FVector A = TurnedTowardRail(Factor);
		// X and Y come from the turn by the factor, Z from the fixed 30 % turn. Factor 0.5 gives
		// about (354, 283, 267) and a yaw of 38.7, not 45, because the turn happens in a tilted
		// plane.
		const FVector V(A.X, A.Y, B.Z);
		const FLookAtRotation Rotation = LookAtRotationFromPivotSpline(LookAtTargets::PLAYER);
		EXPECT_NEAR(Rotation.Yaw, YawOf(V), 1e-3) << Factor;
		EXPECT_NEAR(Rotation.Pitch, PitchOf(V), 1e-3) << Factor;
	}
	// Factor 0: straight at the pawn horizontally, 30 % toward the rail vertically.
	W.Rail->CurrentNodeData.PlayerVLookDirectionFactor.data = 0.0;
	EXPECT_NEAR(LookAtRotationFromPivotSpline(LookAtTargets::PLAYER).Yaw, 90.0, 1e-3);
	EXPECT_TRUE(W.Kit.OnScreenMessages().IsEmpty());
}

TEST(LookAtSpline, PitchOffsetIsAddedAndLookAheadPicksTheRailDirection)
{
	FSplineLookWorld W;
	ASSERT_NE(W.Rail, nullptr);
	W.Rail->CurrentNodeData.PlayerVLookDirectionFactor.data = 1.0;
	W.Rail->CurrentNodeData.PitchOffset.data = 5.0;
	const FVector B = TurnedTowardRail(0.3);
	// With factor 1 the horizontal part points fully along the rail. Z is about 267, so pitch is
	// about 28.1 before the offset and 33.1 with it.
	const FVector V(500.0, 0.0, B.Z);
	const FLookAtRotation Rotation = LookAtRotationFromPivotSpline(LookAtTargets::PLAYER);
	EXPECT_NEAR(Rotation.Yaw, 0.0, 1e-3);
	EXPECT_NEAR(Rotation.Pitch, PitchOf(V) + 5.0, 1e-3);

	// Looking ahead past a bend: the rail turns to +Y after x = 1100, so with a look-ahead of 600 the
	// horizontal aim follows +Y instead of +X.
	W.Rail->splineComponent->SetSplinePoints({FVector(0.0, 0.0, 0.0), FVector(1100.0, 0.0, 0.0), FVector(1100.0, 5000.0, 0.0)},
	                                         ESplineCoordinateSpace::World);
	W.Frame(1.0f / 60.0f);
	// The factor is written again because the frame above ticks the rail, which recomputes its
	// node data.
	W.Rail->CurrentNodeData.PlayerVLookDirectionFactor.data = 1.0;
	// From x = 1000, going 2000 units ahead passes the corner at x = 1100 and ends well up the
	// second leg.
	W.Rail->CurrentNodeData.LookAheadDistance.data = 2000.0;
	W.State.PivotLocation = FVector(1000.0, 0.0, 0.0);
	// The curved corner leaves the second leg leaning slightly back toward -X, so the aim is
	// a little past 90 degrees rather than exactly on it.
	const float Yaw = LookAtRotationFromPivotSpline(LookAtTargets::PLAYER).Yaw;
	EXPECT_GT(Yaw, 89.0f);
	EXPECT_LT(Yaw, 95.0f);
}

TEST(LookAtSpline, NoPawnOrNoValidSplineGivesZeroWithoutDiagnostic)
{
	{
		FSplineLookWorld W;
		ASSERT_NE(W.Rail, nullptr);
		W.Rail->Destroy();
		ExpectRotation(LookAtRotationFromPivotSpline(LookAtTargets::PLAYER), 0.0, 0.0);
		// The first call met a reference to a destroyed rail; this one meets an empty reference.
		// Both must give zero.
		W.State.actorReferences.FollowSpline.Reset();
		ExpectRotation(LookAtRotationFromPivotSpline(LookAtTargets::PLAYER), 0.0, 0.0);
		EXPECT_TRUE(W.Kit.OnScreenMessages().IsEmpty());
	}
	// Here the rail is valid and only the pawn is missing.
	FSplineLookWorld W(WithoutPawn());
	ASSERT_NE(W.Rail, nullptr);
	ExpectRotation(LookAtRotationFromPivotSpline(LookAtTargets::PLAYER), 0.0, 0.0);
	EXPECT_TRUE(W.Kit.OnScreenMessages().IsEmpty());
}
