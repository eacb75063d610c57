/*
 * Supplies the trace shape as the test set it, leaving the inflation argument unused, and makes
 * each actor's component its root.
 */
#include "TraceTestTypes.h"

FCollisionShape UTraceTestShapeComponent::GetCollisionShape(float /*Inflation*/) const
{
	return TestShape;
}

ATraceTestActor::ATraceTestActor()
{
	ShapeComponent = CreateDefaultSubobject<UTraceTestShapeComponent>(TEXT("Shape"));
	SetRootComponent(ShapeComponent);
}

ASplineTestActor::ASplineTestActor()
{
	Spline = CreateDefaultSubobject<USplineComponent>(TEXT("Spline"));
	SetRootComponent(Spline);
}
