// The ocean as shipped in the default level, and what its host extension shows: the surface
// under the player once a second and, with --dump-ocean, PNG images of cascade 0.
#include "../../../Support/OceanPhysicsKit.h"
#include "ContentScripts.h"
#include "Engine/World.h"
#include "Environment/Ocean.h"
#include "Environment/OceanReadback.h"
#include "GameFramework/Pawn.h"
#include "HAL/FileManager.h"
#include "Host/HostTimeline.h"
#include "LevelFiles.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ShaderDirectoryMappings.h"
#include "RHI.h"
#include "RenderingThread.h"
#include "Scripts/Base/BaseScripts.h"
#include "Testing/EngineTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
// Runs the ocean through real graphics commands and judges it by its placed properties, by the
// text and images its host extension puts out, and by statistics of the surface read back from the
// cascades. The fixture prepares shaders, graphics, content and timeline; a test then sets host
// options, starts a level and calls Run. One frame counter feeds both the timeline clock and the
// probes, so the two agree on the frame.
const FString ShippedContentDir(TESSARVANE_SOURCE_DIR "/Content/");

// The result points into the description's actor array, so it holds only while that description
// lives and its array is not changed. Null when no actor has the name.
const FPlacedActorDescription* FindPlaced(const FLevelDescription& Level, const TCHAR* Name)
{
	for (const FPlacedActorDescription& A : Level.Actors)
		if (A.Name == FName(Name)) return &A;
	return nullptr;
}

class OceanContentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		AddShaderSourceDirectoryMapping(TEXT("/TessarvaneShaders"), FString(TESSARVANE_SOURCE_DIR) / TEXT("Shaders"));
		SetRenderThreadMode(ERenderThreadMode::Inline);
		// A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
		ASSERT_TRUE(RHIInit()) << *GetRHIInitError();
		FPaths::SetProjectContentDir(ShippedContentDir);
		FTessarvaneContent::Start(ShippedContentDir);
		FHostTimelineSession::Begin();
		FHostTimelineSession::ClearKeptEvents();
		// The clock keeps a pointer to the fixture, so TearDown ends the session before the
		// fixture goes. Before a level starts there is no world and the time reads 0.
		FHostTimelineSession::SetClock([this](int64& OutFrame, double& OutTime) {
			OutFrame = Frame;
			OutTime = Kit.World() ? Kit.World()->GetTimeSeconds() : 0.0;
		});
		// The process id keeps test processes running side by side apart. Tests within one process
		// share the name, so the folder is cleared both before and after each.
		Dump = std::filesystem::temp_directory_path() / ("tessarvane-ocean-" + std::to_string(::getpid()));
		std::filesystem::remove_all(Dump);
	}
	void TearDown() override
	{
		Kit.Shutdown();
		FHostTimelineSession::End();
		// Queued render commands finish before the folder is deleted, so none of them runs after
		// it is gone.
		FlushRenderingCommands();
		std::filesystem::remove_all(Dump);
	}

	// False both for an option nobody registered and for a value the handler refuses. Only the
	// handler can fill Error, so a test of a refusal checks the text too.
	bool Option(const char* Name, const FString& Value, FString& Error)
	{
		const FHostOptionInfo* Info = FHostTimelineSession::FindOption(Name);
		return Info && Info->Handler(Value, Error);
	}

	// Needs a started level, since the world is used without a check. The probes run after the
	// tick and see the frame just finished, the first one numbered 1.
	void Run(int32 Frames, float Dt)
	{
		for (int32 I = 0; I < Frames; ++I)
		{
			Kit.Tick(Dt);
			++Frame;
			FHostFrame F;
			F.World = Kit.World();
			F.Frame = Frame;
			F.Time = Kit.World()->GetTimeSeconds();
			F.DeltaSeconds = Dt;
			FHostTimelineSession::RunProbes(F);
		}
	}

	TArray<FString> OceanLines() const
	{
		TArray<FString> Out;
		for (const FHostTimelineEvent& E : FHostTimelineSession::GetKeptEvents())
			if (E.Category == TEXT("ocean")) Out.Add(E.Text);
		return Out;
	}

	FEngineTestKit Kit;
	int64 Frame = 0;
	std::filesystem::path Dump;
};
}

