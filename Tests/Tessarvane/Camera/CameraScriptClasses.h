#pragma once
// Script functions for stand-ins of the penguin's controller and pawn Blueprints. Each answer comes from a
// callable the caller passes, so tests and benchmarks decide the answers and count the calls themselves.
// Header only: the camera benchmark includes it too.
#include "Components/PrimitiveComponent.h"
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ReflectionBuilder.h"
#include "UObject/UnrealType.h"

#include <initializer_list>

namespace CameraScriptClasses
{
template <typename Sig>
UFunction* NewSignature(UClass* Class, const TCHAR* Name, std::initializer_list<const TCHAR*> ParamNames)
{
	UFunction* Signature = TvReflect::NewFunctionObject(Class, Name, FUNC_Public | FUNC_BlueprintEvent);
	TvReflect::AddSignatureParams<Sig>(Signature, ParamNames);
	return Signature;
}

template <typename T>
T& ResultOf(const UFunction* Function, void* Parms)
{
	return *Function->GetReturnProperty()->ContainerPtrToValuePtr<T>(Parms);
}

// The controller's three camera queries: "IsPrimaryMappingContext"(Context) answered by
// IsPrimary(const FString&), "GetWaddleState" by WaddleState() and "IsPreCutscene4" by PreCutscene4().
template <typename FIsPrimary, typename FWaddleState, typename FPreCutscene4>
void AddCameraQueries(UClass* Class, FIsPrimary IsPrimary, FWaddleState WaddleState, FPreCutscene4 PreCutscene4)
{
	UFunction* Primary = NewSignature<bool(FString)>(Class, TEXT("IsPrimaryMappingContext"), {TEXT("Context")});
	Class->SetScriptFunction(
		"IsPrimaryMappingContext",
		[Primary, IsPrimary](UObject*, void* Parms) {
			const FString& Name = *Primary->GetParameters()[0]->ContainerPtrToValuePtr<FString>(Parms);
			ResultOf<bool>(Primary, Parms) = IsPrimary(Name);
		},
		Primary);
	UFunction* Waddle = NewSignature<int32()>(Class, TEXT("GetWaddleState"), {});
	Class->SetScriptFunction(
		"GetWaddleState", [Waddle, WaddleState](UObject*, void* Parms) { ResultOf<int32>(Waddle, Parms) = WaddleState(); },
		Waddle);
	UFunction* PreCutscene = NewSignature<bool()>(Class, TEXT("IsPreCutscene4"), {});
	Class->SetScriptFunction(
		"IsPreCutscene4",
		[PreCutscene, PreCutscene4](UObject*, void* Parms) { ResultOf<bool>(PreCutscene, Parms) = PreCutscene4(); },
		PreCutscene);
}

// The pawn's "GetPhysicsRoot", answered by PhysicsRoot().
template <typename FPhysicsRoot>
void AddPhysicsRoot(UClass* Class, FPhysicsRoot PhysicsRoot)
{
	UFunction* Root = NewSignature<UPrimitiveComponent*()>(Class, TEXT("GetPhysicsRoot"), {});
	Class->SetScriptFunction(
		"GetPhysicsRoot",
		[Root, PhysicsRoot](UObject*, void* Parms) { ResultOf<UPrimitiveComponent*>(Root, Parms) = PhysicsRoot(); }, Root);
}
} // namespace CameraScriptClasses
