#pragma once
// Script classes ("Blueprints") and content assets, registered when the content starts.
//
//   TV_CONTENT_SCRIPTS(BaseScripts)
//   {
//       UClass* Pawn = UClass::CreateScriptClass("/Game/Blueprints/BP_Thing.BP_Thing_C", APawn::StaticClass());
//       UFunction* Root = ContentScripts::NewSignature<UPrimitiveComponent*()>(Pawn, TEXT("GetPhysicsRoot"), {});
//       Pawn->SetScriptFunction("GetPhysicsRoot", [Root](UObject* Self, void* Parms) { ... }, Root);
//       FContentAssets::SoundEvent(TEXT("Play_UI_Click"));
//   }
//
// Every block runs once per process, in registration order, when FTessarvaneContent::Start
// is first called (before any level loads).
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ReflectionBuilder.h"
#include "UObject/UnrealType.h"

class UAkAudioEvent;
class UObject;

namespace ContentScripts
{
// A script function's signature: parameters in order, then the result.
template <typename Sig>
UFunction* NewSignature(UClass* Class, const TCHAR* Name, std::initializer_list<const TCHAR*> ParamNames)
{
	UFunction* Signature = TvReflect::NewFunctionObject(Class, Name, FUNC_Public | FUNC_BlueprintEvent | FUNC_BlueprintCallable);
	TvReflect::AddSignatureParams<Sig>(Signature, ParamNames);
	return Signature;
}

template <typename T>
T& Result(const UFunction* Function, void* Parms)
{
	return *Function->GetReturnProperty()->ContainerPtrToValuePtr<T>(Parms);
}

template <typename T>
T& Param(const UFunction* Function, void* Parms, int32 Index)
{
	return *Function->GetParameters()[Index]->ContainerPtrToValuePtr<T>(Parms);
}

void RegisterBlock(const TCHAR* Name, void (*Body)());
TArray<FString> GetBlockNames();
} // namespace ContentScripts

// Assets that content ships. A path nobody registered loads as null.
class FContentAssets
{
public:
	// The sound event "/Game/WwiseAudio/Events/Default_Work_Unit/<SubFolder><Name>.<Name>";
	// SubFolder is empty or ends in "/" (e.g. "Switches/UI/").
	static UAkAudioEvent* SoundEvent(const FString& EventName, const FString& SubFolder = FString());
	// An asset made now.
	static void Register(const FString& ObjectPath, UObject* Asset);
	// An asset made the first time its path is loaded.
	static void RegisterFactory(const FString& ObjectPath, TFunction<UObject*()> Factory);
	static bool IsRegistered(const FString& ObjectPath);
};

class FTessarvaneContent
{
public:
	// Runs the script blocks (first call only) and installs the level-file and asset
	// loaders reading from ContentDir (empty: FPaths::ProjectContentDir()).
	static void Start(const FString& ContentDir = FString());
	// Takes the loaders out again; script classes and assets stay.
	static void Stop();
	static bool IsStarted();
	static FString GetContentDir();
};

struct FContentScriptsRegistrant
{
	FContentScriptsRegistrant(const TCHAR* Name, void (*Body)()) { ContentScripts::RegisterBlock(Name, Body); }
};

#define TV_CONTENT_SCRIPTS(UniqueName)                                                                      \
	static void TvContentScripts_##UniqueName();                                                            \
	static FContentScriptsRegistrant TvContentScriptsRegistrant_##UniqueName(TEXT(#UniqueName),             \
	                                                                         &TvContentScripts_##UniqueName); \
	static void TvContentScripts_##UniqueName()
