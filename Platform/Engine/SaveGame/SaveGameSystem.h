#pragma once
#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "UObject/Class.h"

// Save-game slots: the engine's synchronous slot operations (UGameplayStatics forwards
// to these).
//
// Where: a slot is one file, "<Saved>/SaveGames/<SlotName>.sav" for user index 0 (Saved
// being FPaths::ProjectSavedDir()). Any other user index n has a folder of its own,
// "<Saved>/SaveGames/User<n>/<SlotName>.sav", so that users never share a slot. Slot
// names are used exactly as given, and Linux file systems compare letter case, so "Save"
// and "save" are two slots. A name that could leave the folder is no slot: empty, ".",
// "..", or holding "/", "\" or a NUL character. Every operation answers false or null for
// such a name and touches no file.
//
// What: the file is UTF-8 JSON text,
//     {
//     	"format": "TessarvaneSaveGame",
//     	"version": 1,
//     	"class": "/Script/Tessarvane.InternalSaveData",
//     	"properties": {
//     		"saves": [ { "progress": "NEW_GAME", "currentCheckpoint": "NEW_GAME", "SaveName": "" } ],
//     		"activeUserSlot": 0
//     	}
//     }
// with the class path of the object (GetPathName of its class) and its reflected
// properties, transient ones left out, keyed by their registered names exactly (nested
// structure fields too). Values take the JSON converter's forms (JsonObjectConverter.h):
// enumerations by enumerator name, arrays of structures as arrays of objects, and so on.
// The text ends at its closing brace, so a file cut short anywhere is not valid JSON.
//
// Loading makes a new object of the stored class (in the transient package) and fills
// it: properties the file lacks keep their defaults and members that name no property
// are ignored, so a class may gain or lose properties between versions. Any other
// problem gives null and leaves no object behind: a missing or unreadable file, text that
// is not such a document, another format or version, a class path that finds no class,
// or a class that is not a concrete USaveGame, or a property value that does not fit.
// A slot that holds a different USaveGame subclass loads as an object of that class;
// callers check the class they expect with Cast.
//
// Saving writes the whole slot through FFileHelper::SaveStringToFile, which replaces the
// file atomically, and creates the SaveGames folders first when they are missing. When
// anything fails the answer is false and the slot as it was before stays readable.
namespace TvSaveGame
{
// A new object of the class, or null for no class or an abstract one (USaveGame itself).
USaveGame* CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass);
bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, int32 UserIndex);
USaveGame* LoadGameFromSlot(const FString& SlotName, int32 UserIndex);
// Whether the slot's file exists; its content is not checked.
bool DoesSaveGameExist(const FString& SlotName, int32 UserIndex);
// True when the slot's file was there and has been removed.
bool DeleteGameInSlot(const FString& SlotName, int32 UserIndex);

// The file of a slot, empty for a name that cannot be a slot.
FString GetSaveGamePath(const FString& SlotName, int32 UserIndex);

// Makes every later save fail (answer false, nothing written) until cleared, so that
// tests can reach the code paths of a failed save.
void SetFailSavesForTesting(bool bFail);
}
