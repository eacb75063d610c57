/*
 * Covers scalar parameters on material instances, the reflected layout of post process settings,
 * and the lookup of assets by path. Parameter lookups walk from an instance up its chain of
 * parents until one of them has the value. The settings test walks reflected properties to prove
 * that a material stored deep inside a volume can be found that way. Assets and loaders are
 * registered globally, so each registry test uses a path of its own.
 */
#include "AssetRegistry/AssetRegistryModule.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/Scene.h"
#include "Materials/MaterialInstanceConstant.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
// Builds a constant instance with the given scalars. The parent may be left out, which makes this
// material the end of the lookup chain.
UMaterialInstanceConstant* MakeMaterial(std::initializer_list<std::pair<const TCHAR*, float>> Parameters,
                                        UMaterialInterface* Parent = nullptr)
{
	UMaterialInstanceConstant* Material = NewObject<UMaterialInstanceConstant>();
	Material->Parent = Parent;
	for (const auto& [Name, Value] : Parameters)
	{
		// The reference points into the array and holds only until the next element is added, so
		// the entry is filled at once.
		FScalarParameterValue& P = Material->ScalarParameterValues.AddDefaulted_GetRef();
		P.ParameterName = FName(Name);
		P.ParameterValue = Value;
	}
	return Material;
}

// Returns -100 if no material in the chain has the parameter. A result of -1 would mean that the
// lookup reported success without writing a value.
float Scalar(const UMaterialInterface* Material, const TCHAR* Name)
{
	float Value = -1.0f;
	return Material->GetScalarParameterValue(FName(Name), Value) ? Value : -100.0f;
}

// Every object reachable from a value through its reflected properties, as a collector
// that traces reflected references walks them.
void CollectReferences(const UStruct* Type, const void* Value, TArray<UObject*>& Out);

// Handles one value according to its property type: an object pointer is collected unless null, a
// struct is searched member by member, and an array element by element. Other types are passed
// over. The objects found are not searched themselves, so references in a circle cannot keep it
// running.
void CollectFromProperty(const FProperty* Property, const void* ValuePtr, TArray<UObject*>& Out)
{
	if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
	{
		if (UObject* Referenced = Object->GetObjectPropertyValue(ValuePtr)) Out.Add(Referenced);
	}
	else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		CollectReferences(Struct->Struct, ValuePtr, Out);
	}
	else if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		// ValuePtr is the array itself. AtConst gives the address of one element, which is already
		// the value that Inner describes, so no member offset is added here.
		for (int32 i = 0; i < Array->ArrayOps.Num(ValuePtr); ++i)
			CollectFromProperty(Array->Inner, Array->ArrayOps.AtConst(ValuePtr, i), Out);
	}
}

void CollectReferences(const UStruct* Type, const void* Value, TArray<UObject*>& Out)
{
	// Value is the start of the object or struct, and each property adds its own offset to reach
	// its member.
	for (const FProperty* Property : Type->GetAllProperties())
		CollectFromProperty(Property, Property->ContainerPtrToValuePtr<void>(Value), Out);
}
}

