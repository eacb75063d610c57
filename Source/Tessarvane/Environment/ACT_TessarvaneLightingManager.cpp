/*
 * Moves lighting presets between the settings store, three working presets and the tagged actors
 * of the level. Presets come in through LoadSettingsByName, are kept as the current, previous or
 * next one, and reach the scene through ApplyLightingSettings. A timed blend needs its target
 * loaded first: SmoothApplySettings takes the current preset as the start, then Tick calls
 * InterpolateLightingSettings, which rebuilds the current preset from the other two and applies
 * it. CaptureCurrentLightingSettings goes the other way and reads the level itself, not the
 * working presets.
 */
#include "Environment/ACT_TessarvaneLightingManager.h"

#include "Components/LightComponent.h"
#include "Components/SkyAtmosphereComponent.h"
#include "Components/SkyLightComponent.h"
#include "Engine/GameInstance.h"
#include "Environment/SS_LightingSettings.h"
#include "Kismet/GameplayStatics.h"
#include "Math/Quat.h"

#include <cmath>

namespace
{
const TCHAR* const DirectionalLightTag = TEXT("TV_DirectionalLight");
const TCHAR* const SkyLightTag = TEXT("TV_SkyLight");
const TCHAR* const SkyAtmosphereTag = TEXT("TV_SkyAtmosphere");
const TCHAR* const CloudsTag = TEXT("TV_Clouds");
const TCHAR* const SetCloudColorName = TEXT("SetCloudColor");
const TCHAR* const GetCloudColorName = TEXT("GetCloudColor");
const TCHAR* const BeginPlayPreset = TEXT("TestSettings");

// Decodes sRGB bytes to linear light: a byte of 128 becomes about 0.216, not 0.502.
FLinearColor Linear(const FColor& Color) { return FLinearColor(Color); }
// Undoes Linear by encoding to sRGB bytes. Components are clamped to [0, 1] first, so 2.0 comes
// back as 255 and the excess is lost.
FColor Captured(const FLinearColor& Color) { return Color.ToFColor(true); }

// The clouds' script functions take exactly one linear colour; any other shape would have
// the script read or write past the block, so such a function is left alone.
UFunction* FindCloudFunction(AActor* Clouds, const TCHAR* Name)
{
	if (!Clouds) return nullptr;
	UFunction* Function = Clouds->FindFunction(FName(Name));
	if (!Function || Function->ParmsSize != static_cast<int32>(sizeof(FLinearColor))) return nullptr;
	return Function;
}

float BlendFloat(float Previous, float Next, float Alpha) { return Previous + (Next - Previous) * Alpha; }

// Blends one byte as a fraction of 255 and clamps before the cast, since a float outside the
// byte's range must not reach it. Adding 0.5 rounds to nearest: from 0 to 255 at 0.5 gives 127.5 +
// 0.5 = 128.
uint8 BlendChannel(uint8 Previous, uint8 Next, float Alpha)
{
	const float P = static_cast<float>(Previous) / 255.0f;
	const float N = static_cast<float>(Next) / 255.0f;
	float V = P + (N - P) * Alpha;
	V = V < 0.0f ? 0.0f : (V > 1.0f ? 1.0f : V);
	return static_cast<uint8>(V * 255.0f + 0.5f);
}

FColor BlendColor(const FColor& Previous, const FColor& Next, float Alpha)
{
	FColor Out;
	Out.B = BlendChannel(Previous.B, Next.B, Alpha);
	Out.G = BlendChannel(Previous.G, Next.G, Alpha);
	Out.R = BlendChannel(Previous.R, Next.R, Alpha);
	Out.A = BlendChannel(Previous.A, Next.A, Alpha);
	return Out;
}

// [0, 1], with a NaN counting as the end of the blend.
float ClampFraction(float Value)
{
	if (std::isnan(Value)) return 1.0f;
	return Value < 0.0f ? 0.0f : (Value > 1.0f ? 1.0f : Value);
}
}

AACT_TessarvaneLightingManager::AACT_TessarvaneLightingManager()
{
	PrimaryActorTick.bCanEverTick = true;
}

bool AACT_TessarvaneLightingManager::IsPresetCached(const FString& Name) const
{
	// Looks up with find, because operator[] would create the entry it is asking about. Keys
	// compare byte by byte, so names that differ only in case are separate presets.
	return _presetCache.find(Name.ToStdString()) != _presetCache.end();
}

