/*
 * Keeps a controller and its pawn pointing at each other: Possess frees both from earlier partners
 * before OnPossess links them.
 */
#include "GameFramework/Controller.h"

#include "GameFramework/Pawn.h"

AController::AController() = default;

void AController::Possess(APawn* InPawn)
{
	if (InPawn == Pawn) return;
	if (Pawn) UnPossess();
	// A null or invalid pawn still releases the current one.
	if (!IsValid(InPawn)) return;
	if (AController* Previous = InPawn->GetController(); Previous && Previous != this) Previous->UnPossess();
	OnPossess(InPawn);
}

void AController::UnPossess()
{
	if (!Pawn) return;
	OnUnPossess();
}

void AController::OnPossess(APawn* InPawn)
{
	Pawn = InPawn;
	InPawn->PossessedBy(this);
}

void AController::OnUnPossess()
{
	APawn* Old = Pawn;
	Pawn = nullptr;
	if (IsValid(Old)) Old->UnPossessed();
}
