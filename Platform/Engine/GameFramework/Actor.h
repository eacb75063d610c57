#pragma once
// The base of everything placed in or spawned into a world.
//
// - Location, rotation and the axis vectors are the root component's; without a root
//   they read zero (forward (1,0,0), right (0,1,0), up (0,0,1)) and setting them does
//   nothing (answers false).
// - GetVelocity is the root component's velocity: its physics linear velocity when it
//   simulates, else its ComponentVelocity (settable); zero without a root.
// - Components are found in the order they were made (default sub-objects first).
// - BeginPlay: the base begins play of the registered components, so overrides call
//   Super::BeginPlay() first. The actor ticks from the first frame after it began play
//   when PrimaryActorTick.bCanEverTick is set and its tick is enabled.
// - Destroy: EndPlay (reason Destroyed) runs, then the actor and its components are
//   pending destruction: IsValid and weak references read them as gone at once.
#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"
#include "Actor.generated.h"

class UGameInstance;
class UWorld;

UCLASS(Config = Engine)
class AActor : public UObject
{
	GENERATED_BODY()

public:
	AActor();
	~AActor() override;

	// Its components.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<FName> Tags;

	FActorTickFunction PrimaryActorTick;

	// ---- Components -------------------------------------------------------------------
	// Makes a component (or other sub-object) owned by this actor; meant for
	// constructors.
	template <class T>
	T* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		return static_cast<T*>(CreateDefaultSubobjectInternal(T::StaticClass(), SubobjectName, bTransient));
	}
	UObject* CreateDefaultSubobjectInternal(UClass* Class, FName SubobjectName, bool bTransient);

	USceneComponent* GetRootComponent() const { return RootComponent; }
	USceneComponent* K2_GetRootComponent() const { return RootComponent; }
	bool SetRootComponent(USceneComponent* NewRootComponent);

	// The first component of the class (derived classes included), or null.
	UActorComponent* FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const;
	template <class T>
	T* FindComponentByClass() const
	{
		return static_cast<T*>(FindComponentByClass(T::StaticClass()));
	}
	UActorComponent* GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const
	{
		return FindComponentByClass(ComponentClass);
	}
	template <class T>
	T* GetComponentByClass() const
	{
		return FindComponentByClass<T>();
	}
	template <class T>
	void GetComponents(TArray<T*>& OutComponents, bool /*bIncludeFromChildActors*/ = false) const
	{
		OutComponents.Reset();
		for (UActorComponent* C : OwnedComponents)
			if (IsValid(C) && C->IsA(T::StaticClass())) OutComponents.Add(static_cast<T*>(C));
	}
	TArray<UActorComponent*> K2_GetComponentsByClass(TSubclassOf<UActorComponent> ComponentClass) const;
	// Components of the class (derived included) that carry the tag, in order.
	TArray<UActorComponent*> GetComponentsByTag(TSubclassOf<UActorComponent> ComponentClass, FName Tag) const;
	// Every component, live or not, in creation order.
	const TArray<UActorComponent*>& GetOwnedComponents() const { return OwnedComponents; }
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);

	bool ActorHasTag(FName Tag) const;

	// ---- Transform ------------------------------------------------------------------------
	FVector GetActorLocation() const;
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const;
	FTransform GetActorTransform() const;
	FVector GetActorScale3D() const;
	FVector K2_GetActorLocation() const { return GetActorLocation(); }
	FRotator K2_GetActorRotation() const { return GetActorRotation(); }
	FVector GetActorForwardVector() const;
	FVector GetActorRightVector() const;
	FVector GetActorUpVector() const;
	// Sweeps and teleport are not modelled: the move always happens (with a root).
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                      ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
	                                 FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                       ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(FVector NewScale3D);
	virtual FVector GetVelocity() const;

	// ---- Play -------------------------------------------------------------------------------
	virtual void PostInitializeComponents() {}
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	virtual void Tick(float DeltaSeconds);
	// Called by Destroy before the actor ends play.
	virtual void Destroyed() {}
	// Script classes implement these by name ("ReceiveBeginPlay", "ReceiveTick"); the
	// base BeginPlay and Tick fire them.
	UFUNCTION(BlueprintImplementableEvent)
	void ReceiveBeginPlay();
	UFUNCTION(BlueprintImplementableEvent)
	void ReceiveTick(float DeltaSeconds);

	bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
	bool IsPendingKillPending() const { return bActorIsBeingDestroyed || IsGarbage(); }

	void SetActorTickEnabled(bool bEnabled) { PrimaryActorTick.SetTickFunctionEnable(bEnabled); }
	bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }
	void SetTickableWhenPaused(bool bTickableWhenPaused) { PrimaryActorTick.bTickEvenWhenPaused = bTickableWhenPaused; }

	// Answers false when the actor is already being destroyed or is in no world.
	bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
	void K2_DestroyActor() { Destroy(); }

	UGameInstance* GetGameInstance() const;
	template <class T>
	T* GetGameInstance() const
	{
		return Cast<T>(reinterpret_cast<UObject*>(GetGameInstance()));
	}
	AActor* GetOwner() const { return Owner; }
	void SetOwner(AActor* NewOwner) { Owner = NewOwner; }

	// Internal: the world drives these.
	void DispatchBeginPlay();
	void RouteEndPlay(EEndPlayReason::Type EndPlayReason);
	// Registers every component made so far (the world calls it when the actor enters).
	void RegisterAllComponents();
	// Ticks the actor, then its components in order; called once a frame by the world.
	void TickActorAndComponents(float DeltaSeconds, ELevelTick TickType, bool bWorldPaused);
	// Marks the actor and its components pending destruction.
	void MarkActorAndComponentsAsGarbage();

protected:
	UPROPERTY(BlueprintReadOnly)
	USceneComponent* RootComponent = nullptr;

private:
	friend class UWorld;
	TArray<UActorComponent*> OwnedComponents;
	UPROPERTY()
	AActor* Owner = nullptr;
	bool bActorHasBegunPlay = false;
	bool bActorIsBeingDestroyed = false;
	bool bActorEndedPlay = false;
};
