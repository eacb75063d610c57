#pragma once
#include "CoreMinimal.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Texture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "GameFramework/Actor.h"
#include "Materials/MaterialInterface.h"
#include "Math/Color.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "Ocean.generated.h"

class AOcean;
struct FOceanReadbackRecord;

UENUM(BlueprintType)
enum class SpectrumType : uint8
{
	JONSWAP = 0,
};

UENUM(BlueprintType)
enum class DispersionRelations : uint8
{
	DEEP_WATER = 0,
	RELATIVELY_SHALLOW = 1,
};

UENUM(BlueprintType)
enum class DirectionalSpreadingFunctions : uint8
{
	POSITIVE_COSINE_SQUARED = 0,
	COSINE_SQUARED = 1,
	HASSELMANN = 2,
	DONELAN_BANNER = 3,
	FLAT = 4,
};

UENUM(BlueprintType)
enum class GPUReadbackState : uint8
{
	IDLE = 0,
	REQUESTED = 1,
	ARRIVED = 2,
};

// What SampleBufferAtWorldPosition found: the packed displacement and derivative texels
// of the first cascade under a world position.
USTRUCT(BlueprintType)
struct FCascadeSample
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FLinearColor displacementSample = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FLinearColor derivativeSample = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
};

// One buoyancy probe of a floating actor, for Blueprints.
USTRUCT(BlueprintType)
struct FBuoyantPointData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector offsetFromActorOrigin = FVector(0.0, 0.0, 0.0);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double BuoyantForceStrength = 0.0;
};

// One square tile of the ocean at one length scale, with the textures of its band of
// wavenumbers.
UCLASS()
class UWaveCascade : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	double lengthScale = 0.0;

	UPROPERTY(EditAnywhere)
	UTextureRenderTarget2D* finalDisplacementXDisplacementY = nullptr;

	UPROPERTY(EditAnywhere)
	UTextureRenderTarget2D* finalDisplacementZDerivativeXdx = nullptr;

	UPROPERTY(EditAnywhere)
	UTextureRenderTarget2D* finalDerivativeYdxDerivativeZdx = nullptr;

	UPROPERTY(EditAnywhere)
	UTextureRenderTarget2D* finalDerivativeYdyDerivativeZdy = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	UTextureRenderTarget2D* finalFFTDisplacement = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	UTextureRenderTarget2D* finalFFTDerivatives = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	UTextureRenderTarget2D* foamTarget = nullptr;

	// Weak: the ocean holds its cascades, not they it; a cascade kept past its ocean reads
	// no owner and does nothing.
	TWeakObjectPtr<AOcean> ownerOcean;
	int32 cascadeIndex = 0;

	UPROPERTY(EditAnywhere)
	UTexture2D* initialSpectrumTexture = nullptr;

	UPROPERTY(EditAnywhere)
	UTexture2D* initialSpectrumWaveData = nullptr;

	// Makes an N x N float target with unordered access into an empty slot.
	void CreateOceanRenderTargets(UTextureRenderTarget2D*& Slot, const FLinearColor& ClearColor);

	// Draws this cascade's random initial spectrum and fills its wave data.
	void GenerateInitialSpectrum();

	void EnqueueUpdateSpectrumTexture();
	void EnqueueOceanFFTResultPacking();

	// True when every target the frame's passes write exists.
	bool HasAllRenderTargets() const;
};

// A wind-driven open ocean: wave cascades simulated by an inverse FFT on the GPU, with the
// first cascade read back so that Blueprints can find the water surface.
UCLASS(Config = Engine)
class AOcean : public AActor
{
	GENERATED_BODY()

public:
	bool oceanUpdateEnabled = true;
	double oceanTime = 0.0;

	UPROPERTY(EditAnywhere, Instanced)
	UStaticMeshComponent* oceanMesh = nullptr;

	UPROPERTY(EditAnywhere)
	UMaterialInterface* renderTextureMaterial = nullptr;

	UPROPERTY(EditAnywhere)
	UTexture2D* butterflyTexture = nullptr;

	// Tile lengths in metres, largest first.
	UPROPERTY(EditAnywhere)
	TArray<int32> waveCascadeLengthScales;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<UWaveCascade*> waveCascades;

	UPROPERTY(EditAnywhere)
	UTextureRenderTarget2D* FFTPingPongTarget = nullptr;

	UPROPERTY(EditAnywhere)
	SpectrumType spectrumType = SpectrumType::JONSWAP;

	UPROPERTY(EditAnywhere)
	DispersionRelations dispersionRelationType = DispersionRelations::DEEP_WATER;

	UPROPERTY(EditAnywhere)
	DirectionalSpreadingFunctions directionalSpreadingType = DirectionalSpreadingFunctions::FLAT;

	UPROPERTY(EditAnywhere)
	uint32 scaleAsPowerOf2 = 8;

	// Caps the IFFT stages run per texture each frame; above twice scaleAsPowerOf2 the
	// transforms are complete.
	UPROPERTY(EditAnywhere)
	uint32 iterationBreakNum = 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	double spectrumGamma = 3.3;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	double spectrumGravity = 9.8;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	double spectrumWindSpeed = 20.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	double spectrumFetch = 100.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	double meanOceanDepth = 100.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	double windDirectionRadians = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	double simulationSpeed = 1.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	double waveChop = 3.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	double foamStrengthOffset = 0.3;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	double foamStrengthMultiplier = 0.3;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
	double foamDecaySpeed = 1.0;

	AOcean();

	virtual void BeginPlay() override;
	virtual void Tick(float DeltaSeconds) override;

	UFUNCTION(BlueprintCallable)
	void SetOceanUpdateEnabled(bool newEnabled);

	// The first cascade's texels under a world position (centimetres), found by a
	// fixed-point search for the undisplaced point that moved there.
	UFUNCTION(BlueprintCallable)
	FCascadeSample SampleBufferAtWorldPosition(FVector worldPosition, int32 iterations);

	// Texels per side of every ocean texture.
	uint32 GetTextureSize() const { return 1u << scaleAsPowerOf2; }

	void GenerateButterflyTexture();
	double EvaluateDirectionalSpreading(double windDirection, double kx, double ky, double omega,
	                                    double peakOmega) const;

	// True when the butterfly texture and the ping-pong target exist on the render side.
	bool CanRunIFFT() const;
	void RunIFFTStages(UTextureRenderTarget2D* Texture);
	void EnqueueOceanIFFTPass(UTextureRenderTarget2D* Source, UTextureRenderTarget2D* Destination, uint32 Stage,
	                          bool bHorizontal);
	void EnqueueScaleAndPermuteIFFT(UTextureRenderTarget2D* Source, UTextureRenderTarget2D* Destination);

	// One step of the record's request / copy-out cycle.
	void ReadBackOceanDisplacement(UTextureRenderTarget2D* Target, FOceanReadbackRecord& Record);
};
