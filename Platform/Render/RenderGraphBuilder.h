#pragma once
// The render graph: passes are added with their parameters, then Execute records them, in
// order, on the command list.
//
//   FRDGBuilder GraphBuilder(RHICmdList);
//   FRDGTextureRef Tex = GraphBuilder.RegisterExternalTexture(CreateRenderTarget(RHITexture, TEXT("Name")));
//   auto* Params = GraphBuilder.AllocParameters<FMyCS::FParameters>();
//   Params->Output = GraphBuilder.CreateUAV(Tex);
//   FComputeShaderUtils::AddPass(GraphBuilder, RDG_EVENT_NAME("MyPass"), ERDGPassFlags::Compute, Shader, Params,
//                                FIntVector(N / 8, N / 8, 1));
//   GraphBuilder.Execute();
//
// Registering the same RHI texture twice answers the first registration (and its name).
// A pass that binds one texture both for reading (SRV, plain texture) and for writing (UAV,
// render target) is refused when it is added: the error is logged, the pass log records it
// and the pass does not run. Passes run in the order they were added; every pass sees what
// the passes before it wrote. A graph that is destroyed without Execute runs nothing.

#include "CoreMinimal.h"
#include "RHICommandList.h"
#include "RenderGraphResources.h"
#include "ShaderParameterMacros.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace TvRender
{
// The memory of one graph: its textures, views, passes, parameters, lambdas and names come
// from here and go all at once when the graph does. A released memory keeps its chunks for
// the next graph on the thread, so a graph of the same size allocates nothing.
class FGraphMemory
{
public:
	FGraphMemory() = default;
	FGraphMemory(const FGraphMemory&) = delete;
	FGraphMemory& operator=(const FGraphMemory&) = delete;
	~FGraphMemory();

	void* Allocate(size_t Size, size_t Align);
	// An object that is destroyed, last made first, when the memory is reset.
	template <typename T, typename... ArgTypes>
	T* New(ArgTypes&&... Args)
	{
		T* Object = new (Allocate(sizeof(T), alignof(T))) T(std::forward<ArgTypes>(Args)...);
		if constexpr (!std::is_trivially_destructible_v<T>)
			Destructors.push_back({Object, [](void* O) { static_cast<T*>(O)->~T(); }});
		return Object;
	}
	// A copy of Text (null: "").
	const TCHAR* CopyString(const TCHAR* Text);
	// Destroys what was made and keeps the chunks.
	void Reset();

	// A memory for a new graph on this thread, and its return.
	static FGraphMemory* Acquire();
	static void Release(FGraphMemory* Memory);

private:
	struct FChunk
	{
		std::unique_ptr<std::byte[]> Bytes;
		size_t Size = 0;
	};
	struct FDestructor
	{
		void* Object;
		void (*Destroy)(void*);
	};
	std::vector<FChunk> Chunks;
	size_t ChunkIndex = 0;
	size_t Used = 0;
	std::vector<FDestructor> Destructors;
};
}

class FRDGPass
{
public:
	const TCHAR* GetName() const { return Info.Name; }
	bool IsRejected() const { return bRejected; }

private:
	friend class FRDGBuilder;
	friend class TvRender::FGraphMemory;
	struct ILambda
	{
		virtual ~ILambda() = default;
		virtual void Run(FRHICommandListImmediate& RHICmdList) = 0;
	};
	template <typename LambdaType>
	struct TLambda final : ILambda
	{
		explicit TLambda(LambdaType&& In) : Lambda(std::move(In)) {}
		void Run(FRHICommandListImmediate& RHICmdList) override { Lambda(RHICmdList); }
		LambdaType Lambda;
	};

	FRDGPass() = default;
	TvRender::FPassInfo Info;
	ERDGPassFlags Flags = ERDGPassFlags::None;
	ILambda* Lambda = nullptr;
	bool bRejected = false;
	FRDGPass* Next = nullptr;
};

using FRDGPassRef = FRDGPass*;

class FRDGBuilder
{
public:
	explicit FRDGBuilder(FRHICommandListImmediate& InRHICmdList, FRDGEventName InName = FRDGEventName(),
	                     ERDGBuilderFlags Flags = ERDGBuilderFlags::None);
	~FRDGBuilder();
	FRDGBuilder(const FRDGBuilder&) = delete;
	FRDGBuilder& operator=(const FRDGBuilder&) = delete;

