/*
 * Checks how FLevelFiles::LoadMap turns the JSON under a content directory's Maps folder into one
 * FLevelDescription, and how it reports what it refuses. A map is either a single file named after
 * it or a folder whose JSON fragments are merged in file-name order. Each test writes its files
 * into a fresh FTempContent, loads the map, and inspects the description or the error text. An
 * error about a fragment begins with that file's full path and a colon, followed by the problem.
 */
#include "LaunchTestSupport.h"
#include "LevelFiles.h"

#include <gtest/gtest.h>

struct FBadFragmentCase
{
	const char* Label;
	const char* Text;
	// Only a part of the expected message, matched case-sensitively, so a case can leave out the
	// wording it does not care about.
	const char* Problem;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label for a
// parameter, where it would otherwise dump the bytes of three pointers.
void PrintTo(const FBadFragmentCase& Case, std::ostream* Os) { *Os << Case.Label; }

class LevelFilesBadFragment : public ::testing::TestWithParam<FBadFragmentCase>
{
};

TEST_P(LevelFilesBadFragment, FailsNamingTheFileAndTheProblem)
{
	const FBadFragmentCase& Case = GetParam();
	FTempContent Content;
	Content.Write("Broken/10_Bad.json", Case.Text);
	FLevelDescription Level;
	FString Error;
	EXPECT_FALSE(FLevelFiles::LoadMap(Content.Dir(), "Broken", Level, Error));
	// The path is built by the same FTempContent that wrote the file, so the prefix check holds
	// wherever the temporary directory lies.
	EXPECT_TRUE(Error.StartsWith(Content.MapFile("Broken/10_Bad.json") + ": ", ESearchCase::CaseSensitive)) << Error;
	EXPECT_TRUE(Error.Contains(Case.Problem, ESearchCase::CaseSensitive)) << Error;
}

// Array places count from 0, while lines and columns count from 1 and point at the first character
// of the number: in {"comment": 1e999} the digit 1 is character 13, and in the two-line case
// column 51 is the minus sign of -2e400. Ocean properties are checked whatever the case of the key
// and for the class written as Ocean, AOcean or a script path. The wrapping case uses 4294967546,
// which is 2^32 + 250: cut to 32 bits it would pass as a plausible 250. The lambda uses labels as
// test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
	Cases, LevelFilesBadFragment,
	::testing::Values(
		FBadFragmentCase{"Malformed", "{ \"actors\": [ ", "malformed JSON"},
		FBadFragmentCase{"NotAnObject", "[1, 2]", "one JSON object"},
		FBadFragmentCase{"UnknownTopKey", "{ \"actor\": [] }", "actor: unknown key"},
		FBadFragmentCase{"ActorsNotArray", "{ \"actors\": {} }", "actors: expected an array"},
		FBadFragmentCase{"MissingClass", "{ \"actors\": [ { \"name\": \"A\" } ] }", "actors[0]: an actor needs a \"class\""},
		FBadFragmentCase{"ShortLocation", "{ \"actors\": [ { \"class\": \"Actor\", \"location\": [1, 2] } ] }",
		                 "actors[0].location: expected an array of 3 numbers"},
		FBadFragmentCase{"TextRotation", "{ \"actors\": [ { \"class\": \"Actor\", \"rotation\": \"up\" } ] }",
		                 "actors[0].rotation: expected an array of 3 numbers [pitch, yaw, roll]"},
		FBadFragmentCase{"TagNotString", "{ \"actors\": [ { \"class\": \"Actor\", \"tags\": [1] } ] }",
		                 "actors[0].tags[0]: expected a string"},
		FBadFragmentCase{"PropertyObject", "{ \"actors\": [ { \"class\": \"Actor\", \"properties\": { \"P\": {} } } ] }",
		                 "actors[0].properties.P: expected a string, number or boolean"},
		FBadFragmentCase{"TypoInActor", "{ \"actors\": [ { \"class\": \"Actor\", \"locaton\": [0, 0, 0] } ] }",
		                 "actors[0].locaton: unknown key"},
		FBadFragmentCase{"SameNameTwice",
		                 "{ \"actors\": [ { \"class\": \"Actor\", \"name\": \"A\" }, { \"class\": \"Actor\", \"name\": \"A\" } ] }",
		                 "actors[1].name: the file already has an actor named \"A\""},
		FBadFragmentCase{"UnknownKind", "{ \"geometry\": [ { \"kind\": \"Cone\" } ] }", "geometry[0].kind: unknown kind \"Cone\""},
		FBadFragmentCase{"HeightsMismatch",
		                 "{ \"geometry\": [ { \"kind\": \"HeightField\", \"columns\": 2, \"rows\": 2, \"heights\": [1, 2, 3] } ] }",
		                 "geometry[0]: a height field needs columns x rows heights (2 x 2, but 3 given)"},
		FBadFragmentCase{"NegativeRows", "{ \"geometry\": [ { \"kind\": \"HeightField\", \"rows\": -1 } ] }",
		                 "geometry[0].rows: expected a whole number"},
		FBadFragmentCase{"EmptyController", "{ \"playerController\": \"\" }", "playerController: a class name cannot be empty"},
		FBadFragmentCase{"NumberBeyondDouble", "{\"comment\": 1e999}",
		                 "line 1, column 13: a number beyond the range of a double"},
		FBadFragmentCase{"NegativeNumberBeyondDouble",
		                 "{ \"comment\": \"1e999 in text is fine\",\n  \"actors\": [ { \"class\": \"Actor\", \"location\": [0, -2e400, 0] } ] }",
		                 "line 2, column 51: a number beyond the range of a double"},
		FBadFragmentCase{"OceanTooLarge", "{ \"actors\": [ { \"class\": \"Ocean\", \"properties\": { \"scaleAsPowerOf2\": 40 } } ] }",
		                 "actors[0].properties.scaleAsPowerOf2: \"40\" is out of range: expected a whole number from 2 to 10"},
		FBadFragmentCase{"OceanTooSmall", "{ \"actors\": [ { \"class\": \"AOcean\", \"properties\": { \"scaleAsPowerOf2\": 1 } } ] }",
		                 "actors[0].properties.scaleAsPowerOf2: \"1\" is out of range"},
		FBadFragmentCase{"OceanHexSize", "{ \"actors\": [ { \"class\": \"Ocean\", \"properties\": [[\"ScaleAsPowerOf2\", \"0x10\"]] } ] }",
		                 "actors[0].properties.ScaleAsPowerOf2: \"0x10\" is out of range"},
		FBadFragmentCase{"OceanFractionalSize", "{ \"actors\": [ { \"class\": \"Ocean\", \"properties\": { \"scaleAsPowerOf2\": 8.5 } } ] }",
		                 "scaleAsPowerOf2: \"8.5\" is out of range"},
		FBadFragmentCase{"OceanNegativeSizeAfterAGoodOne",
		                 "{ \"actors\": [ { \"class\": \"Actor\" }, { \"class\": \"/Script/Tessarvane.Ocean\", \"properties\": "
		                 "{ \"scaleAsPowerOf2\": 8, \"iterationBreakNum\": 17, \"SCALEASPOWEROF2\": -1 } } ] }",
		                 "actors[1].properties.SCALEASPOWEROF2: \"-1\" is out of range"},
		FBadFragmentCase{"OceanTooManyCascades",
		                 "{ \"actors\": [ { \"class\": \"Ocean\", \"properties\": { \"waveCascadeLengthScales\": \"(9,8,7,6,5,4,3,2,1)\" } } ] }",
		                 "waveCascadeLengthScales: \"(9,8,7,6,5,4,3,2,1)\" is out of range: expected at most 8 tile lengths"},
		FBadFragmentCase{"OceanZeroLengthCascade",
		                 "{ \"actors\": [ { \"class\": \"Ocean\", \"properties\": { \"waveCascadeLengthScales\": \"(250, 0)\" } } ] }",
		                 "waveCascadeLengthScales: \"(250, 0)\" is out of range"},
		FBadFragmentCase{"OceanWrappingCascade",
		                 "{ \"actors\": [ { \"class\": \"Ocean\", \"properties\": { \"waveCascadeLengthScales\": \"(4294967546)\" } } ] }",
		                 "waveCascadeLengthScales: \"(4294967546)\" is out of range"}),
	[](const ::testing::TestParamInfo<FBadFragmentCase>& Info) { return std::string(Info.param.Label); });

