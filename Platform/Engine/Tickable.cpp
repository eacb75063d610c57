/*
 * Keeps a process-wide list of tickable objects in construction order and walks it on each
 * TickObjects call. An object destroyed during a walk only has its entry blanked; the outermost
 * walk removes the blanks when it ends, so indices stay valid throughout.
 */
#include "Tickable.h"

#include "Engine/World.h"
#include "UObject/Object.h"

#include <vector>

namespace
{
struct FTickableRegistry
{
	// Entries of destroyed objects become null and are dropped once no loop runs.
	std::vector<FTickableGameObject*> Objects;
	// A count, not a flag: if a Tick calls TickObjects again, the inner walk must not compact the
	// list under the outer one.
	int32 LoopDepth = 0;
	bool bHasHoles = false;

	static FTickableRegistry& Get()
	{
		static FTickableRegistry* R = new FTickableRegistry; // outlives static destructors
		return *R;
	}
	void Compact()
	{
		if (LoopDepth > 0 || !bHasHoles) return;
		std::erase(Objects, nullptr);
		bHasHoles = false;
	}
};
}

FTickableGameObject::FTickableGameObject() { FTickableRegistry::Get().Objects.push_back(this); }

FTickableGameObject::~FTickableGameObject()
{
	FTickableRegistry& R = FTickableRegistry::Get();
	for (FTickableGameObject*& Entry : R.Objects)
		if (Entry == this)
		{
			Entry = nullptr;
			R.bHasHoles = true;
		}
	R.Compact();
}

void FTickableGameObject::TickObjects(UWorld* World, ELevelTick /*TickType*/, bool bIsPaused, float DeltaSeconds)
{
	FTickableRegistry& R = FTickableRegistry::Get();
	++R.LoopDepth;
	// Objects constructed by a Tick are appended beyond this count, so this walk leaves them out.
	const size_t Count = R.Objects.size();
	for (size_t i = 0; i < Count && i < R.Objects.size(); ++i)
	{
		FTickableGameObject* Object = R.Objects[i];
		if (!Object) continue;
		// An object pending destruction stays registered until it is collected.
		if (const UObject* AsObject = dynamic_cast<const UObject*>(Object); AsObject && AsObject->IsGarbage()) continue;
		const ETickableTickType Type = Object->GetTickableTickType();
		if (Type == ETickableTickType::Never) continue;
		if (Type == ETickableTickType::Conditional && !Object->IsTickable()) continue;
		UWorld* ObjectWorld = Object->GetTickableGameObjectWorld();
		if (ObjectWorld && ObjectWorld != World) continue;
		if (bIsPaused && !Object->IsTickableWhenPaused()) continue;
		// Nothing touches Object after this call, so it may destroy itself in its own Tick.
		Object->Tick(DeltaSeconds);
	}
	--R.LoopDepth;
	R.Compact();
}

int32 FTickableGameObject::GetNumRegistered()
{
	FTickableRegistry& R = FTickableRegistry::Get();
	int32 N = 0;
	for (FTickableGameObject* O : R.Objects)
		if (O) ++N;
	return N;
}
