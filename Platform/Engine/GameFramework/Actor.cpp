/*
 * Forwards an actor's transform calls to its root component and takes the actor and its components
 * through registration, play, ticking and destruction. OwnedComponents is the list shared by the
 * lookups and all of these steps; RootComponent may only point at a component whose owner is this
 * actor. DispatchBeginPlay opens play and RouteEndPlay closes it, and the flags they set decide
 * whether a repeated call does anything. The lifecycle loops walk a copy of the list, so component
 * code may add or remove entries meanwhile.
 */
#include "GameFramework/Actor.h"

#include "Engine/EngineLogs.h"
#include "Engine/World.h"
#include "UObject/GCObject.h"

AActor::AActor()
{
	// The base does not set bCanEverTick; a derived class opts in from its own constructor, as
	// APlayerController does.
	PrimaryActorTick.Target = this;
	PrimaryActorTick.TickGroup = TG_PrePhysics;
}

AActor::~AActor() = default;

void AActor::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	AActor* This = static_cast<AActor*>(InThis);
	Collector.AddReferencedObjects(This->OwnedComponents, This);
	// Runs after the collector has visited the array, so entries that are null by then leave the
	// list and the rest keep their order.
	This->OwnedComponents.Remove(nullptr);
	Super::AddReferencedObjects(InThis, Collector);
}

UObject* AActor::CreateDefaultSubobjectInternal(UClass* Class, FName SubobjectName, bool bTransient)
{
	if (!Class) return nullptr;
	EObjectFlags Flags = RF_DefaultSubObject;
	// The sub-objects of a class default object are templates too.
	if (IsTemplate()) Flags = Flags | RF_ArchetypeObject;
	if (bTransient) Flags = Flags | RF_Transient;
	// The actor becomes the outer of the new object. Nothing is added to OwnedComponents here; in
	// this file only AddOwnedComponent does that.
	return StaticConstructObject(Class, this, SubobjectName, Flags);
}

// Null is accepted and clears the root. A component owned by another actor is refused and the
// current root stays. The former root is not removed from OwnedComponents.
bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	if (NewRootComponent && NewRootComponent->GetOwner() != this) return false;
	RootComponent = NewRootComponent;
	return true;
}

UActorComponent* AActor::FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const
{
	UClass* Class = ComponentClass.Get();
	if (!Class) return nullptr;
	for (UActorComponent* C : OwnedComponents)
		if (IsValid(C) && C->IsA(Class)) return C;
	return nullptr;
}

TArray<UActorComponent*> AActor::K2_GetComponentsByClass(TSubclassOf<UActorComponent> ComponentClass) const
{
	TArray<UActorComponent*> Out;
	// A null class widens the search to every valid component, whereas FindComponentByClass
	// answers null for it.
	UClass* Class = ComponentClass.Get() ? ComponentClass.Get() : UActorComponent::StaticClass();
	for (UActorComponent* C : OwnedComponents)
		if (IsValid(C) && C->IsA(Class)) Out.Add(C);
	return Out;
}

TArray<UActorComponent*> AActor::GetComponentsByTag(TSubclassOf<UActorComponent> ComponentClass, FName Tag) const
{
	TArray<UActorComponent*> Out;
	UClass* Class = ComponentClass.Get() ? ComponentClass.Get() : UActorComponent::StaticClass();
	for (UActorComponent* C : OwnedComponents)
		if (IsValid(C) && C->IsA(Class) && C->ComponentHasTag(Tag)) Out.Add(C);
	return Out;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	// AddUnique keeps a single entry when the same component is added twice, so the loops call it
	// once per pass.
	if (Component) OwnedComponents.AddUnique(Component);
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.RemoveSingle(Component);
	// Without this the transform calls would keep using a component the actor no longer lists.
	if (RootComponent == Component) RootComponent = nullptr;
}

// The none tag never matches, even when Tags holds such an entry.
bool AActor::ActorHasTag(FName Tag) const { return !Tag.IsNone() && Tags.Contains(Tag); }

// ---- Transform ----------------------------------------------------------------------------

FVector AActor::GetActorLocation() const { return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector; }

FRotator AActor::GetActorRotation() const
{
	return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

FQuat AActor::GetActorQuat() const { return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity; }

FTransform AActor::GetActorTransform() const
{
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

// Scale falls back to one rather than zero, which agrees with the identity transform that
// GetActorTransform gives without a root.
FVector AActor::GetActorScale3D() const { return RootComponent ? RootComponent->GetComponentScale() : FVector(1.0, 1.0, 1.0); }

FVector AActor::GetActorForwardVector() const
{
	return RootComponent ? RootComponent->GetForwardVector() : FVector::ForwardVector;
}

FVector AActor::GetActorRightVector() const { return RootComponent ? RootComponent->GetRightVector() : FVector::RightVector; }

FVector AActor::GetActorUpVector() const { return RootComponent ? RootComponent->GetUpVector() : FVector::UpVector; }

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// Reset before the root check, so the caller never reads an old hit, even when the call
	// answers false. True only means there was a root to pass the move to.
	if (OutSweepHitResult) OutSweepHitResult->Init();
	if (!RootComponent) return false;
	RootComponent->SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
	return true;
}

bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
	if (!RootComponent) return false;
	RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
	return true;
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
	if (!RootComponent) return false;
	RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
	return true;
}

