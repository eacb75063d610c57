#pragma once
#include "CoreMinimal.h"
#include "HostApp.h"

#include <filesystem>
#include <string>

// A content directory of its own for one test, removed afterwards.
class FTempContent
{
public:
	FTempContent();
	~FTempContent();
	FTempContent(const FTempContent&) = delete;
	FTempContent& operator=(const FTempContent&) = delete;

	// Writes Maps/<RelativePath> with the text.
	void Write(const std::string& RelativePath, const std::string& Text) const;
	FString Dir() const { return FString(Root.string().c_str()); }
	FString MapFile(const std::string& RelativePath) const { return FString((Root / "Maps" / RelativePath).string().c_str()); }

private:
	std::filesystem::path Root;
};

struct FHostRunCapture
{
	int32 ExitCode = -1;
	TArray<FString> Out;
	TArray<FString> Err;

	bool OutHas(const FString& Text) const;
	bool ErrHas(const FString& Text) const;
	// The first output line containing Text, or empty.
	FString OutLine(const FString& Text) const;
	int32 OutIndex(const FString& Text) const;
};

FHostRunCapture RunHost(std::initializer_list<const char*> Args);
FHostRunCapture RunHost(const TArray<FString>& Args);
