#include "Misc/App.h"

#include <mutex>

// Stands in until a primary game module links its own (strong) definition.
__attribute__((weak)) TCHAR GInternalProjectName[64] = TEXT("");

namespace
{
struct FTargetName
{
	std::mutex Lock;
	FString Name = TEXT("UnrealGame");

	static FTargetName& Get()
	{
		static FTargetName* Target = new FTargetName; // first use may come from any static initialiser
		return *Target;
	}
};
}

FString FApp::GetBuildTargetName()
{
	FTargetName& T = FTargetName::Get();
	std::lock_guard<std::mutex> Guard(T.Lock);
	return T.Name;
}

void FApp::SetBuildTargetName(const TCHAR* Name)
{
	FTargetName& T = FTargetName::Get();
	std::lock_guard<std::mutex> Guard(T.Lock);
	T.Name = FString(Name ? Name : TEXT(""));
}
