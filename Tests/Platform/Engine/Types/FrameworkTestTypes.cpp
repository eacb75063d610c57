/*
 * Records engine callbacks as strings in one shared log, so that tests can check which callbacks
 * ran and in what order. Start-up overrides of components, actors and subsystems log after the
 * base call and their ending overrides log before it, so events raised inside the base call fall
 * between the two. The game instance logs before the base call in both directions. The log
 * outlives single tests, so a test that counts events has to clear it first.
 */
#include "FrameworkTestTypes.h"

TArray<FString>& FFrameworkEventLog::Events()
{
	// A local static is built on first use, so logging works however early the first event comes.
	static TArray<FString> Log;
	return Log;
}

TArray<FString> FFrameworkEventLog::With(const FString& Prefix)
{
	TArray<FString> Out;
	// The colon matters in a prefix: "Tick:" selects actor ticks only, while "Tick" also matches
	// "TickComponent:" entries.
	for (const FString& E : Events())
		if (E.StartsWith(Prefix, ESearchCase::CaseSensitive)) Out.Add(E);
	return Out;
}

int32 FFrameworkEventLog::Count(const FString& Event)
{
	// The whole text must match, so "Tick:A" does not count "Tick:A1".
	int32 N = 0;
	for (const FString& E : Events())
		if (E.Equals(Event, ESearchCase::CaseSensitive)) ++N;
	return N;
}

int32 FFrameworkEventLog::IndexOf(const FString& Event)
{
	for (int32 i = 0; i < Events().Num(); ++i)
		if (Events()[i].Equals(Event, ESearchCase::CaseSensitive)) return i;
	// INDEX_NONE is -1 and so less than any real index. A check that one event precedes another
	// also has to make sure the first was found.
	return INDEX_NONE;
}

// ---- Recorder component ------------------------------------------------------------------

UTestRecorderComponent::UTestRecorderComponent() { PrimaryComponentTick.bCanEverTick = true; }

void UTestRecorderComponent::BeginPlay()
{
	Super::BeginPlay();
	// A component named Recorder on an owner named Box logs "BeginPlay:Box.Recorder"; without an
	// owner it logs "BeginPlay:Recorder".
	FFrameworkEventLog::Add("BeginPlay:" + (GetOwner() ? GetOwner()->GetName() + "." : FString()) + GetName());
}

void UTestRecorderComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	FFrameworkEventLog::Add("EndPlay:" + (GetOwner() ? GetOwner()->GetName() + "." : FString()) + GetName());
	Super::EndPlay(EndPlayReason);
}

void UTestRecorderComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	// Both arrays grow together, so the same index in each describes the same tick.
	Deltas.Add(DeltaTime);
	TickTypes.Add(TickType);
	FFrameworkEventLog::Add("TickComponent:" + (GetOwner() ? GetOwner()->GetName() + "." : FString()) + GetName());
}

// ---- Recorder actor ------------------------------------------------------------------------

ATestRecorderActor::ATestRecorderActor()
{
	PrimaryActorTick.bCanEverTick = true;
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	Pivot = CreateDefaultSubobject<USceneComponent>(TEXT("Pivot"));
	// The sphere hangs from the pivot and the recorder from the root, so moving the pivot carries
	// the sphere along but not the recorder.
	Pivot->SetupAttachment(RootComponent);
	Recorder = CreateDefaultSubobject<UTestRecorderComponent>(TEXT("Recorder"));
	Recorder->SetupAttachment(RootComponent);
	Sphere = CreateDefaultSubobject<USphereComponent>(TEXT("Sphere"));
	Sphere->SetupAttachment(Pivot);
}

void ATestRecorderActor::BeginPlay()
{
	Super::BeginPlay();
	FFrameworkEventLog::Add("BeginPlay:" + GetName());
	// The callback runs last, so it already finds this actor's own event in the log.
	if (OnBeginPlay) OnBeginPlay(*this);
}

void ATestRecorderActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	FFrameworkEventLog::Add("EndPlay:" + GetName());
	Super::EndPlay(EndPlayReason);
}

void ATestRecorderActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	Deltas.Add(DeltaSeconds);
	FFrameworkEventLog::Add("Tick:" + GetName());
	if (OnTick) OnTick(*this, DeltaSeconds);
}

void ATestRecorderActor::Destroyed()
{
	FFrameworkEventLog::Add("Destroyed:" + GetName());
	Super::Destroyed();
}

void ATestRecorderActor::OnTimer()
{
	// This count belongs to one actor, and clearing the log does not reset it.
	++TimerCalls;
	FFrameworkEventLog::Add("Timer:" + GetName());
}

// The base constructor has already enabled ticking; this adds only the pause flag.
ATestPausedTickActor::ATestPausedTickActor() { PrimaryActorTick.bTickEvenWhenPaused = true; }

ATestPawn::ATestPawn()
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
	Camera->SetupAttachment(RootComponent);
}

// ---- Game instance and subsystems ---------------------------------------------------------

void UTestGameInstance::Init()
{
	FFrameworkEventLog::Add("Init:GameInstance");
	Super::Init();
}

void UTestGameInstance::Shutdown()
{
	FFrameworkEventLog::Add("Shutdown:GameInstance");
	Super::Shutdown();
}

// The counts are shared by all instances and nothing here resets them, so tests should compare
// against a value taken beforehand.
int32 UTestSubsystemA::InitializeCount = 0;
int32 UTestSubsystemA::DeinitializeCount = 0;

void UTestSubsystemA::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	++InitializeCount;
	// Keeps the world as it was at this moment; later travel does not update it.
	WorldAtInitialize = GetWorld();
	FFrameworkEventLog::Add("Initialize:TestSubsystemA");
}

void UTestSubsystemA::Deinitialize()
{
	++DeinitializeCount;
	FFrameworkEventLog::Add("Deinitialize:TestSubsystemA");
	Super::Deinitialize();
}

void UTestSubsystemB::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// The request initialises A first if that has not happened yet, so A's event precedes B's
	// whichever one the collection starts with.
	DependencyAtInitialize = Collection.InitializeDependency<UTestSubsystemA>();
	FFrameworkEventLog::Add("Initialize:TestSubsystemB");
}

void UTestSubsystemB::Deinitialize()
{
	FFrameworkEventLog::Add("Deinitialize:TestSubsystemB");
	Super::Deinitialize();
}