void AACT_TessarvaneLightingManager::BeginPlay()
{
	Super::BeginPlay();
	FindTaggedLights();
	USS_LightingSettings* Store = SettingsStore();
	if (!Store) return;
	// Goes to the store directly, so neither the manager's cache nor _currentSettings changes
	// here.
	Store->LoadLightingSettings(BeginPlayPreset, false);
	ApplyLightingSettings(Store->GetLightingSettings(BeginPlayPreset));
}

void AACT_TessarvaneLightingManager::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	// The elapsed time may equal the duration, which is the step at fraction 1. InterpSettings
	// does not touch these timers, so manual steps and a timed blend can overlap.
	if (!_isInterpolating || _blendElapsed > _blendDuration) return;
	// A zero duration gives 0 / 0, which the step takes as the end of the blend.
	InterpolateLightingSettings(_blendElapsed / _blendDuration);
	// The clock moves on after the step, so the first step is at fraction 0. With a duration of 1
	// and ticks of 0.25 s the steps are at 0, 0.25, 0.5, 0.75 and 1; the clock then reads 1.25 and
	// the blend ends.
	_blendElapsed += DeltaSeconds;
	if (_blendElapsed > _blendDuration) _isInterpolating = false;
}

// Fills in whichever light references are empty or stale. It is called before each blend step and
// capture and after a successful load, and costs just four validity checks once all the actors are
// found.
void AACT_TessarvaneLightingManager::FindTaggedLights()
{
	struct FRow
	{
		const TCHAR* Tag;
		TWeakObjectPtr<AActor>* Actor;
		TFunction<void(AActor*)> KeepComponent;
	};
	const FRow Rows[] = {
		{DirectionalLightTag, &_directionalLightActor,
		 [this](AActor* A) { _directionalLight = A->FindComponentByClass<ULightComponent>(); }},
		{SkyLightTag, &_skyLightActor, [this](AActor* A) { _skyLight = A->FindComponentByClass<USkyLightComponent>(); }},
		{SkyAtmosphereTag, &_skyAtmosphereActor,
		 [this](AActor* A) { _skyAtmosphere = A->FindComponentByClass<USkyAtmosphereComponent>(); }},
		{CloudsTag, &_cloudsActor, nullptr},
	};
	for (const FRow& Row : Rows)
	{
		// Only the actor is tested. The component is looked up when its actor is found, and stays
		// null if that actor has none; ApplyLightingSettings then skips that part.
		if (Row.Actor->IsValid()) continue;
		TArray<AActor*> Found;
		UGameplayStatics::GetAllActorsWithTag(this, FName(Row.Tag), Found);
		// A missing light holds back the search for the rows after it until it turns up.
		if (Found.IsEmpty()) return;
		// With several actors under one tag, the first one listed is used and the others are left
		// alone.
		AActor* First = Found[0];
		*Row.Actor = First;
		// The clouds row has no function here, as the clouds are driven through their script
		// functions and not a component.
		if (Row.KeepComponent) Row.KeepComponent(First);
	}
}

void AACT_TessarvaneLightingManager::ResolveLightingSettingsSubsystem()
{
	UGameInstance* GameInstance = UGameplayStatics::GetGameInstance(this);
	if (GameInstance) _settingsSubsystem = GameInstance->GetSubsystem<USS_LightingSettings>();
}

USS_LightingSettings* AACT_TessarvaneLightingManager::SettingsStore()
{
	// The store is held weakly, so one that has gone is looked up again. The result can still be
	// null when there is no game instance, and callers test for that.
	if (!_settingsSubsystem.IsValid()) ResolveLightingSettingsSubsystem();
	return _settingsSubsystem.Get();
}

// Returns a default preset for an empty name, a missing store or a failed load, so the result
// alone does not tell failure from a real preset. Those early exits leave the cache untouched.
FST_LightingSettings AACT_TessarvaneLightingManager::LoadSettingsByName(FString name, bool inEditor)
{
	if (name.IsEmpty()) return FST_LightingSettings();
	USS_LightingSettings* Store = SettingsStore();
	if (!Store) return FST_LightingSettings();
	const FST_LightingSettings Loaded = Store->LoadLightingSettings(name, inEditor);
	if (!Loaded._loaded) return FST_LightingSettings();
	// Editor loads stay out of the cache, so trying out a preset with LoadSettings does not change
	// what CachedPreset returns.
	if (!inEditor) _presetCache[name.ToStdString()] = Loaded;
	FindTaggedLights();
	return Loaded;
}

