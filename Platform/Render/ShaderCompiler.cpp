/*
 * Turns HLSL source into SPIR-V with shaderc, reflects the result and checks its bindings against
 * the shader's parameter structure. CompileShaderType looks in the cache first; on a miss it
 * builds an input from the type and hands it to Compile, which can also be called directly.
 * Compile reads the top-level source through LoadShaderSource, and shaderc reads each include
 * through the same function by way of a callback. The compiler handle, in-memory files and cache
 * live in one shared state under one mutex. That mutex is not recursive and LoadShaderSource takes
 * it, so it must not be held while a shader compiles.
 */
#include "ShaderCompiler.h"

#include "GlobalShader.h"
#include "Misc/FileHelper.h"
#include "Modules/ShaderDirectoryMappings.h"
#include "RenderLogs.h"
#include "ShaderParameterMacros.h"

#include <shaderc/shaderc.h>

#include <cstring>
#include <map>
#include <mutex>
#include <regex>
#include <string>

namespace
{
const char* const PlatformUsh = R"(// Built into the render layer: nothing platform-specific is needed on Vulkan.
#ifndef TESSARVANE_PLATFORM_USH
#define TESSARVANE_PLATFORM_USH
#endif
)";

// Its include goes through ResolveIncludeCallback like one in a shader source, so Platform.ush has
// to be found under exactly this virtual path.
const char* const CommonUsh = R"(// Built into the render layer.
#ifndef TESSARVANE_COMMON_USH
#define TESSARVANE_COMMON_USH
#include "/Engine/Public/Platform.ush"
#define PI 3.1415926535897932f
#endif
)";

// Lock guards the other three fields. VirtualFiles is keyed by lower-cased path. Cache is keyed by
// the address of the shader type, so a type must stay alive as long as its entry.
struct FCompilerState
{
	std::mutex Lock;
	shaderc_compiler_t Compiler = nullptr;
	std::map<std::string, std::string> VirtualFiles;
	std::map<const FShaderType*, std::shared_ptr<const FShaderCompileOutput>> Cache;

	// Writes the paths straight into the map without Key, so they must be spelled in lower case
	// here or lookups would miss them.
	FCompilerState()
	{
		VirtualFiles["/engine/public/platform.ush"] = PlatformUsh;
		VirtualFiles["/engine/private/common.ush"] = CommonUsh;
	}
};

// The object is never deleted, so it stays usable while other statics are destroyed at exit.
// Initialising a function-local static also makes a concurrent first call construct it once.
FCompilerState& State()
{
	static FCompilerState* S = new FCompilerState; // render work may compile until exit
	return *S;
}

// Makes lookups of in-memory files ignore case. Paths that go on to the directory mappings keep
// their spelling.
std::string Key(const FString& VirtualPath) { return VirtualPath.ToLower().ToStdString(); }

// Joins a relative include with the directory of the file that includes it and folds "." and "..".
FString ResolveInclude(const FString& Requested, const FString& Includer)
{
	// For example, "../Common.ush" included from "/Engine/Private/X.usf" becomes
	// "/Engine/Private/../Common.ush" and folds to "/Engine/Common.ush". A path that starts with
	// "/" skips the join but is folded too.
	FString Path = Requested;
	if (!Path.StartsWith(TEXT("/")))
	{
		int32 Slash = INDEX_NONE;
		Includer.FindLastChar('/', Slash);
		Path = (Slash == INDEX_NONE ? FString() : Includer.Left(Slash)) + "/" + Requested;
	}
	TArray<FString> Parts;
	// Empty parts are dropped, so doubled slashes collapse; the leading slash is put back when the
	// parts are joined.
	Path.ParseIntoArray(Parts, TEXT("/"), true);
	TArray<FString> Out;
	for (const FString& P : Parts)
	{
		if (P == TEXT(".")) continue;
		if (P == TEXT(".."))
		{
			// A ".." at the root is ignored: "/../A.ush" gives "/A.ush".
			if (!Out.IsEmpty()) Out.Pop();
			continue;
		}
		Out.Add(P);
	}
	return "/" + FString::Join(Out, TEXT("/"));
}

