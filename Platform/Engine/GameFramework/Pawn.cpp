#include "GameFramework/Pawn.h"

#include "GameFramework/PlayerController.h"

APawn::APawn() = default;

bool APawn::IsPlayerControlled() const { return Controller && Controller->IsA(APlayerController::StaticClass()); }
