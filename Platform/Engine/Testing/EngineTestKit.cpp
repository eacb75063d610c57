/*
 * Runs a whole game inside a test and takes its setup down again afterwards. Start clears
 * leftovers, installs the subsystem filter and registers the level before it creates the engine
 * and starts the game; the helpers then step, query or disturb that game through GEngine and its
 * current world. Shutdown, also run by the destructor, destroys the engine before it undoes the
 * registrations.
 */
#include "Testing/EngineTestKit.h"

#include "Containers/Ticker.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CoreGlobals.h"
#include "Subsystems/Subsystem.h"

FEngineTestKit::FEngineTestKit(const FLevelDescription& Level, const FEngineTestKitOptions& Options) { Start(Level, Options); }

FEngineTestKit::~FEngineTestKit() { Shutdown(); }

bool FEngineTestKit::Start(const FLevelDescription& Level, const FEngineTestKitOptions& Options)
{
	StartError = FString();
	// This also refuses a second Start on a running kit; Shutdown has to come first.
	if (GEngine)
	{
		StartError = "an engine is already running";
		return false;
	}
	if (!Options.bKeepLog) FLogCapture::Get().Clear();
	FOnScreenMessages::Get().Clear();
	ResetEngineExitRequest();
	// Subsystem collections consult the filter while they initialise, so it has to be in place
	// before the game starts.
	if (Options.SubsystemFilter) FSubsystemCollectionBase::SetClassFilter(Options.SubsystemFilter);
	AddLevel(Level);
	UEngine::CreateEngine();
	// Set before StartGame, so that Shutdown destroys the engine even after a failed start.
	bOwnsEngine = true;
	FEngineStartParams Params;
	Params.GameInstanceClass = Options.GameInstanceClass;
	Params.MapName = Level.MapName;
	Params.ViewportSize = Options.ViewportSize;
	return GEngine->StartGame(Params, StartError);
}

void FEngineTestKit::Shutdown()
{
	if (bOwnsEngine)
	{
		UEngine::DestroyEngine();
		bOwnsEngine = false;
	}
	for (const FString& Map : AddedLevels) FLevelLoader::UnregisterLevel(Map);
	AddedLevels.Empty();
	ClearSpawnFailures();
	FSubsystemCollectionBase::ClearClassFilter();
	FOnScreenMessages::Get().Clear();
	FTSTicker::GetCoreTicker().Reset();
	ResetEngineExitRequest();
}

APlayerController* FEngineTestKit::PlayerController() const
{
	return World() ? World()->GetFirstPlayerController() : nullptr;
}

APawn* FEngineTestKit::PlayerPawn() const { return UGameplayStatics::GetPlayerPawn(World(), 0); }

void FEngineTestKit::Tick(float DeltaSeconds)
{
	if (GEngine) GEngine->Tick(DeltaSeconds);
}

void FEngineTestKit::TickFrames(int32 Count, float DeltaSeconds)
{
	for (int32 i = 0; i < Count; ++i) Tick(DeltaSeconds);
}

void FEngineTestKit::TickFor(float Seconds, float DeltaSeconds)
{
	// A zero, negative or NaN step would never reach the target. With Seconds 1 and a step of 0.4
	// the loop runs three frames, to 1.2.
	if (!(DeltaSeconds > 0.0f)) return;
	double Passed = 0.0;
	while (Passed < static_cast<double>(Seconds))
	{
		Tick(DeltaSeconds);
		Passed += static_cast<double>(DeltaSeconds);
	}
}

void FEngineTestKit::SetPaused(bool bPaused)
{
	if (World()) UGameplayStatics::SetGamePaused(World(), bPaused);
}

bool FEngineTestKit::IsPaused() const { return World() && World()->IsPaused(); }

void FEngineTestKit::AddLevel(const FLevelDescription& Level)
{
	FLevelLoader::RegisterLevel(Level);
	AddedLevels.AddUnique(Level.MapName);
}

bool FEngineTestKit::Travel(const FString& MapName, float DeltaSeconds)
{
	if (!World()) return false;
	UGameplayStatics::OpenLevel(World(), FName(MapName));
	Tick(DeltaSeconds);
	return World() && World()->GetMapName().Equals(FLevelLoader::ToShortMapName(MapName), ESearchCase::IgnoreCase);
}

void FEngineTestKit::FailSpawnsOf(UClass* Class)
{
	if (!Class) return;
	FailingClasses.AddUnique(Class);
	// The filter holds its own copy of the list, so each call installs a new one covering all
	// classes added so far.
	const TArray<UClass*> Classes = FailingClasses;
	UWorld::SetSpawnFailureFilter(
		[Classes](const UWorld&, UClass* Spawned)
		{
			for (UClass* C : Classes)
				if (Spawned && Spawned->IsChildOf(C)) return true;
			return false;
		});
}

void FEngineTestKit::ClearSpawnFailures()
{
	// With no failing class recorded here, a spawn filter set elsewhere stays in place.
	if (FailingClasses.IsEmpty()) return;
	FailingClasses.Empty();
	UWorld::ClearSpawnFailureFilter();
}

bool FEngineTestKit::HasOnScreenMessage(const FString& Text) const
{
	// The whole text must match, letter case included; a fragment is not enough.
	for (const FOnScreenMessage& M : FOnScreenMessages::Get().GetMessages())
		if (M.Text.Equals(Text, ESearchCase::CaseSensitive)) return true;
	return false;
}

bool FEngineTestKit::LogContains(const FString& Text) const
{
	for (const FLogLine& Line : FLogCapture::Get().GetLines())
		if (Line.Message.Contains(Text, ESearchCase::IgnoreCase)) return true;
	return false;
}
