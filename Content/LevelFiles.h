#pragma once
// Level files: the content's stand-in for cooked levels (format: Maps/README.md).
#include "CoreMinimal.h"
#include "Engine/LevelDescription.h"

// What one file adds to a level.
struct FLevelFragment
{
	TArray<FPlacedActorDescription> Actors;
	TArray<FLevelGeometryDescription> Geometry;
	FString PlayerControllerClass;
	FString DefaultPawnClass;
	FTransform PlayerStart;
	bool bSetsPlayerController = false;
	bool bSetsDefaultPawn = false;
	bool bSetsPlayerStart = false;
};

class FLevelFiles
{
public:
	// Loads "<ContentDir>/Maps/<MapName>/*.json" merged in file-name order, or the single
	// file "<ContentDir>/Maps/<MapName>.json". The error names the file and the problem.
	static bool LoadMap(const FString& ContentDir, const FString& MapName, FLevelDescription& OutLevel, FString& OutError);

	// Reads one file's text. FileName is only used in messages. Every problem, including a
	// number a double cannot hold and an ocean sized beyond what a run can render
	// (scaleAsPowerOf2 from 2 to 10, at most 8 cascades of 1 metre or more), is a false
	// answer with the file and the place named. Fragments are merged by
	// appending their actors and geometry; the player controller, default pawn and player
	// start may each be set by one fragment only, and actor names are unique in the level.
	static bool ParseFragment(const FString& Text, const FString& FileName, FLevelFragment& OutFragment,
	                          FString& OutError);

	// The files LoadMap would read, in merge order; empty when the map has none.
	static TArray<FString> FindMapFiles(const FString& ContentDir, const FString& MapName);
};
