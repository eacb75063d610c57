#pragma once
#include "Camera/ST_DebugCameraSettings.h"
#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/ScriptDelegates.h"
#include "SS_DebugCameraSettings.generated.h"

class UObject;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnCameraSettingsChanged, const FST_DebugCameraSettings&, NewSettings);

// Developer camera tuning: applies a set of values to the live camera state, reads the
// current ones back and keeps sets as JSON files under "<Saved>/CameraDebug": numbered
// saves "CameraSettings_<n>.json" and one named save "CameraSettings_Dovi.json".
//
// The camera keeps easing toward its own targets, so an applied value is a new starting
// point, not a lasting override.
UCLASS()
class USS_DebugCameraSettings : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	USS_DebugCameraSettings() = default;

	// Marks the named save as current when it can be read; applies nothing.
	void Initialize(FSubsystemCollectionBase& Collection) override;

	UPROPERTY(BlueprintAssignable)
	FOnCameraSettingsChanged OnSettingsChanged;

	// Puts the seven camera values into the live state (the context override is left
	// alone), then tells the listeners.
	UFUNCTION(BlueprintCallable)
	void ApplySettings(const FST_DebugCameraSettings& Settings);

	UFUNCTION(BlueprintCallable)
	FST_DebugCameraSettings GetCurrentFromCamera();

	UFUNCTION(BlueprintPure)
	int32 GetCurrentNumberedIndex() const;

	// "DSave", "Save_<n>" or "Unsaved".
	UFUNCTION(BlueprintPure)
	FString GetCurrentSaveDisplayName() const;

	UFUNCTION(BlueprintPure)
	int32 GetNumberedSaveCount() const;

	UFUNCTION(BlueprintPure)
	bool HasDoviSave() const;

	// Reads the numbered save after the current one, in ascending order with wrap-around.
	// The values are returned, not applied.
	UFUNCTION(BlueprintCallable)
	FST_DebugCameraSettings LoadNextNumbered();

	// Reads the named save; returned, not applied.
	UFUNCTION(BlueprintCallable)
	FST_DebugCameraSettings DLoad();

	// Writes a new numbered save after the highest one there is.
	UFUNCTION(BlueprintCallable)
	void SaveNumbered(const FST_DebugCameraSettings& Settings);

	// Writes (or replaces) the named save.
	UFUNCTION(BlueprintCallable)
	void SaveDovi(const FST_DebugCameraSettings& Settings);

private:
	void MarkNumbered(int32 Number);
	void MarkNamed();

	// The number of the numbered save last loaded or saved; 0 for none.
	int32 CurrentNumberedIndex = 0;
	// The named save was the last one loaded or saved.
	bool bNamedSaveCurrent = false;
};

// Calls every binding of the delegate with its own copy of the settings.
void BroadcastOnSettingsChanged(const FOnCameraSettingsChanged& OnSettingsChanged, const FST_DebugCameraSettings& NewSettings);

// The store of the world's game instance, or null.
USS_DebugCameraSettings* GetDebugCameraSettingsSubsystem(const UObject* WorldContextObject);

// Files of the store. Reading never creates the folder; saving creates it first.
bool EnsureDebugCameraSaveDirectory();
FString GetDebugCameraSaveDirectory();
FString GetNamedCameraSettingsPath();
FString GetNumberedCameraSettingsPath(int32 Number);
// The numbers of the numbered saves, in the order the folder lists them.
TArray<int32> ListNumberedCameraSettings();
// Fills the matching fields of Settings from the file; false when it cannot be read as a
// JSON object.
bool LoadDebugCameraSettingsFile(FST_DebugCameraSettings& Settings, const FString& Path);
bool SaveDebugCameraSettingsFile(const FST_DebugCameraSettings& Settings, const FString& Path);
