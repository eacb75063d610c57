/*
 * Builds one level description from the JSON files of a map. LoadMap finds the files, has each
 * parsed into a fragment of its own and merges the fragments in file-name order, refusing a player
 * setting or an actor name that two files both give. The fragment reader is strict: an unknown key
 * or a wrong type ends the load with a message that names the file and the place. The caller's
 * level is assigned only after every file has been accepted.
 */
#include "LevelFiles.h"

#include "Engine/LevelDescription.h"
#include "Environment/Ocean.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace
{
using FJson = nlohmann::ordered_json;

// Reads one fragment; every problem becomes a message with the place in the file.
class FFragmentReader
{
public:
	// The fragment is held by reference and filled in place, so it must outlive the reader. After
	// a failed Read it can hold the parts that were read before the problem.
	FFragmentReader(const FString& InFile, FLevelFragment& InLevel) : File(InFile), Level(InLevel) {}

	// Works in two stages: the whole text is parsed first, then the tree is walked. A syntax error
	// therefore leaves the fragment untouched, while a wrong value can leave it half filled.
	bool Read(const FString& Text)
	{
		// The length is passed explicitly, so a NUL byte inside the text reaches the parser as an
		// error instead of silently ending the input.
		const std::string Bytes(*Text, static_cast<size_t>(Text.Len()));
		FJson Root;
		try
		{
			Root = FJson::parse(Bytes);
		}
		catch (const FJson::parse_error& E)
		{
			return Fail(FString(), FString::Printf("malformed JSON (%s)", E.what()));
		}
		catch (const FJson::out_of_range& E)
		{
			// The parser's only range error is a number too large for a double; it names no place.
			return Fail(PlaceOfOverflowingNumber(Bytes),
			            FString::Printf("a number beyond the range of a double (%s)", E.what()));
		}
		catch (const FJson::exception& E)
		{
			// The base class has to be caught last, or it would take the two more specific errors
			// above and their better messages.
			return Fail(FString(), FString::Printf("unreadable JSON (%s)", E.what()));
		}
		try
		{
			// Sizes are checked once all actors are read, because an actor's "class" may come
			// after its "properties" in the file.
			return ReadRoot(Root) && CheckSizes();
		}
		catch (const FJson::exception& E)
		{
			// Covers conversions that the type checks below let through but the library still
			// refuses, so no JSON exception leaves Read.
			return Fail(FString(), FString::Printf("unreadable value (%s)", E.what()));
		}
	}

	FString Error;

private:
	bool ReadRoot(const FJson& Root)
	{
		if (!Root.is_object()) return Fail(FString(), "the file must hold one JSON object");
		for (auto It = Root.begin(); It != Root.end(); ++It)
		{
			const std::string& Key = It.key();
			if (Key == "actors")
			{
				if (!It->is_array()) return Fail("actors", "expected an array of actors");
				for (size_t i = 0; i < It->size(); ++i)
					if (!ReadActor((*It)[i], FString::Printf("actors[%d]", static_cast<int>(i)))) return false;
			}
			else if (Key == "geometry")
			{
				if (!It->is_array()) return Fail("geometry", "expected an array of geometry pieces");
				for (size_t i = 0; i < It->size(); ++i)
					if (!ReadGeometry((*It)[i], FString::Printf("geometry[%d]", static_cast<int>(i)))) return false;
			}
			else if (Key == "playerController")
			{
				if (!ReadClassName(*It, "playerController", Level.PlayerControllerClass)) return false;
				// The flag is separate from the value so that LoadMap can tell a fragment that
				// sets the controller from one that says nothing about it. The pawn and the start
				// below follow the same pattern.
				Level.bSetsPlayerController = true;
			}
			else if (Key == "defaultPawn")
			{
				if (!ReadClassName(*It, "defaultPawn", Level.DefaultPawnClass)) return false;
				Level.bSetsDefaultPawn = true;
			}
			else if (Key == "playerStart")
			{
				// ReadTransform asks each element for its key, which the library allows only on
				// objects, so the type is settled first.
				if (!It->is_object()) return Fail("playerStart", "expected an object with location/rotation");
				// The empty list means that no key besides the transform ones and "comment" is
				// accepted here.
				if (!ReadTransform(*It, "playerStart", {}, Level.PlayerStart)) return false;
				Level.bSetsPlayerStart = true;
			}
			else if (Key == "comment")
			{
			}
			else
			{
				return Fail(FString(Key.c_str()), "unknown key (expected actors, geometry, playerController, defaultPawn, "
				                                  "playerStart or comment)");
			}
		}
		return true;
	}

	// Values that size textures and loops are checked here, where the file is known, since
	// past these the game would shift past a word or ask for more memory and time than a run
	// has: 2^10 texels a side is the largest ocean this machine kind renders in time.
	static constexpr int64 MinOceanLog2Size = 2;
	static constexpr int64 MaxOceanLog2Size = 10;
	static constexpr int32 MaxOceanCascades = 8;

	// The number the property importer will read from the text.
	static bool ParseWhole(const FString& Text, int64& Out) { return TvEngine::ParseIntegerText(Text, Out); }

	// Works on the property texts, not on the JSON values, so 8 and "8" are judged alike. Only
	// actors whose class is AOcean or derives from it are looked at.
	bool CheckSizes()
	{
		UClass* const Ocean = AOcean::StaticClass();
		for (int32 i = 0; i < Level.Actors.Num(); ++i)
		{
			const FPlacedActorDescription& Actor = Level.Actors[i];
			const UClass* Class = TvEngine::ResolveClassName(Actor.Class);
			// A class name that does not resolve is passed over here and not reported as a size
			// problem.
			if (!Class || !Class->IsChildOf(Ocean)) continue;
			for (const TPair<FString, FString>& Property : Actor.Properties)
			{
				// The place is written with the property's name even when the file used the array
				// form of "properties".
				const FString At = FString::Printf("actors[%d].properties.%s", i, *Property.Key);
				const FName Name(Property.Key);
				if (Name == FName("scaleAsPowerOf2"))
				{
					// With the limits 2 and 10, "8" passes and stands for 256 texels a side, while
					// "11" would be 2048 and is refused. V is compared only if the text parsed.
					int64 V = 0;
					if (!ParseWhole(Property.Value, V) || V < MinOceanLog2Size || V > MaxOceanLog2Size)
						return Fail(At, FString::Printf("\"%s\" is out of range: expected a whole number from %lld to %lld "
						                                "(the ocean's textures are 2^n texels a side)",
						                                *Property.Value, static_cast<long long>(MinOceanLog2Size),
						                                static_cast<long long>(MaxOceanLog2Size)));
				}
				else if (Name == FName("waveCascadeLengthScales") && !IsCascadeList(Property.Value))
				{
					return Fail(At, FString::Printf("\"%s\" is out of range: expected at most %d tile lengths in metres, "
					                                "each a whole number of 1 or more, written (250,17,5)",
					                                *Property.Value, MaxOceanCascades));
				}
			}
		}
		return true;
	}

	// Accepts a bracketed list of up to eight whole numbers from 1 to the int32 maximum. "()" is
	// accepted too, as a list with no cascades.
	static bool IsCascadeList(const FString& Text)
	{
		const FString S = Text.TrimStartAndEnd();
		// The length test comes first, so the two index reads cannot run on an empty string.
		if (S.Len() < 2 || S[0] != '(' || S[S.Len() - 1] != ')') return false;
		// "(250,17,5)" has 10 characters; the 8 from index 1 on are "250,17,5".
		const FString Body = S.Mid(1, S.Len() - 2);
		if (Body.TrimStartAndEnd().IsEmpty()) return true;
		TArray<FString> Items;
		// Empty items are kept, so "(250,,5)" yields three items and the gap is tested like a
		// number instead of vanishing.
		Body.ParseIntoArray(Items, TEXT(","), false);
		if (Items.Num() > MaxOceanCascades) return false;
		for (const FString& Item : Items)
		{
			int64 V = 0;
			if (!ParseWhole(Item, V) || V < 1 || V > std::numeric_limits<int32>::max()) return false;
		}
		return true;
	}

	// "line L, column C" of the first number outside a string that a double cannot hold.
	static FString PlaceOfOverflowingNumber(const std::string& Text)
	{
		// Both counts start at 1, and columns are counted in bytes, so a multi-byte character
		// moves the column by more than one.
		int32 Line = 1, Column = 1;
		// Digits inside strings must not be taken for numbers, so the scan tracks quotes and
		// escapes.
		bool bInString = false, bEscaped = false;
		for (size_t i = 0; i < Text.size(); ++i)
		{
			const char C = Text[i];
			if (bInString)
			{
				// An escape covers one byte: in \" the quote does not close the string, while in
				// \\" the second backslash uses up the escape and the quote does close it.
				if (bEscaped) bEscaped = false;
				else if (C == '\\') bEscaped = true;
				else if (C == '"') bInString = false;
			}
			else if (C == '"')
			{
				bInString = true;
			}
			else if (C == '-' || (C >= '0' && C <= '9'))
			{
				// Takes the whole run of number characters, so "1e999" is tested as one token.
				// strchr also matches the terminator of its set, which is why a NUL byte is
				// excluded separately.
				size_t End = i;
				while (End < Text.size() && std::strchr("+-.eE0123456789", Text[End]) && Text[End] != '\0') ++End;
				const std::string Token = Text.substr(i, End - i);
				// strtod gives infinity on overflow, so 1e400 is reported. A number too small for
				// a double, such as 1e-400, comes back finite and is passed over.
				if (!std::isfinite(std::strtod(Token.c_str(), nullptr)))
					return FString::Printf("line %d, column %d", Line, Column);
				Column += static_cast<int32>(End - i);
				// Stops on the token's last byte because the loop adds one. The column has already
				// moved by the token's length, so the counting below is skipped.
				i = End - 1;
				continue;
			}
			if (C == '\n')
			{
				++Line;
				Column = 1;
			}
			else
			{
				++Column;
			}
		}
		// With an empty place, Fail writes the message without one.
		return FString();
	}

	// Returns false in every case, so a reader can report and leave in one statement. Callers stop
	// at the first false, which keeps the first problem as the one reported.
	bool Fail(const FString& Where, const FString& Problem)
	{
		Error = Where.IsEmpty() ? FString::Printf("%s: %s", *File, *Problem)
		                        : FString::Printf("%s: %s: %s", *File, *Where, *Problem);
		return false;
	}

	// Extends a place by one key: "actors[0]" and "name" give "actors[0].name".
	static FString Sub(const FString& Where, const char* Key) { return Where + "." + Key; }

	bool ReadString(const FJson& Value, const FString& Where, FString& Out)
	{
		if (!Value.is_string()) return Fail(Where, "expected a string");
		Out = FString(Value.get<std::string>().c_str());
		return true;
	}

	bool ReadName(const FJson& Value, const FString& Where, FName& Out)
	{
		FString Text;
		if (!ReadString(Value, Where, Text)) return false;
		// An empty string becomes NAME_None, so an actor with the name "" counts as unnamed and
		// escapes the duplicate check.
		Out = Text.IsEmpty() ? NAME_None : FName(Text);
		return true;
	}

	// Appends to Out without clearing it, and on failure leaves the names read so far.
	bool ReadNames(const FJson& Value, const FString& Where, TArray<FName>& Out)
	{
		if (!Value.is_array()) return Fail(Where, "expected an array of strings");
		for (size_t i = 0; i < Value.size(); ++i)
		{
			FName N;
			if (!ReadName(Value[i], FString::Printf("%s[%d]", *Where, static_cast<int>(i)), N)) return false;
			// ReadName lets an empty string through as NAME_None, so it has to be refused here.
			if (N.IsNone()) return Fail(FString::Printf("%s[%d]", *Where, static_cast<int>(i)), "a tag cannot be empty");
			Out.Add(N);
		}
		return true;
	}

	bool ReadNumber(const FJson& Value, const FString& Where, double& Out)
	{
		// Whole numbers pass as well and are widened to double.
		if (!Value.is_number()) return Fail(Where, "expected a number");
		Out = Value.get<double>();
		return true;
	}

	bool ReadVector3(const FJson& Value, const FString& Where, const char* Form, double (&Out)[3])
	{
		// Type and size are tested before the elements, since indexing a constant array past its
		// end is not checked by the library.
		if (!Value.is_array() || Value.size() != 3 || !Value[0].is_number() || !Value[1].is_number() ||
		    !Value[2].is_number())
			return Fail(Where, FString::Printf("expected an array of 3 numbers %s", Form));
		for (int i = 0; i < 3; ++i) Out[i] = Value[static_cast<size_t>(i)].get<double>();
		return true;
	}

	// Refuses only an empty name. Whether the class exists is not checked at this point.
	bool ReadClassName(const FJson& Value, const FString& Where, FString& Out)
	{
		FString Text;
		if (!ReadString(Value, Where, Text)) return false;
		if (Text.IsEmpty()) return Fail(Where, "a class name cannot be empty");
		Out = Text;
		return true;
	}

	// The transform keys of an object ("location", "rotation", "scale"); other keys are
	// the caller's, listed in Allowed.
	bool ReadTransform(const FJson& Object, const FString& Where, std::initializer_list<const char*> Allowed,
	                   FTransform& Out)
	{
		// Keys that are left out keep these values, so an object without any of them gets the
		// identity transform: no offset, no rotation and a scale of one.
		double L[3] = {0, 0, 0}, R[3] = {0, 0, 0}, S[3] = {1, 1, 1};
		for (auto It = Object.begin(); It != Object.end(); ++It)
		{
			const std::string& Key = It.key();
			if (Key == "location")
			{
				if (!ReadVector3(*It, Sub(Where, "location"), "[x, y, z]", L)) return false;
			}
			else if (Key == "rotation")
			{
				if (!ReadVector3(*It, Sub(Where, "rotation"), "[pitch, yaw, roll] in degrees", R)) return false;
			}
			else if (Key == "scale")
			{
				if (!ReadVector3(*It, Sub(Where, "scale"), "[x, y, z]", S)) return false;
			}
			else if (Key != "comment" &&
			         std::find_if(Allowed.begin(), Allowed.end(), [&Key](const char* A) { return Key == A; }) == Allowed.end())
			{
				// The message joins the transform keys with the caller's, so it stays in step with
				// the Allowed list.
				FString Known = "location, rotation, scale, comment";
				for (const char* A : Allowed) Known += FString(", ") + A;
				return Fail(Sub(Where, Key.c_str()), FString::Printf("unknown key (expected %s)", *Known));
			}
		}
		// The rotation array is in the order pitch, yaw, roll, which is also the order of
		// FRotator's arguments.
		Out = FTransform(FRotator(R[0], R[1], R[2]), FVector(L[0], L[1], L[2]), FVector(S[0], S[1], S[2]));
		return true;
	}

	bool ReadPropertyValue(const FJson& Value, const FString& Where, FString& Out)
	{
		// Integers are tested before numbers in general, because is_number is true for both. dump
		// keeps their exact digits: 9007199254740993 would change if it went through a double.
		if (Value.is_string()) Out = FString(Value.get<std::string>().c_str());
		else if (Value.is_boolean()) Out = Value.get<bool>() ? "true" : "false";
		else if (Value.is_number_integer()) Out = FString(Value.dump().c_str());
		else if (Value.is_number()) Out = FString::SanitizeFloat(Value.get<double>());
		else return Fail(Where, "expected a string, number or boolean (structures and arrays are written as text, "
		                        "e.g. \"(X=1,Y=2,Z=3)\")");
		return true;
	}

	// The loop reads the actor's own keys and passes over the transform ones, which ReadTransform
	// then reads from the same object. A new key therefore needs a branch here, an entry in the
	// list given to ReadTransform and a mention in the message.
	bool ReadActor(const FJson& A, const FString& Where)
	{
		if (!A.is_object()) return Fail(Where, "expected an actor object");
		if (!A.contains("class")) return Fail(Where, "an actor needs a \"class\"");
		FPlacedActorDescription Actor;
		// The index counts within this file. LoadMap joins the actors of several files into one
		// array, where it would no longer lead back to the right entry.
		Actor.Source = FString::Printf("%s: %s", *File, *Where);
		for (auto It = A.begin(); It != A.end(); ++It)
		{
			const std::string& Key = It.key();
			const FString At = Sub(Where, Key.c_str());
			if (Key == "class")
			{
				if (!ReadClassName(*It, At, Actor.Class)) return false;
			}
			else if (Key == "name")
			{
				if (!ReadName(*It, At, Actor.Name)) return false;
			}
			else if (Key == "tags")
			{
				if (!ReadNames(*It, At, Actor.Tags)) return false;
			}
			else if (Key == "componentTags")
			{
				if (!It->is_object()) return Fail(At, "expected an object of component name -> array of tags");
				for (auto C = It->begin(); C != It->end(); ++C)
				{
					if (C.key().empty()) return Fail(At, "a component name cannot be empty");
					// The entry is made before the tags are read, so a component with an empty
					// array is still listed, with no tags.
					TArray<FName>& Tags = Actor.ComponentTags.FindOrAdd(FName(FString(C.key().c_str())));
					if (!ReadNames(*C, Sub(At, C.key().c_str()), Tags)) return false;
				}
			}
			else if (Key == "properties")
			{
				// Both forms keep the file's order. A parsed object holds one value for each key,
				// so only the array form can set the same property twice.
				if (It->is_object())
				{
					for (auto P = It->begin(); P != It->end(); ++P)
					{
						FString Value;
						if (!ReadPropertyValue(*P, Sub(At, P.key().c_str()), Value)) return false;
						Actor.Properties.Add(TPair<FString, FString>(FString(P.key().c_str()), Value));
					}
				}
				else if (It->is_array())
				{
					for (size_t i = 0; i < It->size(); ++i)
					{
						const FJson& Pair = (*It)[i];
						const FString PairAt = FString::Printf("%s[%d]", *At, static_cast<int>(i));
						// The shape is checked before either element is used: index 0 must be the
						// property's name and index 1 its value.
						if (!Pair.is_array() || Pair.size() != 2 || !Pair[0].is_string())
							return Fail(PairAt, "expected [\"Property\", value]");
						FString Value;
						if (!ReadPropertyValue(Pair[1], PairAt, Value)) return false;
						Actor.Properties.Add(TPair<FString, FString>(FString(Pair[0].get<std::string>().c_str()), Value));
					}
				}
				else
				{
					return Fail(At, "expected an object of property -> value, or an array of [property, value]");
				}
			}
			else if (Key == "possessedByPlayer")
			{
				if (!It->is_boolean()) return Fail(At, "expected true or false");
				Actor.bPossessedByPlayer = It->get<bool>();
			}
			else if (Key != "location" && Key != "rotation" && Key != "scale" && Key != "comment")
			{
				return Fail(At, "unknown key (expected class, name, tags, componentTags, location, rotation, scale, "
				                "properties, possessedByPlayer or comment)");
			}
		}
		if (!ReadTransform(A, Where, {"class", "name", "tags", "componentTags", "properties", "possessedByPlayer"},
		                   Actor.Transform))
			return false;
		// Compares with the earlier actors of this file only; LoadMap makes the same check across
		// files. Unnamed actors may occur in any number.
		if (!Actor.Name.IsNone())
			for (const FPlacedActorDescription& Other : Level.Actors)
				if (Other.Name == Actor.Name)
					return Fail(Sub(Where, "name"),
					            FString::Printf("the file already has an actor named \"%s\"", *Actor.Name.ToString()));
		// Added last, so the fragment holds only actors that were read completely.
		Level.Actors.Add(std::move(Actor));
		return true;
	}

	// Divides the keys with ReadTransform as ReadActor does, so a new key has to be added in the
	// same three places.
	bool ReadGeometry(const FJson& G, const FString& Where)
	{
		if (!G.is_object()) return Fail(Where, "expected a geometry object");
		if (!G.contains("kind")) return Fail(Where, "a geometry piece needs a \"kind\"");
		FLevelGeometryDescription Piece;
		for (auto It = G.begin(); It != G.end(); ++It)
		{
			const std::string& Key = It.key();
			const FString At = Sub(Where, Key.c_str());
			if (Key == "kind")
			{
				FString Kind;
				if (!ReadString(*It, At, Kind)) return false;
				if (Kind != "Plane" && Kind != "Box" && Kind != "Sphere" && Kind != "Capsule" && Kind != "HeightField")
					return Fail(At, FString::Printf("unknown kind \"%s\" (expected Plane, Box, Sphere, Capsule or HeightField)", *Kind));
				Piece.Kind = FName(Kind);
			}
			else if (Key == "name")
			{
				if (!ReadName(*It, At, Piece.Name)) return false;
			}
			else if (Key == "owner")
			{
				// The owner's name is stored as written. Neither this reader nor LoadMap looks up
				// whether such an actor exists.
				if (!ReadName(*It, At, Piece.OwnerActor)) return false;
			}
			else if (Key == "tags")
			{
				if (!ReadNames(*It, At, Piece.Tags)) return false;
			}
			else if (Key == "parameters")
			{
				if (!It->is_object()) return Fail(At, "expected an object of parameter name -> number");
				for (auto P = It->begin(); P != It->end(); ++P)
				{
					double V = 0.0;
					if (!ReadNumber(*P, Sub(At, P.key().c_str()), V)) return false;
					Piece.Parameters.Add(FName(FString(P.key().c_str())), V);
				}
			}
			else if (Key == "heights")
			{
				if (!It->is_array()) return Fail(At, "expected an array of numbers");
				for (size_t i = 0; i < It->size(); ++i)
				{
					double V = 0.0;
					if (!ReadNumber((*It)[i], FString::Printf("%s[%d]", *At, static_cast<int>(i)), V)) return false;
					// Read as a double and stored in single precision, so digits beyond a float's
					// are rounded away.
					Piece.Heights.Add(static_cast<float>(V));
				}
			}
			else if (Key == "columns" || Key == "rows")
			{
				// 5.0 is refused because the parser stores it as a floating value. An unsigned
				// number above the int64 range turns negative in the conversion, so the lower
				// bound catches it.
				if (!It->is_number_integer() || It->get<int64_t>() < 0 || It->get<int64_t>() > 1000000)
					return Fail(At, "expected a whole number from 0 to 1000000");
				(Key == "columns" ? Piece.Columns : Piece.Rows) = static_cast<int32>(It->get<int64_t>());
			}
			else if (Key != "location" && Key != "rotation" && Key != "scale" && Key != "comment")
			{
				return Fail(At, "unknown key (expected kind, name, location, rotation, scale, parameters, heights, "
				                "columns, rows, owner, tags or comment)");
			}
		}
		if (!ReadTransform(G, Where, {"kind", "name", "owner", "tags", "parameters", "heights", "columns", "rows"},
		                   Piece.Transform))
			return false;
		// Tested after the loop because the keys can come in any order; 3 columns and 2 rows need
		// 6 heights. The product is taken in 64 bits, since two counts of 1000000 give 10^12,
		// beyond an int32.
		if (Piece.Kind == FName("HeightField") &&
		    static_cast<int64>(Piece.Columns) * static_cast<int64>(Piece.Rows) != static_cast<int64>(Piece.Heights.Num()))
			return Fail(Where, FString::Printf("a height field needs columns x rows heights (%d x %d, but %d given)",
			                                   Piece.Columns, Piece.Rows, Piece.Heights.Num()));
		Level.Geometry.Add(std::move(Piece));
		return true;
	}

	FString File;
	FLevelFragment& Level;
};

FString MapsDir(const FString& ContentDir)
{
	return FPaths::Combine(ContentDir.IsEmpty() ? FPaths::ProjectContentDir() : ContentDir, FString("Maps"));
}

// A map name is one folder or file name: no separators, no "..".
bool IsPlainMapName(const FString& Name)
{
	// "." is refused as well, since it would name the Maps folder itself.
	if (Name.IsEmpty() || Name == "." || Name == "..") return false;
	for (int32 i = 0; i < Name.Len(); ++i)
		if (Name[i] == '/' || Name[i] == '\\' || Name[i] == ':' || Name[i] == '\0') return false;
	return true;
}
} // namespace

