#pragma once
#include "CoreTypes.h"

// The low-level file layer over the host's file system. Paths are used as given
// (relative ones from the current working directory); a null or empty path names
// nothing, so every query answers false (or -1) for it.
class IPlatformFile
{
public:
	// True for an existing regular file (a folder is not a file).
	bool FileExists(const TCHAR* Filename);
	// Size in bytes, -1 when there is no such file.
	int64 FileSize(const TCHAR* Filename);
	// Removes a file; false when it is missing or is a folder.
	bool DeleteFile(const TCHAR* Filename);
	// Renames From to To, replacing a file at To. Both must be on one file system;
	// missing folders of To are not created.
	bool MoveFile(const TCHAR* To, const TCHAR* From);

	bool DirectoryExists(const TCHAR* Directory);
	// Creates one folder; true when it exists afterwards. The parent must exist.
	bool CreateDirectory(const TCHAR* Directory);
	// Creates the folder and any missing parents; true when it exists afterwards.
	bool CreateDirectoryTree(const TCHAR* Directory);
	// Removes an empty folder.
	bool DeleteDirectory(const TCHAR* Directory);
};

class FPlatformFileManager
{
public:
	static FPlatformFileManager& Get();
	IPlatformFile& GetPlatformFile() { return PlatformFile; }

private:
	IPlatformFile PlatformFile;
};
