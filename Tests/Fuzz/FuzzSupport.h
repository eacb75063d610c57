#pragma once
// What the fuzz targets share: a scratch folder for the files a reader reads, the object
// system started once, and the way a target reports a broken promise of a reader.
#include "CoreMinimal.h"

#include <cstddef>
#include <cstdint>
#include <string>

class UObject;

namespace TvFuzz
{
// A folder of this process's own (with "/" at the end), removed at exit. The project's
// content and saved directories point into it.
const std::string& ScratchDir();
// Writes the bytes to ScratchDir() + Relative, making its folders, and answers the path.
FString WriteScratchFile(const std::string& Relative, const uint8_t* Data, size_t Size);
// Registers the reflected types and quiets the terminal (readers log what they refuse).
void StartOnce();
// Objects made for one input go at the end of it, as the engine's end of frame would.
void Discard(UObject* Object);
// Stops the run: a reader broke a promise of its own.
[[noreturn]] void Broken(const char* What, const FString& Detail = FString());
}
