/*
 * Keeps sets of camera tuning values as JSON files in one folder: a numbered series and a single
 * named save. Loading and saving go through the shared path and file helpers, and only a success
 * changes which save counts as current. Loading just returns the values; ApplySettings is the step
 * that writes them to the live camera state and tells the listeners. The folder is scanned again
 * whenever the numbers are needed, so files added or deleted meanwhile are noticed.
 */
#include "Camera/SS_DebugCameraSettings.h"

#include "Camera/CameraMovementState.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "JsonObjectConverter.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
// Both must agree with the format in GetNumberedCameraSettingsPath and the wildcard in
// ListNumberedCameraSettings, or saved files would no longer be recognised.
const TCHAR* const NumberedPrefix = TEXT("CameraSettings_");
const TCHAR* const NumberedSuffix = TEXT(".json");

// The C library's integer reading (a fraction is cut off, a lone sign reads 0), held to
// the int32 range so that a huge number in a file name cannot wrap around.
int32 ReadSaveNumber(const FString& Text)
{
	const long long Value = std::strtoll(*Text, nullptr, 10);
	if (Value > INT_MAX) return INT_MAX;
	if (Value < INT_MIN) return INT_MIN;
	return static_cast<int32>(Value);
}
}

FString GetDebugCameraSaveDirectory() { return FPaths::ProjectSavedDir() + TEXT("CameraDebug"); }

bool EnsureDebugCameraSaveDirectory()
{
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	const FString Folder = GetDebugCameraSaveDirectory();
	return PlatformFile.DirectoryExists(*Folder) || PlatformFile.CreateDirectoryTree(*Folder);
}

FString GetNamedCameraSettingsPath()
{
	return FPaths::Combine(GetDebugCameraSaveDirectory(), TEXT("CameraSettings_Dovi.json"));
}

FString GetNumberedCameraSettingsPath(int32 Number)
{
	return FPaths::Combine(GetDebugCameraSaveDirectory(), FString::Printf(TEXT("CameraSettings_%d.json"), Number));
}

// The numbers come in the order the file search yields them, so a caller that needs a sequence has
// to sort.
TArray<int32> ListNumberedCameraSettings()
{
	TArray<int32> Numbers;
	const FString Folder = GetDebugCameraSaveDirectory();
	if (!FPlatformFileManager::Get().GetPlatformFile().DirectoryExists(*Folder)) return Numbers;

	TArray<FString> Names;
	IFileManager::Get().FindFiles(Names, *FPaths::Combine(Folder, TEXT("CameraSettings_*.json")), true, false);
	for (const FString& Name : Names)
	{
		// The named save matches the wildcard too and must not count as a numbered one.
		if (Name.Contains(TEXT("_Dovi"), ESearchCase::IgnoreCase)) continue;
		FString Rest = Name;
		Rest.RemoveFromStart(NumberedPrefix, ESearchCase::IgnoreCase);
		Rest.RemoveFromEnd(NumberedSuffix, ESearchCase::IgnoreCase);
		// "CameraSettings_12.json" leaves "12" and is listed as 12; "CameraSettings_old.json"
		// leaves "old" and is dropped.
		if (!Rest.IsNumeric()) continue;
		Numbers.Add(ReadSaveNumber(Rest));
	}
	return Numbers;
}

// Properties absent from the JSON keep the value Settings came in with, which is why the callers
// pass a default-built one. False covers both an unreadable file and text that does not convert.
bool LoadDebugCameraSettingsFile(FST_DebugCameraSettings& Settings, const FString& Path)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *Path)) return false;
	return FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Settings, 0, 0, false);
}

bool SaveDebugCameraSettingsFile(const FST_DebugCameraSettings& Settings, const FString& Path)
{
	FString Text;
	// Converting before touching the disk means a failed conversion leaves an existing file as it
	// was.
	if (!FJsonObjectConverter::UStructToJsonObjectString(Settings, Text, 0, 0, 0, nullptr, true)) return false;
	return FFileHelper::SaveStringToFile(Text, *Path);
}

void BroadcastOnSettingsChanged(const FOnCameraSettingsChanged& OnSettingsChanged, const FST_DebugCameraSettings& NewSettings)
{
	OnSettingsChanged.Broadcast(NewSettings);
}

USS_DebugCameraSettings* GetDebugCameraSettingsSubsystem(const UObject* WorldContextObject)
{
	const UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	return World ? UGameInstance::GetSubsystem<USS_DebugCameraSettings>(World->GetGameInstance()) : nullptr;
}

void USS_DebugCameraSettings::Initialize(FSubsystemCollectionBase& /*Collection*/)
{
	// A successful read makes the named save the current one from the start.
	if (HasDoviSave()) DLoad();
}

// The index and the named flag are set together here and in MarkNamed, so at most one kind of save
// is current.
void USS_DebugCameraSettings::MarkNumbered(int32 Number)
{
	CurrentNumberedIndex = Number;
	bNamedSaveCurrent = false;
}

void USS_DebugCameraSettings::MarkNamed()
{
	// Index 0 means no numbered save, so the next LoadNextNumbered starts again at the lowest
	// number.
	CurrentNumberedIndex = 0;
	bNamedSaveCurrent = true;
}

