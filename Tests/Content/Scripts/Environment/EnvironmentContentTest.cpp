// The default level's weather and wildlife as shipped: M3_Main loaded from the game's
// Content folder, the rain cue turning the rain on and off, the flock circling in its box,
// the snow layer over the snowfield, the ocean plane and what the host's timeline shows.
#include "../ShippedLevelTest.h"
#include "ContentScripts.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "DynamicMesh/UDynamicMesh.h"
#include "Engine/World.h"
#include "Environment/FlockingComponent.h"
#include "Environment/InfiniteOcean.h"
#include "Environment/RainManager.h"
#include "Environment/SS_LightingSettings.h"
#include "Environment/SnowLayer.h"
#include "GameFramework/Pawn.h"
#include "Host/HostTimeline.h"
#include "LevelFiles.h"
#include "Misc/Paths.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraSystem.h"
#include "Scripts/Environment/EnvironmentScripts.h"
#include "Testing/EngineTestKit.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
constexpr float Dt = 1.0f / 30.0f;

class EnvironmentContentTest : public FShippedLevelTest
{
protected:
	EnvironmentContentTest() : FShippedLevelTest(USS_LightingSettings::StaticClass()) {}

	void SetUp() override
	{
		FShippedLevelTest::SetUp();
		ASSERT_TRUE(StartMainLevel()) << Kit.GetStartError();
	}

	// Frames, each followed by the probes, as the host runs them.
	void RunFor(float Seconds)
	{
		const double End = Kit.World()->GetTimeSeconds() + Seconds - 1e-4;
		while (Kit.World()->GetTimeSeconds() < End) Step(Dt);
	}

	bool TimelineHas(const FString& Text) const
	{
		for (const FHostTimelineEvent& E : FHostTimelineSession::GetKeptEvents())
			if (E.Category == "environment" && E.Text.Contains(Text)) return true;
		return false;
	}

	TArray<UFlockingComponent*> Birds() const
	{
		TArray<UFlockingComponent*> Out;
		TArray<AActor*> Actors;
		Kit.World()->GetLiveActors(Actors, AActor::StaticClass());
		for (AActor* A : Actors)
			if (UFlockingComponent* F = A->FindComponentByClass<UFlockingComponent>()) Out.Add(F);
		return Out;
	}

};
} // namespace

TEST_F(EnvironmentContentTest, TheRainCueTurnsTheRainOnAndOffAboveThePenguin)
{
	ARainManager* Rain = Kit.FindActor<ARainManager>("Env_Rain");
	ASSERT_NE(Rain, nullptr);
	ASSERT_NE(Rain->RainAsset, nullptr);
	EXPECT_EQ(Rain->RainAsset, LoadObject<UNiagaraSystem>(nullptr, EnvironmentScripts::RainSystemPath));

	RunFor(EnvironmentScripts::RainOnSeconds + 0.5f);
	EXPECT_FLOAT_EQ(Rain->GetTargetRainIntensity(), 0.2f);
	EXPECT_EQ(Rain->RainSystemComponent->GetAsset(), Rain->RainAsset);
	EXPECT_GT(Rain->GetCurrentRainIntensity(), 0.0f);
	APawn* Pawn = Kit.PlayerPawn();
	ASSERT_NE(Pawn, nullptr);
	// The penguin walks on in the same frame, after or before the rain has followed it.
	const FVector Above = Pawn->GetActorLocation() + FVector(0, 0, 900);
	EXPECT_EQ(Rain->GetActorLocation().Z, Above.Z);
	EXPECT_LT(FVector::Dist(Rain->GetActorLocation(), Above), 20.0);

	RunFor(6.5f);
	EXPECT_FLOAT_EQ(Rain->GetTargetRainIntensity(), 1.0f);
	RunFor(EnvironmentScripts::RainOffSeconds - 9.0f + 0.5f);
	EXPECT_EQ(Rain->GetTargetRainIntensity(), 0.0f);

	EXPECT_TRUE(TimelineHas("rain cue: rain on"));
	EXPECT_TRUE(TimelineHas("rain target 0.20"));
	EXPECT_TRUE(TimelineHas("rain target 1.00"));
	EXPECT_TRUE(TimelineHas("rain intensity "));
	EXPECT_TRUE(TimelineHas("rain cue: rain off"));
}

TEST_F(EnvironmentContentTest, TheFlockCirclesInsideItsBox)
{
	TArray<UFlockingComponent*> Flock = Birds();
	ASSERT_EQ(Flock.Num(), EnvironmentScripts::FlockSize);
	for (UFlockingComponent* Bird : Flock)
	{
		EXPECT_EQ(Bird->GetFlockingState(), EFlockingState::Contained);
		EXPECT_EQ(Bird->GetFlockNeighbors().Num(), EnvironmentScripts::FlockSize - 1);
	}
	RunFor(10.0f);
	const FVector Centre = EnvironmentScripts::FlockCentre;
	// The turn force is gentle, so a bird may overshoot the box for a while; it must not
	// fly off.
	for (UFlockingComponent* Bird : Flock)
	{
		const FVector Offset = Bird->GetOwner()->GetActorLocation() - Centre;
		EXPECT_LT(FMath::Abs(Offset.X), EnvironmentScripts::FlockBoxHalfWidth * 2.0) << Offset;
		EXPECT_LT(FMath::Abs(Offset.Y), EnvironmentScripts::FlockBoxHalfWidth * 2.0) << Offset;
		EXPECT_GT(Bird->GetCurrentVelocity().Size(), 2749.0);
	}
	EXPECT_TRUE(TimelineHas("flock: 8 birds released"));
	EXPECT_TRUE(TimelineHas("flock spread "));
}

TEST_F(EnvironmentContentTest, TheSnowLayerCoversTheSnowfieldAndTheOceanFollowsTheCamera)
{
	ASnowLayer* Snow = Kit.FindActor<ASnowLayer>("Env_Snow");
	ASSERT_NE(Snow, nullptr);
	const UE::Geometry::FDynamicMesh3& Mesh = Snow->GetDynamicMeshComponent()->GetDynamicMesh()->GetMeshRef();
	EXPECT_EQ(Mesh.VertexCount(), 6 * 16);
	EXPECT_EQ(Mesh.TriangleCount(), 2 * 16);
	EXPECT_EQ(Snow->GetActorLocation(), Kit.FindActor("Env_Snowfield")->GetActorLocation());
	// The hill's top sample, (2, 2), is a corner of cell (1, 1).
	EXPECT_EQ(Mesh.GetVertex(6 * (1 * 4 + 1) + 3), FVector(200, 200, 260));

	AInfiniteOcean* Ocean = Kit.FindActor<AInfiniteOcean>("Env_Ocean");
	ASSERT_NE(Ocean, nullptr);
	RunFor(1.0f);
	const FVector Where = Ocean->GetActorLocation();
	EXPECT_EQ(Where.Z, -30.0);
	EXPECT_EQ(FMath::Fmod(Where.X, 100.0), 0.0);
	EXPECT_EQ(FMath::Fmod(Where.Y, 100.0), 0.0);
	EXPECT_TRUE(TimelineHas("snow mesh 96 vertices, 32 triangles"));
	EXPECT_TRUE(TimelineHas("ocean plane at ("));
}
