/*
 * Exercises the shader compiler from source lookup to a refused render pass. Shader types
 * registered by the test support are compiled through the cache, while sources built in memory are
 * added as virtual files and compiled directly from an FShaderCompileInput. The checks cover
 * result sharing, error locations, include paths, and agreement between a source's bindings and
 * its parameter structure. The last test needs the device and runs a failing shader through the
 * render graph.
 */
#include "RenderTestSupport.h"

#include "Modules/ShaderDirectoryMappings.h"
#include "ShaderCompiler.h"

namespace
{
class ShaderCompiler : public FRenderTest
{
};

// Turns a test shader's file name into its path on disk by way of the virtual directory mapping,
// for comparison with the path an error reports.
FString RealTestShader(const TCHAR* File)
{
	return GetShaderSourceFilePath(FString(TestShaderDirectory) / TEXT("Private") / File);
}

TEST_F(ShaderCompiler, CompilesOnFirstUseAndKeepsTheResult)
{
	// Empties the cache so that the first request has to compile, whatever earlier tests asked
	// for.
	TvShaderCompiler::ResetShaderCompilerCache();
	const std::shared_ptr<const FShaderCompileOutput> First =
		TvShaderCompiler::CompileShaderType(FTvTestAddConstantCS::GetStaticType());
	ASSERT_TRUE(First->bSucceeded) << First->GetErrorText();
	// A SPIR-V header is five words long, so more than five means at least one instruction follows
	// it.
	EXPECT_GT(First->Code.Num(), 5);
	EXPECT_EQ(First->Code[0], 0x07230203u); // the SPIR-V magic number
	EXPECT_EQ(First->Reflection.EntryPoint, TEXT("AddConstantCS"));

	// Compares addresses, not contents: the second request must hand back the same cached object.
	EXPECT_EQ(TvShaderCompiler::CompileShaderType(FTvTestAddConstantCS::GetStaticType()).get(), First.get());
	// Two entry points of one file are two shaders.
	const auto InPlace = TvShaderCompiler::CompileShaderType(FTvTestAddInPlaceCS::GetStaticType());
	ASSERT_TRUE(InPlace->bSucceeded) << InPlace->GetErrorText();
	EXPECT_NE(InPlace.get(), First.get());

	TvShaderCompiler::ResetShaderCompilerCache();
	const auto Again = TvShaderCompiler::CompileShaderType(FTvTestAddConstantCS::GetStaticType());
	// First still owns the old output, so its address cannot have been reused and a different
	// pointer proves a new compile. The code itself must come out equal.
	EXPECT_NE(Again.get(), First.get());
	EXPECT_EQ(Again->Code, First->Code);
}

TEST_F(ShaderCompiler, ErrorsNameFileLineAndMessage)
{
	// The second case has its error in an included file, so the location must name the .ush and
	// its own line, not the shader that includes it.
	struct FCase
	{
		const FShaderType* Type;
		const TCHAR* File;      // where the error is
		const TCHAR* Line;
		const TCHAR* MessagePart;
	};
	const FCase Cases[] = {
		{&FTvTestBrokenCS::GetStaticType(), TEXT("Broken.usf"), TEXT("6"), TEXT("UndefinedValue")},
		{&FTvTestBrokenIncludeCS::GetStaticType(), TEXT("BrokenInclude.ush"), TEXT("3"), TEXT("MissingFactor")},
	};
	for (const FCase& C : Cases)
	{
		const auto Out = TvShaderCompiler::CompileShaderType(*C.Type);
		EXPECT_FALSE(Out->bSucceeded) << C.File;
		EXPECT_TRUE(Out->Code.IsEmpty());
		// Guards the access to the first error, the one whose location and text are checked.
		ASSERT_FALSE(Out->Errors.IsEmpty()) << C.File;
		const FShaderCompilerError& E = Out->Errors[0];
		EXPECT_EQ(E.ErrorVirtualFilePath, FString(TestShaderDirectory) / TEXT("Private") / C.File);
		// An error carries two paths: the virtual one, and the file on disk it maps to.
		EXPECT_EQ(E.ErrorFilePath, RealTestShader(C.File));
		EXPECT_TRUE(E.ErrorFilePath.EndsWith(FString(TEXT("Tests/Platform/Render/Shaders/Private/")) + C.File))
			<< E.ErrorFilePath;
		EXPECT_EQ(E.ErrorLineString, C.Line);
		EXPECT_EQ(E.GetLine(), FCString::Atoi(C.Line));
		EXPECT_TRUE(E.StrippedErrorMessage.Contains(C.MessagePart)) << E.StrippedErrorMessage;
		// The full text starts with path and line, for example
		// "/TessarvaneRenderTests/Private/Broken.usf(6): ".
		EXPECT_TRUE(E.GetErrorString().StartsWith(E.ErrorVirtualFilePath + "(" + C.Line + "): ")) << E.GetErrorString();
	}
}

TEST_F(ShaderCompiler, MissingAndUnmappedSourcesAreErrors)
{
	const auto Missing = TvShaderCompiler::CompileShaderType(FTvTestMissingCS::GetStaticType());
	EXPECT_FALSE(Missing->bSucceeded);
	// A source that cannot be read gives a single error naming the file, in a normal failed
	// output.
	ASSERT_EQ(Missing->Errors.Num(), 1);
	EXPECT_TRUE(Missing->Errors[0].StrippedErrorMessage.Contains(TEXT("cannot read"))) << Missing->GetErrorText();
	EXPECT_TRUE(Missing->Errors[0].StrippedErrorMessage.Contains(TEXT("DoesNotExist.usf")));

	FShaderCompileInput Input;
	// No mapping covers this first directory, so the failure comes before any file is looked for
	// and has its own message. The input path is still reported as the place of the error.
	Input.VirtualSourceFilePath = TEXT("/NoSuchVirtualDirectory/Private/X.usf");
	Input.EntryPointName = TEXT("MainCS");
	const FShaderCompileOutput Unmapped = TvShaderCompiler::Compile(Input);
	EXPECT_FALSE(Unmapped.bSucceeded);
	ASSERT_EQ(Unmapped.Errors.Num(), 1);
	EXPECT_TRUE(Unmapped.Errors[0].StrippedErrorMessage.Contains(TEXT("no shader directory mapping")));
	EXPECT_EQ(Unmapped.Errors[0].ErrorVirtualFilePath, Input.VirtualSourceFilePath);
}

TEST_F(ShaderCompiler, IncludesResolveVirtualAndRelativePaths)
{
	// The relative include must drop the ".." step: "Sub/../Sub/Inner.ush", seen from
	// /TvCompilerTest/Private, is Sub/Inner.ush, the name registered here. Neither source defines
	// PI, so the body also relies on the engine include that comes before it.
	TvShaderCompiler::AddVirtualShaderFile(TEXT("/TvCompilerTest/Private/Sub/Inner.ush"),
	                                       TEXT("float4 InnerValue() { return float4(PI, 0, 0, 1); }\n"));
	TvShaderCompiler::AddVirtualShaderFile(
		TEXT("/TvCompilerTest/Private/Includes.usf"),
		TEXT("#include \"/Engine/Private/Common.ush\"\n#include \"Sub/../Sub/Inner.ush\"\n"
		     "RWTexture2D<float4> Output : register(u0);\n"
		     "[numthreads(8, 8, 1)] void MainCS(uint3 Id : SV_DispatchThreadID) { Output[Id.xy] = InnerValue(); }\n"));
	FShaderCompileInput Input;
	Input.VirtualSourceFilePath = TEXT("/TvCompilerTest/Private/Includes.usf");
	Input.EntryPointName = TEXT("MainCS");
	// Gives the compiler the structure to check the bindings against; its one member is Output,
	// which the source puts at u0.
	Input.Parameters = FTvTestOutputParameters::FTypeInfo::GetStructMetadata();
	const FShaderCompileOutput Out = TvShaderCompiler::Compile(Input);
	EXPECT_TRUE(Out.bSucceeded) << Out.GetErrorText();
}

// Each source breaks the binding convention one way against FTvTestAddConstantCS::FParameters.
TEST_F(ShaderCompiler, BindingConventionIsChecked)
{
	// The same body follows the declarations of each case, so the cases differ only in how they
	// declare what it uses. It reads both textures and the four constants.
	const TCHAR* const Body = TEXT("[numthreads(8, 8, 1)] void MainCS(uint3 Id : SV_DispatchThreadID)\n"
	                               "{ Output[Id.xy] = Input[Id.xy] * Scale + Bias + float4(Offset, Width, 0); }\n");
	struct FCase
	{
		const char* What;
		const TCHAR* Declarations;
		// For a failing case, a piece of text that must appear in the output's error text.
		const TCHAR* ErrorPart; // null: compiles
	};
	// Reordered constants compile, so constants are matched by name and not by position, whereas a
	// wrong type, an unknown name or a wrong register fails. Two cases use a macro to keep the
	// shared body valid HLSL: "Input" becomes "Source", and "Scale" becomes "(Scale + Extra)",
	// which puts Extra to use. Only the binding check is then left to object.
	const FCase Cases[] = {
		{"as documented", TEXT("Texture2D<float4> Input : register(t0); RWTexture2D<float4> Output : register(u0);\n"
		                       "float Scale; float2 Offset; int Width; float4 Bias;\n"),
		 nullptr},
		{"constants in a b0 cbuffer", TEXT("Texture2D<float4> Input : register(t0); RWTexture2D<float4> Output : register(u0);\n"
		                                   "cbuffer Parameters : register(b0) { float Scale; float2 Offset; int Width; float4 Bias; };\n"),
		 nullptr},
		{"UAV at the wrong register", TEXT("Texture2D<float4> Input : register(t0); RWTexture2D<float4> Output : register(u1);\n"
		                                   "float Scale; float2 Offset; int Width; float4 Bias;\n"),
		 TEXT("register u1")},
		{"SRV under another name", TEXT("Texture2D<float4> Source : register(t0); RWTexture2D<float4> Output : register(u0);\n"
		                                "#define Input Source\nfloat Scale; float2 Offset; int Width; float4 Bias;\n"),
		 TEXT("'Source'")},
		{"constants in another order", TEXT("Texture2D<float4> Input : register(t0); RWTexture2D<float4> Output : register(u0);\n"
		                                    "float4 Bias; float2 Offset; int Width; float Scale;\n"),
		 nullptr},
		{"constant of another type", TEXT("Texture2D<float4> Input : register(t0); RWTexture2D<float4> Output : register(u0);\n"
		                                  "int Scale; float2 Offset; int Width; float4 Bias;\n"),
		 TEXT("'Scale' is int in the source but float")},
		{"constant the structure lacks", TEXT("Texture2D<float4> Input : register(t0); RWTexture2D<float4> Output : register(u0);\n"
		                                      "float Scale; float2 Offset; int Width; float4 Bias; float Extra;\n"
		                                      "#define Scale (Scale + Extra)\n"),
		 TEXT("'Extra' is not a SHADER_PARAMETER")},
		{"constant buffer off b0", TEXT("Texture2D<float4> Input : register(t0); RWTexture2D<float4> Output : register(u0);\n"
		                                "cbuffer Other : register(b1) { float Scale; float2 Offset; int Width; float4 Bias; };\n"),
		 TEXT("not at b0")},
	};
	int32 Index = 0;
	for (const FCase& C : Cases)
	{
		// A path of its own per case (Convention0.usf, Convention1.usf and so on), so no case
		// replaces another's source and an error can be traced to its case.
		const FString Path = FString::Printf(TEXT("/TvCompilerTest/Private/Convention%d.usf"), Index++);
		TvShaderCompiler::AddVirtualShaderFile(Path, FString(C.Declarations) + Body);
		FShaderCompileInput Input;
		Input.VirtualSourceFilePath = Path;
		Input.EntryPointName = TEXT("MainCS");
		Input.Parameters = FTvTestAddConstantCS::FParameters::FTypeInfo::GetStructMetadata();
		const FShaderCompileOutput Out = TvShaderCompiler::Compile(Input);
		if (!C.ErrorPart)
		{
			EXPECT_TRUE(Out.bSucceeded) << C.What << ": " << Out.GetErrorText();
			continue;
		}
		EXPECT_FALSE(Out.bSucceeded) << C.What;
		EXPECT_TRUE(Out.GetErrorText().Contains(C.ErrorPart)) << C.What << ": " << Out.GetErrorText();
		ASSERT_FALSE(Out.Errors.IsEmpty()) << C.What;
		// Binding errors must point at the shader source, as ordinary compile errors do.
		EXPECT_EQ(Out.Errors[0].ErrorVirtualFilePath, Path) << C.What;
	}
}

TEST_F(ShaderCompiler, AFailedShaderIsLoggedOnceAndRefusesItsPasses)
{
	RequireDevice();
	// A failure cached by an earlier test would not be logged again, so the compile has to happen
	// here, with the log emptied just before.
	TvShaderCompiler::ResetShaderCompilerCache();
	FLogCapture::Get().Clear();
	// The grey fill is what the target must still hold at the end; a pass that ran would probably
	// change it.
	UTextureRenderTarget2D* Target = MakeFloatTarget(8, 8, FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
	for (int32 Frame = 0; Frame < 2; ++Frame)
		ENQUEUE_RENDER_COMMAND(BrokenPass)([Texture = FTextureRHIRef(RHIOf(Target))](FRHICommandListImmediate& RHICmdList) {
			// Each of the two frames builds a graph of its own, so the shader is requested twice
			// while it is compiled and logged only once.
			FRDGBuilder GraphBuilder(RHICmdList);
			FRDGTextureRef Out = GraphBuilder.RegisterExternalTexture(CreateRenderTarget(Texture, TEXT("Out")));
			auto* Parameters = GraphBuilder.AllocParameters<FTvTestBrokenCS::FParameters>();
			Parameters->Output = GraphBuilder.CreateUAV(Out);
			TShaderMapRef<FTvTestBrokenCS> Shader(GetGlobalShaderMap(GMaxRHIFeatureLevel));
			FComputeShaderUtils::AddPass(GraphBuilder, RDG_EVENT_NAME("Broken"), ERDGPassFlags::Compute, Shader,
			                             Parameters, FIntVector(1, 1, 1));
			GraphBuilder.Execute();
		});
	// Counts only lines of the shader category that name this type, so unrelated output does not
	// matter.
	int32 CompileErrors = 0;
	for (const FLogLine& Line : FLogCapture::Get().GetLines())
		if (Line.Category == TEXT("LogShaders") && Line.Message.Contains(TEXT("FTvTestBrokenCS"))) ++CompileErrors;
	EXPECT_EQ(CompileErrors, 1);
	const TArray<FRenderLogEntry> Rejected = FRenderPassLog::Get().GetEntries(ERenderLogKind::PassRejected);
	// The error is logged once, but the refusal is recorded for both frames, and its message
	// carries the source location from the compile.
	ASSERT_EQ(Rejected.Num(), 2);
	EXPECT_TRUE(Rejected[0].Message.Contains(TEXT("Broken.usf(6)"))) << Rejected[0].Message;
	// Nothing was dispatched, and the pixels below confirm that the target kept its fill.
	EXPECT_TRUE(FRenderPassLog::Get().GetEntries(ERenderLogKind::ComputePass).IsEmpty());
	for (const FLinearColor& C : TvRenderTesting::ReadTexturePixels(Target)) ExpectColorNear(C, FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
}
}
