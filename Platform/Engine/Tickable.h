#pragma once
// Objects ticked once per engine frame, outside the world's actor tick (after the world's
// timers, before the core ticker). A tickable registers itself when constructed and
// leaves when destroyed, also from inside the tick loop (the loop then skips it). An
// object pending destruction no longer ticks, though it stays registered until collected.
// Tickables registered while the loop runs first tick in the next frame.
//
// Each frame a registered object ticks when
// - its tick type is Always, or Conditional and IsTickable() answers true (Never: not);
// - its world (GetTickableGameObjectWorld) is none or the current game world (objects
//   of another world do not tick);
// - the game world is not paused, or IsTickableWhenPaused() answers true.
// The delta is the frame's real delta: time dilation does not apply to tickables.
// IsTickableInEditor is recorded only (there is no editor).
#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Stats/Stats.h"

class UWorld;

enum class ETickableTickType : uint8
{
	Conditional,
	Always,
	Never,
};

class FTickableObjectBase
{
public:
	virtual ~FTickableObjectBase() = default;
	virtual void Tick(float DeltaTime) = 0;
	virtual ETickableTickType GetTickableTickType() const { return ETickableTickType::Conditional; }
	virtual bool IsTickable() const { return true; }
	virtual TStatId GetStatId() const = 0;
};

class FTickableGameObject : public FTickableObjectBase
{
public:
	FTickableGameObject();
	~FTickableGameObject() override;
	FTickableGameObject(const FTickableGameObject&) = delete;
	FTickableGameObject& operator=(const FTickableGameObject&) = delete;

	virtual UWorld* GetTickableGameObjectWorld() const { return nullptr; }
	virtual bool IsTickableWhenPaused() const { return false; }
	virtual bool IsTickableInEditor() const { return false; }

	// The engine calls this once a frame (World: the current game world, may be null).
	static void TickObjects(UWorld* World, ELevelTick TickType, bool bIsPaused, float DeltaSeconds);
	static int32 GetNumRegistered();
};
