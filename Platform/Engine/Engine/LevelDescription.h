#pragma once
// A level as data: what the engine builds a world from. Tests write them in code; the
// content module loads them from files through the level loader.
//
// A placed actor names its class by registered name ("CameraActor"), by path
// ("/Script/Engine.CameraActor") or by a script class's object path
// ("/Game/Blueprints/BP_Thing.BP_Thing_C"). Property values are text, set through the
// reflection by registered property name. "Name" sets the actor's property,
// "Component.Name" the property of the actor's component of that object name. Value
// forms:
//   numbers and booleans ("1.5", "true"), strings and names as they are, enumerators
//   ("Enum::Value" or "Value"), structures "(X=1,Y=2,Z=3)" by field name, arrays and
//   sets "(a,b,c)", objects by asset path or by the name of another placed actor of the
//   level, classes by class name or path, "None" for no object.
// Collision geometry is passed on unchanged to the world (UWorld::GetLevelGeometry),
// where the trace queries build their collision world from it.
#include "CoreMinimal.h"

class UClass;
class UObject;
class UWorld;

struct FPlacedActorDescription
{
	FString Class;
	FName Name;
	TArray<FName> Tags;
	// Component object name -> tags added to that component's ComponentTags.
	TMap<FName, TArray<FName>> ComponentTags;
	// The world transform of the actor's root component.
	FTransform Transform;
	// (property path, value text), applied in order before any actor begins play.
	TArray<TPair<FString, FString>> Properties;
	// The local player controller possesses this pawn when the level starts.
	bool bPossessedByPlayer = false;
	// Where the description was read ("<file>: actors[2]"), for messages; empty for levels
	// made in code.
	FString Source;

	// Fluent set-up for tests.
	FPlacedActorDescription& WithTag(FName Tag) { Tags.Add(Tag); return *this; }
	FPlacedActorDescription& WithComponentTag(FName Component, FName Tag)
	{
		ComponentTags.FindOrAdd(Component).Add(Tag);
		return *this;
	}
	FPlacedActorDescription& At(const FVector& Location, const FRotator& Rotation = FRotator::ZeroRotator)
	{
		Transform = FTransform(Rotation, Location, Transform.GetScale3D());
		return *this;
	}
	FPlacedActorDescription& WithScale(const FVector& Scale) { Transform.SetScale3D(Scale); return *this; }
	FPlacedActorDescription& WithProperty(const FString& Path, const FString& Value)
	{
		Properties.Add(TPair<FString, FString>(Path, Value));
		return *this;
	}
	FPlacedActorDescription& PossessedByPlayer() { bPossessedByPlayer = true; return *this; }
};

// One piece of collision geometry. Kind is "Plane", "Box", "Sphere" or "HeightField"
// (read by the trace queries); the numbers a kind needs are in Parameters by name
// (e.g. "Radius", "ExtentX"), a height field's samples in Heights (Columns x Rows, row
// after row).
struct FLevelGeometryDescription
{
	FName Kind;
	FName Name;
	FTransform Transform;
	TMap<FName, double> Parameters;
	TArray<float> Heights;
	int32 Columns = 0;
	int32 Rows = 0;
	// The placed actor the geometry belongs to (reported as the hit actor), if any.
	FName OwnerActor;
	TArray<FName> Tags;
};

struct FLevelDescription
{
	// The short map name ("M3_Main").
	FString MapName;
	TArray<FPlacedActorDescription> Actors;
	TArray<FLevelGeometryDescription> Geometry;
	// The local player's controller class; empty means APlayerController.
	FString PlayerControllerClass;
	// A pawn class spawned for the player at PlayerStart when no placed actor is marked
	// as the player's; empty means none.
	FString DefaultPawnClass;
	FTransform PlayerStart;
	// Where the two classes were read, for messages; empty for levels made in code.
	FString PlayerControllerSource;
	FString DefaultPawnSource;

	FLevelDescription() = default;
	explicit FLevelDescription(const FString& InMapName) : MapName(InMapName) {}

	FPlacedActorDescription& AddActor(const FString& InClass, FName InName = NAME_None)
	{
		FPlacedActorDescription& A = Actors.AddDefaulted_GetRef();
		A.Class = InClass;
		A.Name = InName;
		return A;
	}
};

// Where levels come from. Levels registered in memory are found first (case ignored),
// then the installed loader is asked (the content module installs one that reads level
// files). A map that neither knows fails with the loader's message.
class FLevelLoader
{
public:
	using FLoaderFunc = TFunction<bool(const FString& MapName, FLevelDescription& OutLevel, FString& OutError)>;

	static void SetLoader(FLoaderFunc Loader);
	static void ClearLoader();
	static void RegisterLevel(const FLevelDescription& Level);
	static void UnregisterLevel(const FString& MapName);
	static void ClearRegisteredLevels();
	// MapName may be a path ("/Game/Maps/M3_Main"); the short name is looked up.
	static bool Load(const FString& MapName, FLevelDescription& OutLevel, FString& OutError);
	// "/Game/Maps/M3_Main" -> "M3_Main"; a name without path stays as it is.
	static FString ToShortMapName(const FString& MapName);
};

namespace TvEngine
{
// Resolves a class named as a placed actor names it; null when unknown.
UClass* ResolveClassName(const FString& ClassName);
// Reads an integer value as ImportPropertyText does (C's forms: "12", "0x10", "-3"),
// before an integer property truncates it to its width.
bool ParseIntegerText(const FString& Text, int64& Out);
// Sets one property of Object from text (see the value forms above). ResolveObject
// maps a bare name to an object (the level's placed actors); it may be empty.
bool ImportPropertyText(UObject* Object, const FString& PropertyName, const FString& Text, FString& OutError,
                        const TFunction<UObject*(const FString& Name)>& ResolveObject = nullptr);
}
