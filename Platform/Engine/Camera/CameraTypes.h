#pragma once
#include "CoreMinimal.h"

// Where a camera is and how it sees.
struct FMinimalViewInfo
{
	FVector Location = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	float FOV = 90.0f;
	float AspectRatio = 1.777778f;
	bool bConstrainAspectRatio = false;
};
