#pragma once
// The game's viewport: it holds the current game world. Headless, its size is a value
// (1920 x 1080 unless set). Viewport widget content arrives with the user interface.
#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "GameViewportClient.generated.h"

class UWorld;

UCLASS(Within = UEngine, Transient, Config = Engine)
class UGameViewportClient : public UObject
{
	GENERATED_BODY()

public:
	UGameViewportClient();

	UWorld* GetWorld() const override;
	void SetWorld(UWorld* InWorld);
	UGameInstance* GetGameInstance() const;

	void GetViewportSize(FVector2D& OutViewportSize) const { OutViewportSize = ViewportSize; }
	void SetViewportSize(const FVector2D& InViewportSize) { ViewportSize = InViewportSize; }

private:
	TWeakObjectPtr<UWorld> World;
	FVector2D ViewportSize = FVector2D(1920.0, 1080.0);
};
