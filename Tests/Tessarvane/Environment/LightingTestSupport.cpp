/*
 * Builds what the lighting tests share: the temporary preset folder, sample presets, scripted
 * cloud classes and a small running level. A test normally creates the content folder first and
 * the level second, then works through the store or the manager. The cloud classes have no state
 * of their own; their functions write to one global record, which each new `FLightingWorld`
 * resets.
 */
#include "LightingTestSupport.h"

#include "Components/SkyAtmosphereComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/SkyLight.h"
#include "Environment/ACT_TessarvaneLightingManager.h"
#include "Environment/SS_LightingSettings.h"
#include "JsonObjectConverter.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"
#include "UObject/ReflectionBuilder.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
const std::string PresetFolder = "Art/LightingConfigurations";
}

FLightingContentDir::FLightingContentDir()
{
	Dir.MakeDir(PresetFolder);
	FPaths::SetProjectContentDir(Dir.Dir());
}

// The body runs before the `Dir` member is destroyed, so the project never points at a folder that
// has already been given up.
FLightingContentDir::~FLightingContentDir() { FPaths::SetProjectContentDir(FString()); }

std::string FLightingContentDir::PresetDir() const { return Dir.Path(PresetFolder).ToStdString(); }

// Writes the text as given, without the store, so tests can plant malformed files.
void FLightingContentDir::WritePreset(const std::string& Name, const std::string& Text) const
{
	Dir.Write(PresetFolder + "/" + Name, Text);
}

bool FLightingContentDir::PresetExists(const std::string& Name) const
{
	return fs::exists(fs::path(PresetDir()) / Name);
}

std::string FLightingContentDir::ReadPreset(const std::string& Name) const { return Dir.Read(PresetFolder + "/" + Name); }

void FLightingContentDir::RemovePreset(const std::string& Name) const
{
	std::error_code Error;
	// The `error_code` overload does not throw, so removing a preset that is not there does
	// nothing.
	fs::remove(fs::path(PresetDir()) / Name, Error);
}

TArray<FString> FLightingContentDir::PresetFolderEntries() const
{
	TArray<FString> Out;
	for (const std::string& N : Dir.Entries(PresetFolder)) Out.Add(FString(N));
	return Out;
}

// A single record for the whole process, shared by both cloud classes. Copy a value out before
// building another `FLightingWorld` if it is still needed.
FCloudsScript& CloudsScript()
{
	static FCloudsScript Script;
	return Script;
}

namespace
{
// Builds a script function's signature from the C++ function type `Sig`. The names are given in
// parameter order, one for each parameter.
template <typename Sig>
UFunction* NewSignature(UClass* Class, const TCHAR* Name, std::initializer_list<const TCHAR*> ParamNames)
{
	UFunction* Signature = TvReflect::NewFunctionObject(Class, Name, FUNC_Public | FUNC_BlueprintEvent);
	TvReflect::AddSignatureParams<Sig>(Signature, ParamNames);
	return Signature;
}
}

// The static lambda registers the class on the first call only; later calls just return the path.
// `Path` has to come first because the lambda uses it. Building a default `FLightingLevelOptions`
// calls this, so the class exists before any level names it.
const FString& CloudsClassPath()
{
	static const FString Path(TEXT("/Game/Tests/Lighting/BP_TestClouds.BP_TestClouds_C"));
	static const bool bMade = [] {
		UClass* Class = UClass::CreateScriptClass(Path, AActor::StaticClass());
		UFunction* Set = NewSignature<void(FLinearColor)>(Class, TEXT("SetCloudColor"), {TEXT("Color")});
		Class->SetScriptFunction(
			"SetCloudColor",
			[Set](UObject*, void* Parms) {
				++CloudsScript().SetCalls;
				// Arguments arrive as one raw block; the signature's property knows the offset of
				// the colour in it. The getter below writes its reference parameter back the same
				// way.
				CloudsScript().Color = *Set->GetParameters()[0]->ContainerPtrToValuePtr<FLinearColor>(Parms);
			},
			Set);
		UFunction* Get = NewSignature<void(FLinearColor&)>(Class, TEXT("GetCloudColor"), {TEXT("Color")});
		Class->SetScriptFunction(
			"GetCloudColor",
			[Get](UObject*, void* Parms) {
				++CloudsScript().GetCalls;
				*Get->GetParameters()[0]->ContainerPtrToValuePtr<FLinearColor>(Parms) = CloudsScript().Color;
			},
			Get);
		return true;
	}();
	(void)bMade;
	return Path;
}

// Uses the same function names as the normal clouds class but with a float parameter. The bodies
// only count calls and leave `Parms` alone, so a test can see whether a caller went ahead despite
// the mismatch.
const FString& OddCloudsClassPath()
{
	static const FString Path(TEXT("/Game/Tests/Lighting/BP_OddClouds.BP_OddClouds_C"));
	static const bool bMade = [] {
		UClass* Class = UClass::CreateScriptClass(Path, AActor::StaticClass());
		UFunction* Set = NewSignature<void(float)>(Class, TEXT("SetCloudColor"), {TEXT("Value")});
		Class->SetScriptFunction("SetCloudColor", [](UObject*, void*) { ++CloudsScript().SetCalls; }, Set);
		UFunction* Get = NewSignature<void(float&)>(Class, TEXT("GetCloudColor"), {TEXT("Value")});
		Class->SetScriptFunction("GetCloudColor", [](UObject*, void*) { ++CloudsScript().GetCalls; }, Get);
		return true;
	}();
	(void)bMade;
	return Path;
}

