/*
 * Reports the controller pointer, which is no UPROPERTY, to the garbage collector, and recognises
 * a player's control by the controller's class.
 */
#include "GameFramework/Pawn.h"

#include "GameFramework/PlayerController.h"
#include "UObject/GCObject.h"

APawn::APawn() = default;

void APawn::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	APawn* This = static_cast<APawn*>(InThis);
	Collector.AddReferencedObject(This->Controller, This);
	Super::AddReferencedObjects(InThis, Collector);
}

bool APawn::IsPlayerControlled() const { return Controller && Controller->IsA(APlayerController::StaticClass()); }