// A folder with the map's name takes precedence over a single file. If the folder exists but holds
// no .json file, the result is empty and the single file is not tried.
TArray<FString> FLevelFiles::FindMapFiles(const FString& ContentDir, const FString& MapName)
{
	TArray<FString> Files;
	if (!IsPlainMapName(MapName)) return Files;
	namespace fs = std::filesystem;
	const FString Folder = FPaths::Combine(MapsDir(ContentDir), MapName);
	// With an error code, a missing folder answers false here instead of throwing.
	std::error_code Ec;
	if (fs::is_directory(fs::path(*Folder), Ec))
	{
		std::vector<std::string> Names;
		for (const fs::directory_entry& E : fs::directory_iterator(fs::path(*Folder), Ec))
		{
			// An entry whose type cannot be read is skipped. The extension is compared exactly, so
			// "A.JSON" is not picked up.
			std::error_code FileEc;
			if (E.is_regular_file(FileEc) && E.path().extension() == ".json") Names.push_back(E.path().filename().string());
		}
		// The file system lists entries in no fixed order, and this order decides how the
		// fragments are merged. It compares bytes, so "10_Props.json" comes before "2_Props.json".
		std::sort(Names.begin(), Names.end());
		for (const std::string& N : Names) Files.Add(FPaths::Combine(Folder, FString(N.c_str())));
		return Files;
	}
	const FString Single = FPaths::Combine(MapsDir(ContentDir), MapName + ".json");
	if (FPaths::FileExists(Single)) Files.Add(Single);
	return Files;
}

