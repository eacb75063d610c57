#pragma once
#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "QuorinTest2.generated.h"

// An empty component kept for the content that still holds it.
UCLASS()
class UQuorinTest2 : public UActorComponent
{
	GENERATED_BODY()

public:
	UQuorinTest2();

protected:
	virtual void BeginPlay() override;

public:
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
	UPROPERTY(EditAnywhere)
	float pleaseWork = 0.0f;

	UPROPERTY(EditAnywhere)
	float someVariable = 0.0f;
};
