/*
 * Drives the ocean frame from the game thread. BeginPlay makes one cascade object per length
 * scale, and Tick creates missing textures on demand, then queues for each cascade a spectrum
 * update, four inverse transforms and a packing pass. The ping-pong target and the butterfly
 * texture are shared by all cascades, so these are worked through one after another. Only the
 * first cascade is read back, and only in a frame in which its passes were queued.
 */
#include "Ocean.h"

#include "Engine/World.h"
#include "Kismet/KismetRenderingLibrary.h"
#include "OceanReadback.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

AOcean::AOcean()
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.bStartWithTickEnabled = true;
}

void AOcean::BeginPlay()
{
	Super::BeginPlay();
	for (int32 Index = 0; Index < waveCascadeLengthScales.Num(); ++Index)
	{
		// The waveCascades property is what keeps these objects from garbage collection; the
		// transient package is only their outer.
		UWaveCascade* Cascade = NewObject<UWaveCascade>(GetTransientPackage());
		Cascade->ownerOcean = this;
		Cascade->cascadeIndex = Index;
		Cascade->lengthScale = static_cast<double>(waveCascadeLengthScales[Index]);
		waveCascades.Add(Cascade);
	}
	// With scaleAsPowerOf2 at 8, N is 256 and N * N is 65536.
	const int32 N = static_cast<int32>(GetTextureSize());
	OceanDisplacementReadback.Reset(N * N);
	OceanDerivativesReadback.Reset(N * N);
}

void AOcean::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	// Returns before oceanTime advances, so a paused ocean resumes from the same wave phase.
	if (!oceanUpdateEnabled) return;
	oceanTime += static_cast<double>(DeltaSeconds);
	if (!butterflyTexture) GenerateButterflyTexture();
	if (waveCascades.IsEmpty()) return;

	const FLinearColor CreationClear(0.0f, 0.0f, 0.0f, 1.0f);
	// The ocean's own target is made through the first cascade, because the creating helper
	// belongs to the cascade class.
	if (waveCascades[0]) waveCascades[0]->CreateOceanRenderTargets(FFTPingPongTarget, CreationClear);

	// Without the butterfly or the ping-pong target no transform can run, and the update and
	// packing would only pass un-transformed spectra on: the whole frame waits for a tick that
	// makes them.
	const bool bCanTransform = CanRunIFFT();
	bool bFirstCascadeReady = false;
	for (int32 Index = 0; Index < waveCascades.Num(); ++Index)
	{
		UWaveCascade* Cascade = waveCascades[Index];
		if (!Cascade) continue;
		if (!Cascade->initialSpectrumTexture) Cascade->GenerateInitialSpectrum();
		UKismetRenderingLibrary::ClearRenderTarget2D(this, FFTPingPongTarget, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
		Cascade->CreateOceanRenderTargets(Cascade->finalDisplacementXDisplacementY, CreationClear);
		Cascade->CreateOceanRenderTargets(Cascade->finalDisplacementZDerivativeXdx, CreationClear);
		Cascade->CreateOceanRenderTargets(Cascade->finalDerivativeYdxDerivativeZdx, CreationClear);
		Cascade->CreateOceanRenderTargets(Cascade->finalDerivativeYdyDerivativeZdy, CreationClear);
		Cascade->CreateOceanRenderTargets(Cascade->finalFFTDisplacement, CreationClear);
		Cascade->CreateOceanRenderTargets(Cascade->finalFFTDerivatives, CreationClear);
		Cascade->CreateOceanRenderTargets(Cascade->foamTarget, CreationClear);
		// A target that could not be made skips the cascade this frame; it is tried again next tick.
		if (!Cascade->HasAllRenderTargets()) continue;
		// So does a spectrum that could not be made; the next tick draws it again.
		if (!bCanTransform || !Cascade->initialSpectrumTexture || !Cascade->initialSpectrumWaveData) continue;
		if (Index == 0) bFirstCascadeReady = true;

		// The order matters: the update fills the four spectrum targets, the transforms work on
		// them in place, and packing reads the results.
		Cascade->EnqueueUpdateSpectrumTexture();
		RunIFFTStages(Cascade->finalDisplacementXDisplacementY);
		RunIFFTStages(Cascade->finalDisplacementZDerivativeXdx);
		RunIFFTStages(Cascade->finalDerivativeYdxDerivativeZdx);
		RunIFFTStages(Cascade->finalDerivativeYdyDerivativeZdy);
		Cascade->EnqueueOceanFFTResultPacking();
	}

	// The flag also proves that waveCascades[0] is not null.
	if (!bFirstCascadeReady) return;
	ReadBackOceanDisplacement(waveCascades[0]->finalFFTDisplacement, OceanDisplacementReadback);
	ReadBackOceanDisplacement(waveCascades[0]->finalFFTDerivatives, OceanDerivativesReadback);
}

void AOcean::SetOceanUpdateEnabled(bool newEnabled) { oceanUpdateEnabled = newEnabled; }

void UWaveCascade::CreateOceanRenderTargets(UTextureRenderTarget2D*& Slot, const FLinearColor& ClearColor)
{
	// An existing target is kept as it is, so a later change of scaleAsPowerOf2 does not resize
	// it. A failed creation leaves the slot null, which lets the next tick try again.
	if (Slot) return;
	AOcean* Ocean = ownerOcean.Get();
	const int32 N = Ocean ? static_cast<int32>(Ocean->GetTextureSize()) : 0;
	Slot = UKismetRenderingLibrary::CreateRenderTarget2D(Ocean, N, N, RTF_RGBA32f, ClearColor, false, true);
}

// The shared ping-pong target is not covered here; CanRunIFFT checks that one.
bool UWaveCascade::HasAllRenderTargets() const
{
	return finalDisplacementXDisplacementY && finalDisplacementZDerivativeXdx && finalDerivativeYdxDerivativeZdx
		&& finalDerivativeYdyDerivativeZdy && finalFFTDisplacement && finalFFTDerivatives && foamTarget;
}
