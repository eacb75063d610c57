/*
 * Registers the shaders used by the render tests and prepares the environment they run in. The
 * global environment's SetUp runs before the first test, so validation is requested and the shader
 * directory mapped before a test opens a device through RequireDevice.
 */
#include "RenderTestSupport.h"

#include "Modules/ShaderDirectoryMappings.h"

#include <cstdlib>

IMPLEMENT_GLOBAL_SHADER(FTvTestAddConstantCS, "/TessarvaneRenderTests/Private/AddConstant.usf", "AddConstantCS",
                        SF_Compute);
IMPLEMENT_GLOBAL_SHADER(FTvTestAddInPlaceCS, "/TessarvaneRenderTests/Private/AddConstant.usf", "AddInPlaceCS",
                        SF_Compute);
IMPLEMENT_GLOBAL_SHADER(FTvTestBrokenCS, "/TessarvaneRenderTests/Private/Broken.usf", "BrokenCS", SF_Compute);
IMPLEMENT_GLOBAL_SHADER(FTvTestBrokenIncludeCS, "/TessarvaneRenderTests/Private/BrokenInclude.usf", "BrokenIncludeCS",
                        SF_Compute);
// The file name says there is no such source; registering the shader here doesn't need the file to
// be read.
IMPLEMENT_GLOBAL_SHADER(FTvTestMissingCS, "/TessarvaneRenderTests/Private/DoesNotExist.usf", "MainCS", SF_Compute);
IMPLEMENT_GLOBAL_SHADER(FTvTestFullscreenPS, "/TessarvaneRenderTests/Private/FullscreenTest.usf", "MainPS", SF_Pixel);

namespace
{
class FRenderTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		// Validation layers for every device these tests open, when installed.
		setenv("TESSARVANE_VULKAN_VALIDATION", "1", 0);
		// The variable overrides the source path compiled into the program, so the tests can run
		// against a tree elsewhere.
		const char* Source = std::getenv("TESSARVANE_SOURCE_DIR");
		const FString Root = Source ? FString(Source) : FString(TESSARVANE_SOURCE_DIR);
		AddShaderSourceDirectoryMapping(TestShaderDirectory, Root / TEXT("Tests/Platform/Render/Shaders"));
	}
};

::testing::Environment* const GRenderTestEnvironment = ::testing::AddGlobalTestEnvironment(new FRenderTestEnvironment);
}

// Can be called by every test, since later starts answer the first outcome. On failure the
// start-up error becomes the assertion's message.
void FRenderTest::RequireDevice() { ASSERT_TRUE(RHIInit()) << *GetRHIInitError(); }
