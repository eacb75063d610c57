/*
 * Declares an actor that creates its mesh component in the constructor and hands it out through a
 * getter, while the component pointer itself stays protected.
 */
#pragma once
// A placeable actor whose root is a dynamic-mesh component.
#include "CoreMinimal.h"
#include "Components/DynamicMeshComponent.h"
#include "GameFramework/Actor.h"
#include "DynamicMeshActor.generated.h"

UCLASS()
class ADynamicMeshActor : public AActor
{
	GENERATED_BODY()

public:
	ADynamicMeshActor();

	UDynamicMeshComponent* GetDynamicMeshComponent() const { return DynamicMeshComponent; }

protected:
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Instanced)
	UDynamicMeshComponent* DynamicMeshComponent = nullptr;
};
