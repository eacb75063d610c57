/*
 * Builds a graph of render passes in memory recycled from one graph to the next, checks each pass
 * as it is added and runs the accepted ones on the command list. Textures are registered first,
 * then the views and parameters that refer to them, then the passes. AddPassInternal finds the
 * bound textures by walking the shader metadata over the parameter struct and marks a conflicting
 * pass as rejected, which Execute skips. Names, passes and lambdas live in the builder's
 * FGraphMemory, which its destructor hands back to the thread. Pooled render targets use a
 * separate free list shared by the whole process.
 */
#include "RenderGraphBuilder.h"

#include "Private/RenderInternal.h"
#include "RHIGPUReadback.h"
#include "RenderGraphUtils.h"
#include "RenderLogs.h"
#include "RenderingThread.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

// Text longer than the buffer is cut off, as vsnprintf writes at most sizeof(Text) bytes with the
// terminator included. A null format leaves the name empty.
FRDGEventName::FRDGEventName(const TCHAR* Format, ...)
{
	Text[0] = '\0';
	if (!Format) return;
	va_list Args;
	va_start(Args, Format);
	std::vsnprintf(Text, sizeof(Text), Format, Args);
	va_end(Args);
}

namespace
{
// Freed pooled targets, kept for the next: a frame makes and drops several per pass.
struct FPooledTargetFreeList
{
	std::mutex Lock;
	// The first free block. Each free block stores the address of the next one in its own first
	// bytes, so the list needs no memory of its own.
	void* Head = nullptr;
};

FPooledTargetFreeList& PooledTargetFreeList()
{
	static FPooledTargetFreeList* List = new FPooledTargetFreeList; // targets may be released until exit
	return *List;
}

void CopyName(TCHAR* Out, size_t Capacity, const TCHAR* Name)
{
	std::snprintf(Out, Capacity, "%s", Name ? Name : TEXT(""));
}
}

IPooledRenderTarget::IPooledRenderTarget(FRHITexture* InTexture, const TCHAR* InName) : Texture(InTexture)
{
	CopyName(Name, sizeof(Name), InName);
}

// Reuses a freed block when there is one and goes to the heap otherwise. Only requests of exactly
// the class size look at the list, so a larger derived type never gets a block that is too short.
void* IPooledRenderTarget::operator new(size_t Size)
{
	FPooledTargetFreeList& List = PooledTargetFreeList();
	if (Size == sizeof(IPooledRenderTarget))
	{
		std::lock_guard<std::mutex> Guard(List.Lock);
		if (void* Block = List.Head)
		{
			List.Head = *static_cast<void**>(Block);
			return Block;
		}
	}
	// Never less than the class size: operator delete puts a block on the list whatever its size,
	// and a later request counts on sizeof(IPooledRenderTarget) bytes.
	return ::operator new(Size < sizeof(IPooledRenderTarget) ? sizeof(IPooledRenderTarget) : Size);
}

// Blocks go on the list and not back to the heap, so memory use does not fall when targets are
// released. The object has already been destroyed here, which is why its first bytes can hold the
// link.
void IPooledRenderTarget::operator delete(void* Memory)
{
	if (!Memory) return;
	FPooledTargetFreeList& List = PooledTargetFreeList();
	std::lock_guard<std::mutex> Guard(List.Lock);
	*static_cast<void**>(Memory) = List.Head;
	List.Head = Memory;
}

TRefCountPtr<IPooledRenderTarget> CreateRenderTarget(FRHITexture* Texture, const TCHAR* Name)
{
	if (!Texture) return TRefCountPtr<IPooledRenderTarget>();
	return TRefCountPtr<IPooledRenderTarget>(new IPooledRenderTarget(Texture, Name));
}

