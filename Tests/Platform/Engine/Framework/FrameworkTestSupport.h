#pragma once
// Shared set-up of the framework tests: a clean event log and an engine test kit that
// makes no game-instance subsystem unless a test asks for some.
#include "FrameworkTestTypes.h"
#include "Testing/EngineTestKit.h"
#include "Tickable.h"

#include <gtest/gtest.h>

inline FEngineTestKitOptions WithSubsystems(TArray<UClass*> Classes)
{
	FEngineTestKitOptions Options;
	Options.SubsystemFilter = [Classes](UClass* C) { return Classes.Contains(C); };
	return Options;
}

inline FEngineTestKitOptions NoSubsystems() { return WithSubsystems({}); }

// A tickable object outside the object system that logs "Tickable:<Name>" and keeps the
// deltas it got.
class FTestTickable : public FTickableGameObject
{
public:
	explicit FTestTickable(const FString& InName) : Name(InName) {}
	void Tick(float DeltaTime) override
	{
		Deltas.Add(DeltaTime);
		FFrameworkEventLog::Add("Tickable:" + Name);
		if (OnTick) OnTick();
	}
	ETickableTickType GetTickableTickType() const override { return TickType; }
	bool IsTickable() const override { return bTickable; }
	bool IsTickableWhenPaused() const override { return bWhenPaused; }
	UWorld* GetTickableGameObjectWorld() const override { return World; }
	TStatId GetStatId() const override { RETURN_QUICK_DECLARE_CYCLE_STAT(FTestTickable, STATGROUP_Tickables); }

	FString Name;
	ETickableTickType TickType = ETickableTickType::Conditional;
	bool bTickable = true;
	bool bWhenPaused = false;
	UWorld* World = nullptr;
	TArray<float> Deltas;
	TFunction<void()> OnTick;
};

class FrameworkTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FFrameworkEventLog::Clear();
		UTestSubsystemA::InitializeCount = 0;
		UTestSubsystemA::DeinitializeCount = 0;
	}
	void TearDown() override
	{
		Kit.Shutdown();
		FFrameworkEventLog::Clear();
	}

	// Starts the kit on the level; fails the test when the level does not start.
	void StartLevel(const FLevelDescription& Level, const FEngineTestKitOptions& Options = NoSubsystems())
	{
		ASSERT_TRUE(Kit.Start(Level, Options)) << *Kit.GetStartError();
	}
	template <class T = ATestRecorderActor>
	T* Actor(const TCHAR* Name) const
	{
		return Kit.FindActor<T>(FName(Name));
	}

	FEngineTestKit Kit;
};
