/*
 * Ties the game's subsystems, its current world and the engine together for the length of a game.
 * Init must run before subsystems are looked up, and Shutdown ends them; the world is only a weak
 * reference, so world lookups give null once it is gone.
 */
#include "Engine/GameInstance.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Subsystems/GameInstanceSubsystem.h"

UGameInstance::UGameInstance() = default;

UGameInstance::~UGameInstance() = default;

void UGameInstance::Init()
{
	// The base type has to be set before Initialize makes the subsystems; GetSubsystemBase also
	// relies on it for its unchecked cast.
	SubsystemCollection.SetBaseType(UGameInstanceSubsystem::StaticClass());
	SubsystemCollection.Initialize(this);
}

void UGameInstance::Shutdown() { SubsystemCollection.Deinitialize(); }

UWorld* UGameInstance::GetWorld() const { return World.Get(); }

void UGameInstance::SetWorld(UWorld* InWorld) { World = InWorld; }

UEngine* UGameInstance::GetEngine() const { return Cast<UEngine>(GetOuter()); }

UGameViewportClient* UGameInstance::GetGameViewportClient() const
{
	UEngine* Engine = GetEngine();
	return Engine ? Engine->GameViewport : nullptr;
}

APlayerController* UGameInstance::GetFirstLocalPlayerController(const UWorld* InWorld) const
{
	const UWorld* W = InWorld ? InWorld : GetWorld();
	return W ? W->GetFirstPlayerController() : nullptr;
}

UGameInstanceSubsystem* UGameInstance::GetSubsystemBase(TSubclassOf<UGameInstanceSubsystem> SubsystemClass) const
{
	return static_cast<UGameInstanceSubsystem*>(SubsystemCollection.GetSubsystemInternal(SubsystemClass.Get()));
}