bool AActor::SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
                                         FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (OutSweepHitResult) OutSweepHitResult->Init();
	if (!RootComponent) return false;
	RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
	return true;
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
                               ETeleportType Teleport)
{
	if (OutSweepHitResult) OutSweepHitResult->Init();
	if (!RootComponent) return false;
	RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
	return true;
}

void AActor::SetActorScale3D(FVector NewScale3D)
{
	if (RootComponent) RootComponent->SetWorldScale3D(NewScale3D);
}

FVector AActor::GetVelocity() const { return RootComponent ? RootComponent->GetComponentVelocity() : FVector::ZeroVector; }

// ---- Play -----------------------------------------------------------------------------------

void AActor::RegisterAllComponents()
{
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* C : Components)
		if (IsValid(C) && !C->IsRegistered()) C->RegisterWithOwner();
}

void AActor::DispatchBeginPlay()
{
	if (bActorHasBegunPlay || bActorIsBeingDestroyed || IsGarbage()) return;
	// Set before BeginPlay runs, so a nested dispatch stops at the guard and overrides already see
	// HasActorBegunPlay as true.
	bActorHasBegunPlay = true;
	PrimaryActorTick.RegisterTickFunction();
	BeginPlay();
}

void AActor::BeginPlay()
{
	const TArray<UActorComponent*> Components = OwnedComponents;
	// Components start before the script event, so ReceiveBeginPlay finds them in play. An
	// override that skips Super::BeginPlay leaves out both.
	for (UActorComponent* C : Components)
		if (IsValid(C)) C->BeginPlayFromOwner();
	ReceiveBeginPlay();
}

void AActor::EndPlay(const EEndPlayReason::Type /*EndPlayReason*/) {}

void AActor::RouteEndPlay(EEndPlayReason::Type EndPlayReason)
{
	if (!bActorHasBegunPlay || bActorEndedPlay) return;
	// Set before EndPlay, so a nested call from an override returns at the guard. The actor ends
	// first, then its components, and HasActorBegunPlay stays true until all of them are done.
	bActorEndedPlay = true;
	EndPlay(EndPlayReason);
	const TArray<UActorComponent*> Components = OwnedComponents;
	// Only null is skipped, unlike in BeginPlay, so components already marked as garbage still get
	// their end of play.
	for (UActorComponent* C : Components)
		if (C) C->EndPlayFromOwner(EndPlayReason);
	PrimaryActorTick.UnRegisterTickFunction();
	bActorHasBegunPlay = false;
}

void AActor::Tick(float DeltaSeconds) { ReceiveTick(DeltaSeconds); }

void AActor::TickActorAndComponents(float DeltaSeconds, ELevelTick TickType, bool bWorldPaused)
{
	if (!IsValid(this) || bActorIsBeingDestroyed) return;
	// This test covers the actor's own Tick only. The components below have their own tick
	// settings and may tick when the actor does not.
	if (PrimaryActorTick.ShouldTick(bWorldPaused)) Tick(DeltaSeconds);
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* C : Components)
	{
		// Checked as each component's turn comes: if Tick or an earlier component destroys this
		// one, it is garbage by now and is skipped.
		if (!IsValid(C) || !C->HasBegunPlay()) continue;
		if (C->PrimaryComponentTick.ShouldTick(bWorldPaused))
			C->TickComponent(DeltaSeconds, TickType, &C->PrimaryComponentTick);
	}
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	if (bActorIsBeingDestroyed || IsGarbage()) return true;
	UWorld* World = GetWorld();
	// Destruction is the world's work, so an actor in no world is left as it is.
	if (!World) return false;
	return World->DestroyActor(this, bNetForce, bShouldModifyLevel);
}

void AActor::MarkActorAndComponentsAsGarbage()
{
	// Set before the loop, so code that runs while components unregister already sees the actor as
	// being destroyed. The actor itself is marked last.
	bActorIsBeingDestroyed = true;
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* C : Components)
	{
		if (!C) continue;
		C->UnregisterComponent();
		C->MarkAsGarbage();
	}
	MarkAsGarbage();
}

UGameInstance* AActor::GetGameInstance() const
{
	UWorld* World = GetWorld();
	return World ? World->GetGameInstance() : nullptr;
}
