#pragma once
// Data a project attaches to an asset or component. Only the type is needed here: the
// components' instanced list of them is what marks them as holding instanced objects.
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "AssetUserData.generated.h"

UCLASS(DefaultToInstanced, Abstract, EditInlineNew)
class UAssetUserData : public UObject
{
	GENERATED_BODY()
};
