/*
 * Lists folders by wildcard and carries out file operations, keeping no state between calls.
 * Single-path queries and changes go through the platform file layer, while listing and whole-tree
 * removal use std::filesystem directly. The extension overload of FindFiles only builds a pattern
 * and hands it to the wildcard overload, which splits off the folder, filters its entries and
 * sorts the names.
 */
#include "HAL/FileManager.h"

#include "HAL/PlatformFileManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Splits UTF-8 text into characters (a stray byte counts as one) with ASCII letters
// folded, so '?' stands for one character and matching ignores case.
std::vector<uint32> FoldedCharacters(const std::string& Text)
{
	std::vector<uint32> Out;
	for (size_t i = 0; i < Text.size();)
	{
		const uint8 Lead = static_cast<uint8>(Text[i]);
		size_t Length = 1;
		if (Lead >= 0xC0 && Lead < 0xE0) Length = 2;
		else if (Lead >= 0xE0 && Lead < 0xF0) Length = 3;
		else if (Lead >= 0xF0 && Lead < 0xF8) Length = 4;
		// Counts the continuation bytes (10xxxxxx) that really follow. A sequence cut short falls
		// back to length 1, so its lead byte stands alone and the next bytes are read afresh.
		size_t Got = 1;
		while (Got < Length && i + Got < Text.size() && (static_cast<uint8>(Text[i + Got]) & 0xC0) == 0x80) ++Got;
		if (Got != Length) Length = 1;
		uint32 Unit = 0;
		// Packs the bytes as they are, without decoding a code point: C3 A9 becomes 0xC3A9. Only
		// equality matters, and a longer sequence can't collide with a single byte such as '?'.
		for (size_t k = 0; k < Length; ++k) Unit = (Unit << 8) | static_cast<uint8>(Text[i + k]);
		if (Length == 1) Unit = static_cast<uint8>(FChar::ToLower(Text[i]));
		Out.push_back(Unit);
		i += Length;
	}
	return Out;
}

bool WildcardMatch(const std::string& Pattern, const std::string& Name)
{
	// Sent through the matcher, "*.*" would demand a dot and drop a name like "README".
	if (Pattern.empty() || Pattern == "*" || Pattern == "*.*") return true;
	const std::vector<uint32> P = FoldedCharacters(Pattern);
	const std::vector<uint32> N = FoldedCharacters(Name);
	size_t p = 0, n = 0, StarP = std::string::npos, StarN = 0;
	// Matches greedily and backs up to the latest '*' on a mismatch, letting it swallow one more
	// character. With "a*bc" and "abbc", the star first takes nothing, 'c' fails against the
	// second 'b', then the star takes the first 'b' and the rest fits. Earlier stars needn't be
	// retried.
	while (n < N.size())
	{
		// '*' is kept out of the literal comparison, so a '*' within a name can't use up the
		// pattern's star as a plain character.
		if (p < P.size() && (P[p] == '?' || (P[p] != '*' && P[p] == N[n])))
		{
			++p;
			++n;
		}
		else if (p < P.size() && P[p] == '*')
		{
			StarP = p++;
			StarN = n;
		}
		else if (StarP != std::string::npos)
		{
			p = StarP + 1;
			n = ++StarN;
		}
		else
			return false;
	}
	while (p < P.size() && P[p] == '*') ++p;
	return p == P.size();
}

bool NameLess(const FString& A, const FString& B)
{
	const int32 Folded = A.Compare(B, ESearchCase::IgnoreCase);
	return Folded != 0 ? Folded < 0 : A.Compare(B, ESearchCase::CaseSensitive) < 0;
}

IPlatformFile& Platform() { return FPlatformFileManager::Get().GetPlatformFile(); }
}

IFileManager& IFileManager::Get()
{
	static IFileManager* Manager = new IFileManager; // usable from static destructors
	return *Manager;
}

