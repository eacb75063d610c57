#pragma once
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "SaveGame.generated.h"

// The base of the objects kept in save-game slots (see SaveGame/SaveGameSystem.h). A
// subclass declares what it keeps as reflected properties; the slot stores them by
// their registered names, together with the path of the subclass.
UCLASS(Abstract, Blueprintable)
class USaveGame : public UObject
{
	GENERATED_BODY()

public:
	USaveGame() = default;
};
