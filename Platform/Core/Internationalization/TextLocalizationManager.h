#pragma once
// The translation table that localised texts resolve through. Content fills it with
// (culture, namespace, key) -> display string. Culture names match without regard to
// letter case; namespaces and keys match exactly.
//
// Look-up for a culture "ll-Ssss-RR" tries "ll-Ssss-RR", then "ll-Ssss", then "ll"; when
// none has the entry, the text shows its source string.

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Misc/Optional.h"

class FTextLocalizationManager
{
public:
	static FTextLocalizationManager& Get();

	// Adds or replaces one translation.
	void AddTranslation(const FString& Culture, const FString& Namespace, const FString& Key, const FString& DisplayString);
	// The translation for the culture (with the fallbacks above), if any.
	TOptional<FString> FindTranslation(const FString& Culture, const FString& Namespace, const FString& Key) const;
	void ClearTranslations();

private:
	FTextLocalizationManager();
	struct FImpl;
	FImpl* Impl; // lives until exit
};
