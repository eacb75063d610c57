// The engine base classes carry the engine's class flags, which the game's classes
// inherit.
#include "Camera/PlayerCameraManager.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "FrameworkTestSupport.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/UnrealType.h"

namespace
{
// One row of expectations for a class: it must have all the flags in Present, none of those in
// Absent, and the given configuration name.
struct FFlagCase
{
	UClass* Class;
	EClassFlags Present;
	EClassFlags Absent;
	const char* Config;
};
}

TEST(FrameworkClassesTest, BaseClassesCarryTheEnginesFlags)
{
	// An empty mask passes either check, so None in a row means that nothing is asked on that
	// side.
	const EClassFlags None = CLASS_None;
	const FFlagCase Cases[] = {
		{AActor::StaticClass(), CLASS_Config | CLASS_HasInstancedReference, CLASS_Abstract | CLASS_NotPlaceable, "Engine"},
		{UActorComponent::StaticClass(),
		 CLASS_Config | CLASS_DefaultToInstanced | CLASS_Abstract | CLASS_HasInstancedReference, None, "Engine"},
		{USceneComponent::StaticClass(), CLASS_DefaultToInstanced | CLASS_HasInstancedReference, CLASS_Abstract, "Engine"},
		{APlayerController::StaticClass(), CLASS_Config | CLASS_NotPlaceable | CLASS_HasInstancedReference, CLASS_Abstract,
		 "Game"},
		{APawn::StaticClass(), CLASS_Config | CLASS_HasInstancedReference, CLASS_NotPlaceable, "Game"},
		{APlayerCameraManager::StaticClass(), CLASS_NotPlaceable | CLASS_Transient, None, "Engine"},
		{UGameInstance::StaticClass(), CLASS_Config | CLASS_Transient, CLASS_Abstract, "Game"},
		// Without the Config flag the configuration name is UObject's.
		{UGameInstanceSubsystem::StaticClass(), CLASS_Abstract, CLASS_Config, "Engine"},
		{UBlueprintFunctionLibrary::StaticClass(), None, CLASS_Abstract | CLASS_Config | CLASS_HasInstancedReference,
		 "Engine"},
		{UGameplayStatics::StaticClass(), None, CLASS_Abstract | CLASS_Config, "Engine"},
	};
	for (const FFlagCase& C : Cases)
	{
		C.Class->GetOwnProperties(); // builds the record, which settles the derived flags
		// Present needs every flag at once, while a single flag from Absent is enough to fail. The
		// class name is added to the message because all rows share these lines.
		EXPECT_TRUE(C.Class->HasAllClassFlags(C.Present)) << *C.Class->GetName();
		EXPECT_FALSE(C.Class->HasAnyClassFlags(C.Absent)) << *C.Class->GetName();
		EXPECT_STREQ(*C.Class->GetConfigFileName(), C.Config) << *C.Class->GetName();
		EXPECT_EQ(C.Class->GetOuter()->GetName(), FString("/Script/Engine")) << *C.Class->GetName();
	}
	// ClassWithin is the class an object's outer must have: such a subsystem is created inside a
	// game instance, and a viewport client inside an engine.
	EXPECT_EQ(UGameInstanceSubsystem::StaticClass()->ClassWithin, UGameInstance::StaticClass());
	EXPECT_EQ(UGameViewportClient::StaticClass()->ClassWithin, UEngine::StaticClass());
}

TEST(FrameworkClassesTest, AGameClassInheritsFlagsFromItsEngineBase)
{
	// A test actor declares no flags; it takes the configuration and the instanced
	// reference mark from AActor.
	UClass* Class = ATestRecorderActor::StaticClass();
	// As in the loop above, the record has to be built before the instanced reference mark is
	// read.
	Class->GetOwnProperties();
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Config | CLASS_HasInstancedReference));
	EXPECT_EQ(Class->GetConfigFileName(), FString("Engine"));
	EXPECT_TRUE(ATestPlayerController::StaticClass()->HasAllClassFlags(CLASS_Config | CLASS_NotPlaceable));
	// The name follows the nearest engine base: Game from APlayerController here, Engine from
	// AActor above.
	EXPECT_EQ(ATestPlayerController::StaticClass()->GetConfigFileName(), FString("Game"));
	EXPECT_EQ(UTestSubsystemA::StaticClass()->ClassWithin, UGameInstance::StaticClass());
}

TEST(FrameworkClassesTest, TheRootComponentIsAnInstancedReference)
{
	FProperty* Root = AActor::StaticClass()->FindPropertyByName(FName("RootComponent"));
	ASSERT_NE(Root, nullptr);
	// Both flags are required together, on the property itself.
	EXPECT_TRUE(Root->HasAllPropertyFlags(CPF_ExportObject | CPF_InstancedReference));
	FProperty* Tags = AActor::StaticClass()->FindPropertyByName(FName("Tags"));
	ASSERT_NE(Tags, nullptr);
	// CastField gives null for a property of another kind, so this shows that Tags is an array.
	EXPECT_NE(CastField<FArrayProperty>(Tags), nullptr);
	FProperty* UserData = UActorComponent::StaticClass()->FindPropertyByName(FName("AssetUserData"));
	ASSERT_NE(UserData, nullptr);
	// Here the mark is the one for a container: the instanced references are its elements, not the
	// property itself.
	EXPECT_TRUE(UserData->HasAnyPropertyFlags(CPF_ContainsInstancedReference));
}

TEST(FrameworkClassesTest, ScriptClassesImplementTheBeginPlayAndTickEvents)
{
	// The class must exist before the kit starts, because the level below finds it by this same
	// path.
	UClass* Script = UClass::CreateScriptClass("/Game/Tests/BP_Recorder.BP_Recorder_C", ATestRecorderActor::StaticClass());
	int32 Begun = 0;
	float LastDelta = 0.0f;
	Script->SetScriptFunction(FName("ReceiveBeginPlay"), [&Begun](UObject*, void*) { ++Begun; });
	// An event's parameters arrive as one untyped block. This event has a single float, the
	// frame's delta, so the block can be read as one.
	Script->SetScriptFunction(FName("ReceiveTick"),
	                          [&LastDelta](UObject*, void* Parms) { LastDelta = *static_cast<float*>(Parms); });
	FLevelDescription Level("ScriptMap");
	Level.AddActor("/Game/Tests/BP_Recorder.BP_Recorder_C", "Scripted");
	// This is a plain TEST without the fixture, so it builds its own kit. The constructor starts
	// the level, and IsRunning tells whether that worked.
	FEngineTestKit Kit(Level, NoSubsystems());
	ASSERT_TRUE(Kit.IsRunning()) << *Kit.GetStartError();
	AActor* Scripted = Kit.FindActor(FName("Scripted"));
	ASSERT_NE(Scripted, nullptr);
	EXPECT_EQ(Scripted->GetClass(), Script);
	// Already 1 before the first Tick: play begins while the level starts.
	EXPECT_EQ(Begun, 1);
	Kit.Tick(0.25f);
	// Exact comparison is fine here, as 0.25 has an exact float value and undilated time passes it
	// on unchanged.
	EXPECT_EQ(LastDelta, 0.25f);
}
