#pragma once
#include "CoreMinimal.h"
#include "Environment/ST_LightingSettings.h"
#include "Misc/Optional.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/Class.h"

#include <map>
#include <string>

#include "SS_LightingSettings.generated.h"

// The lighting presets of the game: JSON files in Content/Art/LightingConfigurations, named
// by the caller and cached by that name for the life of the game instance, so a level
// change does not read them again. Nothing is read until asked.
UCLASS()
class USS_LightingSettings : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	USS_LightingSettings();

	// Reads the named preset. A file that is missing, unreadable or not a preset gives the
	// default preset (_loaded false) and leaves the cache alone; a good one is cached
	// unless inEditor is set.
	UFUNCTION(BlueprintCallable)
	FST_LightingSettings LoadLightingSettings(FString filename, bool inEditor);

	// The cached preset of that name. A name not cached yet is cached as the default
	// preset, so that a later load of it replaces the entry.
	UFUNCTION(BlueprintCallable)
	FST_LightingSettings GetLightingSettings(FString fileName);

	// Writes the preset to the named file, replacing it. Failures are silent; the cache
	// keeps what it had for that name.
	UFUNCTION(BlueprintCallable)
	void SaveLightingSettings(const FST_LightingSettings& settings, FString fileName);

	static FString GetLightingConfigDirectory();

	// Read by tests and tools.
	int32 GetCachedPresetCount() const { return static_cast<int32>(_presetCache.size()); }
	bool IsPresetCached(const FString& Name) const;

private:
	TOptional<FST_LightingSettings> LoadLightingSettingsFile(const FString& path, const FString& name, bool inEditor);

	// Keyed by the name's bytes, so letter case matters.
	std::map<std::string, FST_LightingSettings> _presetCache;
};
