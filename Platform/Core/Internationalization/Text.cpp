/*
 * Builds text records and resolves them on demand. Each factory fills one FData and hands it over
 * as shared const data, so copies of a text can share it. ToString looks for a translation on
 * every call, and the whitespace test and EqualTo comparisons go through it, so their answers can
 * change with the current culture. IdenticalTo and FTextInspector read the stored record instead.
 */
#include "Internationalization/Text.h"

const FText& FText::GetEmpty()
{
	// Never deleted, so the reference stays valid even during static destruction.
	static const FText* Empty = new FText;
	return *Empty;
}

FText FText::FromString(const FString& String)
{
	auto Data = std::make_shared<FData>();
	Data->Source = String;
	return FText(std::move(Data));
}

FText FText::FromName(const FName& Name)
{
	return FromString(Name.ToString());
}

FText FText::AsCultureInvariant(const FString& String)
{
	auto Data = std::make_shared<FData>();
	Data->Source = String;
	Data->bCultureInvariant = true;
	return FText(std::move(Data));
}

FText FText::AsCultureInvariant(const FText& Text)
{
	// Resolving first drops the namespace and key, so a later culture change no longer affects the
	// result.
	return AsCultureInvariant(Text.ToString());
}

FText FText::AsLocalizable_Advanced(const FString& Namespace, const FString& Key, const FString& Source)
{
	auto Data = std::make_shared<FData>();
	Data->Namespace = Namespace;
	Data->Key = Key;
	Data->Source = Source;
	Data->bLocalized = true;
	return FText(std::move(Data));
}

FString FText::ToString() const
{
	if (!Data) return FString();
	if (Data->bLocalized)
	{
		const FString Culture = FInternationalization::Get().GetCurrentCulture()->GetName();
		TOptional<FString> Translated = FTextLocalizationManager::Get().FindTranslation(Culture, Data->Namespace, Data->Key);
		// Only an unset result falls through to the source; a translation that is set but empty is
		// returned as it is.
		if (Translated.IsSet()) return Translated.GetValue();
	}
	return Data->Source;
}

bool FText::IsEmptyOrWhitespace() const
{
	const FString Display = ToString();
	for (int32 I = 0; I < Display.Len(); ++I)
	{
		if (!FChar::IsWhitespace(Display[I])) return false;
	}
	// Also reached when there are no characters at all, so an empty text answers true.
	return true;
}

bool FText::IsCultureInvariant() const
{
	return Data && Data->bCultureInvariant;
}

bool FText::ShouldGatherForLocalization() const
{
	return Data && Data->bLocalized;
}

bool FText::EqualTo(const FText& Other) const
{
	return ToString().Equals(Other.ToString(), ESearchCase::CaseSensitive);
}

bool FText::EqualToCaseIgnored(const FText& Other) const
{
	return ToString().Equals(Other.ToString(), ESearchCase::IgnoreCase);
}

bool FText::IdenticalTo(const FText& Other) const
{
	// Covers copies sharing one record and two default texts, whose pointers are both null.
	if (Data == Other.Data) return true;
	// A null record compares as one with empty strings and both flags false, so FText() is
	// identical to FromString(FString()).
	static const FData EmptyData;
	const FData& A = Data ? *Data : EmptyData;
	const FData& B = Other.Data ? *Other.Data : EmptyData;
	return A.bLocalized == B.bLocalized && A.bCultureInvariant == B.bCultureInvariant &&
	       A.Namespace.Equals(B.Namespace, ESearchCase::CaseSensitive) &&
	       A.Key.Equals(B.Key, ESearchCase::CaseSensitive) && A.Source.Equals(B.Source, ESearchCase::CaseSensitive);
}

TOptional<FString> FTextInspector::GetNamespace(const FText& Text)
{
	// Unset rather than empty, so a plain text differs from a localised one whose namespace is
	// empty.
	if (!Text.Data || !Text.Data->bLocalized) return TOptional<FString>();
	return TOptional<FString>(Text.Data->Namespace);
}

TOptional<FString> FTextInspector::GetKey(const FText& Text)
{
	if (!Text.Data || !Text.Data->bLocalized) return TOptional<FString>();
	return TOptional<FString>(Text.Data->Key);
}

FString FTextInspector::GetSourceString(const FText& Text)
{
	return Text.Data ? Text.Data->Source : FString();
}
