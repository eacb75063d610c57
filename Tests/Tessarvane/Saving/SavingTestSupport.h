#pragma once
// A throw-away saved directory for one test, and a running game instance whose only
// game-instance subsystem is the one under test.
#include "CoreMinimal.h"
#include "Engine/LevelDescription.h"
#include "Misc/Paths.h"
#include "Testing/EngineTestKit.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

class FTempSavedDir
{
public:
	FTempSavedDir()
	{
		std::string Pattern = (std::filesystem::temp_directory_path() / "tv-saved-XXXXXX").string();
		if (::mkdtemp(Pattern.data())) Root = Pattern;
		FPaths::SetProjectSavedDir(FString(Root + "/"));
	}
	~FTempSavedDir()
	{
		FPaths::SetProjectSavedDir(Previous);
		std::error_code Ignored;
		if (!Root.empty()) std::filesystem::remove_all(Root, Ignored);
	}
	FTempSavedDir(const FTempSavedDir&) = delete;
	FTempSavedDir& operator=(const FTempSavedDir&) = delete;

	const std::string& Path() const { return Root; }
	std::string File(const std::string& Relative) const { return Root + "/" + Relative; }

	static std::string Read(const std::string& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		std::stringstream S;
		S << In.rdbuf();
		return S.str();
	}
	static void Write(const std::string& Path, const std::string& Bytes)
	{
		std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
		std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
		Out << Bytes;
	}

private:
	FString Previous = FPaths::ProjectSavedDir();
	std::string Root;
};

// Starts (and on destruction shuts down) a game whose game instance makes only Subsystem.
inline std::unique_ptr<FEngineTestKit> StartGameWith(UClass* Subsystem)
{
	FLevelDescription Level("SavingTestMap");
	FEngineTestKitOptions Options;
	Options.SubsystemFilter = [Subsystem](UClass* Class) { return Class == Subsystem; };
	auto Kit = std::make_unique<FEngineTestKit>();
	Kit->Start(Level, Options);
	return Kit;
}
