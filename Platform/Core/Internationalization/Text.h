#pragma once
// Localisable text.
//
// A localised text keeps its namespace, key and source (English) string; ToString
// resolves it in the current culture through FTextLocalizationManager and falls back to
// the source string when no translation is known. Texts made from plain strings
// (FromString, FromName, AsCultureInvariant) show their string unchanged in every
// culture. All strings are UTF-8 and kept byte for byte.
//
//   NSLOCTEXT("TessarvaneMenu", "Back", "Back")
//   #define LOCTEXT_NAMESPACE "TessarvaneMenu"
//   LOCTEXT("Back", "Back")
//   #undef LOCTEXT_NAMESPACE

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"
#include "Misc/Optional.h"
#include "UObject/NameTypes.h"

#include <memory>

class FText
{
public:
	// The empty text (no namespace, no key).
	FText() = default;

	static const FText& GetEmpty();
	static FText FromString(const FString& String);
	static FText FromName(const FName& Name);
	static FText AsCultureInvariant(const FString& String);
	// The text's current display string, frozen as a culture-invariant text.
	static FText AsCultureInvariant(const FText& Text);
	// What NSLOCTEXT and LOCTEXT make; also usable with run-time strings.
	static FText AsLocalizable_Advanced(const FString& Namespace, const FString& Key, const FString& Source);

	// The display string in the current culture.
	FString ToString() const;
	bool IsEmpty() const { return ToString().IsEmpty(); }
	bool IsEmptyOrWhitespace() const;
	bool IsCultureInvariant() const;
	// True for texts that carry a namespace and key for translation.
	bool ShouldGatherForLocalization() const;

	// Compare the display strings in the current culture.
	bool EqualTo(const FText& Other) const;
	bool EqualToCaseIgnored(const FText& Other) const;
	// Same namespace, key and source (or the same plain string); ignores the culture.
	bool IdenticalTo(const FText& Other) const;

private:
	friend struct FTextInspector;
	struct FData
	{
		FString Namespace;
		FString Key;
		FString Source;
		bool bLocalized = false;
		bool bCultureInvariant = false;
	};
	explicit FText(std::shared_ptr<const FData> InData) : Data(std::move(InData)) {}

	std::shared_ptr<const FData> Data; // null for the empty text
};

// Read-only access to what a text was made from.
struct FTextInspector
{
	// Set only for localised texts.
	static TOptional<FString> GetNamespace(const FText& Text);
	static TOptional<FString> GetKey(const FText& Text);
	// The source string of a localised text, or the string a plain text was made from.
	static FString GetSourceString(const FText& Text);
};

#define NSLOCTEXT(InNamespace, InKey, InTextLiteral) \
	FText::AsLocalizable_Advanced(FString(TEXT(InNamespace)), FString(TEXT(InKey)), FString(TEXT(InTextLiteral)))
#define LOCTEXT(InKey, InTextLiteral) NSLOCTEXT(LOCTEXT_NAMESPACE, InKey, InTextLiteral)
#define INVTEXT(InTextLiteral) FText::AsCultureInvariant(FString(TEXT(InTextLiteral)))
