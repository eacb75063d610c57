/*
 * A component that switches ticking on and otherwise passes start-up and ticks to its base class.
 */
#include "ActorClass.h"

UActorClass::UActorClass()
{
	PrimaryComponentTick.bCanEverTick = true;
}

void UActorClass::BeginPlay()
{
	Super::BeginPlay();
}

void UActorClass::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
}
