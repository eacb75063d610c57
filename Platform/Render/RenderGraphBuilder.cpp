#include "RenderGraphBuilder.h"

#include "Private/RenderInternal.h"
#include "RHIGPUReadback.h"
#include "RenderGraphUtils.h"
#include "RenderLogs.h"
#include "RenderingThread.h"

#include <cstdio>
#include <mutex>
#include <set>

FRDGEventName::FRDGEventName(const TCHAR* Format, ...)
{
	if (!Format) return;
	va_list Args;
	va_start(Args, Format);
	va_list Copy;
	va_copy(Copy, Args);
	const int Needed = std::vsnprintf(nullptr, 0, Format, Copy);
	va_end(Copy);
	if (Needed > 0)
	{
		std::string Text(static_cast<size_t>(Needed) + 1, '\0');
		std::vsnprintf(Text.data(), Text.size(), Format, Args);
		Text.resize(static_cast<size_t>(Needed));
		Name = FString(std::move(Text));
	}
	va_end(Args);
}

TRefCountPtr<IPooledRenderTarget> CreateRenderTarget(FRHITexture* Texture, const TCHAR* Name)
{
	if (!Texture) return TRefCountPtr<IPooledRenderTarget>();
	return TRefCountPtr<IPooledRenderTarget>(new IPooledRenderTarget(Texture, Name));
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
	: NameStorage(InName ? InName : TEXT("")), Texture(InTexture), Name(*NameStorage), Desc(DescOf(InTexture))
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

void RejectPass(const FPassInfo* Pass, const FString& Reason)
{
	FRenderLogEntry E = MakeEntry(ERenderLogKind::PassRejected, Pass);
	E.Message = Reason;
	FRenderPassLog::Get().Add(E);
	static std::mutex Lock;
	static std::set<std::string>* Reported = new std::set<std::string>;
	std::lock_guard<std::mutex> Guard(Lock);
	if (Reported->insert(Reason.ToStdString()).second)
		UE_LOG(LogRDG, Error, TEXT("Pass \"%s\" not run: %s"), Pass ? *Pass->Name : TEXT(""), *Reason);
}
}

FRDGBuilder::FRDGBuilder(FRHICommandListImmediate& InRHICmdList, FRDGEventName InName, ERDGBuilderFlags)
	: RHICmdList(InRHICmdList), Name(InName.ToString())
{
}

FRDGBuilder::~FRDGBuilder()
{
	if (!bExecuted && !Passes.empty())
		UE_LOG(LogRDG, Warning, TEXT("Graph \"%s\" was destroyed without Execute; its %d passes did not run"), *Name,
		       static_cast<int32>(Passes.size()));
}

FRDGTextureRef FRDGBuilder::RegisterExternalTexture(const TRefCountPtr<IPooledRenderTarget>& ExternalPooledTexture,
                                                    ERDGTextureFlags Flags)
{
	return RegisterExternalTexture(ExternalPooledTexture, nullptr, Flags);
}

FRDGTextureRef FRDGBuilder::RegisterExternalTexture(const TRefCountPtr<IPooledRenderTarget>& ExternalPooledTexture,
                                                    const TCHAR* NameIfNotRegistered, ERDGTextureFlags)
{
	if (!ExternalPooledTexture || !ExternalPooledTexture->GetRHI()) return nullptr;
	if (FRDGTextureRef Existing = FindExternalTexture(ExternalPooledTexture->GetRHI())) return Existing;
	const TCHAR* TextureName = NameIfNotRegistered ? NameIfNotRegistered : *ExternalPooledTexture->GetName();
	Textures.emplace_back(new FRDGTexture(TextureName, ExternalPooledTexture->GetRHI()));
	return Textures.back().get();
}

FRDGTextureRef FRDGBuilder::FindExternalTexture(FRHITexture* Texture) const
{
	for (const std::unique_ptr<FRDGTexture>& T : Textures)
		if (T->GetRHI() == Texture) return T.get();
	return nullptr;
}

FRDGTextureSRVRef FRDGBuilder::CreateSRV(const FRDGTextureSRVDesc& Desc)
{
	if (!Desc.Texture) return nullptr;
	SRVs.emplace_back(new FRDGTextureSRV(Desc.Texture));
	return SRVs.back().get();
}

