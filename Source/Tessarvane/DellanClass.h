#pragma once
#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "DellanClass.generated.h"

// An empty component kept for the content that still holds it.
UCLASS()
class UDellanClass : public UActorComponent
{
	GENERATED_BODY()

public:
	UDellanClass();

protected:
	virtual void BeginPlay() override;

public:
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
	UPROPERTY(EditAnywhere)
	float dellanWasHere = 0.0f;
};
