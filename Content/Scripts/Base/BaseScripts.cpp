/*
 * Creates two script classes under Blueprint paths, each derived from a native class and given one
 * function with a lambda body. Each getter keeps its class in a function-local static, so the
 * registration block at the end and callers in other script folders share one object, whichever
 * comes first.
 */
#include "Scripts/Base/BaseScripts.h"

#include "Components/PrimitiveComponent.h"
#include "Components/SphereComponent.h"
#include "ContentScripts.h"
#include "GameFramework/Pawn.h"
#include "Kismet/GameplayStatics.h"
#include "PC_PenguinPlayerControllerParentClass.h"
#include "Scripts/Base/PenguinPawnBase.h"

namespace BaseScripts
{
const TCHAR* const PlayerControllerPath =
	TEXT("/Game/Blueprints/PlayerControllers/PC_PenguinPlayerController.PC_PenguinPlayerController_C");
const TCHAR* const PlayerPawnPath = TEXT("/Game/Blueprints/Player/BP_PenguinPawn.BP_PenguinPawn_C");

UClass* PlayerControllerClass()
{
	static UClass* Class = [] {
		UClass* C = UClass::CreateScriptClass(PlayerControllerPath, APC_PenguinPlayerControllerParentClass::StaticClass());
		// The pause menu's resume hands the game back through this.
		UFunction* Unpause = ContentScripts::NewSignature<void()>(C, TEXT("Unpause"), {});
		C->SetScriptFunction(
			"Unpause",
			[](UObject* Self, void*) {
				if (Self) UGameplayStatics::SetGamePaused(Self, false);
			},
			Unpause);
		return C;
	}();
	return Class;
}

UClass* PlayerPawnClass()
{
	static UClass* Class = [] {
		UClass* C = UClass::CreateScriptClass(PlayerPawnPath, APenguinPawnBase::StaticClass());
		UFunction* Root = ContentScripts::NewSignature<UPrimitiveComponent*()>(C, TEXT("GetPhysicsRoot"), {});
		// The lambda captures Root because the signature is needed to find the return slot inside
		// Parms.
		C->SetScriptFunction(
			"GetPhysicsRoot",
			[Root](UObject* Self, void* Parms) {
				APenguinPawnBase* Pawn = Cast<APenguinPawnBase>(Self);
				// Written even when the cast fails, so the caller reads null and not whatever the
				// slot held.
				ContentScripts::Result<UPrimitiveComponent*>(Root, Parms) = Pawn ? Pawn->Body : nullptr;
			},
			Root);
		return C;
	}();
	return Class;
}
} // namespace BaseScripts

TV_CONTENT_SCRIPTS(BaseScripts)
{
	// Called only for the side effect: both classes then exist even if no other script asks for
	// them.
	BaseScripts::PlayerControllerClass();
	BaseScripts::PlayerPawnClass();
}