TEST(LevelFiles, FragmentsMergeInFileNameOrder)
{
	// The second fragment is written first, so the expected order can only come from sorting the
	// names, not from the order of creation.
	FTempContent Content;
	Content.Write("Merged/20_Second.json", R"({ "actors": [ { "class": "Actor", "name": "C" } ],
	                                           "geometry": [ { "kind": "Sphere", "name": "G2", "parameters": { "Radius": 5 } } ] })");
	Content.Write("Merged/10_First.json", R"({ "actors": [ { "class": "Actor", "name": "A" }, { "class": "Pawn", "name": "B" } ],
	                                          "geometry": [ { "kind": "Plane", "name": "G1" } ] })");
	// A file without the .json extension in the map's folder must be passed over; parsed as a
	// fragment, this text would fail the whole load.
	Content.Write("Merged/notes.txt", "not a fragment");
	FLevelDescription Level;
	FString Error;
	ASSERT_TRUE(FLevelFiles::LoadMap(Content.Dir(), "Merged", Level, Error)) << Error;
	EXPECT_EQ(Level.MapName, FString("Merged"));
	// The count is asserted, not just expected, because the lines below index into the array.
	ASSERT_EQ(Level.Actors.Num(), 3);
	EXPECT_EQ(Level.Actors[0].Name, FName("A"));
	EXPECT_EQ(Level.Actors[1].Name, FName("B"));
	EXPECT_EQ(Level.Actors[1].Class, FString("Pawn"));
	EXPECT_EQ(Level.Actors[2].Name, FName("C"));
	ASSERT_EQ(Level.Geometry.Num(), 2);
	EXPECT_EQ(Level.Geometry[0].Name, FName("G1"));
	EXPECT_EQ(Level.Geometry[1].Kind, FName("Sphere"));
	EXPECT_DOUBLE_EQ(Level.Geometry[1].Parameters.FindRef(FName("Radius")), 5.0);
}

