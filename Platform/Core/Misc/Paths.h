#pragma once
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

// Project paths and path-text helpers.
//
// Every directory getter returns a path that ends in "/". Until the host or a test sets
// them, the project directory is the current working directory, the content directory
// is "<project>/Content/" and the saved directory "<project>/Saved/"; the content and
// saved directories follow a later change of the project directory unless they were set
// themselves. Setting an empty text goes back to the default. The getters only compute
// text: nothing here creates a folder.
//
// The path-text helpers accept both "/" and "\" as separators, as the engine's do.
class FPaths
{
public:
	static FString ProjectDir();
	static FString ProjectContentDir();
	static FString ProjectSavedDir();
	// "<saved>/Config/": where the configuration cache keeps the user's INI files.
	static FString GeneratedConfigDir();

	static void SetProjectDir(const FString& Dir);
	static void SetProjectContentDir(const FString& Dir);
	static void SetProjectSavedDir(const FString& Dir);

	// Joins the parts with the path join of FString (one "/" is put between two parts
	// unless the left one is empty or already ends in a separator, or the right one
	// starts with "/").
	template <typename... Parts>
	static FString Combine(const FString& First, const Parts&... Rest)
	{
		FString Out = First;
		((Out /= FString(Rest)), ...);
		return Out;
	}

	static bool FileExists(const FString& Path);
	static bool DirectoryExists(const FString& Path);

	// "a/b/c.txt" -> "c.txt"
	static FString GetCleanFilename(const FString& Path);
	// "a/b/c.tar.gz" -> "c.tar" (the part before the last '.' of the file name); with
	// bRemovePath false the folder stays in front.
	static FString GetBaseFilename(const FString& Path, bool bRemovePath = true);
	// "a/b/c.tar.gz" -> "gz" (or ".gz"); a name without '.' has no extension. A dot in a
	// folder name does not count.
	static FString GetExtension(const FString& Path, bool bIncludeDot = false);
	// Everything before the last separator: "a/b/c.txt" -> "a/b", "c.txt" -> "".
	static FString GetPath(const FString& Path);

	static bool IsRelative(const FString& Path);
	// Turns "\" into "/".
	static void NormalizeFilename(FString& Path);
	// An absolute path with "." and ".." parts folded away. A relative path is taken
	// from the current working directory (the engine takes it from the executable's
	// folder; our host runs from the project).
	static FString ConvertRelativePathToFull(const FString& Path);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& Path);
};
