/*
 * Keeps the list of shader types and builds their shaders on demand. Each registration adds itself
 * to a shared list when constructed, and the type lookups walk that list. The global map
 * constructs a type's shader at the first GetShader call and returns the same object afterwards,
 * under a lock so that several threads may ask.
 */
#include "GlobalShader.h"

#include <map>
#include <mutex>

FShaderType::FShaderType(const TCHAR* InName, const TCHAR* InSourceFilename, const TCHAR* InFunctionName,
                         EShaderFrequency InFrequency, FGetMetadata InGetMetadata, FConstruct InConstruct,
                         FShouldCompile InShouldCompile, FModifyEnvironment InModifyEnvironment)
	: Name(InName), SourceFilename(InSourceFilename), FunctionName(InFunctionName), Frequency(InFrequency),
	  GetMetadata(InGetMetadata), Construct(InConstruct), ShouldCompile(InShouldCompile),
	  ModifyEnvironment(InModifyEnvironment)
{
}

FShaderType::~FShaderType() = default;

bool FShaderType::ShouldCompilePermutation(const FGlobalShaderPermutationParameters& Parameters) const
{
	// A type without a ShouldCompile function is compiled for every permutation.
	return !ShouldCompile || ShouldCompile(Parameters);
}

void FShaderType::ModifyCompilationEnvironment(const FGlobalShaderPermutationParameters& Parameters,
                                               FShaderCompilerEnvironment& OutEnvironment) const
{
	if (ModifyEnvironment) ModifyEnvironment(Parameters, OutEnvironment);
}

TArray<FShaderType*> FShaderType::GetAllTypes()
{
	TArray<FShaderType*> Out;
	// The types are fetched through the registrations at each call, so the result includes those
	// registered since the last one.
	for (const FShaderTypeRegistration* R : FShaderTypeRegistration::GetInstances()) Out.Add(&R->GetShaderType());
	return Out;
}

FShaderType* FShaderType::FindByName(const FString& TypeName)
{
	for (FShaderType* T : GetAllTypes())
		if (TypeName.Equals(T->GetName(), ESearchCase::CaseSensitive)) return T;
	return nullptr;
}

FShaderTypeRegistration::FShaderTypeRegistration(FAccessor InAccessor) : Accessor(InAccessor)
{
	// Stores the address, so a registration must stay where it is for as long as the list is used.
	GetInstances().Add(this);
}

TArray<const FShaderTypeRegistration*>& FShaderTypeRegistration::GetInstances()
{
	// Filled during static initialisation, so it must exist before any other static.
	static TArray<const FShaderTypeRegistration*> Instances;
	return Instances;
}

struct FGlobalShaderMap::FImpl
{
	std::mutex Lock;
	std::map<const FShaderType*, std::unique_ptr<FShader>> Shaders;
};

FGlobalShaderMap::FGlobalShaderMap(EShaderPlatform InPlatform) : Platform(InPlatform), Impl(std::make_unique<FImpl>())
{
}

// Defined here because unique_ptr needs the complete FImpl to delete it.
FGlobalShaderMap::~FGlobalShaderMap() = default;

FShader* FGlobalShaderMap::GetShader(const FShaderType* Type) const
{
	if (!Type) return nullptr;
	FGlobalShaderPermutationParameters Parameters;
	Parameters.ShaderTypeName = Type->GetFName();
	Parameters.Platform = Platform;
	// Checked before the map is touched, so a refused type answers null and leaves no empty slot.
	if (!Type->ShouldCompilePermutation(Parameters)) return nullptr;
	// Held through construction, so two threads cannot build the same shader twice. The mutex is
	// not recursive: a shader's construction must not call GetShader on this map.
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	std::unique_ptr<FShader>& Slot = Impl->Shaders[Type];
	if (!Slot)
	{
		Slot.reset(Type->ConstructInstance());
		Slot->Type = Type;
	}
	// The map keeps ownership. Adding other types does not move the shader, so the pointer stays
	// valid as long as the map.
	return Slot.get();
}

FGlobalShaderMap* GetGlobalShaderMap(EShaderPlatform Platform)
{
	// Made at the first call with the value GMaxRHIShaderPlatform has then; every platform and
	// feature level shares this one map.
	static FGlobalShaderMap* Map = new FGlobalShaderMap(GMaxRHIShaderPlatform); // render work may run until exit
	(void)Platform;
	return Map;
}

FGlobalShaderMap* GetGlobalShaderMap(ERHIFeatureLevel::Type FeatureLevel)
{
	(void)FeatureLevel;
	return GetGlobalShaderMap(GMaxRHIShaderPlatform);
}
