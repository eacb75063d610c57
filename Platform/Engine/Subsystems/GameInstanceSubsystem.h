#pragma once
// The base of the game instance's subsystems. Their world is the game instance's (the
// current game world; none between worlds).
#include "CoreMinimal.h"
#include "Engine/GameInstance.h"
#include "Subsystems/Subsystem.h"
#include "GameInstanceSubsystem.generated.h"

UCLASS(Abstract, Within = UGameInstance)
class UGameInstanceSubsystem : public USubsystem
{
	GENERATED_BODY()

public:
	UGameInstanceSubsystem();

	UGameInstance* GetGameInstance() const;
};
