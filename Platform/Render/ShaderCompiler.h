#pragma once
// The shader compiler: HLSL sources to SPIR-V with shaderc.
//
// A source is named by its virtual path ("/TessarvaneShaders/Private/FastFourierTransform.usf").
// The path is read from a built-in file when one is registered under it, otherwise from
// the real file that the shader directory mappings give (GetShaderSourceFilePath).
// #include takes virtual paths ("/Engine/Private/Common.ush") or paths relative to the
// including file. The layer brings two small built-in files of its own:
//   "/Engine/Public/Platform.ush" - nothing platform-specific is needed on Vulkan; there so
//                                   that sources may include it;
//   "/Engine/Private/Common.ush"  - includes Platform.ush and defines PI.
// Compiled shaders are kept in memory, one per shader type, for the life of the process
// (or until ResetShaderCompilerCache). Errors carry the virtual path, the real file, the
// line (when the error has one) and the message; the parameter structure is checked
// against the compiled code as ShaderParameterMacros.h describes.

#include "CoreMinimal.h"
#include "RHIDefinitions.h"
#include "ShaderCore.h"
#include "Vulkan/SpirvReflection.h"

#include <memory>

class FShaderType;
class FShaderParametersMetadata;

struct FShaderCompilerError
{
	FString ErrorVirtualFilePath; // "/TessarvaneShaders/Private/X.usf"
	FString ErrorFilePath;        // the real file; empty for built-in files and unmapped paths
	FString ErrorLineString;      // "12"; empty when the error concerns no line
	FString StrippedErrorMessage;

	int32 GetLine() const;
	// "/TessarvaneShaders/Private/X.usf(12): 'foo' : unknown variable"
	FString GetErrorString() const;
};

struct FShaderCompileOutput
{
	bool bSucceeded = false;
	TArray<FShaderCompilerError> Errors;
	TArray<uint32> Code; // SPIR-V words
	TvSpirv::FModule Reflection;

	// Every error on its own line.
	FString GetErrorText() const;
};

struct FShaderCompileInput
{
	FString VirtualSourceFilePath;
	FString EntryPointName;
	EShaderFrequency Frequency = SF_Compute;
	FShaderCompilerEnvironment Environment;
	// When set, the compiled code is checked against it.
	const FShaderParametersMetadata* Parameters = nullptr;
};

namespace TvShaderCompiler
{
// Compiles the type's source the first time it is asked for, then answers the kept result.
// A failure is logged once ("[LogShaders] Error: ...") and kept too. Thread-safe.
std::shared_ptr<const FShaderCompileOutput> CompileShaderType(const FShaderType& Type);

// Compiles now, without the cache.
FShaderCompileOutput Compile(const FShaderCompileInput& Input);

// Forgets every compiled shader (sources changed on disk, or tests).
void ResetShaderCompilerCache();

// A file that exists only in memory, found under its virtual path before any mapping.
void AddVirtualShaderFile(const FString& VirtualPath, const FString& Contents);

// Reads a source by virtual path. OutRealPath is the file it came from (empty for built-in files).
bool LoadShaderSource(const FString& VirtualPath, FString& OutContents, FString& OutRealPath, FString& OutError);
}
