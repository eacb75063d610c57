/*
 * Sweeps a sphere component's shape 100 units straight down from where it stands and draws the
 * sweep for one frame. The trace is a single-hit one against complex collision, and it takes the
 * scaled radius, so the component's scale counts.
 */
#include "ShapeClampFunctions.h"

#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetSystemLibrary.h"

float UShapeClampFunctions::SphereClamp(USphereComponent* sphere)
{
	// A library's default object belongs to no world; then there is nothing to sweep.
	if (!GetWorld() || !sphere) return 0.0f;
	const FVector Start = sphere->GetComponentLocation();
	const FVector End = Start - FVector(0.0, 0.0, 100.0);
	TArray<AActor*> Ignored;
	// Otherwise a sphere placed on the player would hit the player's own pawn first.
	if (APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0)) Ignored.Add(Pawn);
	FHitResult Hit;
	UKismetSystemLibrary::SphereTraceSingle(this, Start, End, sphere->GetScaledSphereRadius(), ETraceTypeQuery::TraceTypeQuery1,
	                                        true, Ignored, EDrawDebugTrace::ForOneFrame, Hit, true, FLinearColor::Red,
	                                        FLinearColor::Green, 5.0f);
	return 0.0f;
}