TEST(MaterialInstanceDynamic, MadeFromAParentItReadsThroughUntilItSetsItsOwn)
{
	// FillFactor exists on both levels and Glow only on the base. The instance must therefore read
	// 0.25 from the nearer parent, and 3 from two levels up.
	UMaterialInstanceConstant* Base = MakeMaterial({{TEXT("FillFactor"), 0.0f}, {TEXT("Glow"), 3.0f}});
	UMaterialInstanceConstant* Derived = MakeMaterial({{TEXT("FillFactor"), 0.25f}}, Base);
	UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Derived, nullptr);
	ASSERT_NE(Instance, nullptr);
	EXPECT_EQ(Instance->Parent, Derived);
	// Without an outer the instance is placed in the transient package.
	EXPECT_EQ(Instance->GetOuter(), GetTransientPackage());
	EXPECT_EQ(Scalar(Instance, TEXT("FillFactor")), 0.25f);
	EXPECT_EQ(Scalar(Instance, TEXT("Glow")), 3.0f);
	EXPECT_EQ(Scalar(Instance, TEXT("Missing")), -100.0f);
	EXPECT_EQ(Instance->GetNumScalarParameterWrites(), 0);

	Instance->SetScalarParameterValue(FName(TEXT("FillFactor")), 0.75f);
	Instance->SetScalarParameterValue(FName(TEXT("FillFactor")), 0.5f);
	Instance->SetScalarParameterValue(FName(TEXT("LineDirection")), 1.0f);
	EXPECT_EQ(Scalar(Instance, TEXT("FillFactor")), 0.5f);
	EXPECT_EQ(Scalar(Instance, TEXT("LineDirection")), 1.0f);
	// Every write counts, even to the same parameter: two for FillFactor and one for
	// LineDirection. The second FillFactor write reuses its entry, so only two values are stored.
	EXPECT_EQ(Instance->GetNumScalarParameterWrites(), 3);
	EXPECT_EQ(Instance->ScalarParameterValues.Num(), 2);
	// The parents keep their own values.
	EXPECT_EQ(Scalar(Derived, TEXT("FillFactor")), 0.25f);
	EXPECT_EQ(Scalar(Base, TEXT("FillFactor")), 0.0f);

	// Without a parent no instance is made.
	EXPECT_EQ(UMaterialInstanceDynamic::Create(nullptr, nullptr), nullptr);
	UObject* Outer = NewObject<UMaterialInstanceConstant>();
	EXPECT_EQ(UMaterialInstanceDynamic::Create(Base, Outer, FName(TEXT("Named")))->GetOuter(), Outer);
}

TEST(MaterialInstanceDynamic, AParentChainThatLoopsBackEndsTheSearch)
{
	UMaterialInstanceConstant* A = MakeMaterial({});
	UMaterialInstanceConstant* B = MakeMaterial({}, A);
	// The loop can only be closed afterwards, since each material needs its parent to exist when
	// it is made. Looking for a parameter that neither has would go round forever if the search
	// did not notice the loop.
	A->Parent = B;
	EXPECT_EQ(Scalar(A, TEXT("FillFactor")), -100.0f);
}

TEST(PostProcessSettings, AssignedWholeAndTheirBlendablesAreReflectedReferences)
{
	UClass* VolumeClass = APostProcessVolume::StaticClass();
	// Follows the members one level at a time: the settings struct, its blendables struct, the
	// array in it, and the entries with object and weight. A break at any level would hide the
	// materials from code that relies on reflection.
	const FStructProperty* Settings = CastField<FStructProperty>(VolumeClass->FindPropertyByName("Settings"));
	ASSERT_NE(Settings, nullptr);
	EXPECT_EQ(Settings->Struct, FPostProcessSettings::StaticStruct());
	const FStructProperty* Blendables =
		CastField<FStructProperty>(FPostProcessSettings::StaticStruct()->FindPropertyByName("WeightedBlendables"));
	ASSERT_NE(Blendables, nullptr);
	const FArrayProperty* Array = CastField<FArrayProperty>(Blendables->Struct->FindPropertyByName("Array"));
	ASSERT_NE(Array, nullptr);
	const FStructProperty* Entry = CastField<FStructProperty>(Array->Inner);
	ASSERT_NE(Entry, nullptr);
	EXPECT_NE(CastField<FObjectProperty>(Entry->Struct->FindPropertyByName("Object")), nullptr);
	EXPECT_NE(CastField<FFloatProperty>(Entry->Struct->FindPropertyByName("Weight")), nullptr);
	EXPECT_EQ(FWeightedBlendable().Weight, -1.0f);

	APostProcessVolume* Volume = NewObject<APostProcessVolume>();
	UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(MakeMaterial({}), nullptr);
	// Two entries, one of them without an object, are there to be replaced. Assigning the whole
	// settings must leave exactly the one new entry and not append to the old ones.
	Volume->Settings.WeightedBlendables.Array.Add(FWeightedBlendable(0.3f, MakeMaterial({})));
	Volume->Settings.WeightedBlendables.Array.Add(FWeightedBlendable(0.6f, nullptr));
	FPostProcessSettings Replacement;
	Replacement.WeightedBlendables.Array.Add(FWeightedBlendable(1.0f, Instance));
	Volume->Settings = Replacement;
	ASSERT_EQ(Volume->Settings.WeightedBlendables.Array.Num(), 1);
	EXPECT_EQ(Volume->Settings, Replacement);

	TArray<UObject*> Reached;
	CollectReferences(VolumeClass, Volume, Reached);
	// The instance is only reached through struct, struct, array and struct, so this covers each
	// branch of the walk above.
	EXPECT_TRUE(Reached.Contains(Instance));
}

