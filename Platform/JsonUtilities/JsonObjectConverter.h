#pragma once
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

// Converts reflected structures (and objects, through their class) to and from JSON
// text, field by field, keyed by the fields' registered names.
//
// Writing
// - One member per reflected field, in the order the reflection walks them (own fields
//   in declaration order, then those of the base). Fields that the check and skip flags
//   leave out, and delegates, are not written.
// - Keys are StandardizeCase of the field name: "CameraFOV" -> "cameraFOV",
//   "ContextID" -> "contextId", "a_rayleighExp" stays.
// - Values: bools true/false; integers as JSON integers; floats and doubles as JSON
//   numbers in the shortest text that reads back as the same double (a float is widened
//   to double first, so 0.1f is written 0.10000000149011612 and reads back exactly);
//   NaN and infinities, which JSON has no number for, as the strings "NaN", "Infinity"
//   and "-Infinity". Enumerations as their enumerator name without the "Enum::" part
//   ("HAPPY"; a value with no enumerator as its number). Strings, names and texts as
//   strings (a text as its display string, no name as "None"). Structures as nested
//   objects with the same key rule (an FRotator is {"pitch", "yaw", "roll"}, an FColor
//   {"b", "g", "r", "a"} in its member order). Arrays and sets as arrays; maps as objects whose keys are the
//   text of the map keys (strings, names, numbers, enumerator names, "true"/"false").
//   Object references as the object's path, or null.
// - Pretty printing, the layout the game's files have: one member per line, nested
//   levels indented by one tab, `"key": value`, "\n" line ends, no final line end:
//       {
//       	"count": 3,
//       	"label": "inner"
//       }
//   Indent adds that many tabs in front of every line after the first, for text that is
//   embedded in a deeper level. Without pretty printing there is no whitespace at all.
//
// Reading
// - The text must be exactly one JSON object (whitespace around it allowed).
// - Each selected field looks for its member ignoring letter case ("CAMERAFOV" fills
//   CameraFOV); when several members match, the last one wins. Members that name no
//   field are ignored, and a field without a member keeps the value it had (its
//   default, for a fresh structure). Nested objects follow the same rules against the
//   nested field's current value; every array, set or map element starts from its
//   type's defaults.
// - Fields are converted in field order. The first value that does not fit its field
//   stops the conversion with false: fields converted before it keep their new values,
//   the failing field keeps the value it had, and later fields are not touched.
// - What fits:
//   integers: a JSON number whose value, truncated toward zero as a C cast does
//             (7.9 -> 7, -7.9 -> -7), lies in the field's range; beyond it is false.
//   floats:   any JSON number; a double beyond the range of a float field is false.
//   bools:    true/false, or a number (zero is false, anything else true).
//   enums:    the enumerator's name, short or with its "Enum::" part, any letter case;
//             or a number that fits the enumeration's underlying integer.
//   strings, names, texts: a JSON string; numbers and bools give their text.
//   A JSON string holding the text of a number, enumerator or bool fits those fields
//   as well (the engine imports such strings as text), so "12" fills an int32.
//   structures and maps need an object, arrays and sets an array; object references
//   the path of an object of the right class (a type or a registered asset), or null,
//   "" or "None" for none; a path that finds no object reads as none, since the object
//   it named is gone, while one that finds an object of another class does not fit.
//   null fits nothing else.
class FJsonObjectConverter
{
public:
	// A hook that may write a value itself: it answers the value's JSON text, or nothing
	// to let the converter write it. Text that is not JSON makes the conversion fail.
	using CustomExportCallback = TFunction<TOptional<FString>(FProperty* Property, const void* Value)>;

	// The engine's key form: the first character lower-cased, then every "ID" written
	// "Id" (letter case compared exactly, so "ID" alone becomes "iD").
	static FString StandardizeCase(const FString& StringIn);

	static bool UStructToJsonObjectString(const UStruct* StructDefinition, const void* Struct, FString& OutJsonString,
	                                      int64 CheckFlags = 0, int64 SkipFlags = 0, int32 Indent = 0,
	                                      const CustomExportCallback* ExportCb = nullptr, bool bPrettyPrint = true);

	template <typename InStructType>
	static bool UStructToJsonObjectString(const InStructType& InStruct, FString& OutJsonString, int64 CheckFlags = 0,
	                                      int64 SkipFlags = 0, int32 Indent = 0,
	                                      const CustomExportCallback* ExportCb = nullptr, bool bPrettyPrint = true)
	{
		return UStructToJsonObjectString(StructOf<InStructType>(), &InStruct, OutJsonString, CheckFlags, SkipFlags,
		                                 Indent, ExportCb, bPrettyPrint);
	}

	// Strict mode also fails when a selected field has no member.
	static bool JsonObjectStringToUStruct(const FString& JsonString, const UStruct* StructDefinition, void* OutStruct,
	                                      int64 CheckFlags = 0, int64 SkipFlags = 0, bool bStrictMode = false);

	template <typename OutStructType>
	static bool JsonObjectStringToUStruct(const FString& JsonString, OutStructType* OutStruct, int64 CheckFlags = 0,
	                                      int64 SkipFlags = 0, bool bStrictMode = false)
	{
		return JsonObjectStringToUStruct(JsonString, StructOf<OutStructType>(), OutStruct, CheckFlags, SkipFlags,
		                                 bStrictMode);
	}

private:
	template <typename T>
	static const UStruct* StructOf()
	{
		if constexpr (requires { T::StaticStruct(); })
			return T::StaticStruct();
		else
			return TBaseStructure<T>::Get();
	}
};
