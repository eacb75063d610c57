#pragma once
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "ST_DebugCameraSettings.generated.h"

// One set of camera tuning values, as the debug panel edits them and the settings files
// keep them. The field names are the file's keys (first letter lower-cased).
USTRUCT(BlueprintType)
struct FST_DebugCameraSettings
{
	GENERATED_BODY()

public:
	// Degrees.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double CameraFOV = 75.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double CameraDistance = 500.0;

	// Degrees.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double CameraPitch = 0.0;

	// Degrees.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double CameraYaw = 0.0;

	// Degrees.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double CameraRoll = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double HorizontalPivotOffset = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double VerticalPivotOffset = 0.0;

	// Which camera context the panel forces while OverrideCameraContext is on.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 ContextOverrideIndex = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool OverrideCameraContext = false;

	bool operator==(const FST_DebugCameraSettings&) const = default;
};