// Lives on Compile's stack for one compilation. RealByVirtual uses the exact names given to
// shaderc, not lower-cased ones, because ParseMessages looks up the names that come back in error
// messages.
struct FIncludeContext
{
	TArray<FString> RealPaths; // virtual path -> real path pairs, for error reports
	std::map<std::string, FString> RealByVirtual;
};

// Owns the text that Result points into. It must stay at one address, unmodified, from the
// callback's return until ReleaseIncludeCallback.
struct FIncludeResult
{
	shaderc_include_result Result{};
	std::string Name;
	std::string Content;
};

// shaderc calls this on the compiling thread for each include. The load takes the state's lock, so
// a caller that held it across the compilation would deadlock here.
shaderc_include_result* ResolveIncludeCallback(void* UserData, const char* RequestedSource, int /*Type*/,
                                               const char* RequestingSource, size_t /*Depth*/)
{
	FIncludeContext* Context = static_cast<FIncludeContext*>(UserData);
	FIncludeResult* R = new FIncludeResult;
	const FString Virtual = ResolveInclude(FString(RequestedSource), FString(RequestingSource));
	FString Contents, Real, Error;
	if (TvShaderCompiler::LoadShaderSource(Virtual, Contents, Real, Error))
	{
		// The resolved path becomes the file's name, so relative includes inside it resolve
		// against its own directory and its errors can be traced to a real file.
		R->Name = Virtual.ToStdString();
		R->Content = Contents.ToStdString();
		Context->RealByVirtual[R->Name] = Real;
	}
	else
	{
		// An empty name tells shaderc the include failed; the content is the reason.
		R->Content = Error.ToStdString();
	}
	// The pointers are taken only after both strings have their final value, since a later
	// assignment could move their buffers.
	R->Result.source_name = R->Name.c_str();
	R->Result.source_name_length = R->Name.size();
	R->Result.content = R->Content.c_str();
	R->Result.content_length = R->Content.size();
	R->Result.user_data = R;
	return &R->Result;
}

// user_data leads back to the owning FIncludeResult; deleting that frees the result and both
// strings together.
void ReleaseIncludeCallback(void* /*UserData*/, shaderc_include_result* Result)
{
	delete static_cast<FIncludeResult*>(Result->user_data);
}

// Any frequency other than vertex and pixel is compiled as a compute shader.
shaderc_shader_kind KindOf(EShaderFrequency Frequency)
{
	switch (Frequency)
	{
	case SF_Vertex: return shaderc_vertex_shader;
	case SF_Pixel: return shaderc_fragment_shader;
	default: return shaderc_compute_shader;
	}
}

// Splits shaderc's text into lines and turns each error line into an entry. Warnings are dropped.
// Lines of another shape are kept aside and used only when no error was recognised.
void ParseMessages(const std::string& Text, const FIncludeContext& Context, TArray<FShaderCompilerError>& Out)
{
	// The line "/A/X.usf:12: error: 'foo' : unknown variable" yields the path "/A/X.usf", the line
	// "12" and the message "'foo' : unknown variable". The first group is greedy, so a path may
	// itself contain colons.
	static const std::regex Line(R"(^(.*):([0-9]+): (error|warning): (.*)$)");
	TArray<FString> Unmatched;
	size_t Start = 0;
	while (Start < Text.size())
	{
		size_t End = Text.find('\n', Start);
		// The last line may have no newline; it then runs to the end of the text, and Start moves
		// past the end to stop the loop.
		if (End == std::string::npos) End = Text.size();
		const std::string L = Text.substr(Start, End - Start);
		Start = End + 1;
		if (L.empty()) continue;
		std::smatch M;
		if (std::regex_match(L, M, Line))
		{
			if (M[3] != "error") continue;
			FShaderCompilerError& E = Out.AddDefaulted_GetRef();
			E.ErrorVirtualFilePath = FString(M[1].str());
			auto Real = Context.RealByVirtual.find(M[1].str());
			if (Real != Context.RealByVirtual.end()) E.ErrorFilePath = Real->second;
			E.ErrorLineString = FString(M[2].str());
			E.StrippedErrorMessage = FString(M[4].str());
		}
		else
			Unmatched.Add(FString(L));
	}
	// Once a located error exists, remaining lines such as a closing summary add nothing. Without
	// one they are the only explanation there is, so each becomes an error with no file or line.
	if (Out.IsEmpty())
		for (const FString& U : Unmatched)
		{
			FShaderCompilerError& E = Out.AddDefaulted_GetRef();
			E.StrippedErrorMessage = U;
		}
}

