/*
 * Gives launch tests a private content directory and a way to run the host inside the test
 * process. Map files written through FTempContent land under its Maps folder, and RunHost collects
 * the exit code and the output and error lines into a capture that tests search by case-sensitive
 * substring.
 */
#include "LaunchTestSupport.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

FTempContent::FTempContent()
{
	// The process id separates test programs running at once; the counter separates objects within
	// one program.
	static std::atomic<int> Counter{0};
	Root = std::filesystem::temp_directory_path() /
	       ("tv_launch_" + std::to_string(::getpid()) + "_" + std::to_string(Counter++));
	// Process ids are reused, so leftovers of an earlier run could otherwise join this test's
	// maps.
	std::filesystem::remove_all(Root);
	std::filesystem::create_directories(Root / "Maps");
}

FTempContent::~FTempContent()
{
	std::error_code Ec;
	// The error_code overload reports failure without throwing, since an exception leaving a
	// destructor ends the program.
	std::filesystem::remove_all(Root, Ec);
}

void FTempContent::Write(const std::string& RelativePath, const std::string& Text) const
{
	const std::filesystem::path File = Root / "Maps" / RelativePath;
	std::filesystem::create_directories(File.parent_path());
	std::ofstream(File) << Text;
}

bool FHostRunCapture::OutHas(const FString& Text) const { return OutIndex(Text) >= 0; }

bool FHostRunCapture::ErrHas(const FString& Text) const
{
	for (const FString& L : Err)
		if (L.Contains(Text, ESearchCase::CaseSensitive)) return true;
	return false;
}

FString FHostRunCapture::OutLine(const FString& Text) const
{
	const int32 I = OutIndex(Text);
	return I >= 0 ? Out[I] : FString();
}

int32 FHostRunCapture::OutIndex(const FString& Text) const
{
	for (int32 i = 0; i < Out.Num(); ++i)
		if (Out[i].Contains(Text, ESearchCase::CaseSensitive)) return i;
	return -1;
}

FHostRunCapture RunHost(const TArray<FString>& Args)
{
	FHostRunCapture Capture;
	FHostOutput Output;
	Output.Out = [&Capture](const FString& L) { Capture.Out.Add(L); };
	Output.Err = [&Capture](const FString& L) { Capture.Err.Add(L); };
	Capture.ExitCode = FHostApp::Run(Args, Output);
	return Capture;
}

FHostRunCapture RunHost(std::initializer_list<const char*> Args)
{
	TArray<FString> A;
	for (const char* S : Args) A.Add(FString(S));
	return RunHost(A);
}