const FST_LightingSettings& AACT_TessarvaneLightingManager::CachedPreset(const FString& Name)
{
	// After a failed load this gives the copy of an earlier good load, or adds a default entry,
	// after which IsPresetCached is true for that name. Map entries do not move on insertion, so
	// the reference outlives later additions.
	return _presetCache[Name.ToStdString()];
}

// Each part is skipped on its own when its actor or component is missing, so a level with only
// some of the lights still gets the rest of the preset.
void AACT_TessarvaneLightingManager::ApplyLightingSettings(const FST_LightingSettings& s)
{
	if (AActor* LightActor = _directionalLightActor.Get()) LightActor->SetActorRotation(s._lightDirection);

	if (ULightComponent* Light = _directionalLight.Get())
	{
		// The fields are written directly, not through setters, so the renderer sees them only
		// after MarkRenderStateDirty. That call has to follow the writes in this block and the two
		// below.
		Light->Intensity = s.d_intensityScale;
		Light->LightColor = s.d_lightColor;
		Light->bUseTemperature = s.d_useTemperature;
		Light->Temperature = s.d_temperature;
		Light->MarkRenderStateDirty();
	}

	if (USkyAtmosphereComponent* Atmosphere = _skyAtmosphere.Get())
	{
		Atmosphere->AtmosphereHeight = s.a_atmosphereHeight;
		Atmosphere->MultiScatteringFactor = s.a_multiScattering;
		Atmosphere->RayleighScatteringScale = s.a_rayleighScale;
		Atmosphere->RayleighScattering = Linear(s.a_rayleighColor);
		Atmosphere->RayleighExponentialDistribution = s.a_rayleighExp;
		Atmosphere->MieScatteringScale = s.a_mieScale;
		Atmosphere->MieScattering = Linear(s.a_mieColor);
		Atmosphere->MieAbsorptionScale = s.a_mieAbsorptionScale;
		Atmosphere->MieAbsorption = Linear(s.a_mieAbsorptionColor);
		Atmosphere->MieAnisotropy = s.a_mieAnistropy;
		Atmosphere->MieExponentialDistribution = s.a_mieExponentialDistribution;
		Atmosphere->OtherAbsorptionScale = s.a_absorptionScale;
		Atmosphere->OtherAbsorption = Linear(s.a_absorptionColor);
		Atmosphere->SkyLuminanceFactor = Linear(s.a_luminenceFactor);
		Atmosphere->HeightFogContribution = s.a_heightFogContribution;
		Atmosphere->AerialPerspectiveStartDepth = s.a_arialPerspectiveStartDistance;
		Atmosphere->MarkRenderStateDirty();
	}

	if (USkyLightComponent* Sky = _skyLight.Get())
	{
		Sky->Intensity = s.s_intensityScale;
		Sky->LightColor = s.s_lightColor;
		Sky->LowerHemisphereColor = Linear(s.s_lowerHemisphereColor);
		Sky->MarkRenderStateDirty();
	}

	AActor* Clouds = _cloudsActor.Get();
	if (UFunction* SetCloudColor = FindCloudFunction(Clouds, SetCloudColorName))
	{
		// This one colour is the function's whole parameter block, which is why FindCloudFunction
		// checks the size. A function found also means that Clouds is not null.
		FLinearColor Parms = Linear(s.c_cloudAlbedo);
		Clouds->ProcessEvent(SetCloudColor, &Parms);
	}
}

