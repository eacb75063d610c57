/*
 * Enables ticking for the component; begin-play and tick only pass through, and the editable
 * floats are not used.
 */
#include "QuorinTest2.h"

UQuorinTest2::UQuorinTest2()
{
	PrimaryComponentTick.bCanEverTick = true;
}

void UQuorinTest2::BeginPlay()
{
	Super::BeginPlay();
}

void UQuorinTest2::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
}
