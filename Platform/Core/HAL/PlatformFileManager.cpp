/*
 * Answers file and folder queries and makes single changes on the host's file system, reporting
 * failure through return values. Queries follow links, and the changing methods use them as guards
 * before acting. The manager just holds the one shared IPlatformFile.
 */
#include "HAL/PlatformFileManager.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
bool HasPath(const TCHAR* Path) { return Path && *Path; }

// The error is dropped because a failed lookup yields a status that is neither file nor folder, so
// callers read it as "no".
fs::file_status StatusOf(const TCHAR* Path)
{
	std::error_code Error;
	return fs::status(fs::path(Path), Error);
}
}

FPlatformFileManager& FPlatformFileManager::Get()
{
	static FPlatformFileManager* Manager = new FPlatformFileManager; // usable from static destructors
	return *Manager;
}

bool IPlatformFile::FileExists(const TCHAR* Filename)
{
	return HasPath(Filename) && fs::is_regular_file(StatusOf(Filename));
}

int64 IPlatformFile::FileSize(const TCHAR* Filename)
{
	if (!FileExists(Filename)) return -1;
	std::error_code Error;
	// The file may vanish after the check above; Error then turns the result into -1.
	const auto Size = fs::file_size(fs::path(Filename), Error);
	return Error ? -1 : static_cast<int64>(Size);
}

bool IPlatformFile::DeleteFile(const TCHAR* Filename)
{
	if (!HasPath(Filename)) return false;
	// Not following a link: a link is removed itself, a folder never.
	std::error_code Error;
	const auto Status = fs::symlink_status(fs::path(Filename), Error);
	if (Error || !fs::exists(Status) || fs::is_directory(Status)) return false;
	return std::remove(Filename) == 0;
}

bool IPlatformFile::MoveFile(const TCHAR* To, const TCHAR* From)
{
	if (!HasPath(To) || !HasPath(From) || !FileExists(From)) return false;
	if (fs::is_directory(StatusOf(To))) return false;
	return std::rename(From, To) == 0;
}

bool IPlatformFile::DirectoryExists(const TCHAR* Directory)
{
	return HasPath(Directory) && fs::is_directory(StatusOf(Directory));
}

bool IPlatformFile::CreateDirectory(const TCHAR* Directory)
{
	if (!HasPath(Directory)) return false;
	std::error_code Error;
	// create_directory answers false for a folder that already exists, so the outcome is judged by
	// looking again.
	fs::create_directory(fs::path(Directory), Error);
	return DirectoryExists(Directory);
}

bool IPlatformFile::CreateDirectoryTree(const TCHAR* Directory)
{
	if (!HasPath(Directory)) return false;
	std::error_code Error;
	fs::create_directories(fs::path(Directory), Error);
	return DirectoryExists(Directory);
}

bool IPlatformFile::DeleteDirectory(const TCHAR* Directory)
{
	// fs::remove would also delete a plain file, so only folders get past this line.
	if (!DirectoryExists(Directory)) return false;
	std::error_code Error;
	return fs::remove(fs::path(Directory), Error) && !Error;
}