namespace TvRender
{
namespace
{
constexpr size_t GraphChunkSize = 16 * 1024;

// Released memories of this thread; graphs may nest (a pass may run a command that builds one).
struct FThreadGraphMemories
{
	std::vector<std::unique_ptr<FGraphMemory>> Free;
};
// One list per thread, so acquiring and releasing need no lock.
thread_local FThreadGraphMemories GThreadGraphMemories;
}

// The chunks are plain bytes and destroy nothing themselves, so the objects in them must be
// destroyed before the chunks are freed.
FGraphMemory::~FGraphMemory() { Reset(); }

// Advances through the current chunk, then through the later ones kept from earlier graphs, and
// adds a chunk only after the last. The tail left in a skipped chunk stays unused until Reset.
// Returned pointers survive the growth of Chunks, since that moves only the owning pointers, not
// the bytes.
void* FGraphMemory::Allocate(size_t Size, size_t Align)
{
	if (Size == 0) Size = 1;
	while (true)
	{
		if (ChunkIndex < Chunks.size())
		{
			FChunk& Chunk = Chunks[ChunkIndex];
			const uintptr_t Base = reinterpret_cast<uintptr_t>(Chunk.Bytes.get());
			// Rounds the address, not the offset, up to Align, which must be a power of two. With
			// Base 4096, Used 5 and Align 8, 4108 is rounded down to 4104, so Start is 8.
			const size_t Start = ((Base + Used + Align - 1) & ~(uintptr_t(Align) - 1)) - Base;
			if (Start + Size <= Chunk.Size)
			{
				Used = Start + Size;
				return Chunk.Bytes.get() + Start;
			}
			if (ChunkIndex + 1 < Chunks.size())
			{
				++ChunkIndex;
				Used = 0;
				continue;
			}
		}
		// A new chunk after the last: big enough for this request.
		FChunk Chunk;
		// Padding takes at most Align - 1 bytes, so adding Align makes the next turn of the loop
		// succeed. A request of 20000 bytes aligned to 8 gets a chunk of 20008; one of 100 bytes
		// gets the usual 16384.
		Chunk.Size = Size + Align > GraphChunkSize ? Size + Align : GraphChunkSize;
		Chunk.Bytes.reset(new std::byte[Chunk.Size]);
		Chunks.push_back(std::move(Chunk));
		ChunkIndex = Chunks.size() - 1;
		Used = 0;
	}
}

const TCHAR* FGraphMemory::CopyString(const TCHAR* Text)
{
	if (!Text) Text = TEXT("");
	const size_t Length = std::strlen(Text);
	TCHAR* Copy = static_cast<TCHAR*>(Allocate(Length + 1, alignof(TCHAR)));
	std::memcpy(Copy, Text, Length + 1);
	return Copy;
}

void FGraphMemory::Reset()
{
	// Backwards, so an object's destructor can still use objects made before it.
	for (size_t i = Destructors.size(); i-- > 0;) Destructors[i].Destroy(Destructors[i].Object);
	Destructors.clear();
	ChunkIndex = 0;
	Used = 0;
}

// The memory is taken off the list, so a graph built while another is alive on this thread gets a
// different one. The caller owns it until Release.
FGraphMemory* FGraphMemory::Acquire()
{
	std::vector<std::unique_ptr<FGraphMemory>>& Free = GThreadGraphMemories.Free;
	if (Free.empty()) return new FGraphMemory;
	FGraphMemory* Memory = Free.back().release();
	Free.pop_back();
	return Memory;
}

// Memory joins the list of the calling thread. Resetting first runs the destructors now, not when
// some later graph picks the memory up.
void FGraphMemory::Release(FGraphMemory* Memory)
{
	if (!Memory) return;
	Memory->Reset();
	GThreadGraphMemories.Free.emplace_back(Memory);
}
}

namespace
{
FRDGTextureDesc DescOf(FRHITexture* Texture)
{
	FRDGTextureDesc D;
	if (!Texture) return D;
	D.Extent = Texture->GetSizeXY();
	D.Format = Texture->GetFormat();
	D.Flags = Texture->GetDesc().Flags;
	D.ClearColor = Texture->GetClearColor();
	return D;
}
}

FRDGTexture::FRDGTexture(const TCHAR* InName, FRHITexture* InTexture)
	: Texture(InTexture), Name(InName ? InName : TEXT("")), Desc(DescOf(InTexture))
{
}

