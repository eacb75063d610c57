#include "Scripts/Base/PenguinPawnBase.h"

#include "Camera/CameraComponent.h"
#include "Components/SphereComponent.h"

APenguinPawnBase::APenguinPawnBase()
{
	Body = CreateDefaultSubobject<USphereComponent>(TEXT("Body"));
	Body->SetSphereRadius(40.0f);
	RootComponent = Body;
	Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
	Camera->SetupAttachment(Body);
	// Behind and above the penguin until the camera code places it.
	Camera->SetRelativeLocation(FVector(-400.0, 0.0, 150.0));
}
