/*
 * Builds one object per eligible class below a base type, lists them in the order their
 * initialisation finished, and takes them down backwards. The class scan and a subsystem's own
 * request for a dependency both end in the same add step, which hands back an existing instance
 * first. One process-wide class filter narrows the scan of every collection.
 */
#include "Subsystems/Subsystem.h"

namespace
{
FSubsystemCollectionBase::FClassFilter& ClassFilter()
{
	static FSubsystemCollectionBase::FClassFilter Filter;
	return Filter;
}
}

USubsystem::USubsystem() = default;

FSubsystemCollectionBase::~FSubsystemCollectionBase() = default;

void FSubsystemCollectionBase::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObjects(Subsystems);
	// Other loops dereference entries without a null test, so entries nulled by the collector go
	// at once.
	Subsystems.Remove(nullptr);
}

FString FSubsystemCollectionBase::GetReferencerName() const
{
	return FString::Printf("subsystems of %s", Outer ? *Outer->GetName() : "nothing");
}

void FSubsystemCollectionBase::SetClassFilter(FClassFilter Filter) { ClassFilter() = std::move(Filter); }

void FSubsystemCollectionBase::ClearClassFilter() { ClassFilter() = nullptr; }

void FSubsystemCollectionBase::Initialize(UObject* NewOuter)
{
	if (Outer || !NewOuter || !BaseType) return;
	Outer = NewOuter;
	for (UClass* Class : GetAllClasses())
	{
		if (!Class->IsChildOf(BaseType) || Class->HasAnyClassFlags(CLASS_Abstract) || Class->IsScriptClass()) continue;
		if (ClassFilter() && !ClassFilter()(Class)) continue;
		AddAndInitializeSubsystem(Class);
	}
}

// If A's Initialize asks for B, B is listed first and A second; the scan later finds B already
// there, and teardown runs A, then B.
USubsystem* FSubsystemCollectionBase::AddAndInitializeSubsystem(UClass* SubsystemClass)
{
	for (USubsystem* S : Subsystems)
		if (S->GetClass() == SubsystemClass) return S;
	// A dependency cycle: the one asked for is still initialising.
	if (Initializing.Contains(SubsystemClass)) return nullptr;
	const USubsystem* Default = static_cast<const USubsystem*>(SubsystemClass->GetDefaultObject());
	if (!Default || !Default->ShouldCreateSubsystem(Outer)) return nullptr;
	USubsystem* Subsystem = static_cast<USubsystem*>(StaticConstructObject(SubsystemClass, Outer));
	if (!Subsystem) return nullptr;
	Initializing.Add(SubsystemClass);
	Subsystem->Initialize(*this);
	Initializing.RemoveSingle(SubsystemClass);
	// Listed once initialised, so de-initialisation runs in reverse order of that.
	Subsystems.Add(Subsystem);
	return Subsystem;
}

USubsystem* FSubsystemCollectionBase::InitializeDependency(TSubclassOf<USubsystem> SubsystemClass)
{
	UClass* Class = SubsystemClass.Get();
	if (!Outer || !Class || !BaseType || !Class->IsChildOf(BaseType) || Class->HasAnyClassFlags(CLASS_Abstract))
		return nullptr;
	return AddAndInitializeSubsystem(Class);
}

void FSubsystemCollectionBase::Deinitialize()
{
	for (int32 i = Subsystems.Num() - 1; i >= 0; --i) Subsystems[i]->Deinitialize();
	// By now each subsystem has deinitialised while the others still existed. The list is emptied
	// before destruction starts, so a lookup made meanwhile finds nothing.
	const TArray<USubsystem*> Doomed = Subsystems;
	Subsystems.Empty();
	for (int32 i = Doomed.Num() - 1; i >= 0; --i) Doomed[i]->ConditionalBeginDestroy();
	Outer = nullptr;
}

USubsystem* FSubsystemCollectionBase::GetSubsystemInternal(UClass* SubsystemClass) const
{
	if (!SubsystemClass) return nullptr;
	// An exact match wins even over a derived class listed earlier; failing that, the first
	// derived instance answers.
	for (USubsystem* S : Subsystems)
		if (S->GetClass() == SubsystemClass) return S;
	for (USubsystem* S : Subsystems)
		if (S->IsA(SubsystemClass)) return S;
	return nullptr;
}