	// Null for a null target. The name is the target's own (from CreateRenderTarget) unless
	// NameIfNotRegistered is given.
	FRDGTextureRef RegisterExternalTexture(const TRefCountPtr<IPooledRenderTarget>& ExternalPooledTexture,
	                                       ERDGTextureFlags Flags = ERDGTextureFlags::None);
	FRDGTextureRef RegisterExternalTexture(const TRefCountPtr<IPooledRenderTarget>& ExternalPooledTexture,
	                                       const TCHAR* NameIfNotRegistered,
	                                       ERDGTextureFlags Flags = ERDGTextureFlags::None);
	// The graph texture of an RHI texture registered before; null when none.
	FRDGTextureRef FindExternalTexture(FRHITexture* Texture) const;

	// Null for a null texture.
	FRDGTextureSRVRef CreateSRV(const FRDGTextureSRVDesc& Desc);
	FRDGTextureUAVRef CreateUAV(const FRDGTextureUAVDesc& Desc);
	FRDGTextureUAVRef CreateUAV(FRDGTextureRef Texture, ERDGUnorderedAccessViewFlags Flags = ERDGUnorderedAccessViewFlags::None);

	// Parameters that live as long as the graph, value-initialised (views null, constants 0).
	template <typename ParameterStructType>
	ParameterStructType* AllocParameters()
	{
		return Memory->New<ParameterStructType>();
	}

	// Adds a pass whose lambda runs at Execute with the command list. The parameters name
	// what the pass reads and writes.
	template <typename ParameterStructType, typename LambdaType>
	FRDGPassRef AddPass(FRDGEventName&& Name, const ParameterStructType* Parameters, ERDGPassFlags Flags,
	                    LambdaType&& Lambda)
	{
		return AddPassInternal(std::move(Name), ParameterStructType::FTypeInfo::GetStructMetadata(), Parameters, Flags,
		                       MakeLambda(std::forward<LambdaType>(Lambda)));
	}
	// A pass without parameters.
	template <typename LambdaType>
	FRDGPassRef AddPass(FRDGEventName&& Name, ERDGPassFlags Flags, LambdaType&& Lambda)
	{
		return AddPassInternal(std::move(Name), nullptr, nullptr, Flags, MakeLambda(std::forward<LambdaType>(Lambda)));
	}

	// Runs every pass in order; a second call runs nothing.
	void Execute();

	FRHICommandListImmediate& RHICmdList;

	// For RDG_EVENT_SCOPE.
	void BeginEventScope(FRDGEventName&& Name);
	void EndEventScope();

private:
	static constexpr int32 MaxScopeDepth = 16;

	template <typename LambdaType>
	FRDGPass::ILambda* MakeLambda(LambdaType&& Lambda)
	{
		using FDecayed = std::decay_t<LambdaType>;
		return Memory->New<FRDGPass::TLambda<FDecayed>>(FDecayed(std::forward<LambdaType>(Lambda)));
	}
	FRDGPassRef AddPassInternal(FRDGEventName&& Name, const FShaderParametersMetadata* Metadata, const void* Parameters,
	                            ERDGPassFlags Flags, FRDGPass::ILambda* Lambda);
	// The open scopes joined with "/", outermost first.
	const TCHAR* JoinScopes();

	TvRender::FGraphMemory* Memory;
	const TCHAR* Name;
	FRDGTexture* FirstTexture = nullptr;
	FRDGPass* FirstPass = nullptr;
	FRDGPass* LastPass = nullptr;
	int32 NumPasses = 0;
	const TCHAR* Scopes[MaxScopeDepth] = {};
	int32 ScopeDepth = 0;
	bool bExecuted = false;
};

class FRDGEventScopeGuard
{
public:
	FRDGEventScopeGuard(FRDGBuilder& InGraphBuilder, FRDGEventName&& Name) : GraphBuilder(InGraphBuilder)
	{
		GraphBuilder.BeginEventScope(std::move(Name));
	}
	~FRDGEventScopeGuard() { GraphBuilder.EndEventScope(); }
	FRDGEventScopeGuard(const FRDGEventScopeGuard&) = delete;
	FRDGEventScopeGuard& operator=(const FRDGEventScopeGuard&) = delete;

private:
	FRDGBuilder& GraphBuilder;
};

#define TV_RDG_SCOPE_JOIN2(A, B) A##B
#define TV_RDG_SCOPE_JOIN(A, B) TV_RDG_SCOPE_JOIN2(A, B)
// Passes added while the scope is open carry its name (scopes nest).
#define RDG_EVENT_SCOPE(GraphBuilder, Format, ...) \
	FRDGEventScopeGuard TV_RDG_SCOPE_JOIN(RDGEventScope_, __LINE__)(GraphBuilder, RDG_EVENT_NAME(Format, ##__VA_ARGS__))