TEST(LevelFiles, ReadsEveryFieldOfActorsGeometryAndThePlayer)
{
	FTempContent Content;
	// The J delimiter is needed because the vector property contains a closing parenthesis
	// followed by a quote, which would end a plain raw string early.
	Content.Write("Full.json", R"J({
	  "playerController": "/Game/PC.PC_C", "defaultPawn": "/Game/Pawn.Pawn_C",
	  "playerStart": { "location": [1, 2, 3], "rotation": [0, 90, 0] },
	  "actors": [ { "class": "CameraActor", "name": "Cam", "tags": ["T1", "T2"],
	                "componentTags": { "CameraComponent": ["Pivot"] },
	                "location": [10, 20, 30], "rotation": [0, 0, 45], "scale": [2, 2, 2],
	                "properties": { "Zeta": 1.5, "Alpha": true, "Mid": "(X=1,Y=2,Z=3)", "Count": 3 },
	                "possessedByPlayer": true, "comment": "ignored" } ],
	  "geometry": [ { "kind": "HeightField", "name": "Hill", "owner": "Cam", "tags": ["Ground"],
	                  "location": [0, 0, -5], "columns": 2, "rows": 1, "heights": [4, 8],
	                  "parameters": { "SpacingX": 50 } } ] })J");
	FLevelDescription Level;
	FString Error;
	// A map can also be asked for by its /Game/Maps/ path; here it resolves to the single file
	// Maps/Full.json instead of a folder.
	ASSERT_TRUE(FLevelFiles::LoadMap(Content.Dir(), "/Game/Maps/Full", Level, Error)) << Error;
	EXPECT_EQ(Level.PlayerControllerClass, FString("/Game/PC.PC_C"));
	EXPECT_EQ(Level.DefaultPawnClass, FString("/Game/Pawn.Pawn_C"));
	EXPECT_EQ(Level.PlayerStart.GetLocation(), FVector(1, 2, 3));
	// Rotations are read as pitch, yaw, roll, so the 90 in second place is the yaw. The tolerance
	// allows for rounding when the angle is taken back out of a transform.
	EXPECT_NEAR(Level.PlayerStart.Rotator().Yaw, 90.0, 1e-6);
	ASSERT_EQ(Level.Actors.Num(), 1);
	const FPlacedActorDescription& A = Level.Actors[0];
	EXPECT_EQ(A.Class, FString("CameraActor"));
	// The extra parentheses keep the preprocessor from splitting the macro's argument at the comma
	// inside the braces.
	EXPECT_EQ(A.Tags, (TArray<FName>{FName("T1"), FName("T2")}));
	ASSERT_NE(A.ComponentTags.Find(FName("CameraComponent")), nullptr);
	EXPECT_EQ(*A.ComponentTags.Find(FName("CameraComponent")), TArray<FName>{FName("Pivot")});
	EXPECT_EQ(A.Transform.GetLocation(), FVector(10, 20, 30));
	EXPECT_NEAR(A.Transform.Rotator().Roll, 45.0, 1e-6);
	EXPECT_EQ(A.Transform.GetScale3D(), FVector(2, 2, 2));
	EXPECT_TRUE(A.bPossessedByPlayer);
	// File order, not key order.
	ASSERT_EQ(A.Properties.Num(), 4);
	EXPECT_EQ(A.Properties[0].Key, FString("Zeta"));
	// Property values are kept as text whatever their JSON type: 1.5 becomes "1.5", true becomes
	// "true", and 3 stays "3" without a decimal point.
	EXPECT_EQ(A.Properties[0].Value, FString("1.5"));
	EXPECT_EQ(A.Properties[1].Value, FString("true"));
	EXPECT_EQ(A.Properties[2].Value, FString("(X=1,Y=2,Z=3)"));
	EXPECT_EQ(A.Properties[3].Value, FString("3"));
	ASSERT_EQ(Level.Geometry.Num(), 1);
	const FLevelGeometryDescription& G = Level.Geometry[0];
	EXPECT_EQ(G.OwnerActor, FName("Cam"));
	EXPECT_EQ(G.Tags, TArray<FName>{FName("Ground")});
	EXPECT_EQ(G.Columns, 2);
	EXPECT_EQ(G.Rows, 1);
	EXPECT_EQ(G.Heights, (TArray<float>{4.0f, 8.0f}));
	EXPECT_EQ(G.Transform.GetLocation(), FVector(0, 0, -5));
}