namespace TvRender
{
const TCHAR* ViewName(EBoundView View)
{
	switch (View)
	{
	case EBoundView::SRV: return TEXT("SRV");
	case EBoundView::UAV: return TEXT("UAV");
	case EBoundView::Texture: return TEXT("Texture");
	default: return TEXT("RenderTarget");
	}
}

bool IsWrite(EBoundView View) { return View == EBoundView::UAV || View == EBoundView::RenderTarget; }

// Reads each field at its byte offset in the parameter struct and leaves out null views and empty
// render target slots. The entries hold the addresses of metadata members, so Metadata must
// outlive the result.
std::vector<FBoundTexture> CollectBoundTextures(const FShaderParametersMetadata& Metadata, const void* Parameters)
{
	std::vector<FBoundTexture> Out;
	if (!Parameters) return Out;
	const uint8* Base = static_cast<const uint8*>(Parameters);
	for (const FShaderParameterMember& M : Metadata.GetMembers())
	{
		const void* Field = Base + M.Offset;
		switch (M.Kind)
		{
		case EShaderParameterKind::RDGTextureSRV:
			if (const FRDGTextureSRV* SRV = *static_cast<const FRDGTextureSRV* const*>(Field))
				Out.push_back({&M, M.Name, EBoundView::SRV, SRV->GetParent()->Name, SRV->GetParent()->GetRHI()});
			break;
		case EShaderParameterKind::RDGTextureUAV:
			if (const FRDGTextureUAV* UAV = *static_cast<const FRDGTextureUAV* const*>(Field))
				Out.push_back({&M, M.Name, EBoundView::UAV, UAV->GetParent()->Name, UAV->GetParent()->GetRHI()});
			break;
		case EShaderParameterKind::Texture:
			if (FRHITexture* T = *static_cast<FRHITexture* const*>(Field))
				Out.push_back({&M, M.Name, EBoundView::Texture, T->GetName(), T});
			break;
		case EShaderParameterKind::RenderTargetBindingSlots:
		{
			const FRenderTargetBindingSlots& Slots = *static_cast<const FRenderTargetBindingSlots*>(Field);
			for (int32 i = 0; i < FRenderTargetBindingSlots::MaxSimultaneousRenderTargets; ++i)
				if (FRDGTexture* T = Slots[i].GetTexture())
				{
					FBoundTexture B{&M, FString::Printf(TEXT("RenderTargets[%d]"), i), EBoundView::RenderTarget, T->Name,
					                T->GetRHI()};
					B.LoadAction = Slots[i].GetLoadAction();
					Out.push_back(B);
				}
			break;
		}
		default: break;
		}
	}
	return Out;
}

// Each component takes 4 bytes: for a member at offset 16, component 2 is read at byte 24. A
// double holds every int32, uint32 and float value exactly, so one value type serves all three.
TArray<FRenderLogScalar> CollectScalars(const FShaderParametersMetadata& Metadata, const void* Parameters)
{
	TArray<FRenderLogScalar> Out;
	if (!Parameters) return Out;
	const uint8* Base = static_cast<const uint8*>(Parameters);
	for (const FShaderParameterMember& M : Metadata.GetMembers())
	{
		if (M.Kind != EShaderParameterKind::Constant) continue;
		FRenderLogScalar& S = Out.AddDefaulted_GetRef();
		S.Member = M.Name;
		S.Type = M.ShaderType;
		for (uint32 c = 0; c < M.NumComponents; ++c)
		{
			const uint8* P = Base + M.Offset + 4 * c;
			double V = 0.0;
			switch (M.BaseType)
			{
			case EShaderConstantBaseType::Int: V = *reinterpret_cast<const int32*>(P); break;
			case EShaderConstantBaseType::UInt: V = *reinterpret_cast<const uint32*>(P); break;
			case EShaderConstantBaseType::Float: V = *reinterpret_cast<const float*>(P); break;
			}
			S.Values.Add(V);
		}
	}
	return Out;
}

// Pass may be null for an entry made outside any pass; its name, graph and scope then keep their
// defaults.
FRenderLogEntry MakeEntry(ERenderLogKind Kind, const FPassInfo* Pass)
{
	FRenderLogEntry E;
	E.Kind = Kind;
	E.Command = GetCurrentRenderCommandName();
	if (Pass)
	{
		E.Name = Pass->Name;
		E.Graph = Pass->Graph;
		E.Scope = Pass->Scope;
	}
	return E;
}

// The pass log gets an entry for each refusal while it is recording, but the error log prints a
// given reason once per process. The key is the reason alone, so a second pass refused with the
// same text is not printed.
void RejectPass(const FPassInfo* Pass, const FString& Reason)
{
	if (FRenderPassLog::IsRecording())
	{
		FRenderLogEntry E = MakeEntry(ERenderLogKind::PassRejected, Pass);
		E.Message = Reason;
		FRenderPassLog::Get().Add(std::move(E));
	}
	static std::mutex Lock;
	// Left on the heap on purpose of lifetime: it is not destroyed at exit, so a late refusal can
	// still use it.
	static std::set<std::string>* Reported = new std::set<std::string>;
	std::lock_guard<std::mutex> Guard(Lock);
	if (Reported->insert(Reason.ToStdString()).second)
		UE_LOG(LogRDG, Error, TEXT("Pass \"%s\" not run: %s"), Pass ? Pass->Name : TEXT(""), *Reason);
}
}

