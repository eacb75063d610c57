/*
 * Takes a component through its life: construction adds it to its actor, registration may activate
 * it, beginning play registers its tick, and destruction ends play, unregisters it and lets go of
 * the actor. The owning actor drives these steps through RegisterWithOwner, BeginPlayFromOwner and
 * EndPlayFromOwner, while RegisterComponent serves components made later. State flags make
 * repeated registration, play and destruction calls harmless.
 */
#include "Components/ActorComponent.h"

#include "Engine/AssetUserData.h"
#include "Engine/EngineLogs.h"
#include "GameFramework/Actor.h"

UActorComponent::UActorComponent()
{
	PrimaryComponentTick.Target = this;
	PrimaryComponentTick.TickGroup = TG_DuringPhysics;
	// The owner is found among the outers; a component made outside an actor has a null owner.
	OwnerPrivate = GetTypedOuter<AActor>();
	if (OwnerPrivate) OwnerPrivate->AddOwnedComponent(this);
}

UActorComponent::~UActorComponent() = default;

void UActorComponent::BeginDestroy()
{
	// The owner (this component's outer) is destroyed after its components, so it is
	// still there to let go of this one.
	if (OwnerPrivate)
	{
		OwnerPrivate->RemoveOwnedComponent(this);
		OwnerPrivate = nullptr;
	}
	Super::BeginDestroy();
}

UWorld* UActorComponent::GetWorld() const
{
	if (HasAnyFlags(RF_ClassDefaultObject)) return nullptr;
	return OwnerPrivate ? OwnerPrivate->GetWorld() : Super::GetWorld();
}

bool UActorComponent::ComponentHasTag(FName Tag) const { return !Tag.IsNone() && ComponentTags.Contains(Tag); }

void UActorComponent::BeginPlay()
{
	// Set before the script event, so that script code already sees HasBegunPlay as true.
	bHasBegunPlay = true;
	ReceiveBeginPlay();
}

void UActorComponent::EndPlay(const EEndPlayReason::Type /*EndPlayReason*/)
{
	bHasBegunPlay = false;
	PrimaryComponentTick.UnRegisterTickFunction();
}

void UActorComponent::TickComponent(float DeltaTime, ELevelTick /*TickType*/,
                                    FActorComponentTickFunction* /*ThisTickFunction*/)
{
	ReceiveTick(DeltaTime);
}

void UActorComponent::RegisterWithOwner()
{
	if (bRegistered || IsGarbage()) return;
	bRegistered = true;
	OnRegister();
	// Activation comes after OnRegister, so an Activate override can use what OnRegister set up.
	if (bAutoActivate) Activate(true);
}

void UActorComponent::RegisterComponent()
{
	if (bRegistered) return;
	if (!OwnerPrivate || !OwnerPrivate->GetWorld())
	{
		UE_LOG(LogActor, Warning, "RegisterComponent: %s has no owner in a world", *GetName());
		return;
	}
	RegisterWithOwner();
	if (OwnerPrivate->HasActorBegunPlay()) BeginPlayFromOwner();
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered) return;
	bRegistered = false;
	PrimaryComponentTick.UnRegisterTickFunction();
	OnUnregister();
}

void UActorComponent::BeginPlayFromOwner()
{
	if (!bRegistered || bHasBegunPlay || IsGarbage()) return;
	PrimaryComponentTick.RegisterTickFunction();
	BeginPlay();
	// Set again for overrides of BeginPlay that do not call the base.
	bHasBegunPlay = true;
}

void UActorComponent::EndPlayFromOwner(EEndPlayReason::Type Reason)
{
	if (bHasBegunPlay) EndPlay(Reason);
	bHasBegunPlay = false;
}

void UActorComponent::DestroyComponent(bool /*bPromoteChildren*/)
{
	if (bIsBeingDestroyed || IsGarbage()) return;
	// Set before the callbacks below, so that one calling DestroyComponent again returns at once.
	bIsBeingDestroyed = true;
	EndPlayFromOwner(EEndPlayReason::Destroyed);
	UnregisterComponent();
	OnComponentDestroyed(false);
	if (OwnerPrivate) OwnerPrivate->RemoveOwnedComponent(this);
	MarkAsGarbage();
}

void UActorComponent::Activate(bool bReset)
{
	// With bReset an already active component goes through activation again, which turns its tick
	// back on.
	if (bReset || !bIsActive)
	{
		bIsActive = true;
		SetComponentTickEnabled(true);
	}
}

void UActorComponent::Deactivate()
{
	if (!bIsActive) return;
	bIsActive = false;
	SetComponentTickEnabled(false);
}

void UActorComponent::SetActive(bool bNewActive, bool bReset)
{
	if (bNewActive) Activate(bReset);
	else Deactivate();
}
