#pragma once
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "HAL/FileManager.h"

// Whole-file reads and writes.
//
// Reading: a file that is missing, is a folder or cannot be read gives false. Text is
// decoded by its byte-order mark: UTF-8 with or without a mark (the mark is dropped),
// UTF-16 little or big endian with a mark (converted to UTF-8; a broken surrogate
// becomes U+FFFD). Text without a mark is taken as UTF-8 as it is.
//
// Writing replaces the file atomically: the bytes go to a new temporary file beside the
// target (same folder, unique name), which is flushed to disk and then renamed over the
// target, so a crash leaves either the old file or the new one, never a torn one. The
// temporary name fits the file-name limit for every target name that does (up to 255
// bytes), and each write first removes the temporary files of the same target that
// writers which were killed or crashed left behind (never one that is being written). On any
// failure the temporary file is removed, an existing target is left as it was, and the
// call answers false. Writing never creates missing folders (the engine's writer does):
// callers create their folder first, and a write into a folder that is not there fails
// quietly.
class FFileHelper
{
public:
	enum class EHashOptions
	{
		None = 0,
	};

	// Every choice writes UTF-8: our text is UTF-8 throughout. AutoDetect and
	// ForceUTF8WithoutBOM write it bare (the engine's AutoDetect also writes bare 8-bit
	// text for ASCII content, which is what the game saves); ForceUTF8 puts a byte-order
	// mark in front.
	enum class EEncodingOptions
	{
		AutoDetect,
		ForceUTF8,
		ForceUTF8WithoutBOM,
	};

	static bool LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags = EHashOptions::None,
	                             uint32 ReadFlags = 0);
	static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags = 0);

	static bool SaveStringToFile(const FString& String, const TCHAR* Filename,
	                             EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
	                             IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = 0);
	static bool SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename,
	                            IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = 0);

	// The byte-order-mark decoding of LoadFileToString, for bytes already in memory.
	static FString BufferToString(const uint8* Buffer, int32 Size);
};
