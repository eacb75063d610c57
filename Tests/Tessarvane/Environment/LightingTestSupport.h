#pragma once
// Shared set-up for the lighting tests: a throw-away content folder holding the preset
// files, a level with the tagged lights, atmosphere, clouds and a lighting manager, and a
// clouds script class whose colour the test can read and set.
#include "CoreMinimal.h"
#include "Engine/LevelDescription.h"
#include "Environment/ST_LightingSettings.h"
#include "Testing/EngineTestKit.h"

#include "../../Platform/Core/Files/TempDir.h"

#include <string>

class AACT_TessarvaneLightingManager;
class ADirectionalLight;
class ASkyAtmosphere;
class ASkyLight;
class USS_LightingSettings;

// A fresh content folder for one test, made the project's content folder while it lives.
class FLightingContentDir
{
public:
	FLightingContentDir();
	~FLightingContentDir();
	FLightingContentDir(const FLightingContentDir&) = delete;
	FLightingContentDir& operator=(const FLightingContentDir&) = delete;

	// The preset folder, without a trailing "/".
	std::string PresetDir() const;
	void WritePreset(const std::string& Name, const std::string& Text) const;
	bool PresetExists(const std::string& Name) const;
	std::string ReadPreset(const std::string& Name) const;
	void RemovePreset(const std::string& Name) const;
	// Every entry of the preset folder, sorted.
	TArray<FString> PresetFolderEntries() const;

private:
	FTempDir Dir;
};

// What the clouds script holds and how often it was asked.
struct FCloudsScript
{
	FLinearColor Color = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
	int32 SetCalls = 0;
	int32 GetCalls = 0;
};
FCloudsScript& CloudsScript();

// Script class paths.
const FString& CloudsClassPath();
// A clouds class whose functions take a float instead of a colour.
const FString& OddCloudsClassPath();

// A preset with a distinct value in every field.
FST_LightingSettings MakeSamplePreset(float Scale = 1.0f);
// Field by field, _loaded left out.
void ExpectSameReflectedFields(const FST_LightingSettings& Expected, const FST_LightingSettings& Actual);
// JSON text of a preset, as the store writes it.
std::string PresetJson(const FST_LightingSettings& Settings);

struct FLightingLevelOptions
{
	bool bDirectionalLight = true;
	bool bSkyLight = true;
	bool bAtmosphere = true;
	FString CloudsClass = CloudsClassPath(); // empty: no clouds
	bool bManager = true;
};

FLevelDescription MakeLightingLevel(const FLightingLevelOptions& Options = FLightingLevelOptions());

// A running lighting level.
class FLightingWorld
{
public:
	explicit FLightingWorld(const FLightingLevelOptions& Options = FLightingLevelOptions());

	AACT_TessarvaneLightingManager* Manager() const;
	ADirectionalLight* Sun() const;
	ASkyLight* Sky() const;
	ASkyAtmosphere* Atmosphere() const;
	USS_LightingSettings* Store() const;

	FEngineTestKit Kit;
};
