/*
 * Builds a camera actor whose camera component is its root.
 */
#include "Camera/CameraActor.h"

#include "Camera/CameraComponent.h"

ACameraActor::ACameraActor()
{
	CameraComponent = CreateDefaultSubobject<UCameraComponent>(TEXT("CameraComponent"));
	RootComponent = CameraComponent;
}
