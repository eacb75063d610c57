#pragma once
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "GameFramework/Actor.h"
#include "Components/SplineComponent.h"
#include "Tickable.h"
#include "CameraFollowSpline.generated.h"

// How a node's value runs up to the next node.
UENUM(BlueprintType)
enum class ECameraSplineInterpolationMode : uint8
{
	CONSTANT = 0, // hold the lower node's value up to the next node
	LINEAR = 1,   // blend linearly toward the next node's value
};

USTRUCT(BlueprintType)
struct FCameraSplineNodeInterpolatedDataType
{
	GENERATED_BODY()

public:
	FCameraSplineNodeInterpolatedDataType() = default;
	FCameraSplineNodeInterpolatedDataType(ECameraSplineInterpolationMode InMode, double InData) : mode(InMode), data(InData) {}

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ECameraSplineInterpolationMode mode = ECameraSplineInterpolationMode::CONSTANT;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double data = 0.0;

	bool operator==(const FCameraSplineNodeInterpolatedDataType&) const = default;
};

// The camera values carried along the follow spline.
USTRUCT(BlueprintType)
struct FCameraSplineNodeInterpolatedData
{
	GENERATED_BODY()

public:
	// Degrees.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FCameraSplineNodeInterpolatedDataType MaxAngleBeforeBackup{ECameraSplineInterpolationMode::LINEAR, 30.0};

	// Units along the spline ahead of the camera's pivot.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FCameraSplineNodeInterpolatedDataType LookAheadDistance{ECameraSplineInterpolationMode::LINEAR, 130.0};

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FCameraSplineNodeInterpolatedDataType DesiredDistanceToPlayer{ECameraSplineInterpolationMode::LINEAR, 500.0};

	// 0..1: from looking at the player to looking along the spline.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FCameraSplineNodeInterpolatedDataType PlayerVLookDirectionFactor{ECameraSplineInterpolationMode::LINEAR, 0.5};

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FCameraSplineNodeInterpolatedDataType CameraModifierSpeed{ECameraSplineInterpolationMode::LINEAR, 75.0};

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FCameraSplineNodeInterpolatedDataType HorizontalFreedom{ECameraSplineInterpolationMode::LINEAR, 0.0};

	// Degrees.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FCameraSplineNodeInterpolatedDataType FOV{ECameraSplineInterpolationMode::LINEAR, 75.0};

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FCameraSplineNodeInterpolatedDataType MaxBackupDistance{ECameraSplineInterpolationMode::LINEAR, 700.0};

	// Degrees added to the look pitch.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FCameraSplineNodeInterpolatedDataType PitchOffset{ECameraSplineInterpolationMode::LINEAR, 0.0};

	bool operator==(const FCameraSplineNodeInterpolatedData&) const = default;
};

USTRUCT(BlueprintType)
struct FCameraSplineNode
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double distanceAlongSpline = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FColor debuggingColor = FColor(0, 255, 0, 255);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FCameraSplineNodeInterpolatedData data;

	bool operator==(const FCameraSplineNode&) const = default;
};

// The node level design moves about to measure its height above the ground.
USTRUCT(BlueprintType)
struct FCameraTestNode
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double distanceAlongSpline = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FColor debuggingColor = FColor(0, 255, 0, 255);

	UPROPERTY(VisibleAnywhere, BlueprintReadWrite)
	FCameraSplineNodeInterpolatedData data;

	bool operator==(const FCameraTestNode&) const = default;
};

// A spline laid along the player's path with camera values at nodes along it. Every
// frame the values are interpolated at the player's distance along the spline. It ticks
// as an actor and as a tickable object (so it follows the player preview in the
// editor); the update is idempotent, so running it twice a frame does no harm.
UCLASS(Config = Engine)
class ACameraFollowSpline : public AActor, public FTickableGameObject
{
	GENERATED_BODY()

public:
	ACameraFollowSpline();

	// The actor tick and the tickable tick.
	virtual void Tick(float DeltaSeconds) override;

	virtual bool IsTickableInEditor() const override { return true; }
	virtual bool IsTickableWhenPaused() const override { return false; }
	virtual bool IsTickable() const override { return true; }
	virtual ETickableTickType GetTickableTickType() const override { return ETickableTickType::Conditional; }
	virtual TStatId GetStatId() const override;

	// Level-design check: prints how high the test node floats above the ground.
	UFUNCTION()
	void CheckTestNodeHeight() const;

	// The node values at x between (or, extrapolating, beyond) two nodes. Each value
	// takes the lower node's mode; the upper node's mode is not consulted.
	static FCameraSplineNodeInterpolatedData InterpolateSplineNodeData(const FCameraSplineNode& lower,
	                                                                  const FCameraSplineNode& upper, double x);

	// Distance along the spline of the point nearest player pawn 0.
	float PlayerSplineDistance = 0.0f;
	// The node values at PlayerSplineDistance.
	FCameraSplineNodeInterpolatedData CurrentNodeData;

	UPROPERTY(VisibleAnywhere, BlueprintReadWrite, Instanced)
	USplineComponent* splineComponent = nullptr;

	// Laid out by level design in ascending, distinct distances; not sorted here.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<FCameraSplineNode> BehaviorNodes;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FCameraTestNode testNode;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double minimumNodeDelta = 10.0;

private:
	void UpdateNodeData();
};
