/*
 * Answers Blueprint-facing questions about the game world by forwarding them. The world functions
 * turn their context object into a UWorld through WorldOf, then ask that world, its first player
 * controller or the engine; without a world the queries give null, zero, false, an empty result or
 * a neutral default. The player look-ups build on GetPlayerController, and the actor look-ups on
 * the world's live actors. The save-game functions need no world and pass straight to TvSaveGame.
 */
#include "Kismet/GameplayStatics.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "SaveGame/SaveGameSystem.h"

namespace
{
// The engine resolves the context when there is one; otherwise the object's own GetWorld is asked.
// A null context returns before either, so callers need only test the result.
UWorld* WorldOf(const UObject* WorldContextObject)
{
	if (!WorldContextObject) return nullptr;
	return GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull)
	               : WorldContextObject->GetWorld();
}
}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetGameInstance() : nullptr;
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
	UWorld* World = WorldOf(WorldContextObject);
	// The conditional applies to the whole && test, so a missing world and any index but 0,
	// negative ones included, both give null.
	return World && PlayerIndex == 0 ? World->GetFirstPlayerController() : nullptr;
}

APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex)
{
	APlayerController* Controller = GetPlayerController(WorldContextObject, PlayerIndex);
	APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
	// IsValid also refuses a pawn marked for destruction that the controller still points to, so
	// callers need only a null test.
	return IsValid(Pawn) ? Pawn : nullptr;
}

APlayerCameraManager* UGameplayStatics::GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex)
{
	APlayerController* Controller = GetPlayerController(WorldContextObject, PlayerIndex);
	APlayerCameraManager* Camera = Controller ? Controller->PlayerCameraManager : nullptr;
	return IsValid(Camera) ? Camera : nullptr;
}

void UGameplayStatics::GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, TArray<AActor*>& OutActors)
{
	// Cleared before the early return, so the caller's earlier contents never pass for a result.
	OutActors.Reset();
	UWorld* World = WorldOf(WorldContextObject);
	if (!World || Tag.IsNone()) return;
	TArray<AActor*> All;
	World->GetLiveActors(All);
	for (AActor* A : All)
		if (A->ActorHasTag(Tag)) OutActors.Add(A);
}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass,
                                           TArray<AActor*>& OutActors)
{
	OutActors.Reset();
	UWorld* World = WorldOf(WorldContextObject);
	// An unset class gives an empty list, not every actor.
	if (!World || !ActorClass.Get()) return;
	World->GetLiveActors(OutActors, ActorClass.Get());
}

void UGameplayStatics::GetAllActorsOfClassWithTag(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass,
                                                  FName Tag, TArray<AActor*>& OutActors)
{
	GetAllActorsOfClass(WorldContextObject, ActorClass, OutActors);
	// Filters the class list in place; with no world or class it is already empty. Unlike
	// GetAllActorsWithTag, this does not turn away a None tag first, so the outcome for None rests
	// on ActorHasTag.
	OutActors.RemoveAll([Tag](AActor* A) { return !A->ActorHasTag(Tag); });
}

AActor* UGameplayStatics::GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass)
{
	TArray<AActor*> Actors;
	// Gathers every match to use the first, so the cost grows with the number of matches.
	GetAllActorsOfClass(WorldContextObject, ActorClass, Actors);
	return Actors.IsEmpty() ? nullptr : Actors[0];
}

FString UGameplayStatics::GetCurrentLevelName(const UObject* WorldContextObject, bool /*bRemovePrefixString*/)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetMapName() : FString();
}

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool /*bAbsolute*/, FString /*Options*/)
{
	UWorld* World = WorldOf(WorldContextObject);
	if (!World || !GEngine || LevelName.IsNone()) return;
	// The temporary string lives until this statement ends, so the character pointer is good for
	// the call but not beyond it.
	GEngine->SetClientTravel(World, *LevelName.ToString());
}

bool UGameplayStatics::SetGamePaused(const UObject* WorldContextObject, bool bPaused)
{
	UWorld* World = WorldOf(WorldContextObject);
	if (!World) return false;
	// With a player controller the request goes through it and its answer is returned. Without one
	// the world is set directly and read back, so the answer reports the state reached, not just
	// the request.
	if (APlayerController* Controller = World->GetFirstPlayerController()) return Controller->SetPause(bPaused);
	World->SetPaused(bPaused);
	return World->IsPaused() == bPaused;
}

bool UGameplayStatics::IsGamePaused(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World && World->IsPaused();
}

float UGameplayStatics::GetGlobalTimeDilation(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	// 1 is normal speed, so a caller that multiplies by the result is unaffected when there is no
	// world.
	return World ? World->GetTimeDilation() : 1.0f;
}

void UGameplayStatics::SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation)
{
	// The value is passed on as given, with no range check here; without a world the call does
	// nothing.
	if (UWorld* World = WorldOf(WorldContextObject)) World->SetTimeDilation(TimeDilation);
}

double UGameplayStatics::GetWorldDeltaSeconds(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	// The delta is 0 without a world, so a caller that divides by it must check first.
	return World ? World->GetDeltaSeconds() : 0.0;
}

// Without a world this and the two clocks below answer 0, which a caller cannot tell from a real
// reading of 0.
double UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetTimeSeconds() : 0.0;
}

double UGameplayStatics::GetUnpausedTimeSeconds(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetUnpausedTimeSeconds() : 0.0;
}

double UGameplayStatics::GetRealTimeSeconds(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetRealTimeSeconds() : 0.0;
}

USaveGame* UGameplayStatics::CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass)
{
	// This and the slot functions below check nothing themselves: a null object, an empty slot
	// name or an odd user index reaches TvSaveGame unchanged, so the rules for them belong there.
	return TvSaveGame::CreateSaveGameObject(SaveGameClass);
}

bool UGameplayStatics::SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex)
{
	return TvSaveGame::SaveGameToSlot(SaveGameObject, SlotName, UserIndex);
}

// The result has the base type, so the caller casts it to the subclass it expects and should
// handle null from that cast.
USaveGame* UGameplayStatics::LoadGameFromSlot(const FString& SlotName, const int32 UserIndex)
{
	return TvSaveGame::LoadGameFromSlot(SlotName, UserIndex);
}

bool UGameplayStatics::DoesSaveGameExist(const FString& SlotName, const int32 UserIndex)
{
	return TvSaveGame::DoesSaveGameExist(SlotName, UserIndex);
}

bool UGameplayStatics::DeleteGameInSlot(const FString& SlotName, const int32 UserIndex)
{
	return TvSaveGame::DeleteGameInSlot(SlotName, UserIndex);
}
