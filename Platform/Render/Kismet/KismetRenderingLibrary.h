#pragma once
// Render-target helpers of the engine's rendering function library.

#include "CoreMinimal.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Math/Color.h"
#include "KismetRenderingLibrary.generated.h"

UCLASS()
class UKismetRenderingLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// A new render target whose outer is the context object, filled with ClearColor; null
	// when either size is below 1 or the context object has no world.
	static UTextureRenderTarget2D* CreateRenderTarget2D(UObject* WorldContextObject, int32 Width = 256,
	                                                    int32 Height = 256,
	                                                    ETextureRenderTargetFormat Format = RTF_RGBA16f,
	                                                    FLinearColor ClearColor = FLinearColor::Black,
	                                                    bool bAutoGenerateMipMaps = false, bool bSupportUAVs = false);

	// Enqueues the clear of the whole target to a colour ("ClearRTCommand"); nothing when
	// the target has no resource or the context object has no world.
	static void ClearRenderTarget2D(UObject* WorldContextObject, UTextureRenderTarget2D* TextureRenderTarget,
	                                FLinearColor ClearColor = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
};
