#pragma once
// The converter of JsonObjectConverter.h on JSON values rather than text, for platform
// code that embeds reflected data in documents of its own (the save-game slots). The
// value rules are those written in JsonObjectConverter.h.
#include "JsonObjectConverter.h"

#include <nlohmann/json_fwd.hpp>

namespace TvJson
{
// Members keep the order they were added in, so written fields stay in field order.
using FJson = nlohmann::ordered_json;

struct FConvertOptions
{
	// A field is used when it has one of CheckFlags (or CheckFlags is 0) and none of SkipFlags.
	int64 CheckFlags = 0;
	int64 SkipFlags = 0;
	// Written keys: StandardizeCase of the field names, or the registered names as they are.
	bool bStandardizeKeys = true;
	// Reading fails when a used field has no member.
	bool bStrict = false;
	const FJsonObjectConverter::CustomExportCallback* ExportCb = nullptr;
};

// Writes the fields of Data, laid out as Definition describes, as a JSON object.
bool StructToJson(const UStruct* Definition, const void* Data, FJson& Out, const FConvertOptions& Options);
// Fills the fields of Data from a JSON object.
bool JsonToStruct(const FJson& In, const UStruct* Definition, void* Data, const FConvertOptions& Options);

// Parses one JSON value that makes up the whole text; false (never an exception) for
// anything else.
bool ParseText(const FString& Text, FJson& Out);
// The text of a value in the layout described in JsonObjectConverter.h. Text that is not
// valid UTF-8 is written with U+FFFD in place of the bad bytes.
FString WriteText(const FJson& Value, bool bPrettyPrint, int32 Indent = 0);
}
