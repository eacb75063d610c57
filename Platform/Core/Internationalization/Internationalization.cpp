/*
 * Keeps two process-wide registries, one of cultures with a current choice and one of translated
 * strings, each behind its own mutex. A culture has to be registered before it can be made
 * current. The translation table doesn't consult that list: callers name the culture on each call,
 * and a lookup falls back from a specific culture to its parents.
 */
#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// Used for culture names only; namespaces and keys stay case-sensitive.
std::string LowerAscii(const FString& S)
{
	std::string Out = S.ToStdString();
	for (char& C : Out) C = FChar::ToLower(C);
	return Out;
}
}

// ---------------------------------------------------------------------------------------
// FInternationalization

struct FInternationalization::FImpl
{
	mutable std::mutex Lock;
	std::vector<FCultureRef> Cultures; // registration order
	FCultureRef Current;

	// Starts with "en" both listed and current, so there is a current culture from the outset and
	// SetCurrentCulture can return to it later.
	FImpl() : Current(std::make_shared<FCulture>(FString(TEXT("en")))) { Cultures.push_back(Current); }

	// The caller must hold Lock. std::mutex isn't recursive, so locking again in here would hang
	// or worse.
	FCulturePtr FindLocked(const FString& Name) const
	{
		for (const FCultureRef& Culture : Cultures)
		{
			if (Culture->GetName().Equals(Name, ESearchCase::IgnoreCase)) return Culture.ToSharedPtr();
		}
		return nullptr;
	}
};

FInternationalization::FInternationalization() : Impl(new FImpl) {}

FInternationalization& FInternationalization::Get()
{
	// Never deleted, so static destructors can still use it.
	static FInternationalization* Instance = new FInternationalization;
	return *Instance;
}

FCulturePtr FInternationalization::RegisterCulture(const FString& Name)
{
	if (Name.IsEmpty()) return nullptr;
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	// Search and insertion share one lock, so two threads registering the same name get one
	// culture. The first spelling wins: after "en-US", registering "EN-us" returns the "en-US"
	// entry.
	if (FCulturePtr Existing = Impl->FindLocked(Name)) return Existing;
	FCultureRef Culture(std::make_shared<FCulture>(Name));
	Impl->Cultures.push_back(Culture);
	return Culture.ToSharedPtr();
}

FCulturePtr FInternationalization::GetCulture(const FString& Name) const
{
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	return Impl->FindLocked(Name);
}

TArray<FString> FInternationalization::GetRegisteredCultureNames() const
{
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	TArray<FString> Names;
	for (const FCultureRef& Culture : Impl->Cultures) Names.Add(Culture->GetName());
	return Names;
}

bool FInternationalization::SetCurrentCulture(const FString& Name)
{
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	FCulturePtr Found = Impl->FindLocked(Name);
	// An unknown name leaves the current culture as it was.
	if (!Found) return false;
	Impl->Current = Found.ToSharedRef();
	return true;
}

FCultureRef FInternationalization::GetCurrentCulture() const
{
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	return Impl->Current;
}

// ---------------------------------------------------------------------------------------
// FTextLocalizationManager

struct FTextLocalizationManager::FImpl
{
	mutable std::mutex Lock;
	// (lower-cased culture, namespace, key) -> display string
	std::map<std::tuple<std::string, std::string, std::string>, FString> Table;
};

FTextLocalizationManager::FTextLocalizationManager() : Impl(new FImpl) {}

FTextLocalizationManager& FTextLocalizationManager::Get()
{
	static FTextLocalizationManager* Instance = new FTextLocalizationManager;
	return *Instance;
}

void FTextLocalizationManager::AddTranslation(const FString& Culture, const FString& Namespace, const FString& Key,
                                              const FString& DisplayString)
{
	// FindTranslation stops at an empty culture name, so an entry stored under one could not be
	// found.
	if (Culture.IsEmpty()) return;
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	// Adding the same culture, namespace and key again replaces the earlier string.
	Impl->Table[std::make_tuple(LowerAscii(Culture), Namespace.ToStdString(), Key.ToStdString())] = DisplayString;
}

TOptional<FString> FTextLocalizationManager::FindTranslation(const FString& Culture, const FString& Namespace,
                                                             const FString& Key) const
{
	std::string Candidate = LowerAscii(Culture);
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	// Tries the full name, then cuts at the last dash each time: "zh-Hant-TW" looks up
	// "zh-hant-tw", "zh-hant" and "zh". The lock is held throughout, so a concurrent clear can't
	// fall between two steps.
	while (!Candidate.empty())
	{
		auto It = Impl->Table.find(std::make_tuple(Candidate, Namespace.ToStdString(), Key.ToStdString()));
		// An entry whose display string is empty still counts as found and ends the fallback.
		if (It != Impl->Table.end()) return TOptional<FString>(It->second);
		const size_t Dash = Candidate.find_last_of('-');
		if (Dash == std::string::npos) break;
		Candidate.resize(Dash);
	}
	return TOptional<FString>();
}

void FTextLocalizationManager::ClearTranslations()
{
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	Impl->Table.clear();
}
