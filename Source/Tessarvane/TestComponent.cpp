/*
 * Enables per-frame ticking and forwards begin play and every tick to the base component, adding
 * nothing else.
 */
#include "TestComponent.h"

UTestComponent::UTestComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
}

void UTestComponent::BeginPlay()
{
	Super::BeginPlay();
}

void UTestComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
}
