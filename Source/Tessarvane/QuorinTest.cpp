/*
 * Enables ticking for the component; begin-play and tick only pass through to the base class.
 */
#include "QuorinTest.h"

UQuorinTest::UQuorinTest()
{
	PrimaryComponentTick.bCanEverTick = true;
}

void UQuorinTest::BeginPlay()
{
	Super::BeginPlay();
}

void UQuorinTest::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
}
