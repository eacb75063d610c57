/*
 * Works out the project's directories and splits, joins and normalises path text. The three
 * directories that can be set sit in one locked state object; an empty one means the default,
 * which the getters compute on each call, so an unset content or saved directory follows the
 * project directory. The setters store forward slashes and a closing slash, which lets the getters
 * append a folder name directly. The text helpers use neither that state nor its lock.
 */
#include "Misc/Paths.h"

#include "HAL/PlatformFileManager.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace
{
struct FPathState
{
	std::mutex Lock;
	FString ProjectDir;
	FString ContentDir;
	FString SavedDir;

	static FPathState& Get()
	{
		static FPathState* State = new FPathState; // static destructors may still ask for paths
		return *State;
	}
};

bool IsSeparator(TCHAR C) { return C == '/' || C == '\\'; }

// Empty text stays empty instead of becoming "/", because an empty stored directory is what
// selects the default.
FString WithTrailingSlash(FString Dir)
{
	FPaths::NormalizeFilename(Dir);
	if (!Dir.IsEmpty() && Dir[Dir.Len() - 1] != '/') Dir += '/';
	return Dir;
}

FString CurrentDirectory()
{
	std::error_code Error;
	const std::filesystem::path Cwd = std::filesystem::current_path(Error);
	// The error_code form does not throw; when the working directory cannot be read, the relative
	// "./" stands in for it.
	return Error ? FString("./") : WithTrailingSlash(FString(Cwd.generic_string()));
}

// The caller must hold S.Lock. std::mutex is not recursive, so code that already holds it has to
// come here and not call ProjectDir().
FString ProjectDirLocked(FPathState& S) { return S.ProjectDir.IsEmpty() ? CurrentDirectory() : S.ProjectDir; }

int32 LastSeparator(const FString& Path)
{
	for (int32 i = Path.Len() - 1; i >= 0; --i)
		if (IsSeparator(Path[i])) return i;
	return INDEX_NONE;
}
}

FString FPaths::ProjectDir()
{
	FPathState& S = FPathState::Get();
	std::lock_guard<std::mutex> Guard(S.Lock);
	return ProjectDirLocked(S);
}

FString FPaths::ProjectContentDir()
{
	FPathState& S = FPathState::Get();
	std::lock_guard<std::mutex> Guard(S.Lock);
	return S.ContentDir.IsEmpty() ? ProjectDirLocked(S) + "Content/" : S.ContentDir;
}

FString FPaths::ProjectSavedDir()
{
	FPathState& S = FPathState::Get();
	std::lock_guard<std::mutex> Guard(S.Lock);
	return S.SavedDir.IsEmpty() ? ProjectDirLocked(S) + "Saved/" : S.SavedDir;
}

FString FPaths::GeneratedConfigDir() { return ProjectSavedDir() + "Config/"; }

void FPaths::SetProjectDir(const FString& Dir)
{
	FPathState& S = FPathState::Get();
	std::lock_guard<std::mutex> Guard(S.Lock);
	S.ProjectDir = WithTrailingSlash(Dir);
}

void FPaths::SetProjectContentDir(const FString& Dir)
{
	FPathState& S = FPathState::Get();
	std::lock_guard<std::mutex> Guard(S.Lock);
	S.ContentDir = WithTrailingSlash(Dir);
}

void FPaths::SetProjectSavedDir(const FString& Dir)
{
	FPathState& S = FPathState::Get();
	std::lock_guard<std::mutex> Guard(S.Lock);
	S.SavedDir = WithTrailingSlash(Dir);
}

bool FPaths::FileExists(const FString& Path) { return FPlatformFileManager::Get().GetPlatformFile().FileExists(*Path); }

bool FPaths::DirectoryExists(const FString& Path)
{
	return FPlatformFileManager::Get().GetPlatformFile().DirectoryExists(*Path);
}

FString FPaths::GetCleanFilename(const FString& Path)
{
	const int32 At = LastSeparator(Path);
	return At == INDEX_NONE ? Path : Path.Mid(At + 1);
}

FString FPaths::GetBaseFilename(const FString& Path, bool bRemovePath)
{
	const int32 Slash = LastSeparator(Path);
	int32 Dot = INDEX_NONE;
	// For "a/b/c.tar.gz" Slash is 3 and Dot is 9, so Mid(4, 5) gives "c.tar". In "a.b/c" the dot
	// at 1 lies before the slash at 3, so it belongs to a folder and the name is returned whole.
	if (Path.FindLastChar('.', Dot) && Dot > Slash) return bRemovePath ? Path.Mid(Slash + 1, Dot - Slash - 1) : Path.Left(Dot);
	return bRemovePath ? GetCleanFilename(Path) : Path;
}

FString FPaths::GetExtension(const FString& Path, bool bIncludeDot)
{
	const int32 Slash = LastSeparator(Path);
	int32 Dot = INDEX_NONE;
	if (!Path.FindLastChar('.', Dot) || Dot < Slash) return FString();
	return Path.Mid(bIncludeDot ? Dot : Dot + 1);
}

FString FPaths::GetPath(const FString& Path)
{
	const int32 At = LastSeparator(Path);
	return At == INDEX_NONE ? FString() : Path.Left(At);
}

bool FPaths::IsRelative(const FString& Path)
{
	// "C:/..." counts as absolute too, so paths written for Windows are not glued onto ours.
	if (Path.IsEmpty()) return true;
	if (IsSeparator(Path[0])) return false;
	return !(Path.Len() >= 2 && FChar::IsAlpha(Path[0]) && Path[1] == ':');
}

void FPaths::NormalizeFilename(FString& Path)
{
	for (int32 i = 0; i < Path.Len(); ++i)
		if (Path[i] == '\\') Path[i] = '/';
}

FString FPaths::ConvertRelativePathToFull(const FString& Path) { return ConvertRelativePathToFull(CurrentDirectory(), Path); }

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& Path)
{
	FString Base = BasePath;
	FString Rest = Path;
	NormalizeFilename(Base);
	NormalizeFilename(Rest);
	const FString Joined = IsRelative(Rest) ? Combine(Base, Rest) : Rest;
	const bool bTrailing = !Joined.IsEmpty() && Joined[Joined.Len() - 1] == '/';
	// Example: base "/p/a" with "../b/.." joins to "/p/a/../b/..", which folds to "/p/"; the input
	// had no closing slash, so the result is "/p". The size test keeps a lone "/".
	std::string Out = std::filesystem::path(Joined.ToStdString()).lexically_normal().generic_string();
	// lexically_normal keeps a trailing "/" after a folded "..": keep it only when given.
	if (!bTrailing && Out.size() > 1 && Out.back() == '/') Out.pop_back();
	return FString(std::move(Out));
}
