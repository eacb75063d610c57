/*
 * Runs the host app on the arguments after the program name, with stdout and stderr as its line
 * outputs, and exits with its code.
 */
#include "HostApp.h"

#include <cstdio>

int main(int argc, char** argv)
{
	TArray<FString> Args;
	for (int i = 1; i < argc; ++i) Args.Add(FString(argv[i]));
	FHostOutput Output;
	Output.Out = [](const FString& Line) { std::printf("%s\n", *Line); };
	Output.Err = [](const FString& Line) { std::fprintf(stderr, "%s\n", *Line); };
	const int32 Code = FHostApp::Run(Args, Output);
	std::fflush(stdout);
	return Code;
}