TEST(LevelFiles, OceansWithinTheLimitsLoadAndOtherClassesKeepTheirValues)
{
	FTempContent Content;
	// These values sit on the edges of what an ocean accepts: sizes 2 and 10, an empty list, and
	// exactly eight lengths. The size 10 is given as a string, which is read like a number. The
	// last actor's 40 would be refused for an ocean, but its class is not one, so it loads
	// unchecked.
	Content.Write("Seas.json", R"J({ "actors": [
	  { "class": "Ocean", "name": "Small", "properties": { "scaleAsPowerOf2": 2, "waveCascadeLengthScales": "()" } },
	  { "class": "Ocean", "name": "Large", "properties": { "scaleAsPowerOf2": "10", "waveCascadeLengthScales": "(8,7,6,5,4,3,2,1)" } },
	  { "class": "Actor", "name": "NotAnOcean", "properties": { "scaleAsPowerOf2": 40 } } ] })J");
	FLevelDescription Level;
	FString Error;
	ASSERT_TRUE(FLevelFiles::LoadMap(Content.Dir(), "Seas", Level, Error)) << Error;
	ASSERT_EQ(Level.Actors.Num(), 3);
	EXPECT_EQ(Level.Actors[1].Properties[0].Value, FString("10"));
	// Each actor says where it came from, so that later problems (an unknown class, a bad
	// value) name the file and the place too.
	EXPECT_EQ(Level.Actors[2].Source, Content.MapFile("Seas.json") + ": actors[2]");
}

