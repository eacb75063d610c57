// Debug camera settings files under <Saved>/CameraDebug: the named save and a numbered one.
// A file that loads must save and load back as the same values.
#include "FuzzGame.h"

#include "Camera/SS_DebugCameraSettings.h"

using TvFuzz::AsJson;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	TvFuzz::StartOnce();
	USS_DebugCameraSettings* Subsystem = TvFuzz::StartedSubsystem<USS_DebugCameraSettings>();
	const FString Named = TvFuzz::WriteScratchFile("Saved/CameraDebug/CameraSettings_Dovi.json", Data, Size);
	TvFuzz::WriteScratchFile("Saved/CameraDebug/CameraSettings_7.json", Data, Size);

	FST_DebugCameraSettings Settings;
	if (LoadDebugCameraSettingsFile(Settings, Named))
	{
		const FString Again = GetNumberedCameraSettingsPath(8);
		if (!SaveDebugCameraSettingsFile(Settings, Again)) TvFuzz::Broken("loaded settings do not save");
		FST_DebugCameraSettings Reloaded;
		if (!LoadDebugCameraSettingsFile(Reloaded, Again)) TvFuzz::Broken("saved settings do not load back");
		if (AsJson(Reloaded) != AsJson(Settings))
			TvFuzz::Broken("settings change on their way round", AsJson(Settings) + "\n" + AsJson(Reloaded));
	}
	(void)Subsystem->DLoad();
	(void)Subsystem->LoadNextNumbered();
	(void)Subsystem->GetCurrentSaveDisplayName();
	return 0;
}
