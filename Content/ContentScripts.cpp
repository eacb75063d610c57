/*
 * Keeps one process-wide store of script blocks and asset factories and connects it to the
 * engine's loaders. Static registrants queue the blocks, and the first Start runs them before it
 * sets the level loader. Factories are looked up by object path when an asset is loaded, while
 * textures are read from the content folder. Stop clears the level loader and lowers the started
 * flag; the two asset loaders stay installed, and the texture one answers null while that flag is
 * down.
 */
#include "ContentScripts.h"

#include "AkAudioAssets.h"
#include "AkAudioEvent.h"
#include "ContentTextures.h"
#include "Engine/Texture2D.h"
#include "Engine/LevelDescription.h"
#include "LevelFiles.h"
#include "Misc/Paths.h"
#include "UObject/UObjectGlobals.h"

#include <mutex>
#include <vector>

namespace
{
struct FBlock
{
	const TCHAR* Name;
	void (*Body)();
};

struct FContentState
{
	std::vector<FBlock> Blocks;
	bool bScriptsRun = false;
	bool bStarted = false;
	bool bAssetLoaderInstalled = false;
	bool bTextureLoaderInstalled = false;
	FString ContentDir;
	TMap<FString, TFunction<UObject*()>> Factories;
	// Guards Factories, and the texture loader's read of the started flag and folder.
	std::recursive_mutex Lock;
};

FContentState& ContentState()
{
	// Made on first use, so a registrant in any translation unit finds it whatever the order of
	// static initialisation. It is not deleted, so it also outlasts static destruction.
	static FContentState* S = new FContentState; // blocks register from static initialisers
	return *S;
}

const TCHAR* const SoundEventFolder = TEXT("/Game/WwiseAudio/Events/Default_Work_Unit/");
} // namespace

void ContentScripts::RegisterBlock(const TCHAR* Name, void (*Body)())
{
	if (Body) ContentState().Blocks.push_back(FBlock{Name, Body});
}

TArray<FString> ContentScripts::GetBlockNames()
{
	TArray<FString> Names;
	for (const FBlock& B : ContentState().Blocks) Names.Add(FString(B.Name));
	return Names;
}

UAkAudioEvent* FContentAssets::SoundEvent(const FString& EventName, const FString& SubFolder)
{
	if (EventName.IsEmpty()) return nullptr;
	// "Play_UI_Click" in "Switches/UI/" becomes
	// ".../Default_Work_Unit/Switches/UI/Play_UI_Click.Play_UI_Click".
	return FAkAudioAssets::Register(FString(SoundEventFolder) + SubFolder + EventName + "." + EventName);
}

void FContentAssets::Register(const FString& ObjectPath, UObject* Asset)
{
	if (!ObjectPath.IsEmpty() && Asset) RegisterAsset(ObjectPath, Asset);
}

void FContentAssets::RegisterFactory(const FString& ObjectPath, TFunction<UObject*()> Factory)
{
	if (ObjectPath.IsEmpty() || !Factory) return;
	FContentState& S = ContentState();
	std::lock_guard<std::recursive_mutex> Guard(S.Lock);
	S.Factories.Add(ObjectPath, std::move(Factory));
	// One loader serves every factory, so only the first registration installs it.
	if (!S.bAssetLoaderInstalled)
	{
		S.bAssetLoaderInstalled = true;
		RegisterAssetLoader(
			[](const FString& Path) -> UObject*
			{
				// The factory is copied under the lock and called after it is released, so slow
				// asset creation does not block other lookups.
				TFunction<UObject*()> Make;
				{
					FContentState& St = ContentState();
					std::lock_guard<std::recursive_mutex> G(St.Lock);
					if (const TFunction<UObject*()>* F = St.Factories.Find(Path)) Make = *F;
				}
				return Make ? Make() : nullptr;
			});
	}
}

bool FContentAssets::IsRegistered(const FString& ObjectPath)
{
	// A path counts once its object exists or a factory waits for it; the factory is not run to
	// find out.
	if (StaticFindObject(nullptr, nullptr, *ObjectPath)) return true;
	FContentState& S = ContentState();
	std::lock_guard<std::recursive_mutex> Guard(S.Lock);
	return S.Factories.Contains(ObjectPath);
}

void FTessarvaneContent::Start(const FString& ContentDir)
{
	FContentState& S = ContentState();
	if (!S.bScriptsRun)
	{
		// Set before the blocks run, so a block that calls Start does not run them all again.
		S.bScriptsRun = true;
		ProcessNewlyLoadedUObjects();
		// A copy, since a block that registers another would otherwise invalidate this loop's
		// iterators.
		const std::vector<FBlock> Blocks = S.Blocks;
		for (const FBlock& B : Blocks) B.Body();
	}
	S.ContentDir = ContentDir.IsEmpty() ? FPaths::ProjectContentDir() : ContentDir;
	const FString Dir = S.ContentDir;
	FLevelLoader::SetLoader([Dir](const FString& MapName, FLevelDescription& OutLevel, FString& OutError)
	                        { return FLevelFiles::LoadMap(Dir, MapName, OutLevel, OutError); });
	if (!S.bTextureLoaderInstalled)
	{
		S.bTextureLoaderInstalled = true;
		RegisterAssetLoader(
			[](const FString& Path) -> UObject*
			{
				FString Dir;
				{
					FContentState& St = ContentState();
					std::lock_guard<std::recursive_mutex> G(St.Lock);
					// This loader outlives Stop, so it has to check for itself that content is
					// started.
					if (!St.bStarted) return nullptr;
					Dir = St.ContentDir;
				}
				return FContentTextures::LoadTexture(Dir, Path);
			});
	}
	S.bStarted = true;
}

void FTessarvaneContent::Stop()
{
	FContentState& S = ContentState();
	if (!S.bStarted) return;
	FLevelLoader::ClearLoader();
	S.bStarted = false;
}

bool FTessarvaneContent::IsStarted() { return ContentState().bStarted; }

FString FTessarvaneContent::GetContentDir() { return ContentState().ContentDir; }
