/*
 * Gives tests a private folder on disk and small helpers to fill and inspect it. Paths handed to
 * the helpers are relative to that folder, while Dir and Path return absolute ones for the code
 * under test. Construction can fail, so IsValid must be checked before anything else is used.
 */
#pragma once
#include "Containers/UnrealString.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A fresh folder under /tmp for one test, removed with everything in it afterwards.
class FTempDir
{
public:
	FTempDir()
	{
		// mkdtemp overwrites the X characters in this buffer, so it has to be writable. On failure
		// Root stays empty.
		std::string Template = (std::filesystem::temp_directory_path() / "tvcore-files-XXXXXX").string();
		if (char* Made = ::mkdtemp(Template.data())) Root = Made;
	}
	~FTempDir()
	{
		// With an error code, remove_all reports failures without throwing, which a destructor
		// must not do.
		std::error_code Error;
		if (!Root.empty()) std::filesystem::remove_all(Root, Error);
	}
	// A copy would delete the folder while the first object still uses it.
	FTempDir(const FTempDir&) = delete;
	FTempDir& operator=(const FTempDir&) = delete;

	bool IsValid() const { return !Root.empty(); }
	// The folder, ending in "/".
	FString Dir() const { return FString(Root + "/"); }
	FString Path(const std::string& Relative) const { return FString(Root + "/" + Relative); }

	void Write(const std::string& Relative, const std::string& Bytes) const
	{
		// Missing parent folders are created, so a path such as "sub/x.json" needs no MakeDir
		// first. The stream is a temporary that closes at the end of its statement, so the bytes
		// are written out before Write returns.
		const std::filesystem::path P = std::filesystem::path(Root) / Relative;
		std::filesystem::create_directories(P.parent_path());
		std::ofstream(P, std::ios::binary) << Bytes;
	}
	std::string Read(const std::string& Relative) const
	{
		std::ifstream In(std::filesystem::path(Root) / Relative, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
	}
	void MakeDir(const std::string& Relative) const { std::filesystem::create_directories(std::filesystem::path(Root) / Relative); }
	// Names in one folder, sorted: shows stray temporary files.
	std::vector<std::string> Entries(const std::string& Relative = "") const
	{
		std::vector<std::string> Names;
		// A missing folder sets the error and gives an empty list instead of throwing.
		std::error_code Error;
		for (const auto& E : std::filesystem::directory_iterator(std::filesystem::path(Root) / Relative, Error))
			Names.push_back(E.path().filename().string());
		std::sort(Names.begin(), Names.end());
		return Names;
	}

private:
	std::string Root;
};
