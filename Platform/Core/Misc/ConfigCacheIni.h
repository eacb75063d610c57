#pragma once
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

#include <memory>
#include <mutex>

// The configuration cache: INI files read once into memory, read and changed there, and
// written back by Flush.
//
// File layout: "[Section]" headers, "Key=Value" lines below them. Section and key names
// are matched ignoring letter case; a value is trimmed, and surrounding double quotes
// are removed. Every other line (comments, blank lines, lines before the first section,
// the engine's "+Key=" array lines, garbage) is kept as it was when the file is written
// again; a key that was not changed keeps its line exactly. So a malformed file simply
// reads as sections without keys, and a rewrite loses nothing of it. A key that is set
// for the first time goes below the section's last line that is not blank; a new section
// goes at the end of the file. Values are written on one line: line breaks become spaces.
// Booleans are written "True"/"False" and read true from "True", "Yes", "On" (any case)
// or a non-zero number; numbers are written in the shortest form that reads back equal.
//
// The file named by a call is loaded on its first use; a file that does not exist reads
// as empty. Setting a value to what it already is does not mark the file changed. Flush
// writes changed files (atomically, see FFileHelper, creating the file's folder) and keeps
// a file marked changed when its write fails, so a later flush tries again.
class FConfigCacheIni
{
public:
	FConfigCacheIni();
	~FConfigCacheIni();
	FConfigCacheIni(const FConfigCacheIni&) = delete;
	FConfigCacheIni& operator=(const FConfigCacheIni&) = delete;

	// Makes a new GConfig (flushing and deleting the one before) and points the global
	// file names at "<saved>/Config/Windows/<Name>.ini" with the saved directory of
	// FPaths. The folder is named after the game's platform so that the layout matches
	// the shipped game's. The host calls this at start-up, tests in their set-up.
	static void InitializeConfigSystem();
	// Flushes and deletes GConfig; it is null afterwards.
	static void TearDownConfigSystem();
	static const TCHAR* PlatformConfigDirName() { return TEXT("Windows"); }

	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename);
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename);
	bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename);
	bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename);
	bool GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename);

	// A section name holding "]" or a line break, or a key that is empty or holds "=" or
	// a line break, cannot be written to an INI file: such a set is ignored.
	void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename);
	void SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename);
	void SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename);
	void SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename);
	void SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename);

	// Writes the changed file (every changed file when Filename is empty) and, with
	// bRemoveFromCache, forgets it so the next use reads it from disk again. True when
	// every write that was needed succeeded.
	bool Flush(bool bRemoveFromCache, const FString& Filename = FString());

private:
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
	std::mutex Lock;
};

extern FConfigCacheIni* GConfig;
extern FString GEngineIni;
extern FString GGameIni;
extern FString GGameUserSettingsIni;
