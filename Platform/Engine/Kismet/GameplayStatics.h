#pragma once
// Blueprint-facing statics about the game world. The world context object is any object
// in the world (actor, component, subsystem); without a world every look-up answers
// none. Actor look-ups follow the world's actor order (placement order, then spawn
// order) and skip destroyed actors. There is one local player: player index 0; any other
// index answers none.
#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "UObject/Class.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "GameplayStatics.generated.h"

class AActor;
class APawn;
class APlayerCameraManager;
class APlayerController;
class UGameInstance;

UCLASS()
class UGameplayStatics : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	static UGameInstance* GetGameInstance(const UObject* WorldContextObject);
	static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
	static APawn* GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex);
	static APlayerCameraManager* GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex);

	static void GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, TArray<AActor*>& OutActors);
	static void GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass,
	                                TArray<AActor*>& OutActors);
	static void GetAllActorsOfClassWithTag(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, FName Tag,
	                                       TArray<AActor*>& OutActors);
	// The first live actor of the class, or null.
	static AActor* GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass);

	// The current map's short name ("M3_Main"); there is no play-in-editor prefix to
	// remove, so bRemovePrefixString changes nothing.
	static FString GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString = true);
	// The level changes at the end of the frame. The options are ignored.
	static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute = true,
	                      FString Options = FString(TEXT("")));

	// Answers whether the world is now in the state asked for (false without a world).
	static bool SetGamePaused(const UObject* WorldContextObject, bool bPaused);
	static bool IsGamePaused(const UObject* WorldContextObject);
	// 1 without a world.
	static float GetGlobalTimeDilation(const UObject* WorldContextObject);
	static void SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation);
	static double GetWorldDeltaSeconds(const UObject* WorldContextObject);
	static double GetTimeSeconds(const UObject* WorldContextObject);
	static double GetUnpausedTimeSeconds(const UObject* WorldContextObject);
	static double GetRealTimeSeconds(const UObject* WorldContextObject);

	// Save games (synchronous; see SaveGame/SaveGameSystem.h for the slot files).
	static USaveGame* CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass);
	static bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex);
	static USaveGame* LoadGameFromSlot(const FString& SlotName, const int32 UserIndex);
	static bool DoesSaveGameExist(const FString& SlotName, const int32 UserIndex);
	static bool DeleteGameInSlot(const FString& SlotName, const int32 UserIndex);
};