// Starts from a default preset and overwrites what the level can supply, so missing lights leave
// default values in the result. Atmosphere colours pass through Captured and are cut to eight bits
// per channel.
FST_LightingSettings AACT_TessarvaneLightingManager::CaptureCurrentLightingSettings()
{
	FindTaggedLights();
	FST_LightingSettings s;

	if (AActor* LightActor = _directionalLightActor.Get()) s._lightDirection = LightActor->GetActorRotation();

	if (ULightComponent* Light = _directionalLight.Get())
	{
		s.d_intensityScale = Light->Intensity;
		s.d_lightColor = Light->LightColor;
		s.d_useTemperature = Light->bUseTemperature;
		s.d_temperature = Light->Temperature;
	}

	if (USkyAtmosphereComponent* Atmosphere = _skyAtmosphere.Get())
	{
		s.a_atmosphereHeight = Atmosphere->AtmosphereHeight;
		s.a_multiScattering = Atmosphere->MultiScatteringFactor;
		s.a_rayleighScale = Atmosphere->RayleighScatteringScale;
		s.a_rayleighColor = Captured(Atmosphere->RayleighScattering);
		s.a_rayleighExp = Atmosphere->RayleighExponentialDistribution;
		s.a_mieScale = Atmosphere->MieScatteringScale;
		s.a_mieColor = Captured(Atmosphere->MieScattering);
		s.a_mieAbsorptionScale = Atmosphere->MieAbsorptionScale;
		s.a_mieAbsorptionColor = Captured(Atmosphere->MieAbsorption);
		s.a_mieAnistropy = Atmosphere->MieAnisotropy;
		s.a_mieExponentialDistribution = Atmosphere->MieExponentialDistribution;
		s.a_absorptionScale = Atmosphere->OtherAbsorptionScale;
		s.a_absorptionColor = Captured(Atmosphere->OtherAbsorption);
		s.a_luminenceFactor = Captured(Atmosphere->SkyLuminanceFactor);
		s.a_heightFogContribution = Atmosphere->HeightFogContribution;
		s.a_arialPerspectiveStartDistance = Atmosphere->AerialPerspectiveStartDepth;
	}

	if (USkyLightComponent* Sky = _skyLight.Get())
	{
		s.s_intensityScale = Sky->Intensity;
		s.s_lightColor = Sky->LightColor;
		s.s_lowerHemisphereColor = Captured(Sky->LowerHemisphereColor);
	}

	AActor* Clouds = _cloudsActor.Get();
	if (UFunction* GetCloudColor = FindCloudFunction(Clouds, GetCloudColorName))
	{
		// The script function writes its colour into this block, so it is read only after the
		// call.
		FLinearColor Parms(0.0f, 0.0f, 0.0f, 0.0f);
		Clouds->ProcessEvent(GetCloudColor, &Parms);
		s.c_cloudAlbedo = Captured(Parms);
	}
	return s;
}

