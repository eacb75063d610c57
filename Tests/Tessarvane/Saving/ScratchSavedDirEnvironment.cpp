// Every game a test of this binary starts makes the save subsystem load or write the
// "Save" slot. Point the saved directory at a scratch folder for the whole run so that
// no test reads a slot left by another run, and nothing lands in the build tree.
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
class FScratchSavedDir : public ::testing::Environment
{
public:
	void SetUp() override
	{
		std::string Pattern = (std::filesystem::temp_directory_path() / "tv-tests-saved-XXXXXX").string();
		if (!::mkdtemp(Pattern.data())) return;
		Root = Pattern;
		FPaths::SetProjectSavedDir(FString(Root + "/"));
	}
	void TearDown() override
	{
		if (Root.empty()) return;
		FPaths::SetProjectSavedDir(FString());
		std::error_code Ignored;
		std::filesystem::remove_all(Root, Ignored);
	}

private:
	std::string Root;
};

::testing::Environment* const GScratchSavedDir = ::testing::AddGlobalTestEnvironment(new FScratchSavedDir);
}