FRDGBuilder::FRDGBuilder(FRHICommandListImmediate& InRHICmdList, FRDGEventName InName, ERDGBuilderFlags)
	: RHICmdList(InRHICmdList), Memory(TvRender::FGraphMemory::Acquire())
{
	Name = Memory->CopyString(InName.GetTCHAR());
}

FRDGBuilder::~FRDGBuilder()
{
	if (!bExecuted && NumPasses > 0)
		UE_LOG(LogRDG, Warning, TEXT("Graph \"%s\" was destroyed without Execute; its %d passes did not run"), Name,
		       NumPasses);
	// Must come last, since the warning above prints Name, which lives in this memory. Textures,
	// views, passes and parameters obtained from the builder are invalid from here on.
	TvRender::FGraphMemory::Release(Memory);
}

FRDGTextureRef FRDGBuilder::RegisterExternalTexture(const TRefCountPtr<IPooledRenderTarget>& ExternalPooledTexture,
                                                    ERDGTextureFlags Flags)
{
	return RegisterExternalTexture(ExternalPooledTexture, nullptr, Flags);
}

// The lookup goes by RHI texture, so two pooled targets that wrap the same texture share one graph
// texture, and a name given the second time is ignored. The name is copied, so the caller's string
// need not outlive the call.
FRDGTextureRef FRDGBuilder::RegisterExternalTexture(const TRefCountPtr<IPooledRenderTarget>& ExternalPooledTexture,
                                                    const TCHAR* NameIfNotRegistered, ERDGTextureFlags)
{
	if (!ExternalPooledTexture || !ExternalPooledTexture->GetRHI()) return nullptr;
	if (FRDGTextureRef Existing = FindExternalTexture(ExternalPooledTexture->GetRHI())) return Existing;
	const TCHAR* TextureName = NameIfNotRegistered ? NameIfNotRegistered : ExternalPooledTexture->GetName();
	FRDGTexture* Texture = Memory->New<FRDGTexture>(Memory->CopyString(TextureName), ExternalPooledTexture->GetRHI());
	Texture->NextInGraph = FirstTexture;
	FirstTexture = Texture;
	return Texture;
}

FRDGTextureRef FRDGBuilder::FindExternalTexture(FRHITexture* Texture) const
{
	for (FRDGTexture* T = FirstTexture; T; T = T->NextInGraph)
		if (T->GetRHI() == Texture) return T;
	return nullptr;
}

FRDGTextureSRVRef FRDGBuilder::CreateSRV(const FRDGTextureSRVDesc& Desc)
{
	if (!Desc.Texture) return nullptr;
	return Memory->New<FRDGTextureSRV>(Desc.Texture);
}

FRDGTextureUAVRef FRDGBuilder::CreateUAV(const FRDGTextureUAVDesc& Desc)
{
	if (!Desc.Texture) return nullptr;
	return Memory->New<FRDGTextureUAV>(Desc.Texture, Desc.MipLevel);
}

FRDGTextureUAVRef FRDGBuilder::CreateUAV(FRDGTextureRef Texture, ERDGUnorderedAccessViewFlags)
{
	return CreateUAV(FRDGTextureUAVDesc(Texture));
}

// Scopes deeper than MaxScopeDepth are counted but their names are dropped, which keeps ends
// paired with begins. With 17 open, the first end goes back to 16 and the stored names still
// match.
void FRDGBuilder::BeginEventScope(FRDGEventName&& ScopeName)
{
	if (ScopeDepth < MaxScopeDepth) Scopes[ScopeDepth] = Memory->CopyString(ScopeName.GetTCHAR());
	++ScopeDepth;
}