TEST(LevelFiles, OnlyOneFragmentMaySetEachPlayerSetting)
{
	// The second entry of each pair is ready-made JSON, quotes included, so it can be pasted
	// behind the key whether it is a string or an object.
	const char* Keys[][2] = {{"playerController", "\"/Game/A.A_C\""},
	                         {"defaultPawn", "\"/Game/B.B_C\""},
	                         {"playerStart", "{ \"location\": [0, 0, 0] }"}};
	for (const auto& Key : Keys)
	{
		// A new directory for each key keeps the files of the previous round out of this one.
		FTempContent Content;
		const std::string Line = std::string("{ \"") + Key[0] + "\": " + Key[1] + " }";
		// Both fragments hold the same text, so the load must fail because the setting is
		// repeated, even though the values agree.
		Content.Write("Twice/00_A.json", Line);
		Content.Write("Twice/50_B.json", Line);
		FLevelDescription Level;
		FString Error;
		EXPECT_FALSE(FLevelFiles::LoadMap(Content.Dir(), "Twice", Level, Error)) << Key[0];
		// The blame falls on the later file in name order, and the message also names the file
		// that set the value first.
		EXPECT_TRUE(Error.StartsWith(Content.MapFile("Twice/50_B.json") + ": " + Key[0], ESearchCase::CaseSensitive)) << Error;
		EXPECT_TRUE(Error.Contains(Content.MapFile("Twice/00_A.json"), ESearchCase::CaseSensitive)) << Error;
	}
}

TEST(LevelFiles, ActorNamesAreUniqueAcrossFragments)
{
	FTempContent Content;
	Content.Write("Names/00_A.json", R"({ "actors": [ { "class": "Actor", "name": "Same" } ] })");
	// The unnamed actor in front moves the duplicate to index 1, so the error must carry the index
	// within its own file. Counted over the merged level it would be 2.
	Content.Write("Names/10_B.json", R"({ "actors": [ { "class": "Actor" }, { "class": "Actor", "name": "Same" } ] })");
	FLevelDescription Level;
	FString Error;
	EXPECT_FALSE(FLevelFiles::LoadMap(Content.Dir(), "Names", Level, Error));
	EXPECT_TRUE(Error.StartsWith(Content.MapFile("Names/10_B.json") + ": actors[1].name", ESearchCase::CaseSensitive)) << Error;
}

TEST(LevelFiles, MissingMapsAndNamesThatAreNotNamesFail)
{
	FTempContent Content;
	// Maps holds a valid fragment in another folder, so the failures below come from the names
	// asked for and not from an empty content directory.
	Content.Write("Elsewhere/x.json", "{}");
	// As plain paths, ".." would lead to the content root and "." to Maps itself, both of which
	// exist, so looking for a folder is not enough to refuse them.
	for (const char* Name : {"Missing", "..", "a\\b", "."})
	{
		FLevelDescription Level;
		FString Error;
		EXPECT_FALSE(FLevelFiles::LoadMap(Content.Dir(), Name, Level, Error)) << Name;
		EXPECT_FALSE(Error.IsEmpty()) << Name;
	}
	// A folder without fragments is no level either.
	Content.Write("Empty/readme.txt", "nothing");
	FLevelDescription Level;
	FString Error;
	EXPECT_FALSE(FLevelFiles::LoadMap(Content.Dir(), "Empty", Level, Error));
	EXPECT_TRUE(Error.Contains("no level files", ESearchCase::CaseSensitive)) << Error;
}
