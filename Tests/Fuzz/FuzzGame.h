#pragma once
// For the targets that read through the game's subsystems: a game instance that makes only
// the one subsystem, started once and kept until exit, and values compared as JSON text.
#include "FuzzSupport.h"
#include "JsonObjectConverter.h"
#include "Testing/EngineTestKit.h"

namespace TvFuzz
{
template <class T>
T* StartedSubsystem()
{
	static FEngineTestKit* Kit = [] {
		FEngineTestKitOptions Options;
		Options.SubsystemFilter = [](UClass* Class) { return Class == T::StaticClass(); };
		auto* Made = new FEngineTestKit(); // runs until exit, as the game instance would
		Made->Start(FLevelDescription("FuzzMap"), Options);
		return Made;
	}();
	T* Subsystem = Kit->Subsystem<T>();
	if (!Subsystem) Broken("the subsystem did not start", T::StaticClass()->GetName());
	return Subsystem;
}

inline FString AsJson(const UStruct* Definition, const void* Value)
{
	FString Text;
	FJsonObjectConverter::UStructToJsonObjectString(Definition, Value, Text, 0, 0, 0, nullptr, false);
	return Text;
}

template <class T>
FString AsJson(const T& Value)
{
	return AsJson(T::StaticStruct(), &Value);
}
}
