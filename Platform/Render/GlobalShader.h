#pragma once
// Global shaders: one type per shader, one permutation, found in the global shader map.
//
//   class FMyCS : public FGlobalShader
//   {
//   public:
//       DECLARE_GLOBAL_SHADER(FMyCS);
//       SHADER_USE_PARAMETER_STRUCT(FMyCS, FGlobalShader);
//       BEGIN_SHADER_PARAMETER_STRUCT(FParameters, )
//           ...
//       END_SHADER_PARAMETER_STRUCT()
//   };
//   IMPLEMENT_GLOBAL_SHADER(FMyCS, "/TessarvaneShaders/Private/My.usf", "MainCS", SF_Compute);
//
// IMPLEMENT_GLOBAL_SHADER adds a record to the compiled-in list of shader types during
// static initialisation; the record holds an accessor, and the type object (with its
// parameter metadata) is made on first use, by a thread-safe function-local static, and
// destroyed at exit. The source is compiled to SPIR-V the first time a pass uses the type
// (see ShaderCompiler.h), with the virtual path resolved through the shader directory
// mappings that modules registered.

#include "CoreMinimal.h"
#include "RHIDefinitions.h"
#include "ShaderCore.h"
#include "ShaderParameterMacros.h"

#include <memory>

class FShaderType;
class FGlobalShaderMap;

struct FGlobalShaderPermutationParameters
{
	FName ShaderTypeName;
	EShaderPlatform Platform = GMaxRHIShaderPlatform;
	int32 PermutationId = 0;
};

class FShader
{
public:
	struct CompiledShaderInitializerType
	{
		const FShaderType* Type = nullptr;
	};

	FShader() = default;
	explicit FShader(const CompiledShaderInitializerType&) {}
	virtual ~FShader() = default;
	FShader(const FShader&) = delete;
	FShader& operator=(const FShader&) = delete;

	const FShaderType* GetType() const { return Type; }

private:
	friend class FGlobalShaderMap;
	const FShaderType* Type = nullptr;
};

class FShaderType
{
public:
	using FGetMetadata = const FShaderParametersMetadata* (*)();
	using FConstruct = FShader* (*)();
	using FShouldCompile = bool (*)(const FGlobalShaderPermutationParameters&);
	using FModifyEnvironment = void (*)(const FGlobalShaderPermutationParameters&, FShaderCompilerEnvironment&);

	FShaderType(const TCHAR* InName, const TCHAR* InSourceFilename, const TCHAR* InFunctionName,
	            EShaderFrequency InFrequency, FGetMetadata InGetMetadata, FConstruct InConstruct,
	            FShouldCompile InShouldCompile, FModifyEnvironment InModifyEnvironment);
	virtual ~FShaderType();
	FShaderType(const FShaderType&) = delete;
	FShaderType& operator=(const FShaderType&) = delete;

	const TCHAR* GetName() const { return Name; }
	FName GetFName() const { return FName(Name); }
	const TCHAR* GetShaderFilename() const { return SourceFilename; }
	const TCHAR* GetFunctionName() const { return FunctionName; }
	EShaderFrequency GetFrequency() const { return Frequency; }
	// Null for a type without a parameter structure.
	const FShaderParametersMetadata* GetRootParametersMetadata() const { return GetMetadata ? GetMetadata() : nullptr; }
	bool ShouldCompilePermutation(const FGlobalShaderPermutationParameters& Parameters) const;
	void ModifyCompilationEnvironment(const FGlobalShaderPermutationParameters& Parameters,
	                                  FShaderCompilerEnvironment& OutEnvironment) const;
	FShader* ConstructInstance() const { return Construct(); }

	// Every shader type that a record of the compiled-in list names, made on this call
	// when not yet made, in registration order.
	static TArray<FShaderType*> GetAllTypes();
	// The type of that name ("FUpdateSpectrumTexture"); null when none.
	static FShaderType* FindByName(const FString& TypeName);

private:
	const TCHAR* Name;
	const TCHAR* SourceFilename;
	const TCHAR* FunctionName;
	EShaderFrequency Frequency;
	FGetMetadata GetMetadata;
	FConstruct Construct;
	FShouldCompile ShouldCompile;
	FModifyEnvironment ModifyEnvironment;
};

class FGlobalShaderType : public FShaderType
{
public:
	using FShaderType::FShaderType;
};

class FGlobalShader : public FShader
{
public:
	using ShaderMetaType = FGlobalShaderType;

	FGlobalShader() = default;
	explicit FGlobalShader(const CompiledShaderInitializerType& Initializer) : FShader(Initializer) {}

	// Every platform by default; a type may narrow it.
	static bool ShouldCompilePermutation(const FGlobalShaderPermutationParameters&) { return true; }
	static void ModifyCompilationEnvironment(const FGlobalShaderPermutationParameters&, FShaderCompilerEnvironment&) {}
	static const FShaderParametersMetadata* GetRootParametersMetadata() { return nullptr; }
};