// Without a live state the copy is skipped, but listeners still get the settings. The context
// override values are not copied to the live state; they travel only in the broadcast.
void USS_DebugCameraSettings::ApplySettings(const FST_DebugCameraSettings& Settings)
{
	if (FST_CameraMovementState* Live = GLiveCameraState)
	{
		Live->CameraFOV = Settings.CameraFOV;
		Live->CameraDistance = Settings.CameraDistance;
		Live->CameraPitch = Settings.CameraPitch;
		Live->CameraRoll = Settings.CameraRoll;
		Live->CameraYaw = Settings.CameraYaw;
		Live->HorizontalPivotOffset = Settings.HorizontalPivotOffset;
		Live->VerticalPivotOffset = Settings.VerticalPivotOffset;
	}
	BroadcastOnSettingsChanged(OnSettingsChanged, Settings);
}

// The reverse of the copy in ApplySettings, plus the override index. Without a live state the
// result holds the defaults.
FST_DebugCameraSettings USS_DebugCameraSettings::GetCurrentFromCamera()
{
	FST_DebugCameraSettings Result;
	if (const FST_CameraMovementState* Live = GLiveCameraState)
	{
		Result.CameraFOV = Live->CameraFOV;
		Result.CameraDistance = Live->CameraDistance;
		Result.CameraPitch = Live->CameraPitch;
		Result.CameraYaw = Live->CameraYaw;
		Result.CameraRoll = Live->CameraRoll;
		Result.HorizontalPivotOffset = Live->HorizontalPivotOffset;
		Result.VerticalPivotOffset = Live->VerticalPivotOffset;
		Result.ContextOverrideIndex = Live->contextOverrideIndex;
	}
	// The index is recorded with the override switched off, so the snapshot by itself does not
	// request one.
	Result.OverrideCameraContext = false;
	return Result;
}

int32 USS_DebugCameraSettings::GetCurrentNumberedIndex() const { return CurrentNumberedIndex; }

FString USS_DebugCameraSettings::GetCurrentSaveDisplayName() const
{
	// Tested first because MarkNamed sets the index to 0, which would otherwise read as "Unsaved".
	if (bNamedSaveCurrent) return TEXT("DSave");
	if (CurrentNumberedIndex < 1) return TEXT("Unsaved");
	return FString::Printf(TEXT("Save_%d"), CurrentNumberedIndex);
}

int32 USS_DebugCameraSettings::GetNumberedSaveCount() const { return ListNumberedCameraSettings().Num(); }

bool USS_DebugCameraSettings::HasDoviSave() const
{
	return FPlatformFileManager::Get().GetPlatformFile().FileExists(*GetNamedCameraSettingsPath());
}

FST_DebugCameraSettings USS_DebugCameraSettings::LoadNextNumbered()
{
	FST_DebugCameraSettings Result;
	TArray<int32> Numbers = ListNumberedCameraSettings();
	if (Numbers.IsEmpty())
	{
		// With no numbered file left, the current mark is dropped, even if it was on the named
		// save.
		CurrentNumberedIndex = 0;
		bNamedSaveCurrent = false;
		return Result;
	}
	std::sort(Numbers.begin(), Numbers.end());
	// The lowest number is the fallback. With saves 1, 3 and 7, a current 3 moves on to 7, while 7
	// (the last), 5 (not in the list) and 0 (none current) all lead to 1.
	int32 Candidate = Numbers[0];
	if (CurrentNumberedIndex > 0)
	{
		const auto Found = std::find(Numbers.begin(), Numbers.end(), CurrentNumberedIndex);
		if (Found != Numbers.end() && Found + 1 != Numbers.end()) Candidate = *(Found + 1);
	}
	// The mark moves only once the file has loaded, so a failed read leaves the previous save
	// current.
	if (LoadDebugCameraSettingsFile(Result, GetNumberedCameraSettingsPath(Candidate))) MarkNumbered(Candidate);
	return Result;
}

// The return value does not show whether the load worked: a missing file gives the defaults and
// leaves the current mark alone.
FST_DebugCameraSettings USS_DebugCameraSettings::DLoad()
{
	FST_DebugCameraSettings Result;
	if (LoadDebugCameraSettingsFile(Result, GetNamedCameraSettingsPath())) MarkNamed();
	return Result;
}

void USS_DebugCameraSettings::SaveNumbered(const FST_DebugCameraSettings& Settings)
{
	if (!EnsureDebugCameraSaveDirectory()) return;
	const TArray<int32> Numbers = ListNumberedCameraSettings();
	int32 Next = 1;
	if (!Numbers.IsEmpty())
	{
		const int32 Highest = *std::max_element(Numbers.begin(), Numbers.end());
		// No number follows the largest int32; refuse rather than overwrite a save.
		if (Highest == INT_MAX) return;
		// Counting on from the highest number leaves gaps unfilled: with 1, 2 and 5 on disk the
		// new save is 6, and no listed save is overwritten.
		Next = Highest + 1;
	}
	if (SaveDebugCameraSettingsFile(Settings, GetNumberedCameraSettingsPath(Next))) MarkNumbered(Next);
}

void USS_DebugCameraSettings::SaveDovi(const FST_DebugCameraSettings& Settings)
{
	if (!EnsureDebugCameraSaveDirectory()) return;
	// There is one named file, so each save replaces the previous content.
	if (SaveDebugCameraSettingsFile(Settings, GetNamedCameraSettingsPath())) MarkNamed();
}
