// Lighting presets under <Content>/Art/LightingConfigurations, read as the lighting manager
// reads them. A preset that loads must save and load back as the same values.
#include "FuzzGame.h"

#include "Environment/SS_LightingSettings.h"

using TvFuzz::AsJson;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	TvFuzz::StartOnce();
	USS_LightingSettings* Subsystem = TvFuzz::StartedSubsystem<USS_LightingSettings>();
	TvFuzz::WriteScratchFile("Content/Art/LightingConfigurations/Fuzz", Data, Size);

	const FST_LightingSettings Loaded = Subsystem->LoadLightingSettings(TEXT("Fuzz"), false);
	const FST_LightingSettings Cached = Subsystem->GetLightingSettings(TEXT("Fuzz"));
	if (!Loaded._loaded) return 0;
	if (AsJson(Cached) != AsJson(Loaded)) TvFuzz::Broken("the cache holds another preset than was loaded");
	Subsystem->SaveLightingSettings(Loaded, TEXT("Again"));
	const FST_LightingSettings Again = Subsystem->LoadLightingSettings(TEXT("Again"), true);
	if (!Again._loaded) TvFuzz::Broken("a saved preset does not load back");
	if (AsJson(Again) != AsJson(Loaded)) TvFuzz::Broken("a preset changes on its way round", AsJson(Loaded) + "\n" + AsJson(Again));
	return 0;
}
