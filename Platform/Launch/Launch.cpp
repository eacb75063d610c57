// The game host. For now it boots the object system and lists what is registered.
#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#include <cstdio>
#include <cstring>

// Prints the help or the type lists and exits with 0 either way. The arguments are searched for
// --help first, so asking for help boots nothing.
int main(int argc, char** argv)
{
	for (int i = 1; i < argc; ++i)
	{
		if (std::strcmp(argv[i], "--help") == 0)
		{
			std::printf("usage: tessarvane [--project DIR]\nBoots the object system and lists the registered types.\n");
			return 0;
		}
	}
	// Must run before the three lists are taken, so that the types it registers are in them.
	ProcessNewlyLoadedUObjects();
	TArray<UClass*> Classes = GetAllClasses();
	TArray<UScriptStruct*> Structs = GetAllStructs();
	TArray<UEnum*> Enums = GetAllEnums();
	std::printf("Registered classes (%d):\n", Classes.Num());
	// A class without a superclass, the root of a hierarchy, shows "-" as its parent.
	for (UClass* C : Classes)
		std::printf("  %s : %s\n", *C->GetPathName(), C->GetSuperClass() ? *C->GetSuperClass()->GetName() : "-");
	std::printf("Registered structures (%d):\n", Structs.Num());
	for (UScriptStruct* S : Structs) std::printf("  %s (%d fields)\n", *S->GetPathName(), S->GetOwnProperties().Num());
	std::printf("Registered enumerations (%d):\n", Enums.Num());
	for (UEnum* E : Enums) std::printf("  %s (%d values)\n", *E->GetPathName(), E->NumEnums());
	return 0;
}
