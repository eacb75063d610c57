#pragma once
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

// Virtual shader directories ("/TessarvaneShaders") mapped onto real folders, for the
// render layer's shader compiler.
//
// A virtual directory must start with "/" and must not end in one, and the real folder
// must not be empty; other requests are ignored. Mapping a virtual directory that is
// already mapped keeps the first mapping (the engine refuses the second one). Virtual
// paths are compared ignoring letter case. In a shipping build shaders come
// precompiled, so the mapping request does nothing there.
void AddShaderSourceDirectoryMapping(const FString& VirtualShaderDirectory, const FString& RealShaderDirectory);

// Every mapping, virtual directory to real folder, in the order they were added.
TMap<FString, FString> GetAllShaderSourceDirectoryMappings();

// The real folder of a virtual directory; empty when it is not mapped.
FString FindShaderSourceDirectoryMapping(const FString& VirtualShaderDirectory);

// The real file behind a virtual shader path: "/TessarvaneShaders/Private/X.usf" gives
// "<real>/Private/X.usf". The longest mapped virtual directory that the path starts with
// wins; empty when none matches.
FString GetShaderSourceFilePath(const FString& VirtualFilePath);

// Forgets every mapping (for tests and a restarting host).
void ResetAllShaderSourceDirectoryMappings();