TEST_F(OceanContentTest, TheMainLevelPlacesAnOceanWithThreeCascadesAndFullTransforms)
{
	FLevelDescription Level;
	FString Error;
	ASSERT_TRUE(FLevelFiles::LoadMap(ShippedContentDir, TEXT("M3_Main"), Level, Error)) << Error;
	const FPlacedActorDescription* Ocean = FindPlaced(Level, TEXT("Ocean"));
	ASSERT_NE(Ocean, nullptr);
	EXPECT_EQ(Ocean->Class, TEXT("Ocean"));
	FEngineTestKitOptions Options;
	// Refuses every subsystem class, so the ocean has to work without any.
	Options.SubsystemFilter = [](UClass*) { return false; };
	ASSERT_TRUE(Kit.Start(Level, Options)) << Kit.GetStartError();
	AOcean* Placed = Kit.FindActor<AOcean>(TEXT("Ocean"));
	ASSERT_NE(Placed, nullptr);
	ASSERT_EQ(Placed->waveCascades.Num(), 3);
	EXPECT_EQ(Placed->waveCascades[0]->lengthScale, 250.0);
	// A two-dimensional transform over 2^n points a side takes n stages per axis, 2n in all. A
	// break number above that cuts none of them off.
	EXPECT_GT(Placed->iterationBreakNum, 2 * Placed->scaleAsPowerOf2);
}

TEST_F(OceanContentTest, TheTimelineShowsTheSurfaceUnderThePlayerAndDumpsImages)
{
	FString Error;
	EXPECT_FALSE(Option("--dump-ocean-interval", TEXT("0"), Error));
	// A reason must come with the refusal; an unregistered option would also return false but
	// leave this empty.
	EXPECT_FALSE(Error.IsEmpty());
	EXPECT_FALSE(Option("--dump-ocean-interval", TEXT("soon"), Error));
	ASSERT_TRUE(Option("--dump-ocean-interval", TEXT("0.5"), Error)) << Error;
	ASSERT_TRUE(Option("--dump-ocean", FString(Dump.string().c_str()), Error)) << Error;

	FLevelDescription Level(TEXT("OceanContentMap"));
	Level.DefaultPawnClass = BaseScripts::PlayerPawnPath;
	Level.PlayerStart.SetLocation(FVector(300.0, -200.0, 100.0));
	// One small cascade keeps the run short. The break number follows the same rule as in the main
	// level: 9 is above 2 * 4 = 8.
	Level.AddActor(TEXT("Ocean"), TEXT("Ocean"))
		.WithProperty(TEXT("waveCascadeLengthScales"), TEXT("(50)"))
		.WithProperty(TEXT("scaleAsPowerOf2"), TEXT("4"))
		.WithProperty(TEXT("iterationBreakNum"), TEXT("9"));
	FEngineTestKitOptions Options;
	Options.SubsystemFilter = [](UClass*) { return false; };
	ASSERT_TRUE(Kit.Start(Level, Options)) << Kit.GetStartError();
	Run(45, 0.05f); // samples at the first frame (nothing read back yet), then about 1 s and 2 s

	const TArray<FString> Lines = OceanLines();
	int32 Surface = 0, Images = 0;
	for (const FString& Line : Lines)
	{
		Surface += Line.StartsWith(TEXT("water under the player at (")) ? 1 : 0;
		Images += Line.StartsWith(TEXT("images ")) ? 1 : 0;
	}
	// The run lasts 45 * 0.05 = 2.25 s. Of the samples once a second, the first finds no surface
	// yet, which leaves two with water.
	EXPECT_EQ(Surface, 2) << FString::Join(Lines, TEXT("\n"));
	EXPECT_TRUE(Lines.Contains(TEXT("surface not read back yet")));
	// At one dump per 0.5 s, 2.25 s holds marks at 0.5, 1.0, 1.5 and 2.0; a fifth is allowed for
	// one at the start.
	EXPECT_GE(Images, 4);
	EXPECT_LE(Images, 5);

	TArray<FString> Files;
	IFileManager::Get().FindFiles(Files, *FString(Dump.string().c_str()), TEXT(".png"));
	// Each images line stands for three files on disk.
	EXPECT_EQ(Files.Num(), 3 * Images);
	ASSERT_FALSE(Files.IsEmpty());
	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *(FString(Dump.string().c_str()) / Files[0])));
	ASSERT_GT(Bytes.Num(), 8);
	// Compares the eight-byte PNG signature, leaving out the literal's closing NUL. The picture
	// itself is not decoded.
	EXPECT_EQ(std::memcmp(Bytes.GetData(), "\x89PNG\r\n\x1a\n", 8), 0);
}