// Gives the HLSL spelling of a type for comparison and messages. The table is indexed by the
// enum's value, so its rows must follow the order of EScalarType.
const TCHAR* TypeName(TvSpirv::EScalarType T, uint32 Components)
{
	static const TCHAR* Names[3][4] = {{"int", "int2", "int3", "int4"},
	                                   {"uint", "uint2", "uint3", "uint4"},
	                                   {"float", "float2", "float3", "float4"}};
	if (T == TvSpirv::EScalarType::Other || Components < 1 || Components > 4) return TEXT("an unsupported type");
	return Names[static_cast<int>(T)][Components - 1];
}

// Checks what the code declares against the parameter structure, as ShaderParameterMacros.h
// describes; every difference becomes an error of the top-level file.
void CheckBindings(const FShaderCompileInput& Input, const FString& RealPath, FShaderCompileOutput& Out)
{
	const FShaderParametersMetadata* P = Input.Parameters;
	// Reflection gives no source line here, so ErrorLineString stays empty and the error prints
	// with the path alone.
	auto Fail = [&](const FString& Message) {
		FShaderCompilerError& E = Out.Errors.AddDefaulted_GetRef();
		E.ErrorVirtualFilePath = Input.VirtualSourceFilePath;
		E.ErrorFilePath = RealPath;
		E.StrippedErrorMessage = Message;
	};
	const FString StructName = P ? P->GetStructTypeName() : FString(TEXT("FParameters"));
	for (const TvSpirv::FResource& R : Out.Reflection.Resources)
	{
		// Checked first because the binding ranges below have a meaning only within set 0.
		if (R.Set != 0)
		{
			Fail(FString::Printf(TEXT("'%s' is in descriptor space %u; the render layer binds space 0 only"), *R.Name,
			                     R.Set));
			continue;
		}
		if (R.Kind == TvSpirv::EResourceKind::Unsupported)
		{
			Fail(FString::Printf(TEXT("'%s' is a kind of resource the render layer does not bind (it binds Texture2D, "
			                          "RWTexture2D, SamplerState and constants)"),
			                     *R.Name));
			continue;
		}
		// A shader type without a structure passes only if its code declares no resources at all.
		if (!P)
		{
			Fail(FString::Printf(TEXT("'%s' is declared, but the shader type has no parameter structure"), *R.Name));
			continue;
		}
		if (R.Kind == TvSpirv::EResourceKind::UniformBlock)
		{
			if (R.Binding != TvShaderBindings::ConstantBufferBinding)
			{
				Fail(FString::Printf(TEXT("constant buffer '%s' is not at b0; every constant goes into the one buffer at "
				                          "b0"),
				                     *R.Name));
				continue;
			}
			// Walks the constants of the code, not those of the structure, so a structure member
			// that the source does not declare raises no error.
			for (const TvSpirv::FBlockMember& M : R.Members)
			{
				const FShaderParameterMember* Member = P->FindMember(M.Name);
				if (!Member || Member->Kind != EShaderParameterKind::Constant)
				{
					Fail(FString::Printf(TEXT("constant '%s' is not a SHADER_PARAMETER of %s"), *M.Name, *StructName));
					continue;
				}
				// The cast needs EShaderConstantBaseType and EScalarType to number int, uint and
				// float alike; reordering one enum alone would make this comparison wrong.
				const TCHAR* Expected = TypeName(static_cast<TvSpirv::EScalarType>(Member->BaseType),
				                                 Member->NumComponents);
				const TCHAR* Found = TypeName(M.Type, M.NumComponents);
				if (std::strcmp(Expected, Found) != 0)
					Fail(FString::Printf(TEXT("constant '%s' is %s in the source but %s (%s) in %s"), *M.Name, Found,
					                     Expected, *Member->ShaderType, *StructName));
			}
			continue;
		}
		// Starts with the values for a sampled texture; storage images and samplers replace all
		// four below.
		TCHAR Class = 't';
		uint32 Base = TvShaderBindings::SRVBase, Limit = TvShaderBindings::MaxSRVs;
		const TCHAR* What = TEXT("texture");
		if (R.Kind == TvSpirv::EResourceKind::StorageImage)
		{
			Class = 'u';
			Base = TvShaderBindings::UAVBase;
			Limit = TvShaderBindings::MaxUAVs;
			What = TEXT("unordered-access view");
		}
		else if (R.Kind == TvSpirv::EResourceKind::Sampler)
		{
			Class = 's';
			Base = TvShaderBindings::SamplerBase;
			Limit = TvShaderBindings::MaxSamplers;
			What = TEXT("sampler");
		}
		// Textures own bindings 16 to 47, so one at 50 is refused even though 50 is a valid place
		// for a UAV. Passing this test also keeps the unsigned subtraction below from wrapping.
		if (R.Binding < Base || R.Binding >= Base + Limit)
		{
			Fail(FString::Printf(TEXT("%s '%s' has no %c register of the convention; declare it ': register(%c<n>)' "
			                          "with n its place among the %ss of %s"),
			                     What, *R.Name, Class, Class, What, *StructName));
			continue;
		}
		// Undoes the binding base that Compile set: a texture at binding 19 is register t3.
		const int32 Register = static_cast<int32>(R.Binding - Base);
		// Looks up by register and then compares names, so two textures declared at each other's
		// registers give two errors instead of being bound the wrong way round.
		const FShaderParameterMember* Member = P->FindByRegister(Class, Register);
		if (!Member)
			Fail(FString::Printf(TEXT("register %c%d holds %s '%s', but %s has no %s there"), Class, Register, What,
			                     *R.Name, *StructName, What));
		else if (!Member->Name.Equals(R.Name, ESearchCase::CaseSensitive))
			Fail(FString::Printf(TEXT("register %c%d holds '%s', but the member of %s at %c%d is '%s'"), Class,
			                     Register, *R.Name, *StructName, Class, Register, *Member->Name));
	}
}
}

