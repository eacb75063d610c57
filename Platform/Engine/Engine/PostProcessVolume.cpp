/*
 * Gives the volume a plain scene component as its root.
 */
#include "Engine/PostProcessVolume.h"

APostProcessVolume::APostProcessVolume()
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("RootComponent"));
}