TEST(AssetRegistry, LooksAssetsUpByObjectPathThroughTheLoadedModule)
{
	const FString Path = TEXT("/Game/Tests/Materials/M_Registry.M_Registry");
	UMaterialInstanceConstant* Material = MakeMaterial({});
	RegisterAsset(Path, Material);

	IAssetRegistry* Registry = IAssetRegistry::Get();
	ASSERT_NE(Registry, nullptr);
	EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded("AssetRegistry"));
	// The registry reached through the module has to be the same object as the one from Get, or
	// assets registered through one would be missing in the other.
	EXPECT_EQ(&FAssetRegistryModule::GetRegistry(), Registry);

	const FAssetData Data = Registry->GetAssetByObjectPath(FSoftObjectPath(Path));
	ASSERT_TRUE(Data.IsValid());
	// The path splits at its dot into package and asset name, and the two joined again must give
	// the registered path.
	EXPECT_EQ(Data.PackageName, FName(TEXT("/Game/Tests/Materials/M_Registry")));
	EXPECT_EQ(Data.AssetName, FName(TEXT("M_Registry")));
	EXPECT_EQ(Data.GetObjectPathString(), Path);
	EXPECT_EQ(Data.GetAsset(), Material);

	// Unknown and malformed paths all have to give invalid data with a null asset. The last one
	// names a package but no asset in it.
	for (const TCHAR* Unknown : {TEXT("/Game/Tests/Materials/M_None.M_None"), TEXT(""), TEXT("NoSlash.NoSlash"),
	                             TEXT("/Game/Tests/Materials/NoAssetName")})
	{
		const FAssetData Missing = Registry->GetAssetByObjectPath(FSoftObjectPath(Unknown));
		EXPECT_FALSE(Missing.IsValid()) << Unknown;
		EXPECT_EQ(Missing.GetAsset(), nullptr) << Unknown;
	}
}

TEST(AssetRegistry, AssetsMadeByALoaderAreFoundAndMadeOnce)
{
	const FString Path = TEXT("/Game/Tests/Materials/M_Loaded.M_Loaded");
	// Loaders stay for the whole run; this one answers its own path only.
	static int32 Made = 0;
	// The path is captured by value because the loader outlives this test. The counter is static
	// for the same reason.
	RegisterAssetLoader([Path](const FString& Asked) -> UObject* {
		if (Asked != Path) return nullptr;
		++Made;
		return NewObject<UMaterialInstanceConstant>(nullptr, FName(TEXT("M_Loaded")));
	});
	const FAssetData Data = IAssetRegistry::GetChecked().GetAssetByObjectPath(FSoftObjectPath(Path));
	ASSERT_TRUE(Data.IsValid());
	UObject* Asset = Data.GetAsset();
	EXPECT_NE(Cast<UMaterialInterface>(Asset), nullptr);
	// The second lookup must return the object made by the first. If the loader were asked again,
	// Made would be 2 and the pointers would differ.
	EXPECT_EQ(IAssetRegistry::GetChecked().GetAssetByObjectPath(FSoftObjectPath(Path)).GetAsset(), Asset);
	EXPECT_EQ(Made, 1);
}

TEST(SoftObjectPath, SplitsPackageAndAssetName)
{
	const FSoftObjectPath Path(TEXT("/Game/Art/Materials/PostProcess/PauseMenuPostProcess_Inst.PauseMenuPostProcess_Inst"));
	EXPECT_TRUE(Path.IsValid());
	EXPECT_EQ(Path.GetLongPackageName(), TEXT("/Game/Art/Materials/PostProcess/PauseMenuPostProcess_Inst"));
	EXPECT_EQ(Path.GetAssetName(), TEXT("PauseMenuPostProcess_Inst"));
	// A dot in a folder name is no asset name.
	const FSoftObjectPath Folder(TEXT("/Game/v1.2/Thing"));
	EXPECT_FALSE(Folder.IsValid());
	EXPECT_EQ(Folder.GetLongPackageName(), TEXT("/Game/v1.2/Thing"));
	EXPECT_TRUE(FSoftObjectPath().IsNull());
	EXPECT_FALSE(FSoftObjectPath(nullptr).IsValid());
}
