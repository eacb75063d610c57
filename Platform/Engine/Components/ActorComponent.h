#pragma once
// The base of every component. A component belongs to the actor it was made in (its
// outer): made in an actor's constructor with CreateDefaultSubobject, it is registered
// and begins play with its actor; made later with NewObject(Actor), it starts when
// RegisterComponent is called (and begins play at once if the actor already has).
//
// Ticking: a component whose PrimaryComponentTick.bCanEverTick is set ticks after its
// actor each frame, once it has begun play and while its tick is enabled. It ticks
// whether or not it is active; Activate and Deactivate switch its tick on and off, as
// the engine does. At registration a component with bAutoActivate is activated.
#include "CoreMinimal.h"
#include "Engine/AssetUserData.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"
#include "ActorComponent.generated.h"

class AActor;
class UWorld;

UCLASS(DefaultToInstanced, Abstract, Config = Engine)
class UActorComponent : public UObject
{
	GENERATED_BODY()

public:
	UActorComponent();
	~UActorComponent() override;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<FName> ComponentTags;

	// Whether the component activates when it is registered.
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bAutoActivate = false;

	FActorComponentTickFunction PrimaryComponentTick;

	AActor* GetOwner() const { return OwnerPrivate; }
	template <class T>
	T* GetOwner() const
	{
		return Cast<T>(reinterpret_cast<UObject*>(GetOwner()));
	}
	UWorld* GetWorld() const override;

	bool ComponentHasTag(FName Tag) const;

	// ---- Life cycle -------------------------------------------------------------------
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
	// Script classes implement these by name; the base BeginPlay and TickComponent fire
	// them.
	UFUNCTION(BlueprintImplementableEvent)
	void ReceiveBeginPlay();
	UFUNCTION(BlueprintImplementableEvent)
	void ReceiveTick(float DeltaSeconds);

	virtual void OnRegister() {}
	virtual void OnUnregister() {}
	virtual void OnComponentDestroyed(bool /*bDestroyingHierarchy*/) {}

	void RegisterComponent();
	void UnregisterComponent();
	bool IsRegistered() const { return bRegistered; }
	bool HasBegunPlay() const { return bHasBegunPlay; }
	// Ends play, unregisters and marks the component pending destruction.
	virtual void DestroyComponent(bool bPromoteChildren = false);
	bool IsBeingDestroyed() const { return bIsBeingDestroyed; }

	// ---- Activation and tick ------------------------------------------------------------
	virtual void Activate(bool bReset = false);
	virtual void Deactivate();
	void SetActive(bool bNewActive, bool bReset = false);
	void ToggleActive() { SetActive(!IsActive()); }
	bool IsActive() const { return bIsActive; }
	void SetAutoActivate(bool bNewAutoActivate) { bAutoActivate = bNewAutoActivate; }
	void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.SetTickFunctionEnable(bEnabled); }
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }
	void SetTickGroup(ETickingGroup NewTickGroup) { PrimaryComponentTick.TickGroup = NewTickGroup; }

	// Rendering is not modelled: the count of requests is kept for tests.
	void MarkRenderStateDirty() { ++RenderStateDirtyCount; }
	int32 GetRenderStateDirtyCount() const { return RenderStateDirtyCount; }

	// Internal: the owning actor starts and stops its components.
	void RegisterWithOwner();
	void BeginPlayFromOwner();
	void EndPlayFromOwner(EEndPlayReason::Type Reason);

protected:
	UPROPERTY(EditAnywhere, Instanced)
	TArray<UAssetUserData*> AssetUserData;

	void BeginDestroy() override;

private:
	AActor* OwnerPrivate = nullptr;
	int32 RenderStateDirtyCount = 0;
	bool bRegistered = false;
	bool bHasBegunPlay = false;
	bool bIsActive = false;
	bool bIsBeingDestroyed = false;
};
