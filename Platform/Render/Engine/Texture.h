#pragma once
// The base of textures: owns the render resource.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Texture.generated.h"

class FTextureResource;

UCLASS(Abstract)
class UTexture : public UObject
{
	GENERATED_BODY()

public:
	// The render resource; null until UpdateResource made one (or when the device is missing).
	FTextureResource* GetResource() const { return PrivateResource; }
	// Makes or refreshes the render resource from the texture's current settings and data.
	virtual void UpdateResource() {}
	// Hands the resource to the render thread for deletion; GetResource is null afterwards.
	void ReleaseResource();
	void BeginDestroy() override;

protected:
	// Replaces the resource; the old one is released as ReleaseResource does.
	void SetResource(FTextureResource* Resource);

private:
	FTextureResource* PrivateResource = nullptr;
};
