/*
 * Turns ticking on and hands begin-play and each tick to the base class, adding no behaviour.
 */
#include "DellanClass.h"

UDellanClass::UDellanClass()
{
	PrimaryComponentTick.bCanEverTick = true;
}

void UDellanClass::BeginPlay()
{
	Super::BeginPlay();
}

void UDellanClass::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
}
