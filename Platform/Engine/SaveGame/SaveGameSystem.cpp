/*
 * Stores save-game objects as JSON documents, one file per slot and user. The slot operations get
 * their file from GetSaveGamePath, whose empty answer for a bad name stops them before they touch
 * the disk. Saving converts the object completely before it writes, and loading checks the
 * document's header and class before it creates an object. Both directions share SlotOptions, so
 * the keys written are the keys looked up.
 */
#include "SaveGame/SaveGameSystem.h"

#include "HAL/FileManager.h"
#include "JsonPropertyConverter.h"
#include "Logging/LogMacros.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/UObjectGlobals.h"

#include <nlohmann/json.hpp>

#include <atomic>

// Verbose only: a missing or damaged slot is an ordinary answer for the callers.
DEFINE_LOG_CATEGORY_STATIC(LogSaveGame, Log, All);

using TvJson::FJson;

namespace
{
// Saving writes these two values and loading demands them exactly, so changing either makes
// existing slots load as null.
constexpr const char* FormatName = "TessarvaneSaveGame";
constexpr int64 FormatVersion = 1;

std::atomic<bool> GFailSaves{false};

bool IsSlotName(const FString& SlotName)
{
	const std::string& Name = SlotName.ToStdString();
	if (Name.empty() || Name == "." || Name == "..") return false;
	// The explicit length of 3 is needed to include the NUL character, at which a plain C string
	// would end. Dots inside a longer name are allowed.
	return Name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

TvJson::FConvertOptions SlotOptions()
{
	TvJson::FConvertOptions Options;
	Options.bStandardizeKeys = false;
	Options.SkipFlags = static_cast<int64>(CPF_Transient);
	return Options;
}

UClass* FindSaveGameClass(const std::string& ClassPath)
{
	if (ClassPath.empty()) return nullptr;
	UClass* Class = StaticLoadClass(USaveGame::StaticClass(), nullptr, ClassPath.c_str());
	// Abstract classes are refused here because the caller goes on to instantiate the result.
	return Class && !Class->HasAnyClassFlags(CLASS_Abstract) ? Class : nullptr;
}

// The object of a parsed slot document, or null.
USaveGame* ObjectFromDocument(const FJson& Doc, const FString& SlotName)
{
	if (!Doc.is_object()) return nullptr;
	const auto Format = Doc.find("format");
	const auto Version = Doc.find("version");
	const auto ClassPath = Doc.find("class");
	const auto Properties = Doc.find("properties");
	// The order matters: each member is compared with end() before it is dereferenced, and the
	// version's type is checked before it is read. A version stored as a floating-point number is
	// refused.
	if (Format == Doc.end() || *Format != FJson(FormatName) || Version == Doc.end() || !Version->is_number_integer() ||
	    Version->get<int64>() != FormatVersion || ClassPath == Doc.end() || !ClassPath->is_string() ||
	    Properties == Doc.end() || !Properties->is_object())
	{
		UE_LOG(LogSaveGame, Verbose, TEXT("Slot %s is not a save-game document of this version"), *SlotName);
		return nullptr;
	}
	UClass* Class = FindSaveGameClass(ClassPath->get<std::string>());
	if (!Class)
	{
		UE_LOG(LogSaveGame, Verbose, TEXT("Slot %s names no save-game class: %s"), *SlotName,
		       ClassPath->get<std::string>().c_str());
		return nullptr;
	}
	USaveGame* Object = NewObject<USaveGame>(GetTransientPackage(), Class);
	if (!TvJson::JsonToStruct(*Properties, Class, Object, SlotOptions()))
	{
		UE_LOG(LogSaveGame, Verbose, TEXT("Slot %s holds a value that does not fit %s"), *SlotName, *Class->GetName());
		// Conversion may have filled some properties before it failed, so the partial object is
		// discarded and not returned.
		Object->ConditionalBeginDestroy();
		return nullptr;
	}
	return Object;
}
}

namespace TvSaveGame
{
FString GetSaveGamePath(const FString& SlotName, int32 UserIndex)
{
	if (!IsSlotName(SlotName)) return FString();
	FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"));
	// User 0 has no folder of its own: "Slot1" for user 2 gives SaveGames/User2/Slot1.sav, and for
	// user 0 SaveGames/Slot1.sav.
	if (UserIndex != 0) Folder = FPaths::Combine(Folder, FString::Printf(TEXT("User%d"), UserIndex));
	return FPaths::Combine(Folder, SlotName + TEXT(".sav"));
}

USaveGame* CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass)
{
	UClass* Class = SaveGameClass.Get();
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract)) return nullptr;
	return NewObject<USaveGame>(GetTransientPackage(), Class);
}

bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, int32 UserIndex)
{
	if (!IsValid(SaveGameObject)) return false;
	const FString Path = GetSaveGamePath(SlotName, UserIndex);
	if (Path.IsEmpty()) return false;

	UClass* Class = SaveGameObject->GetClass();
	FJson Properties;
	// A failed conversion returns before any disk access, so an existing slot file stays as it
	// was.
	if (!TvJson::StructToJson(Class, SaveGameObject, Properties, SlotOptions())) return false;
	FJson Doc = FJson::object();
	Doc["format"] = FormatName;
	Doc["version"] = FormatVersion;
	Doc["class"] = Class->GetPathName().ToStdString();
	Doc["properties"] = std::move(Properties);
	const FString Text = TvJson::WriteText(Doc, true);

	// The forced failure comes after the conversion and before the folder is made, so it leaves
	// nothing on disk.
	if (GFailSaves.load())
	{
		UE_LOG(LogSaveGame, Verbose, TEXT("Save to slot %s failed on purpose"), *SlotName);
		return false;
	}
	// The flag creates missing parent folders too, which the first save of a user needs.
	if (!IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true)) return false;
	return FFileHelper::SaveStringToFile(Text, *Path);
}

USaveGame* LoadGameFromSlot(const FString& SlotName, int32 UserIndex)
{
	const FString Path = GetSaveGamePath(SlotName, UserIndex);
	if (Path.IsEmpty()) return nullptr;
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *Path)) return nullptr;
	FJson Doc;
	if (!TvJson::ParseText(Text, Doc))
	{
		UE_LOG(LogSaveGame, Verbose, TEXT("Slot %s is not JSON"), *SlotName);
		return nullptr;
	}
	return ObjectFromDocument(Doc, SlotName);
}

bool DoesSaveGameExist(const FString& SlotName, int32 UserIndex)
{
	const FString Path = GetSaveGamePath(SlotName, UserIndex);
	// The empty-path test comes first, so a bad name causes no file lookup.
	return !Path.IsEmpty() && IFileManager::Get().FileExists(*Path);
}

bool DeleteGameInSlot(const FString& SlotName, int32 UserIndex)
{
	const FString Path = GetSaveGamePath(SlotName, UserIndex);
	// A missing file answers false without a deletion being tried.
	return !Path.IsEmpty() && IFileManager::Get().FileExists(*Path) && IFileManager::Get().Delete(*Path, true);
}

// The switch covers all slots and users in the process, so a test that sets it has to clear it
// again.
void SetFailSavesForTesting(bool bFail) { GFailSaves.store(bFail); }
}
