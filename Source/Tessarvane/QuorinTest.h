#pragma once
#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "QuorinTest.generated.h"

// An empty component kept for the content that still holds it.
UCLASS()
class UQuorinTest : public UActorComponent
{
	GENERATED_BODY()

public:
	UQuorinTest();

protected:
	virtual void BeginPlay() override;

public:
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
};
