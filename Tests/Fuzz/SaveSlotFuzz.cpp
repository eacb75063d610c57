// The save slot as the game finds it on disk: the engine's slot reader, then the save
// subsystem taking it over. A slot that loads must save and load back as the same values.
#include "FuzzSupport.h"

#include "JsonObjectConverter.h"
#include "Kismet/GameplayStatics.h"
#include "Saving/SS_Saving.h"
#include "Testing/EngineTestKit.h"

namespace
{
FString AsJson(const UObject* Object)
{
	FString Text;
	FJsonObjectConverter::UStructToJsonObjectString(Object->GetClass(), Object, Text, 0, 0, 0, nullptr, false);
	return Text;
}

USS_Saving* Saving()
{
	static FEngineTestKit* Kit = [] {
		FEngineTestKitOptions Options;
		Options.SubsystemFilter = [](UClass* Class) { return Class == USS_Saving::StaticClass(); };
		auto* Made = new FEngineTestKit(); // runs until exit, as the game instance would
		Made->Start(FLevelDescription("FuzzMap"), Options);
		return Made;
	}();
	return Kit->Subsystem<USS_Saving>();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	TvFuzz::StartOnce();
	USS_Saving* Subsystem = Saving();
	if (!Subsystem) TvFuzz::Broken("the save subsystem did not start");
	TvFuzz::WriteScratchFile("Saved/SaveGames/Save.sav", Data, Size);

	if (USaveGame* Loaded = UGameplayStatics::LoadGameFromSlot(TEXT("Save"), 0))
	{
		if (!UGameplayStatics::SaveGameToSlot(Loaded, TEXT("Again"), 0)) TvFuzz::Broken("a loaded slot does not save");
		USaveGame* Again = UGameplayStatics::LoadGameFromSlot(TEXT("Again"), 0);
		if (!Again || Again->GetClass() != Loaded->GetClass()) TvFuzz::Broken("a saved slot does not load back");
		if (AsJson(Again) != AsJson(Loaded)) TvFuzz::Broken("a slot changes on its way round", AsJson(Loaded) + "\n" + AsJson(Again));
		TvFuzz::Discard(Again);
		TvFuzz::Discard(Loaded);
	}

	// What Blueprints and the chapter select ask of whatever the slot held.
	if (Subsystem->LoadGame())
	{
		(void)Subsystem->GetActiveSlotProgress();
		(void)Subsystem->GetActiveSlotCurrentCheckpoint();
		(void)Subsystem->GetSlot(Subsystem->GetActiveUserSlotIndex());
		Subsystem->SetActiveSlotCurrentCheckpoint(ENUM_GameProgress::CHAPTER_2);
	}
	return 0;
}
