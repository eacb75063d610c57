#include "Engine/GameViewportClient.h"

#include "Engine/World.h"

UGameViewportClient::UGameViewportClient() = default;

UWorld* UGameViewportClient::GetWorld() const { return World.Get(); }

void UGameViewportClient::SetWorld(UWorld* InWorld) { World = InWorld; }

UGameInstance* UGameViewportClient::GetGameInstance() const
{
	UWorld* W = GetWorld();
	return W ? W->GetGameInstance() : nullptr;
}
