#pragma once
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

// The project's name: static data defined by the primary game module
// (IMPLEMENT_PRIMARY_GAME_MODULE), so it holds its text from process start and no code
// writes it. A program without a primary game module reads it empty.
extern TCHAR GInternalProjectName[64];

class FApp
{
public:
	static const TCHAR* GetProjectName() { return GInternalProjectName; }
	static bool HasProjectName() { return GInternalProjectName[0] != '\0'; }

	// The build-target name: "UnrealGame" until a game module sets its own, which it
	// does from a static initialiser (IMPLEMENT_TARGET_NAME_REGISTRATION). The text is
	// copied; it is safe to read and set from any static initialiser.
	static FString GetBuildTargetName();
	static void SetBuildTargetName(const TCHAR* Name);
};

// Sets the build-target name while the program runs its static initialisers.
#define IMPLEMENT_TARGET_NAME_REGISTRATION(TargetName)                                                         \
	namespace                                                                                                   \
	{                                                                                                           \
	struct FTargetNameRegistration                                                                              \
	{                                                                                                           \
		FTargetNameRegistration() { FApp::SetBuildTargetName(TEXT(TargetName)); }                               \
	} GTargetNameRegistration;                                                                                  \
	}
