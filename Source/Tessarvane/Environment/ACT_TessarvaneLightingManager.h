#pragma once
#include "CoreMinimal.h"
#include "Environment/ST_LightingSettings.h"
#include "GameFramework/Actor.h"
#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"

#include <map>
#include <string>

#include "ACT_TessarvaneLightingManager.generated.h"

class ULightComponent;
class USkyAtmosphereComponent;
class USkyLightComponent;
class USS_LightingSettings;

// Puts lighting presets on the level's directional light, sky light, sky atmosphere and
// clouds (found by the tags "TV_DirectionalLight", "TV_SkyLight", "TV_SkyAtmosphere" and
// "TV_Clouds"): at once, or blended over time from the previous preset to the next one,
// the light turning along the shortest arc and everything else easing by smoothstep. It
// can also read the level's lighting back into a preset and save it. At begin-play it
// applies the preset "TestSettings".
UCLASS(Config = Engine)
class AACT_TessarvaneLightingManager : public AActor
{
	GENERATED_BODY()

public:
	AACT_TessarvaneLightingManager();

	virtual void BeginPlay() override;
	virtual void Tick(float DeltaSeconds) override;

	// Current := next, then applied.
	UFUNCTION(BlueprintCallable)
	void ApplyNextSettings();

	// Loads the preset as the current one and applies what the manager has cached under
	// that name.
	UFUNCTION(BlueprintCallable)
	void ForceLoadSettings(FString fileName);

	// One blend step at the fraction (clamped to [0, 1]; not a number counts as 1),
	// leaving a running timed blend as it is.
	UFUNCTION(BlueprintCallable)
	void InterpSettings(float t);

	// The blend target; nothing is applied.
	UFUNCTION(BlueprintCallable)
	void LoadNextSettings(FString fileName);

	// The blend start; nothing is applied.
	UFUNCTION(BlueprintCallable)
	void LoadPrevSettings(FString fileName);

	// Applies the preset named by _fileName without caching it.
	UFUNCTION()
	void LoadSettings();

	// Saves the level's current lighting under _fileName.
	UFUNCTION()
	void SaveSettings();

	// Blends from the current preset to the next one over the duration in seconds.
	UFUNCTION(BlueprintCallable)
	void SmoothApplySettings(float duration);

	// Read by tests and tools.
	const FST_LightingSettings& GetCurrentSettings() const { return _currentSettings; }
	const FST_LightingSettings& GetPreviousSettings() const { return _previousSettings; }
	const FST_LightingSettings& GetNextSettings() const { return _nextSettings; }
	float GetBlendAlpha() const { return _blendAlpha; }
	float GetBlendElapsed() const { return _blendElapsed; }
	float GetBlendDuration() const { return _blendDuration; }
	bool IsInterpolating() const { return _isInterpolating; }
	bool IsPresetCached(const FString& Name) const;
	AActor* GetDirectionalLightActor() const { return _directionalLightActor.Get(); }
	AActor* GetSkyLightActor() const { return _skyLightActor.Get(); }
	AActor* GetSkyAtmosphereActor() const { return _skyAtmosphereActor.Get(); }
	AActor* GetCloudsActor() const { return _cloudsActor.Get(); }

	// The preset name that LoadSettings and SaveSettings use.
	UPROPERTY(EditAnywhere)
	FString _fileName;

private:
	void FindTaggedLights();
	void ResolveLightingSettingsSubsystem();
	// The preset store, looked up again while there is none.
	USS_LightingSettings* SettingsStore();
	FST_LightingSettings LoadSettingsByName(FString name, bool inEditor);
	void ApplyLightingSettings(const FST_LightingSettings& settings);
	FST_LightingSettings CaptureCurrentLightingSettings();
	void InterpolateLightingSettings(float t);
	// The manager's cache entry for the name, made as the default preset when missing.
	const FST_LightingSettings& CachedPreset(const FString& Name);

	TWeakObjectPtr<USS_LightingSettings> _settingsSubsystem;
	// Keyed by the name's bytes, as the preset store keys its own cache.
	std::map<std::string, FST_LightingSettings> _presetCache;

	// Held weakly: a destroyed light reads as not found and is searched for again.
	TWeakObjectPtr<ULightComponent> _directionalLight;
	TWeakObjectPtr<AActor> _directionalLightActor;
	TWeakObjectPtr<USkyLightComponent> _skyLight;
	TWeakObjectPtr<AActor> _skyLightActor;
	TWeakObjectPtr<USkyAtmosphereComponent> _skyAtmosphere;
	TWeakObjectPtr<AActor> _skyAtmosphereActor;
	TWeakObjectPtr<AActor> _cloudsActor;

	FST_LightingSettings _currentSettings;
	FST_LightingSettings _previousSettings;
	FST_LightingSettings _nextSettings;

	float _blendAlpha = 0.0f;
	float _blendDuration = 0.0f;
	float _blendElapsed = 0.0f;
	bool _isInterpolating = false;
};
