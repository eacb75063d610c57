#pragma once
// The base of animation instances: the object an animation Blueprint runs in, owned by a
// skeletal mesh component. The pose graph is not modelled; subclasses declare the
// variables their Blueprint reads and writes.
#include "CoreMinimal.h"
#include "Components/SkeletalMeshComponent.h"
#include "UObject/Object.h"
#include "UObject/ScriptDelegates.h"
#include "AnimInstance.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnAllMontageInstancesEndedMCDelegate);

UCLASS(Transient, Blueprintable, Within = USkeletalMeshComponent)
class UAnimInstance : public UObject
{
	GENERATED_BODY()

public:
	UAnimInstance() = default;

	// Fired when every montage playing on this instance has ended; nothing plays here.
	UPROPERTY(BlueprintAssignable)
	FOnAllMontageInstancesEndedMCDelegate OnAllMontageInstancesEnded;
};
