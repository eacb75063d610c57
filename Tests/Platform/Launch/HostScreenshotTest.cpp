// The host's --screenshot and --resolution options.
#include "HostScreenshots.h"
#include "LaunchTestSupport.h"
#include "Rendering/SlateRasterImage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// One plain actor and no widgets, so a picture of this level has a known content to test against.
const char* const EmptyLevel = R"({ "actors": [ { "class": "Actor", "name": "Marker" } ] })";

struct FScratchDir
{
	// The process id keeps test programs that run at the same time apart. Two of these objects in
	// one process would share the folder, and the first to be destroyed would empty it for both,
	// so keep one per test.
	std::filesystem::path Path = std::filesystem::temp_directory_path() / ("tv-shots-" + std::to_string(::getpid()));
	FScratchDir() { std::filesystem::create_directories(Path); }
	~FScratchDir() { std::filesystem::remove_all(Path); }
	std::string File(const char* Name) const { return (Path / Name).string(); }
};
}

TEST(HostScreenshots, OptionValuesAreCheckedBeforeTheLevelStarts)
{
	FScratchDir Dir;
	// A folder with a .png name gets past the ending check, which lets the last row below reach
	// "is not a file".
	std::filesystem::create_directories(Dir.Path / "folder.png");
	const std::string Good = "1.5:" + Dir.File("ok.png");
	struct FCase
	{
		std::string Value;
		const char* Message;
	};
	const FCase Cases[] = {
		{Dir.File("nocolon.png"), "expected TIME:FILE.png"},
		{":" + Dir.File("x.png"), "expected a time of 0 seconds or more"},
		{"-1:" + Dir.File("x.png"), "expected a time of 0 seconds or more"},
		{"soon:" + Dir.File("x.png"), "expected a time of 0 seconds or more"},
		{"inf:" + Dir.File("x.png"), "expected a time of 0 seconds or more"},
		{"1:" + Dir.File("picture.jpg"), "ending in .png"},
		{"1:/proc/no-such-folder/x.png", "does not exist"},
		{"1:" + Dir.File("folder.png"), "is not a file"},
	};
	// Request and Error are new for each row, so a message left from the row before cannot pass
	// for this one.
	for (const FCase& C : Cases)
	{
		FHostScreenshotRequest Request;
		FString Error;
		EXPECT_FALSE(TvHost::ParseScreenshotOption(FString(C.Value), Request, Error)) << C.Value;
		EXPECT_TRUE(Error.Contains(C.Message)) << C.Value << ": " << *Error;
	}
	FHostScreenshotRequest Request;
	FString Error;
	ASSERT_TRUE(TvHost::ParseScreenshotOption(FString(Good), Request, Error)) << *Error;
	EXPECT_DOUBLE_EQ(Request.Time, 1.5);
	EXPECT_FALSE(std::filesystem::exists(Dir.File("ok.png"))); // nothing is made before the run

	FIntPoint Resolution;
	// Both sides must be whole numbers above 0. 20000x100 is well formed and still refused,
	// because a side also has an upper limit.
	for (const char* Bad : {"1920", "1920x", "x1080", "0x1080", "1920x-5", "20000x100", "19.5x1080", "axb"})
		EXPECT_FALSE(TvHost::ParseResolutionOption(Bad, Resolution, Error)) << Bad;
	ASSERT_TRUE(TvHost::ParseResolutionOption("640x360", Resolution, Error));
	EXPECT_EQ(Resolution, FIntPoint(640, 360));
}

TEST(HostScreenshots, AnUnwritablePathOrATimePastTheRunIsABadArgument)
{
	FScratchDir Dir;
	const FHostRunCapture Unwritable = RunHost({"--frames", "1", "--screenshot", "0:/proc/no-such-folder/shot.png"});
	EXPECT_EQ(Unwritable.ExitCode, 2);
	// Err[0] is read next, so an empty list has to stop the test here.
	ASSERT_FALSE(Unwritable.Err.IsEmpty());
	EXPECT_TRUE(Unwritable.Err[0].Contains("--screenshot: the folder /proc/no-such-folder does not exist")) << Unwritable.Err[0];
	EXPECT_TRUE(Unwritable.Out.IsEmpty());

	// The value is good by itself and its folder exists. It is refused only against --seconds: 3
	// lies past a run of 1 second.
	const std::string Late = "3:" + Dir.File("late.png");
	const FHostRunCapture PastEnd = RunHost({"--seconds", "1", "--screenshot", Late.c_str()});
	EXPECT_EQ(PastEnd.ExitCode, 2);
	ASSERT_FALSE(PastEnd.Err.IsEmpty());
	EXPECT_TRUE(PastEnd.Err[0].Contains("past the end of the run")) << PastEnd.Err[0];
}

TEST(HostScreenshots, PicturesAreWrittenAtTheirTimesAtTheResolution)
{
	FTempContent Content;
	Content.Write("ShotLevel.json", EmptyLevel);
	FScratchDir Dir;
	const std::string First = "0.5:" + Dir.File("first.png");
	const std::string Second = "1:" + Dir.File("second.png");
	// Steps of 0.25 s make four frames, ending at 0.25, 0.5, 0.75 and 1. The later picture is
	// given first, so the order of the options must not matter.
	const FHostRunCapture Run = RunHost({"--content", TCHAR_TO_UTF8(*Content.Dir()), "--map", "ShotLevel", "--seconds", "1",
	                                     "--delta", "0.25", "--resolution", "320x180", "--screenshot", Second.c_str(),
	                                     "--screenshot", First.c_str()});
	ASSERT_EQ(Run.ExitCode, 0) << (Run.Err.IsEmpty() ? FString() : Run.Err[0]);
	EXPECT_TRUE(Run.Err.IsEmpty());
	const FString FirstLine = Run.OutLine(FString::Printf("screenshot wrote %s (320 x 180)", Dir.File("first.png").c_str()));
	const FString SecondLine = Run.OutLine(FString::Printf("screenshot wrote %s (320 x 180)", Dir.File("second.png").c_str()));
	// The line carries the time and the frame: 0.5 / 0.25 is frame 2. The other picture falls on
	// frame 4, so a time equal to the run's length still counts as inside it.
	EXPECT_TRUE(FirstLine.StartsWith("    0.500s      2", ESearchCase::CaseSensitive)) << FirstLine;
	EXPECT_TRUE(SecondLine.StartsWith("    1.000s      4", ESearchCase::CaseSensitive)) << SecondLine;
	for (const char* Name : {"first.png", "second.png"})
	{
		// Reading the file back checks the size that was really written, not just the one printed.
		FSlateRasterImage Image;
		FString Error;
		ASSERT_TRUE(FSlateRasterImage::LoadPNG(FString(Dir.File(Name)), Image, Error)) << *Error;
		EXPECT_EQ(Image.Width, 320);
		EXPECT_EQ(Image.Height, 180);
		// Nothing is on the viewport: the picture is the black ground.
		EXPECT_EQ(Image.GetPixel(160, 90), FColor(0, 0, 0, 255));
	}
}
