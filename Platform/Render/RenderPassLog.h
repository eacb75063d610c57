#pragma once
// A record of what the render layer did, in the order it did it, for tests and the host's
// diagnostics: render commands as they start, graph passes as they run (or are refused),
// clears, uploads and read-back copies. Thread-safe.
//
// It records only while asked to (SetRecording: the render tests, the host's --pass-log), and
// then into a ring that keeps the most recent entries; the render layer builds no entry while
// it is off, so a frame costs nothing for it.

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"

#include <atomic>

enum class ERenderLogKind : uint8
{
	Command,       // a render command started: Name
	ComputePass,   // a compute pass ran: Name, ShaderType, GroupCount, Textures, Scalars
	RasterPass,    // a full-screen pixel pass ran: Name, ShaderType, Textures (render targets too), Scalars
	PassRejected,  // a pass was refused and not run: Name, Message
	Clear,         // a texture was cleared: Name = texture, Color
	Upload,        // texture data was uploaded: Name = texture
	ReadbackCopy,  // a texture was copied into a read-back object: Name = the pass (or the texture outside
	               // a graph), Textures = the source under its graph name, Message = read-back name
};

const TCHAR* LexToString(ERenderLogKind Kind);

struct FRenderLogTexture
{
	FString Member;  // parameter member ("PingPongSourceBuffer"), or "RenderTargets[0]"
	FString View;    // "SRV", "UAV", "Texture" or "RenderTarget"
	FString Texture; // debug name of the texture ("PingPongSourceRT")
};

struct FRenderLogScalar
{
	FString Member;
	FString Type;          // "int32", "float", "FVector2f", ...
	TArray<double> Values; // one per component
};

struct FRenderLogEntry
{
	ERenderLogKind Kind = ERenderLogKind::Command;
	FString Name;
	FString Command;    // the render command it ran in ("" outside one)
	FString Graph;      // the graph's name ("" for an unnamed graph or outside one)
	FString Scope;      // event scopes, outermost first, joined with "/"
	FString ShaderType; // "FFastFourierTransformHorizontal"
	FIntVector GroupCount;
	bool bDispatched = false; // false for a compute pass with a zero group count
	TArray<FRenderLogTexture> Textures;
	TArray<FRenderLogScalar> Scalars;
	FLinearColor Color;
	FString Message;

	const FRenderLogTexture* FindTexture(const FString& Member) const;
	const FRenderLogScalar* FindScalar(const FString& Member) const;
};

class FRenderPassLog
{
public:
	static constexpr int32 DefaultCapacity = 100000;

	static FRenderPassLog& Get();

	// Starts (keeping at most Capacity entries, at least 1) or stops recording; either clears.
	void SetRecording(bool bRecord, int32 Capacity = DefaultCapacity);
	static bool IsRecording() { return bRecording.load(std::memory_order_relaxed); }
	int32 GetCapacity() const;

	// Ignored while not recording.
	void Add(FRenderLogEntry Entry);
	TArray<FRenderLogEntry> GetEntries() const;
	// Only the entries of one kind, in order.
	TArray<FRenderLogEntry> GetEntries(ERenderLogKind Kind) const;
	int32 Num() const;
	void Clear();

private:
	FRenderPassLog() = default;
	struct FImpl;
	FImpl& Impl() const;
	static std::atomic<bool> bRecording;
};