void IFileManager::FindFiles(TArray<FString>& FileNames, const TCHAR* Filename, bool Files, bool Directories)
{
	FileNames.Reset();
	if (!Filename || !*Filename || (!Files && !Directories)) return;
	const std::string Full(Filename);
	const size_t Slash = Full.find_last_of("/\\");
	// The separator stays on the folder, so "/x*" searches "/" and not an empty path.
	const std::string Folder = Slash == std::string::npos ? std::string(".") : Full.substr(0, Slash + 1);
	const std::string Pattern = Slash == std::string::npos ? Full : Full.substr(Slash + 1);

	std::error_code Error;
	fs::directory_iterator It(fs::path(Folder), Error);
	if (Error) return;
	for (const fs::directory_iterator End; It != End; It.increment(Error))
	{
		if (Error) break;
		std::error_code StatusError;
		const fs::file_status Status = It->status(StatusError); // follows links, as listing a folder does
		if (StatusError) continue;
		// A dangling link is neither a file nor a folder, so it is left out.
		const bool bWanted = (Files && fs::is_regular_file(Status)) || (Directories && fs::is_directory(Status));
		const std::string Name = It->path().filename().string();
		if (bWanted && WildcardMatch(Pattern, Name)) FileNames.Add(FString(Name));
	}
	std::sort(FileNames.begin(), FileNames.end(), NameLess);
}

void IFileManager::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
	FString Pattern = "*";
	// Both "json" and ".json" give "*.json".
	if (FileExtension && *FileExtension)
		Pattern = *FileExtension == '.' ? FString("*") + FileExtension : FString("*.") + FileExtension;
	const FString Folder(Directory ? Directory : "");
	FindFiles(FoundFiles, *(Folder.IsEmpty() ? Pattern : Folder / Pattern), true, false);
}

bool IFileManager::FileExists(const TCHAR* Filename) { return Platform().FileExists(Filename); }

bool IFileManager::DirectoryExists(const TCHAR* Directory) { return Platform().DirectoryExists(Directory); }

int64 IFileManager::FileSize(const TCHAR* Filename) { return Platform().FileSize(Filename); }

bool IFileManager::MakeDirectory(const TCHAR* Path, bool Tree)
{
	return Tree ? Platform().CreateDirectoryTree(Path) : Platform().CreateDirectory(Path);
}

bool IFileManager::DeleteDirectory(const TCHAR* Path, bool RequireExists, bool Tree)
{
	// With no folder there, success also needs a usable path that isn't a file: asking to remove a
	// folder where a file stands fails even without RequireExists.
	if (!Platform().DirectoryExists(Path)) return !RequireExists && Path && *Path && !Platform().FileExists(Path);
	if (!Tree) return Platform().DeleteDirectory(Path);
	std::error_code Error;
	// Given a link to a folder, remove_all deletes the link and leaves the target's contents
	// alone.
	fs::remove_all(fs::path(Path), Error);
	return !Error && !Platform().DirectoryExists(Path);
}

bool IFileManager::Delete(const TCHAR* Filename, bool RequireExists, bool /*EvenReadOnly*/, bool /*Quiet*/)
{
	if (!Filename || !*Filename) return false;
	if (Platform().DirectoryExists(Filename)) return false;
	std::error_code Error;
	// Looks at the link itself, so a dangling link counts as present and goes on to be deleted.
	if (!fs::exists(fs::symlink_status(fs::path(Filename), Error))) return !RequireExists;
	return Platform().DeleteFile(Filename);
}

bool IFileManager::Move(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool /*EvenIfReadOnly*/, bool /*Attributes*/,
                        bool /*bDoNotRetryOrError*/)
{
	// Only a regular file at Dest is caught here; MoveFile refuses a folder there whatever Replace
	// says.
	if (!Replace && Dest && Platform().FileExists(Dest)) return false;
	return Platform().MoveFile(Dest, Src);
}
