#include "Environment/SS_LightingSettings.h"

#include "HAL/FileManager.h"
#include "JsonObjectConverter.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace
{
// Preset names come from scripts and level data: only a plain file name inside the preset
// folder is accepted, so a name can never reach a file outside it.
bool IsPlainFileName(const FString& Name)
{
	const std::string& Bytes = Name.ToStdString();
	if (Bytes.empty() || Bytes == "." || Bytes == "..") return false;
	for (const char C : Bytes)
		if (C == '/' || C == '\\' || C == '\0') return false;
	return true;
}

std::string CacheKey(const FString& Name) { return Name.ToStdString(); }
}

USS_LightingSettings::USS_LightingSettings() = default;

FString USS_LightingSettings::GetLightingConfigDirectory()
{
	return FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Art"), TEXT("LightingConfigurations"));
}

bool USS_LightingSettings::IsPresetCached(const FString& Name) const
{
	return _presetCache.find(CacheKey(Name)) != _presetCache.end();
}

FST_LightingSettings USS_LightingSettings::LoadLightingSettings(FString filename, bool inEditor)
{
	const FString Path = FPaths::Combine(GetLightingConfigDirectory(), filename);
	const TOptional<FST_LightingSettings> Loaded = LoadLightingSettingsFile(Path, filename, inEditor);
	return Loaded.IsSet() ? Loaded.GetValue() : FST_LightingSettings();
}

TOptional<FST_LightingSettings> USS_LightingSettings::LoadLightingSettingsFile(const FString& path, const FString& name,
                                                                               bool inEditor)
{
	if (!IsPlainFileName(name)) return TOptional<FST_LightingSettings>();

	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *path)) return TOptional<FST_LightingSettings>();

	// A half-converted record must not escape: only a fully converted one is kept.
	FST_LightingSettings Settings;
	if (!FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Settings, 0, 0, false))
		return TOptional<FST_LightingSettings>();
	Settings._loaded = true;

	if (!inEditor) _presetCache[CacheKey(name)] = Settings;
	TOptional<FST_LightingSettings> Result;
	Result.Emplace(Settings);
	return Result;
}

FST_LightingSettings USS_LightingSettings::GetLightingSettings(FString fileName)
{
	// operator[] inserts the default preset for a name not cached yet.
	return _presetCache[CacheKey(fileName)];
}

void USS_LightingSettings::SaveLightingSettings(const FST_LightingSettings& settings, FString fileName)
{
	if (!IsPlainFileName(fileName)) return;
	const FString Directory = GetLightingConfigDirectory();
	const FString Path = FPaths::Combine(Directory, fileName);

	FString Text;
	if (!FJsonObjectConverter::UStructToJsonObjectString(settings, Text, 0, 0, 0, nullptr, true)) return;

	// The engine's writer makes the folder when it is missing; ours leaves that to us. The
	// write itself goes through a temporary file, so a failure never leaves a torn preset.
	IFileManager::Get().MakeDirectory(*Directory, true);
	FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::AutoDetect, &IFileManager::Get(), 0);
}