// One entry of the compiled-in list of shader types, made during static initialisation.
class FShaderTypeRegistration
{
public:
	using FAccessor = FShaderType& (*)();
	explicit FShaderTypeRegistration(FAccessor InAccessor);
	FShaderType& GetShaderType() const { return Accessor(); }
	static TArray<const FShaderTypeRegistration*>& GetInstances();

private:
	FAccessor Accessor;
};

// A shader of a type in a map; empty when the map does not hold the type.
template <typename ShaderType>
class TShaderRef
{
public:
	TShaderRef() = default;
	TShaderRef(ShaderType* InShader, const FGlobalShaderMap* InMap) : Shader(InShader), ShaderMap(InMap) {}
	template <typename Other, typename = std::enable_if_t<std::is_convertible_v<Other*, ShaderType*>>>
	TShaderRef(const TShaderRef<Other>& In) : Shader(In.GetShader()), ShaderMap(In.GetShaderMap())
	{
	}

	bool IsValid() const { return Shader != nullptr; }
	bool IsNull() const { return Shader == nullptr; }
	ShaderType* GetShader() const { return Shader; }
	ShaderType* operator->() const { return Shader; }
	ShaderType& operator*() const { return *Shader; }
	const FGlobalShaderMap* GetShaderMap() const { return ShaderMap; }
	const FShaderType* GetType() const { return Shader ? Shader->GetType() : nullptr; }

private:
	ShaderType* Shader = nullptr;
	const FGlobalShaderMap* ShaderMap = nullptr;
};

// The shaders of every global shader type for one platform, made on first request.
class FGlobalShaderMap
{
public:
	explicit FGlobalShaderMap(EShaderPlatform InPlatform);
	~FGlobalShaderMap();
	FGlobalShaderMap(const FGlobalShaderMap&) = delete;
	FGlobalShaderMap& operator=(const FGlobalShaderMap&) = delete;

	// Null for a type the map does not hold (one whose ShouldCompilePermutation says no).
	FShader* GetShader(const FShaderType* Type) const;
	template <typename ShaderType>
	TShaderRef<ShaderType> GetShader() const
	{
		return TShaderRef<ShaderType>(static_cast<ShaderType*>(GetShader(&ShaderType::GetStaticType())), this);
	}
	EShaderPlatform GetShaderPlatform() const { return Platform; }

private:
	EShaderPlatform Platform;
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
};

// The one map serves every feature level (one device, one shader language).
FGlobalShaderMap* GetGlobalShaderMap(ERHIFeatureLevel::Type FeatureLevel);
FGlobalShaderMap* GetGlobalShaderMap(EShaderPlatform Platform);

template <typename ShaderType>
class TShaderMapRef : public TShaderRef<ShaderType>
{
public:
	explicit TShaderMapRef(const FGlobalShaderMap* ShaderMap)
		: TShaderRef<ShaderType>(ShaderMap ? ShaderMap->template GetShader<ShaderType>() : TShaderRef<ShaderType>())
	{
	}
};

#define DECLARE_GLOBAL_SHADER(ShaderClass)                        \
public:                                                           \
	using ShaderMetaType = ::FGlobalShaderType;                   \
	static ShaderMetaType& GetStaticType();                       \
	static ::FShader* ConstructInstance() { return new ShaderClass(); }

#define SHADER_USE_PARAMETER_STRUCT(ShaderClass, ShaderParentClass)                                  \
	ShaderClass() = default;                                                                         \
	explicit ShaderClass(const ::FShader::CompiledShaderInitializerType& Initializer)               \
		: ShaderParentClass(Initializer)                                                             \
	{                                                                                                \
	}                                                                                                \
	static const ::FShaderParametersMetadata* GetRootParametersMetadata()                            \
	{                                                                                                \
		return FParameters::FTypeInfo::GetStructMetadata();                                          \
	}

#define IMPLEMENT_GLOBAL_SHADER(ShaderClass, SourceFilename, FunctionName, Frequency)                 \
	ShaderClass::ShaderMetaType& ShaderClass::GetStaticType()                                        \
	{                                                                                                \
		static ShaderClass::ShaderMetaType StaticType(                                               \
			TEXT(#ShaderClass), TEXT(SourceFilename), TEXT(FunctionName), Frequency,                 \
			&ShaderClass::GetRootParametersMetadata, &ShaderClass::ConstructInstance,                \
			&ShaderClass::ShouldCompilePermutation, &ShaderClass::ModifyCompilationEnvironment);     \
		return StaticType;                                                                           \
	}                                                                                                \
	static ::FShaderTypeRegistration ShaderClass##StaticTypeRegistration(                            \
		[]() -> ::FShaderType& { return ShaderClass::GetStaticType(); });
