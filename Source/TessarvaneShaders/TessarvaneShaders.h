#pragma once
#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class FTessarvaneShadersModule : public IModuleInterface
{
public:
	void StartupModule() override { MapShaderDirectory(); }

	// Maps "/TessarvaneShaders" onto the project's "Shaders" folder, where the shader
	// compiler reads the sources from.
	void MapShaderDirectory();
};
