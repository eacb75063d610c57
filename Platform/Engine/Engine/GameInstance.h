#pragma once
// The game instance: made by the engine when the game starts and kept across level
// changes, with its subsystems. Init makes the subsystems (see Subsystem.h), Shutdown
// de-initialises them. Its world is the engine's current game world.
#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "GameInstance.generated.h"

class APlayerController;
class UEngine;
class UGameInstanceSubsystem;
class UGameViewportClient;
class UWorld;

UCLASS(Config = Game, Transient)
class UGameInstance : public UObject
{
	GENERATED_BODY()

public:
	UGameInstance();
	~UGameInstance() override;

	virtual void Init();
	virtual void Shutdown();
	// After the first map has loaded.
	virtual void OnStart() {}

	UWorld* GetWorld() const override;
	UEngine* GetEngine() const;
	UGameViewportClient* GetGameViewportClient() const;
	APlayerController* GetFirstLocalPlayerController(const UWorld* World = nullptr) const;

	UGameInstanceSubsystem* GetSubsystemBase(TSubclassOf<UGameInstanceSubsystem> SubsystemClass) const;
	template <class T>
	T* GetSubsystem() const
	{
		return Cast<T>(reinterpret_cast<UObject*>(GetSubsystemBase(T::StaticClass())));
	}
	template <class T>
	static T* GetSubsystem(const UGameInstance* GameInstance)
	{
		return GameInstance ? GameInstance->GetSubsystem<T>() : nullptr;
	}
	// Every subsystem in initialisation order.
	const TArray<USubsystem*>& GetSubsystemArray() const { return SubsystemCollection.GetSubsystems(); }

	// The engine sets the current world on every level change.
	void SetWorld(UWorld* InWorld);

private:
	FSubsystemCollectionBase SubsystemCollection;
	TWeakObjectPtr<UWorld> World;
};
