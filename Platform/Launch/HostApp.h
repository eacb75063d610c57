#pragma once
// The game host: boots the game headless on a level, runs frames at a fixed delta and
// reports a timeline and a summary. main() only forwards to RunHost, so tests run it in
// process.
#include "CoreMinimal.h"
#include "HostScreenshots.h"
#include "Math/IntPoint.h"

struct FHostSettings
{
	FString MapName = TEXT("M3_Main");
	// Frames to run; set from --frames, or from --seconds and the delta.
	int64 Frames = 600;
	float DeltaSeconds = 1.0f / 60.0f;
	FString ProjectDir;
	FString ContentDir;
	FString SavedDir;
	bool bQuiet = false;
	bool bEchoLog = false;
	bool bHelp = false;
	bool bListTypes = false;
	// --pass-log N: the render layer records its last N entries, printed after the summary.
	int32 PassLogEntries = 0;
	// --screenshot, in the order given; --resolution.
	TArray<FHostScreenshotRequest> Screenshots;
	FIntPoint Resolution = FIntPoint(1920, 1080);
};

struct FHostOutput
{
	// One call per printed line (no trailing newline).
	TFunction<void(const FString& Line)> Out;
	TFunction<void(const FString& Line)> Err;
};

class FHostApp
{
public:
	// Parses the command line (without the program name). Extension options are looked up
	// among those added at FHostTimelineSession::Begin, which the caller has run.
	static bool ParseArguments(const TArray<FString>& Args, FHostSettings& OutSettings, FString& OutError);
	static TArray<FString> HelpLines();

	// The whole run: extensions, options, modules, content, engine, frames, summary.
	// Answers the process exit code: 0 on success, 1 when the game cannot start, 2 on a
	// bad argument.
	static int32 Run(const TArray<FString>& Args, const FHostOutput& Output);
};