bool FLevelFiles::ParseFragment(const FString& Text, const FString& FileName, FLevelFragment& OutFragment,
                                FString& OutError)
{
	// Starts from a fresh fragment, so nothing from an earlier parse into the same object is
	// carried over.
	OutFragment = FLevelFragment();
	FFragmentReader Reader(FileName, OutFragment);
	if (Reader.Read(Text)) return true;
	OutError = Reader.Error;
	return false;
}

bool FLevelFiles::LoadMap(const FString& ContentDir, const FString& MapName, FLevelDescription& OutLevel, FString& OutError)
{
	// The short name is checked before it becomes part of a path, while the message quotes the
	// name as the caller gave it.
	const FString Short = FLevelLoader::ToShortMapName(MapName);
	if (!IsPlainMapName(Short))
	{
		OutError = FString::Printf("map \"%s\": not a map name", *MapName);
		return false;
	}
	const TArray<FString> Files = FindMapFiles(ContentDir, Short);
	if (Files.IsEmpty())
	{
		OutError = FString::Printf("map \"%s\": no level files (looked for %s/%s/*.json and %s/%s.json)", *Short,
		                           *MapsDir(ContentDir), *Short, *MapsDir(ContentDir), *Short);
		return false;
	}
	// Built locally and moved out at the end, so a failure in a later file leaves OutLevel as it
	// was.
	FLevelDescription Level(Short);
	// Which file set each of the player's settings, so that a second one is caught.
	FString ControllerFile, PawnFile, StartFile;
	// Lets a fragment pass if it does not set the key, and otherwise records its file as the
	// owner. If "a.json" and "b.json" both set "defaultPawn", the second call fails and names both
	// files.
	auto Claim = [&OutError](bool bSets, const FString& File, FString& SetBy, const char* Key) {
		if (!bSets) return true;
		if (!SetBy.IsEmpty())
		{
			OutError = FString::Printf("%s: %s: already set by %s (only one fragment may set it)", *File, Key, *SetBy);
			return false;
		}
		SetBy = File;
		return true;
	};
	for (const FString& File : Files)
	{
		FString Text;
		if (!FFileHelper::LoadFileToString(Text, *File))
		{
			OutError = FString::Printf("%s: cannot be read", *File);
			return false;
		}
		FLevelFragment Fragment;
		if (!ParseFragment(Text, File, Fragment, OutError)) return false;
		// All three claims are settled before any of this fragment's settings are copied.
		if (!Claim(Fragment.bSetsPlayerController, File, ControllerFile, "playerController") ||
		    !Claim(Fragment.bSetsDefaultPawn, File, PawnFile, "defaultPawn") ||
		    !Claim(Fragment.bSetsPlayerStart, File, StartFile, "playerStart"))
			return false;
		if (Fragment.bSetsPlayerController)
		{
			Level.PlayerControllerClass = Fragment.PlayerControllerClass;
			Level.PlayerControllerSource = File + ": playerController";
		}
		if (Fragment.bSetsDefaultPawn)
		{
			Level.DefaultPawnClass = Fragment.DefaultPawnClass;
			Level.DefaultPawnSource = File + ": defaultPawn";
		}
		if (Fragment.bSetsPlayerStart) Level.PlayerStart = Fragment.PlayerStart;
		// Level.Actors holds only earlier files' actors during this loop, because this fragment's
		// are appended after it. The index in the message is therefore the place in the current
		// file.
		for (int32 i = 0; i < Fragment.Actors.Num(); ++i)
		{
			const FName Name = Fragment.Actors[i].Name;
			if (Name.IsNone()) continue;
			for (const FPlacedActorDescription& Other : Level.Actors)
				if (Other.Name == Name)
				{
					OutError = FString::Printf("%s: actors[%d].name: the level already has an actor named \"%s\"", *File, i,
					                           *Name.ToString());
					return false;
				}
		}
		// Moving empties the fragment's entries, so this has to follow the name check, which still
		// reads them.
		for (FPlacedActorDescription& A : Fragment.Actors) Level.Actors.Add(std::move(A));
		for (FLevelGeometryDescription& G : Fragment.Geometry) Level.Geometry.Add(std::move(G));
	}
	OutLevel = std::move(Level);
	return true;
}