// `Scale` gives a second preset that differs from the first throughout the numeric fields and in
// one channel of each colour. `d_useTemperature` stays true at any scale.
FST_LightingSettings MakeSamplePreset(float Scale)
{
	FST_LightingSettings S;
	S._lightDirection = FRotator(-35.5 * Scale, 120.25 * Scale, 3.0 * Scale);
	S.d_intensityScale = 6.5f * Scale;
	// The cast drops the fraction: 147 at scale 0.5 is 73.5 and becomes 73. Keep `Scale` between 0
	// and 1, as the largest scaled channel is 250 and a scale of 1.1 would make it 275, beyond a
	// `uint8`.
	S.d_lightColor = FColor(255, 200, uint8(150 * Scale), 255);
	S.d_useTemperature = true;
	S.d_temperature = 5400.0f * Scale;
	S.a_atmosphereHeight = 60.0f * Scale;
	S.a_multiScattering = 0.75f * Scale;
	S.a_rayleighScale = 0.0331f * Scale;
	S.a_rayleighExp = 7.25f * Scale;
	S.a_rayleighColor = FColor(45, 105, uint8(250 * Scale), 255);
	S.a_mieScale = 0.004f * Scale;
	S.a_mieColor = FColor(147, uint8(147 * Scale), 148, 254);
	S.a_mieAbsorptionScale = 0.00044f * Scale;
	S.a_mieAbsorptionColor = FColor(uint8(120 * Scale), 121, 122, 253);
	S.a_mieAnistropy = 0.8f * Scale;
	S.a_mieExponentialDistribution = 1.2f * Scale;
	S.a_absorptionScale = 0.0019f * Scale;
	S.a_absorptionColor = FColor(88, 255, uint8(12 * Scale), 252);
	S.a_luminenceFactor = FColor(uint8(250 * Scale), 251, 252, 251);
	S.a_heightFogContribution = 0.5f * Scale;
	S.a_arialPerspectiveStartDistance = 0.1f * Scale;
	S.s_intensityScale = 1.25f * Scale;
	S.s_lightColor = FColor(200, uint8(210 * Scale), 220, 250);
	S.s_lowerHemisphereColor = FColor(10, 20, uint8(30 * Scale), 249);
	S.c_cloudAlbedo = FColor(uint8(230 * Scale), 231, 232, 248);
	return S;
}

std::string PresetJson(const FST_LightingSettings& Settings)
{
	FString Text;
	EXPECT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Settings, Text));
	return Text.ToStdString();
}

// Comparing the JSON texts includes new reflected fields without a change here, and a failure
// prints both presets in full.
void ExpectSameReflectedFields(const FST_LightingSettings& Expected, const FST_LightingSettings& Actual)
{
	EXPECT_EQ(PresetJson(Expected), PresetJson(Actual));
}

// The actor names must match those the `FLightingWorld` getters search for. The manager is added
// last and has no tag.
FLevelDescription MakeLightingLevel(const FLightingLevelOptions& Options)
{
	FLevelDescription Level("LightingTest");
	if (Options.bDirectionalLight) Level.AddActor("DirectionalLight", "Sun").WithTag("TV_DirectionalLight");
	if (Options.bSkyLight) Level.AddActor("SkyLight", "Sky").WithTag("TV_SkyLight");
	if (Options.bAtmosphere) Level.AddActor("SkyAtmosphere", "Atmosphere").WithTag("TV_SkyAtmosphere");
	if (!Options.CloudsClass.IsEmpty()) Level.AddActor(Options.CloudsClass, "Clouds").WithTag("TV_Clouds");
	if (Options.bManager) Level.AddActor("ACT_TessarvaneLightingManager", "LightingManager");
	return Level;
}

FLightingWorld::FLightingWorld(const FLightingLevelOptions& Options)
{
	// Reset before the level starts, so calls made to the clouds during start-up are still counted
	// when the test looks.
	CloudsScript() = FCloudsScript();
	FEngineTestKitOptions KitOptions;
	// Lets only the preset store start, matched by exact class, so other subsystems cannot affect
	// the result.
	KitOptions.SubsystemFilter = [](UClass* Class) { return Class == USS_LightingSettings::StaticClass(); };
	Kit.Start(MakeLightingLevel(Options), KitOptions);
}

AACT_TessarvaneLightingManager* FLightingWorld::Manager() const
{
	return Kit.FindActor<AACT_TessarvaneLightingManager>("LightingManager");
}
ADirectionalLight* FLightingWorld::Sun() const { return Kit.FindActor<ADirectionalLight>("Sun"); }
ASkyLight* FLightingWorld::Sky() const { return Kit.FindActor<ASkyLight>("Sky"); }
ASkyAtmosphere* FLightingWorld::Atmosphere() const { return Kit.FindActor<ASkyAtmosphere>("Atmosphere"); }
USS_LightingSettings* FLightingWorld::Store() const { return Kit.Subsystem<USS_LightingSettings>(); }
