#pragma once
// Tick functions and the small enumerations of the frame.
#include "CoreMinimal.h"
#include "UObject/Class.h"

enum ETickingGroup : int
{
	TG_PrePhysics,
	TG_StartPhysics,
	TG_DuringPhysics,
	TG_EndPhysics,
	TG_PostPhysics,
	TG_PostUpdateWork,
	TG_LastDemotable,
	TG_NewlySpawned,
	TG_MAX,
};

enum ELevelTick
{
	LEVELTICK_TimeOnly = 0,
	LEVELTICK_ViewportsOnly = 1,
	LEVELTICK_All = 2,
	// The world is paused: only what ticks even when paused runs.
	LEVELTICK_PauseTick = 3,
};

// What happened to a key in one input event.
enum EInputEvent : int
{
	IE_Pressed = 0,
	IE_Released = 1,
	IE_Repeat = 2,
	IE_DoubleClick = 3,
	IE_Axis = 4,
	IE_MAX = 5,
};

enum class EMouseLockMode : uint8
{
	DoNotLock,
	LockOnCapture,
	LockAlways,
	LockInFullscreen,
};

// One tick of an actor or a component. Every tick runs in the default group with no
// prerequisites and no interval; the group is recorded, not used for ordering.
struct FTickFunction
{
	TEnumAsByte<ETickingGroup> TickGroup = TG_PrePhysics;
	TEnumAsByte<ETickingGroup> EndTickGroup = TG_PrePhysics;
	bool bCanEverTick = false;
	bool bStartWithTickEnabled = true;
	bool bTickEvenWhenPaused = false;
	bool bAllowTickOnDedicatedServer = true;
	bool bHighPriority = false;
	float TickInterval = 0.0f;

	FTickFunction() = default;
	virtual ~FTickFunction() = default;

	// Before registration this only records the wish; at registration the tick is
	// enabled when it starts enabled or was enabled explicitly.
	void SetTickFunctionEnable(bool bInEnabled) { TickState = bInEnabled ? ETickState::Enabled : ETickState::Disabled; }
	bool IsTickFunctionEnabled() const { return TickState == ETickState::Enabled; }
	bool IsTickFunctionRegistered() const { return bRegistered; }
	void SetTickGroup(ETickingGroup InGroup) { TickGroup = InGroup; }

	// Called by the world when its owner begins play / ends play.
	void RegisterTickFunction()
	{
		if (bRegistered) return;
		bRegistered = true;
		SetTickFunctionEnable(bStartWithTickEnabled || IsTickFunctionEnabled());
	}
	void UnRegisterTickFunction() { bRegistered = false; }
	// True when the tick function runs this frame (paused worlds only run ticks marked
	// to tick even when paused).
	bool ShouldTick(bool bWorldPaused) const
	{
		return bCanEverTick && bRegistered && IsTickFunctionEnabled() && (!bWorldPaused || bTickEvenWhenPaused);
	}

private:
	enum class ETickState : uint8
	{
		Unset,
		Enabled,
		Disabled,
	};
	ETickState TickState = ETickState::Unset;
	bool bRegistered = false;
};

class AActor;
class UActorComponent;

struct FActorTickFunction : public FTickFunction
{
	AActor* Target = nullptr;
};

struct FActorComponentTickFunction : public FTickFunction
{
	UActorComponent* Target = nullptr;
};
