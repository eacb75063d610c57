#pragma once
// A mesh component that plays skeletal animation through an animation instance. Neither
// the skeleton nor the pose is modelled; it exists as the outer of animation instances.
#include "CoreMinimal.h"
#include "Components/MeshComponent.h"
#include "SkeletalMeshComponent.generated.h"

UCLASS()
class USkeletalMeshComponent : public UMeshComponent
{
	GENERATED_BODY()

public:
	USkeletalMeshComponent() = default;
};