void FRDGBuilder::EndEventScope()
{
	if (ScopeDepth > 0) --ScopeDepth;
}

// A single scope is returned without a copy, as its string lasts as long as the graph. Otherwise
// each part counts one extra character, for a slash or the final terminator: "A" and "BC" need 2 +
// 3 = 5 for "A/BC".
const TCHAR* FRDGBuilder::JoinScopes()
{
	const int32 Depth = ScopeDepth < MaxScopeDepth ? ScopeDepth : MaxScopeDepth;
	if (Depth == 0) return TEXT("");
	if (Depth == 1) return Scopes[0];
	size_t Length = 0;
	for (int32 i = 0; i < Depth; ++i) Length += std::strlen(Scopes[i]) + 1;
	TCHAR* Joined = static_cast<TCHAR*>(Memory->Allocate(Length, alignof(TCHAR)));
	TCHAR* Cursor = Joined;
	for (int32 i = 0; i < Depth; ++i)
	{
		if (i > 0) *Cursor++ = '/';
		const size_t Part = std::strlen(Scopes[i]);
		std::memcpy(Cursor, Scopes[i], Part);
		Cursor += Part;
	}
	*Cursor = '\0';
	return Joined;
}

namespace
{
// A texture a pass binds, as the read-and-write check needs it.
struct FBoundView
{
	FRHITexture* Texture;
	bool bWrite;
};

// Every texture the parameters bind, up to Capacity; answers how many there are.
int32 GatherBindings(const FShaderParametersMetadata& Metadata, const void* Parameters, FBoundView* Out, int32 Capacity)
{
	int32 Count = 0;
	const uint8* Base = static_cast<const uint8*>(Parameters);
	auto Add = [&](FRHITexture* Texture, bool bWrite) {
		if (Count < Capacity) Out[Count] = {Texture, bWrite};
		// Counts past Capacity as well, so the caller can tell that Out is incomplete.
		++Count;
	};
	for (const FShaderParameterMember& M : Metadata.GetMembers())
	{
		const void* Field = Base + M.Offset;
		switch (M.Kind)
		{
		case EShaderParameterKind::RDGTextureSRV:
			if (const FRDGTextureSRV* SRV = *static_cast<const FRDGTextureSRV* const*>(Field))
				Add(SRV->GetParent()->GetRHI(), false);
			break;
		case EShaderParameterKind::RDGTextureUAV:
			if (const FRDGTextureUAV* UAV = *static_cast<const FRDGTextureUAV* const*>(Field))
				Add(UAV->GetParent()->GetRHI(), true);
			break;
		case EShaderParameterKind::Texture:
			if (FRHITexture* T = *static_cast<FRHITexture* const*>(Field)) Add(T, false);
			break;
		case EShaderParameterKind::RenderTargetBindingSlots:
		{
			const FRenderTargetBindingSlots& Slots = *static_cast<const FRenderTargetBindingSlots*>(Field);
			for (int32 i = 0; i < FRenderTargetBindingSlots::MaxSimultaneousRenderTargets; ++i)
				if (FRDGTexture* T = Slots[i].GetTexture()) Add(T->GetRHI(), true);
			break;
		}
		default: break;
		}
	}
	return Count;
}

// The message for a texture both read and written, naming them as the pass log does; empty
// when there is none.
FString DescribeConflict(const FShaderParametersMetadata& Metadata, const void* Parameters)
{
	// Looks at the bindings again with their names, and reports the first read and write pair in
	// member order.
	const std::vector<TvRender::FBoundTexture> Bound = TvRender::CollectBoundTextures(Metadata, Parameters);
	for (const TvRender::FBoundTexture& R : Bound)
		for (const TvRender::FBoundTexture& W : Bound)
			if (R.Texture == W.Texture && !TvRender::IsWrite(R.View) && TvRender::IsWrite(W.View))
				return FString::Printf(TEXT("texture \"%s\" is bound both as %s (%s) and as %s (%s); a pass may not read "
				                            "and write the same texture"),
				                       *R.TextureName, TvRender::ViewName(R.View), *R.MemberName,
				                       TvRender::ViewName(W.View), *W.MemberName);
	return FString();
}

// Why the pass may not run: one texture both read and written. Empty when it may. Checked
// without allocating; only a conflict (or more textures than any real pass binds) is named.
FString ReadWriteConflict(const FShaderParametersMetadata& Metadata, const void* Parameters)
{
	constexpr int32 Capacity = 64;
	FBoundView Bindings[Capacity];
	const int32 Count = GatherBindings(Metadata, Parameters, Bindings, Capacity);
	// A list cut off at 64 could hide a conflict, so the slower search goes over all the bindings.
	if (Count > Capacity) return DescribeConflict(Metadata, Parameters);
	// Every ordered pair is tried because the test wants i to read and j to write. An SRV and a
	// UAV of one texture conflict; two UAVs of it, or two SRVs, do not.
	for (int32 i = 0; i < Count; ++i)
		for (int32 j = 0; j < Count; ++j)
			if (Bindings[i].Texture == Bindings[j].Texture && !Bindings[i].bWrite && Bindings[j].bWrite)
				return DescribeConflict(Metadata, Parameters);
	return FString();
}
}

