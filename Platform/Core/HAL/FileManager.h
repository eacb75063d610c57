#pragma once
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

// The engine's high-level file manager. Like IPlatformFile it works on the host's file
// system directly; paths are used as given.
class IFileManager
{
public:
	static IFileManager& Get();

	// Lists the entries of one folder whose names match a wildcard. Filename is the
	// folder followed by the pattern, e.g. "Saved/CameraDebug/CameraSettings_*.json";
	// an empty pattern ("Dir/") lists everything. Only the last part may hold wildcards:
	// '*' matches any run of characters, '?' exactly one, and "*.*" matches every name
	// (with or without a dot), as on Windows. Letter case is ignored, as on Windows, so
	// "CameraSettings_x_DOVI.JSON" matches "*.json".
	// FileNames is emptied, then gets bare names (no folder) of regular files (Files)
	// and/or folders (Directories). The engine lists in whatever order the file system
	// gives; we sort by name ignoring case (exact spelling breaks ties) so runs repeat.
	// A missing folder gives an empty list.
	void FindFiles(TArray<FString>& FileNames, const TCHAR* Filename, bool Files, bool Directories);
	// Files of Directory with the given extension (".json" or "json"); all files when
	// the extension is null or empty. Same rules as above.
	void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension = nullptr);

	bool FileExists(const TCHAR* Filename);
	bool DirectoryExists(const TCHAR* Directory);
	// Size in bytes, -1 when there is no such file.
	int64 FileSize(const TCHAR* Filename);
	// True when the folder exists afterwards; Tree creates missing parents too.
	bool MakeDirectory(const TCHAR* Path, bool Tree = false);
	// Removes a folder: only an empty one unless Tree. A missing folder is a success
	// unless RequireExists.
	bool DeleteDirectory(const TCHAR* Path, bool RequireExists = false, bool Tree = false);
	// Removes a file. A missing file is a success unless RequireExists; a folder is
	// never removed here.
	bool Delete(const TCHAR* Filename, bool RequireExists = false, bool EvenReadOnly = false, bool Quiet = false);
	// Moves Src to Dest (a rename; both on one file system). With Replace false an
	// existing Dest makes it fail. Missing folders of Dest are not created.
	bool Move(const TCHAR* Dest, const TCHAR* Src, bool Replace = true, bool EvenIfReadOnly = false,
	          bool Attributes = false, bool bDoNotRetryOrError = false);
};