TEST_F(OceanContentTest, DumpFolderThatCannotBeMadeIsRefused)
{
	FString Error;
	// The kernel refuses new folders under /proc even to root, so this fails whatever user runs
	// the tests.
	EXPECT_FALSE(Option("--dump-ocean", TEXT("/proc/no-such-place/ocean"), Error));
	EXPECT_NE(Error.Find(TEXT("/proc/no-such-place/ocean")), INDEX_NONE);
}

// The default level's sea a few frames in: each cascade as tall as its band of the spectrum
// says (within the noise of one random tile), with a mean Jacobian of one and rarely folding
// over, with foam on the crests and the crests running across the wind (slopes steeper
// along it).
TEST_F(OceanContentTest, TheMainLevelsSeaIsAsTallAsItsSpectrumAndRarelyFolds)
{
	FLevelDescription Level;
	FString Error;
	ASSERT_TRUE(FLevelFiles::LoadMap(ShippedContentDir, TEXT("M3_Main"), Level, Error)) << Error;
	FEngineTestKitOptions Options;
	Options.SubsystemFilter = [](UClass*) { return false; };
	ASSERT_TRUE(Kit.Start(Level, Options)) << Kit.GetStartError();
	AOcean* Ocean = Kit.FindActor<AOcean>(TEXT("Ocean"));
	ASSERT_NE(Ocean, nullptr);
	ASSERT_FALSE(Ocean->waveCascades.IsEmpty());
	// The surface is computed by running frames, so some must pass before it is read back.
	Run(3, 1.0f / 30.0f);

	double Variance = 0.0, BandVariance = 0.0, SpreadSquared = 0.0;
	int32 CascadesWithFoam = 0;
	for (int32 Index = 0; Index < Ocean->waveCascades.Num(); ++Index)
	{
		const OceanPhysics::FBandVariance Band = OceanPhysics::CascadeBandVariance(*Ocean, Index);
		const OceanPhysics::FSurfaceStatistics S =
			OceanPhysics::Measure(OceanPhysics::ReadCascadeSurface(*Ocean->waveCascades[Index]), Ocean->windDirectionRadians);
		ASSERT_EQ(S.Texels, static_cast<int32>(Ocean->GetTextureSize() * Ocean->GetTextureSize()));
		Variance += S.HeightVariance;
		BandVariance += Band.Variance;
		// Variances of independent cascades add up, and so do the squares of their errors. Bands
		// of 0.04 and 0.01 with spreads 0.1 and 0.2 give errors 0.004 and 0.002, together 0.0045,
		// or 9% of 0.05; six times that allows 54%.
		SpreadSquared += std::pow(Band.Variance * Band.RelativeSpread, 2);
		const std::string Cascade = "cascade " + std::to_string(Index);
		// Displacement that repeats over the tile shifts water about without changing the tile's
		// area, so stretching and squeezing average out to one.
		EXPECT_NEAR(S.MeanJacobian, 1.0, 1e-3) << Cascade;
		EXPECT_LT(S.FoldedShare, 0.01) << Cascade;
		EXPECT_GT(S.SlopeAlongWind, 1.5 * S.SlopeAcrossWind) << Cascade;
		// Too few foamy texels say nothing about where foam sits.
		if (S.FoamTexels < 20) continue;
		++CascadesWithFoam;
		EXPECT_GT(S.FoamHeightInDeviations, 0.5) << Cascade;
	}
	// Without this the test could pass with the foam check skipped for each cascade.
	EXPECT_GT(CascadesWithFoam, 0);
	// Six standard deviations of the random tiles.
	EXPECT_NEAR(Variance / BandVariance, 1.0, 6.0 * std::sqrt(SpreadSquared) / BandVariance)
		<< "significant wave height " << 4.0 * std::sqrt(Variance) << " m, from the spectrum "
		<< 4.0 * std::sqrt(BandVariance) << " m";
}
