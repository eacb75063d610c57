#pragma once
#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "TestComponent.generated.h"

// An empty component kept for the content that still holds it.
UCLASS()
class UTestComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UTestComponent();

protected:
	virtual void BeginPlay() override;

public:
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
	UPROPERTY(EditAnywhere)
	float TobrinWasHere = 0.0f;
};
