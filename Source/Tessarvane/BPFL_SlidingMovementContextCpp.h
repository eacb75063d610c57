/*
 * Declares the record that describes one sliding player and a Blueprint-callable tick that takes
 * it by reference. Every field can be edited and written from Blueprints, so the record itself
 * enforces no ranges and no agreement between fields. Whoever steps the sliding has to keep them
 * consistent.
 */
#pragma once
#include "CoreMinimal.h"
#include "GameFramework/Pawn.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Math/Vector.h"
#include "UObject/Class.h"
#include "BPFL_SlidingMovementContextCpp.generated.h"

// The three ways the penguin slides, each with its own top speed, turn strength and boost.
UENUM(BlueprintType)
namespace TessarvaneSliding
{
// The namespace keeps short names such as Normal and Free out of the global scope, since an
// unscoped enum would otherwise spill them there.
enum FSlidingType
{
	Normal = 0,
	Sluggish = 1,
	Free = 2,
};
}

// The penguin's sliding, owned and stepped by the player Blueprint. Field names are the
// content's and stay as they are, misspellings included.
USTRUCT(BlueprintType)
struct FSlidingData
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool isSliding = false;

	// TEnumAsByte stores the type in a single byte, so enumerator values have to stay within 0 to
	// 255.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TEnumAsByte<TessarvaneSliding::FSlidingType> slidingType = TessarvaneSliding::Normal;

	// The direction vectors start at zero length, so code that normalises one must cope with a
	// record nobody has filled in yet.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector forwardDirection = FVector(0.0, 0.0, 0.0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector backwardDirecion = FVector(0.0, 0.0, 0.0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float internalMaxSpeed = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float maxSpeed = 1600.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float maxSpeedSluggish = 1200.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float maxSpeedFree = 2000.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool isTurning = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float internalTurnStrength = 0.0f;

	// By default normal and free sliding turn equally at 25, and sluggish at 12, a little under
	// half.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float turnStrength = 25.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float turnStrengthSluggish = 12.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float turnStrengthFree = 25.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector turnDirection = FVector(0.0, 0.0, 0.0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float controllerTriggerStrength = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool isJumping = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float veloBoost = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float fishResource = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool isBoosting = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float fishBoostCooldowmn = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool fishBoostInitialPress = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float initialBoostTimer = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float debuffMod = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float slideDelay = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool fishCollected = false;

	// The two allow flags are the only booleans that start true, so a fresh record blocks neither
	// controls nor boost.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool allowControls = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool allowBoost = true;

	// The boost limits follow the same pattern: normal and free share 1000, sluggish gets 625.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float maxBoost = 1000.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float maxBoostSliggish = 625.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float maxBoostFree = 1000.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool oilSlide = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool jump2 = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool ignoreGlueRotation = false;

	// Null until assigned. Being a UPROPERTY makes the pointer visible to the garbage collector
	// when the record is itself held in a property.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	APawn* player = nullptr;

	// Compares field by field: floats exactly and the pawn by address, so a tiny rounding
	// difference makes two records unequal. A new field needs its own equality operator, or this
	// one is deleted.
	bool operator==(const FSlidingData&) const = default;
};

// UPARAM(ref) gives the record an input pin in Blueprints; a plain non-const reference would
// appear as an output.
UCLASS()
class UBPFL_SlidingMovementContextCpp : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// The sliding is stepped in the player Blueprint; the native tick is kept as its hook
	// and leaves the record as it was given.
	UFUNCTION(BlueprintCallable)
	static void OnTick(UPARAM(ref) FSlidingData& state, float dt);
};
