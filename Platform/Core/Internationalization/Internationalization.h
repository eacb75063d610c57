#pragma once
// Cultures and the current culture.
//
// The known cultures are the ones content registers (RegisterCulture); "en" is always
// known and is the culture at start. Culture names match without regard to letter case
// and answer the spelling they were first registered with: after RegisterCulture
// ("zh-Hans"), SetCurrentCulture("zh-HANS") succeeds and the current culture's name is
// "zh-Hans". No other canonicalisation is done ("en_US" is not "en-US").

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Templates/SharedPointer.h"

class FCulture
{
public:
	explicit FCulture(const FString& InName) : Name(InName) {}
	const FString& GetName() const { return Name; }

private:
	FString Name;
};

using FCultureRef = TSharedRef<FCulture>;
using FCulturePtr = TSharedPtr<FCulture>;

class FInternationalization
{
public:
	static FInternationalization& Get();

	// Adds a culture (an empty name is ignored); answers the registered culture, which
	// keeps its first spelling when the name was known already.
	FCulturePtr RegisterCulture(const FString& Name);
	// The registered culture of that name (letter case ignored), or null.
	FCulturePtr GetCulture(const FString& Name) const;
	TArray<FString> GetRegisteredCultureNames() const;

	// False, and the culture unchanged, when the name is not registered.
	bool SetCurrentCulture(const FString& Name);
	FCultureRef GetCurrentCulture() const;

private:
	FInternationalization();
	struct FImpl;
	FImpl* Impl; // lives until exit
};