void AACT_TessarvaneLightingManager::InterpolateLightingSettings(float t)
{
	FindTaggedLights();

	// Smoothstep starts and ends with zero slope: t = 0.25 gives 0.1875 - 0.03125 = 0.15625, and t
	// = 0.5 gives 0.5.
	const float Alpha = 3.0f * t * t - 2.0f * t * t * t;
	_blendAlpha = ClampFraction(Alpha);
	const float a = _blendAlpha;
	const FST_LightingSettings& p = _previousSettings;
	const FST_LightingSettings& n = _nextSettings;
	FST_LightingSettings& c = _currentSettings;

	// The quaternion path takes the shorter way round, which a blend of the three angles
	// would not.
	const FQuat From(p._lightDirection);
	const FQuat To(n._lightDirection);
	// From yaw 350 to yaw 10, the halfway point is yaw 0, not 180.
	c._lightDirection = FQuat::Slerp(From, To, static_cast<double>(a)).Rotator();

	c.d_intensityScale = BlendFloat(p.d_intensityScale, n.d_intensityScale, a);
	c.d_temperature = BlendFloat(p.d_temperature, n.d_temperature, a);
	c.a_atmosphereHeight = BlendFloat(p.a_atmosphereHeight, n.a_atmosphereHeight, a);
	c.a_multiScattering = BlendFloat(p.a_multiScattering, n.a_multiScattering, a);
	c.a_rayleighScale = BlendFloat(p.a_rayleighScale, n.a_rayleighScale, a);
	c.a_rayleighExp = BlendFloat(p.a_rayleighExp, n.a_rayleighExp, a);
	c.a_mieScale = BlendFloat(p.a_mieScale, n.a_mieScale, a);
	c.a_mieAbsorptionScale = BlendFloat(p.a_mieAbsorptionScale, n.a_mieAbsorptionScale, a);
	c.a_mieAnistropy = BlendFloat(p.a_mieAnistropy, n.a_mieAnistropy, a);
	c.a_mieExponentialDistribution = BlendFloat(p.a_mieExponentialDistribution, n.a_mieExponentialDistribution, a);
	c.a_absorptionScale = BlendFloat(p.a_absorptionScale, n.a_absorptionScale, a);
	c.a_heightFogContribution = BlendFloat(p.a_heightFogContribution, n.a_heightFogContribution, a);
	c.a_arialPerspectiveStartDistance =
		BlendFloat(p.a_arialPerspectiveStartDistance, n.a_arialPerspectiveStartDistance, a);
	c.s_intensityScale = BlendFloat(p.s_intensityScale, n.s_intensityScale, a);

	// Colours blend as stored sRGB bytes, not as linear light: halfway from black to white is byte
	// 128, about 0.216 once Linear decodes it.
	c.d_lightColor = BlendColor(p.d_lightColor, n.d_lightColor, a);
	c.a_rayleighColor = BlendColor(p.a_rayleighColor, n.a_rayleighColor, a);
	c.a_mieColor = BlendColor(p.a_mieColor, n.a_mieColor, a);
	c.a_mieAbsorptionColor = BlendColor(p.a_mieAbsorptionColor, n.a_mieAbsorptionColor, a);
	c.a_absorptionColor = BlendColor(p.a_absorptionColor, n.a_absorptionColor, a);
	c.a_luminenceFactor = BlendColor(p.a_luminenceFactor, n.a_luminenceFactor, a);
	c.s_lightColor = BlendColor(p.s_lightColor, n.s_lightColor, a);
	c.s_lowerHemisphereColor = BlendColor(p.s_lowerHemisphereColor, n.s_lowerHemisphereColor, a);
	c.c_cloudAlbedo = BlendColor(p.c_cloudAlbedo, n.c_cloudAlbedo, a);

	// A flag has no halfway value, so the target's choice holds from the first step, even at
	// fraction 0.
	c.d_useTemperature = n.d_useTemperature;

	ApplyLightingSettings(c);
}

void AACT_TessarvaneLightingManager::ApplyNextSettings()
{
	_currentSettings = _nextSettings;
	ApplyLightingSettings(_currentSettings);
}

void AACT_TessarvaneLightingManager::ForceLoadSettings(FString fileName)
{
	// The load comes first because it fills the cache entry that the next line applies.
	_currentSettings = LoadSettingsByName(fileName, false);
	ApplyLightingSettings(CachedPreset(fileName));
}

void AACT_TessarvaneLightingManager::InterpSettings(float t)
{
	// The clamp must come before the smoothstep, which turns back outside [0, 1]: t = 2 would give
	// 12 - 16 = -4, and clamping that would land on the start of the blend.
	InterpolateLightingSettings(ClampFraction(t));
}

void AACT_TessarvaneLightingManager::LoadNextSettings(FString fileName)
{
	LoadSettingsByName(fileName, false);
	// Copied, so a later load under the same name does not change a blend already set up.
	// Replacing the target while a timed blend runs redirects the remaining steps.
	_nextSettings = CachedPreset(fileName);
}

void AACT_TessarvaneLightingManager::LoadPrevSettings(FString fileName)
{
	LoadSettingsByName(fileName, false);
	_previousSettings = CachedPreset(fileName);
}

void AACT_TessarvaneLightingManager::LoadSettings()
{
	// Leaves the current, previous and next presets as they were.
	ApplyLightingSettings(LoadSettingsByName(_fileName, true));
}

void AACT_TessarvaneLightingManager::SaveSettings()
{
	if (_fileName.IsEmpty()) return;
	USS_LightingSettings* Store = SettingsStore();
	if (!Store) return;
	Store->SaveLightingSettings(CaptureCurrentLightingSettings(), _fileName);
}

void AACT_TessarvaneLightingManager::SmoothApplySettings(float duration)
{
	// The start has to be a copy, because each step overwrites _currentSettings. Calling this
	// during a blend carries on from the values reached so far, and replaces whatever
	// LoadPrevSettings had set.
	_previousSettings = _currentSettings;
	_blendAlpha = 0.0f;
	_blendElapsed = 0.0f;
	_blendDuration = duration;
	_isInterpolating = true;
}
