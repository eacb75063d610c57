/*
 * Looks up and sets named scalar parameters on materials and their instances. A lookup starts at
 * an instance and climbs the Parent links until some material answers. A write goes only to the
 * dynamic instance itself, hiding the parent's value without changing it.
 */
#include "Materials/MaterialInstanceDynamic.h"

#include "UObject/UObjectGlobals.h"

bool UMaterialInterface::GetScalarParameterValue(FName, float&) const { return false; }

namespace
{
// Content can make a parent chain that loops back; a real chain is a few steps long.
constexpr int32 MaxParentDepth = 32;

// The first match wins if a name occurs twice. The pointer leads into the array, so it must not be
// kept across an addition.
const FScalarParameterValue* FindScalar(const TArray<FScalarParameterValue>& Values, FName ParameterName)
{
	for (const FScalarParameterValue& Entry : Values)
		if (Entry.ParameterName == ParameterName) return &Entry;
	return nullptr;
}
}

bool UMaterialInstance::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
	const UMaterialInterface* Current = this;
	// A loop such as A to B to A ends after 32 steps with false and OutValue untouched.
	for (int32 Depth = 0; Current && Depth < MaxParentDepth; ++Depth)
	{
		const UMaterialInstance* Instance = Cast<UMaterialInstance>(Current);
		// A material that is not an instance ends the climb, and its own override gives the final
		// answer.
		if (!Instance) return Current->GetScalarParameterValue(ParameterName, OutValue);
		if (const FScalarParameterValue* Entry = FindScalar(Instance->ScalarParameterValues, ParameterName))
		{
			OutValue = Entry->ParameterValue;
			return true;
		}
		Current = Instance->Parent;
	}
	return false;
}

FScalarParameterValue& UMaterialInstance::FindOrAddScalarParameter(FName ParameterName)
{
	// Casting const away is allowed because the entry lies in this non-const object's own array.
	if (const FScalarParameterValue* Entry = FindScalar(ScalarParameterValues, ParameterName))
		return const_cast<FScalarParameterValue&>(*Entry);
	FScalarParameterValue& Added = ScalarParameterValues.AddDefaulted_GetRef();
	Added.ParameterName = ParameterName;
	return Added;
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter)
{
	return Create(ParentMaterial, InOuter, NAME_None);
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter,
                                                           FName Name)
{
	if (!ParentMaterial) return nullptr;
	UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(InOuter, Name);
	Instance->Parent = ParentMaterial;
	return Instance;
}

void UMaterialInstanceDynamic::SetScalarParameterValue(FName ParameterName, float Value)
{
	// Counts calls, not changes: writing the same value again still adds one.
	++NumScalarParameterWrites;
	FindOrAddScalarParameter(ParameterName).ParameterValue = Value;
}
