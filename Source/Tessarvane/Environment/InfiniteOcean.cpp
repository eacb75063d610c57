#include "Environment/InfiniteOcean.h"

#include "Camera/PlayerCameraManager.h"
#include "Components/StaticMeshComponent.h"
#include "Kismet/GameplayStatics.h"

#include <cmath>

namespace
{
// The nearest multiple of the step, halves rounded up; no step follows the camera.
double SnapToCell(double Coordinate, double Step)
{
	if (Step == 0.0 || std::isnan(Step)) return Coordinate;
	return std::floor((Coordinate + Step / 2.0) / Step) * Step;
}
}

AInfiniteOcean::AInfiniteOcean()
{
	PrimaryActorTick.bCanEverTick = true;
	OceanMesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("OceanMesh"));
	SetRootComponent(OceanMesh);
	OceanMesh->CastShadow = false;
}

void AInfiniteOcean::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);

	if (!PlayerCamera)
	{
		PlayerCamera = UGameplayStatics::GetPlayerCameraManager(this, 0);
		return;
	}

	const FVector Camera = PlayerCamera->GetCameraLocation();
	const double Step = PlaneSize / VertexCount;
	const double X = SnapToCell(Camera.X, Step);
	const double Y = SnapToCell(Camera.Y, Step);
	// An infinite step (no cells) has no grid to snap to: the plane stays put.
	if (!std::isfinite(X) || !std::isfinite(Y)) return;
	SetActorLocation(FVector(X, Y, GetActorLocation().Z));
}
