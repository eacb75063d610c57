// The save slot as the game finds it on disk: the engine's slot reader, then the save
// subsystem taking it over. A slot that loads must save and load back as the same values.
#include "FuzzGame.h"

#include "Kismet/GameplayStatics.h"
#include "Saving/SS_Saving.h"

namespace
{
FString AsJson(const UObject* Object) { return TvFuzz::AsJson(Object->GetClass(), Object); }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	TvFuzz::StartOnce();
	USS_Saving* Subsystem = TvFuzz::StartedSubsystem<USS_Saving>();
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