// Answers 0 when the error concerns no line.
int32 FShaderCompilerError::GetLine() const { return ErrorLineString.IsEmpty() ? 0 : FCString::Atoi(*ErrorLineString); }

FString FShaderCompilerError::GetErrorString() const
{
	FString Where = ErrorVirtualFilePath;
	if (!ErrorLineString.IsEmpty()) Where += "(" + ErrorLineString + ")";
	return Where.IsEmpty() ? StrippedErrorMessage : Where + ": " + StrippedErrorMessage;
}

FString FShaderCompileOutput::GetErrorText() const
{
	FString Text;
	// The newline goes before every error but the first, so the text does not end in one.
	for (const FShaderCompilerError& E : Errors) Text += (Text.IsEmpty() ? "" : "\n") + E.GetErrorString();
	return Text;
}

namespace TvShaderCompiler
{
// Replaces a file already registered under the path. Shaders compiled earlier stay in the cache,
// so call ResetShaderCompilerCache for the new text to reach them.
void AddVirtualShaderFile(const FString& VirtualPath, const FString& Contents)
{
	FCompilerState& S = State();
	std::lock_guard<std::mutex> Guard(S.Lock);
	S.VirtualFiles[Key(VirtualPath)] = Contents.ToStdString();
}

// In-memory files win over the directory mappings. On failure it answers false with the reason in
// OutError and leaves OutRealPath empty.
bool LoadShaderSource(const FString& VirtualPath, FString& OutContents, FString& OutRealPath, FString& OutError)
{
	OutRealPath.Reset();
	{
		// The inner scope releases the lock before the disk is read, so a slow file does not hold
		// up other threads.
		FCompilerState& S = State();
		std::lock_guard<std::mutex> Guard(S.Lock);
		auto It = S.VirtualFiles.find(Key(VirtualPath));
		if (It != S.VirtualFiles.end())
		{
			OutContents = FString(It->second);
			return true;
		}
	}
	const FString Real = GetShaderSourceFilePath(VirtualPath);
	if (Real.IsEmpty())
	{
		OutError = FString::Printf(TEXT("no shader directory mapping covers \"%s\" (a module maps its virtual "
		                                "directory at start-up)"),
		                           *VirtualPath);
		return false;
	}
	if (!FFileHelper::LoadFileToString(OutContents, *Real))
	{
		OutError = FString::Printf(TEXT("cannot read \"%s\" (the file of \"%s\")"), *Real, *VirtualPath);
		return false;
	}
	OutRealPath = Real;
	return true;
}

// Goes through load, compile, reflect and check, and stops at the first step that fails. Each
// early return leaves bSucceeded false with at least one error recorded or the reflection's
// message.
FShaderCompileOutput Compile(const FShaderCompileInput& Input)
{
	FShaderCompileOutput Out;
	FString Source, RealPath, Error;
	if (!LoadShaderSource(Input.VirtualSourceFilePath, Source, RealPath, Error))
	{
		FShaderCompilerError& E = Out.Errors.AddDefaulted_GetRef();
		E.ErrorVirtualFilePath = Input.VirtualSourceFilePath;
		E.StrippedErrorMessage = Error;
		return Out;
	}

	FCompilerState& S = State();
	shaderc_compiler_t Compiler;
	{
		// The lock covers only the creation of the shared compiler; it must be free again before
		// compilation starts, because includes take it.
		std::lock_guard<std::mutex> Guard(S.Lock);
		if (!S.Compiler) S.Compiler = shaderc_compiler_initialize(); // kept until exit
		Compiler = S.Compiler;
	}
	FIncludeContext Context;
	// The top-level file never passes through the include callback, so its real path is entered
	// here for ParseMessages to find.
	Context.RealByVirtual[Input.VirtualSourceFilePath.ToStdString()] = RealPath;

	shaderc_compile_options_t Options = shaderc_compile_options_initialize();
	shaderc_compile_options_set_source_language(Options, shaderc_source_language_hlsl);
	shaderc_compile_options_set_target_env(Options, shaderc_target_env_vulkan, shaderc_env_version_vulkan_1_1);
	shaderc_compile_options_set_optimization_level(Options, shaderc_optimization_level_zero);
	shaderc_compile_options_set_hlsl_io_mapping(Options, true);
	// Lays out constants by HLSL packing rules, the same rules by which FShaderParametersMetadata
	// computes its offsets.
	shaderc_compile_options_set_hlsl_offsets(Options, true);
	// Gives a binding to resources declared without a register, such as the buffer that holds
	// plain global constants.
	shaderc_compile_options_set_auto_bind_uniforms(Options, true);
	// For HLSL the base is added to the register number: b0 stays at 0, t2 goes to 18, u1 to 49
	// and s0 to 80. CheckBindings subtracts the same constants, so both must change together.
	shaderc_compile_options_set_binding_base(Options, shaderc_uniform_kind_buffer, TvShaderBindings::ConstantBufferBinding);
	shaderc_compile_options_set_binding_base(Options, shaderc_uniform_kind_texture, TvShaderBindings::SRVBase);
	shaderc_compile_options_set_binding_base(Options, shaderc_uniform_kind_image, TvShaderBindings::UAVBase);
	shaderc_compile_options_set_binding_base(Options, shaderc_uniform_kind_unordered_access_view,
	                                         TvShaderBindings::UAVBase);
	shaderc_compile_options_set_binding_base(Options, shaderc_uniform_kind_sampler, TvShaderBindings::SamplerBase);
	// shaderc keeps only the address of Context, which must therefore outlive the compile call.
	shaderc_compile_options_set_include_callbacks(Options, &ResolveIncludeCallback, &ReleaseIncludeCallback, &Context);
	for (const auto& Define : Input.Environment.GetDefinitions())
		shaderc_compile_options_add_macro_definition(Options, *Define.Key, static_cast<size_t>(Define.Key.Len()),
		                                             *Define.Value, static_cast<size_t>(Define.Value.Len()));

	const std::string& Text = Source.ToStdString();
	const std::string Name = Input.VirtualSourceFilePath.ToStdString();
	const std::string Entry = Input.EntryPointName.ToStdString();
	shaderc_compilation_result_t Result = shaderc_compile_into_spv(
		Compiler, Text.c_str(), Text.size(), KindOf(Input.Frequency), Name.c_str(), Entry.c_str(), Options);
	shaderc_compile_options_release(Options);

	const shaderc_compilation_status Status = shaderc_result_get_compilation_status(Result);
	if (Status != shaderc_compilation_status_success)
	{
		// The message text belongs to Result, so it is parsed before the result is released.
		ParseMessages(shaderc_result_get_error_message(Result), Context, Out.Errors);
		// Reached when the text held no usable line, for instance only warnings; a failed
		// compilation still has to report something.
		if (Out.Errors.IsEmpty())
		{
			FShaderCompilerError& E = Out.Errors.AddDefaulted_GetRef();
			E.ErrorVirtualFilePath = Input.VirtualSourceFilePath;
			E.ErrorFilePath = RealPath;
			E.StrippedErrorMessage = FString::Printf(TEXT("compilation failed (shaderc status %d)"), static_cast<int>(Status));
		}
		shaderc_result_release(Result);
		return Out;
	}
	const size_t Bytes = shaderc_result_get_length(Result);
	// SPIR-V is a stream of 32-bit words, so the byte length divides evenly: 400 bytes become 100
	// words.
	Out.Code.SetNum(static_cast<int32>(Bytes / 4));
	std::memcpy(Out.Code.GetData(), shaderc_result_get_bytes(Result), Bytes);
	shaderc_result_release(Result);

	FString ReflectError;
	if (!TvSpirv::Reflect(Out.Code, Out.Reflection, ReflectError))
	{
		FShaderCompilerError& E = Out.Errors.AddDefaulted_GetRef();
		E.ErrorVirtualFilePath = Input.VirtualSourceFilePath;
		E.StrippedErrorMessage = ReflectError;
		return Out;
	}
	CheckBindings(Input, RealPath, Out);
	// The only place that sets success. When the binding check fails, Code and Reflection stay
	// filled, so callers must test bSucceeded and not whether there is code.
	Out.bSucceeded = Out.Errors.IsEmpty();
	return Out;
}

std::shared_ptr<const FShaderCompileOutput> CompileShaderType(const FShaderType& Type)
{
	FCompilerState& S = State();
	{
		// The lock is dropped after the lookup because Compile takes it again. Two threads can
		// therefore miss together and both compile the type.
		std::lock_guard<std::mutex> Guard(S.Lock);
		auto It = S.Cache.find(&Type);
		if (It != S.Cache.end()) return It->second;
	}
	FShaderCompileInput Input;
	Input.VirtualSourceFilePath = Type.GetShaderFilename();
	Input.EntryPointName = Type.GetFunctionName();
	Input.Frequency = Type.GetFrequency();
	Input.Parameters = Type.GetRootParametersMetadata();
	FGlobalShaderPermutationParameters Permutation;
	Permutation.ShaderTypeName = Type.GetFName();
	// The type adds its definitions to the environment here, before Compile passes them to the
	// preprocessor.
	Type.ModifyCompilationEnvironment(Permutation, Input.Environment);
	auto Output = std::make_shared<FShaderCompileOutput>(Compile(Input));
	if (!Output->bSucceeded)
		UE_LOG(LogShaders, Error, TEXT("Shader %s (%s, entry point %s) did not compile:\n%s"), Type.GetName(),
		       Type.GetShaderFilename(), Type.GetFunctionName(), *Output->GetErrorText());

	// Failed outputs are stored as well, so a broken shader is not compiled again until the cache
	// is reset.
	std::lock_guard<std::mutex> Guard(S.Lock);
	// emplace leaves an existing entry alone, so every thread gets the stored object and not its
	// own duplicate.
	auto Inserted = S.Cache.emplace(&Type, Output);
	return Inserted.first->second; // a concurrent first use may have won; both results are equal
}

void ResetShaderCompilerCache()
{
	FCompilerState& S = State();
	std::lock_guard<std::mutex> Guard(S.Lock);
	// Outputs that callers still hold stay alive through their shared pointers. In-memory files
	// and the compiler handle are kept.
	S.Cache.clear();
}
}
