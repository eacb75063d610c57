/*
 * Registers the shader module, whose startup maps a virtual shader path so that the shader classes
 * can find their sources.
 */
#include "TessarvaneShaders.h"

#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "Modules/ShaderDirectoryMappings.h"

void FTessarvaneShadersModule::MapShaderDirectory()
{
	const FString ShaderDirectory = FPaths::Combine(FPaths::ProjectDir(), TEXT("Shaders"));
	AddShaderSourceDirectoryMapping(TEXT("/TessarvaneShaders"), ShaderDirectory);
}

IMPLEMENT_MODULE(FTessarvaneShadersModule, TessarvaneShaders);