// Parameters are read now, so a view set in them after this call is not checked. A rejected pass
// still joins the list and the pass count, and the caller gets a non-null pass whose IsRejected
// tells the outcome.
FRDGPassRef FRDGBuilder::AddPassInternal(FRDGEventName&& PassName, const FShaderParametersMetadata* Metadata,
                                         const void* Parameters, ERDGPassFlags Flags, FRDGPass::ILambda* Lambda)
{
	FRDGPass* Pass = Memory->New<FRDGPass>();
	Pass->Info.Name = Memory->CopyString(PassName.GetTCHAR());
	Pass->Info.Graph = Name;
	Pass->Info.Scope = JoinScopes();
	Pass->Flags = Flags;
	Pass->Lambda = Lambda;
	if (bExecuted)
	{
		Pass->bRejected = true;
		TvRender::RejectPass(&Pass->Info, TEXT("the graph has already been executed"));
	}
	else if (Metadata && Parameters)
	{
		const FString Conflict = ReadWriteConflict(*Metadata, Parameters);
		if (!Conflict.IsEmpty())
		{
			Pass->bRejected = true;
			TvRender::RejectPass(&Pass->Info, Conflict);
		}
	}
	if (LastPass) LastPass->Next = Pass;
	else FirstPass = Pass;
	LastPass = Pass;
	++NumPasses;
	return Pass;
}

void FRDGBuilder::Execute()
{
	if (bExecuted) return;
	// Set before anything runs, so a lambda that adds a pass to its own graph has it rejected. A
	// call from the wrong thread also uses the graph up: a later call on the rendering thread runs
	// nothing.
	bExecuted = true;
	if (!IsInRenderingThread())
	{
		UE_LOG(LogRDG, Error, TEXT("Graph \"%s\" executed outside the rendering thread; its passes did not run"), Name);
		return;
	}
	for (FRDGPass* Pass = FirstPass; Pass; Pass = Pass->Next)
	{
		if (Pass->bRejected || !Pass->Lambda) continue;
		RHICmdList.SetCurrentPass(&Pass->Info);
		Pass->Lambda->Run(RHICmdList);
		// Info lies in graph memory, which is reused after the builder goes, so the command list
		// is not left pointing at it.
		RHICmdList.SetCurrentPass(nullptr);
	}
}

// The lambda keeps the raw Readback pointer, so the object must live until Execute has run. The
// copy sees what earlier passes wrote. It is added without parameters, so it skips the read and
// write check; a null argument adds no pass.
void AddEnqueueCopyPass(FRDGBuilder& GraphBuilder, FRHIGPUTextureReadback* Readback, FRDGTextureRef SourceTexture)
{
	if (!Readback || !SourceTexture) return;
	GraphBuilder.AddPass(RDG_EVENT_NAME("EnqueueCopy(%s)", SourceTexture->Name), ERDGPassFlags::Readback,
	                     [Readback, SourceTexture](FRHICommandList& RHICmdList) {
		                     TvRender::EnqueueReadbackCopy(*Readback, RHICmdList, SourceTexture->GetRHI(),
		                                                   SourceTexture->Name);
	                     });
}
