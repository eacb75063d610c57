#pragma once
// Actors and components for the trace and spline tests.
#include "CoreMinimal.h"
#include "CollisionShape.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SplineComponent.h"
#include "GameFramework/Actor.h"
#include "TraceTestTypes.generated.h"

// A primitive whose query shape the test chooses (a line, i.e. none, by default).
UCLASS()
class UTraceTestShapeComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	FCollisionShape TestShape;

	FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;
};

// An actor whose root is such a primitive.
UCLASS()
class ATraceTestActor : public AActor
{
	GENERATED_BODY()

public:
	ATraceTestActor();

	UPROPERTY(VisibleAnywhere)
	UTraceTestShapeComponent* ShapeComponent = nullptr;
};

// An actor with a spline as its root, as the follow-spline camera makes it.
UCLASS()
class ASplineTestActor : public AActor
{
	GENERATED_BODY()

public:
	ASplineTestActor();

	UPROPERTY(VisibleAnywhere, Instanced)
	USplineComponent* Spline = nullptr;
};