FRDGTextureUAVRef FRDGBuilder::CreateUAV(const FRDGTextureUAVDesc& Desc)
{
	if (!Desc.Texture) return nullptr;
	UAVs.emplace_back(new FRDGTextureUAV(Desc.Texture, Desc.MipLevel));
	return UAVs.back().get();
}

FRDGTextureUAVRef FRDGBuilder::CreateUAV(FRDGTextureRef Texture, ERDGUnorderedAccessViewFlags)
{
	return CreateUAV(FRDGTextureUAVDesc(Texture));
}

void FRDGBuilder::BeginEventScope(FRDGEventName&& ScopeName) { ScopeStack.Add(ScopeName.ToString()); }

void FRDGBuilder::EndEventScope()
{
	if (!ScopeStack.IsEmpty()) ScopeStack.Pop();
}

FRDGPassRef FRDGBuilder::AddPassInternal(FRDGEventName&& PassName, const FShaderParametersMetadata* Metadata,
                                         const void* Parameters, ERDGPassFlags Flags,
                                         std::unique_ptr<FRDGPass::ILambda> Lambda)
{
	auto Pass = std::make_unique<FRDGPass>();
	Pass->Info.Name = PassName.ToString();
	Pass->Info.Graph = Name;
	Pass->Info.Scope = FString::Join(ScopeStack, TEXT("/"));
	Pass->Flags = Flags;
	Pass->Lambda = std::move(Lambda);
	if (bExecuted)
	{
		Pass->bRejected = true;
		TvRender::RejectPass(&Pass->Info, TEXT("the graph has already been executed"));
	}
	else if (Metadata && Parameters)
	{
		// One texture may not be read and written by the same pass.
		const std::vector<TvRender::FBoundTexture> Bound = TvRender::CollectBoundTextures(*Metadata, Parameters);
		for (size_t i = 0; i < Bound.size() && !Pass->bRejected; ++i)
			for (size_t j = 0; j < Bound.size() && !Pass->bRejected; ++j)
				if (Bound[i].Texture == Bound[j].Texture && !TvRender::IsWrite(Bound[i].View) &&
				    TvRender::IsWrite(Bound[j].View))
				{
					Pass->bRejected = true;
					TvRender::RejectPass(
						&Pass->Info,
						FString::Printf(TEXT("texture \"%s\" is bound both as %s (%s) and as %s (%s); a pass may not read "
						                     "and write the same texture"),
						                *Bound[i].TextureName, TvRender::ViewName(Bound[i].View), *Bound[i].MemberName,
						                TvRender::ViewName(Bound[j].View), *Bound[j].MemberName));
				}
	}
	Passes.push_back(std::move(Pass));
	return Passes.back().get();
}

void FRDGBuilder::Execute()
{
	if (bExecuted) return;
	bExecuted = true;
	if (!IsInRenderingThread())
	{
		UE_LOG(LogRDG, Error, TEXT("Graph \"%s\" executed outside the rendering thread; its passes did not run"), *Name);
		return;
	}
	for (const std::unique_ptr<FRDGPass>& Pass : Passes)
	{
		if (Pass->bRejected || !Pass->Lambda) continue;
		RHICmdList.SetCurrentPass(&Pass->Info);
		Pass->Lambda->Run(RHICmdList);
		RHICmdList.SetCurrentPass(nullptr);
	}
}

void AddEnqueueCopyPass(FRDGBuilder& GraphBuilder, FRHIGPUTextureReadback* Readback, FRDGTextureRef SourceTexture)
{
	if (!Readback || !SourceTexture) return;
	GraphBuilder.AddPass(RDG_EVENT_NAME("EnqueueCopy(%s)", SourceTexture->Name), ERDGPassFlags::Readback,
	                     [Readback, SourceTexture](FRHICommandList& RHICmdList) {
		                     TvRender::EnqueueReadbackCopy(*Readback, RHICmdList, SourceTexture->GetRHI(),
		                                                   SourceTexture->Name);
	                     });
}
