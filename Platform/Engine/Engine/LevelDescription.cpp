/*
 * Finds level descriptions by map name and turns the text of their property values into typed
 * values on objects. A lookup shortens the name, tries the registered levels and then the optional
 * loader, all held in one process-wide registry. Property text goes through ImportPropertyText,
 * which looks up the reflected property and works on a copy; ImportValue picks a parser by
 * property kind and calls itself for struct fields, array elements and set elements. Failures come
 * back as false with a message.
 */
#include "Engine/LevelDescription.h"

#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "UObject/UObjectGlobals.h"

#include <cerrno>
#include <cstdlib>

namespace
{
struct FLevelRegistry
{
	FLevelLoader::FLoaderFunc Loader;
	TArray<FLevelDescription> Levels;
};

FLevelRegistry& Registry()
{
	// A function-local static is constructed on first use, so levels can be registered even during
	// static initialisation.
	static FLevelRegistry R;
	return R;
}
}

void FLevelLoader::SetLoader(FLoaderFunc Loader) { Registry().Loader = std::move(Loader); }

void FLevelLoader::ClearLoader() { Registry().Loader = nullptr; }

void FLevelLoader::RegisterLevel(const FLevelDescription& Level)
{
	// Removing the old entry first makes a second registration under the same short name replace
	// the first, ignoring case.
	UnregisterLevel(Level.MapName);
	Registry().Levels.Add(Level);
}

void FLevelLoader::UnregisterLevel(const FString& MapName)
{
	const FString Short = ToShortMapName(MapName);
	Registry().Levels.RemoveAll([&Short](const FLevelDescription& L) { return L.MapName.Equals(Short, ESearchCase::IgnoreCase); });
}

void FLevelLoader::ClearRegisteredLevels() { Registry().Levels.Empty(); }

FString FLevelLoader::ToShortMapName(const FString& MapName)
{
	FString Name = MapName.TrimStartAndEnd();
	// "/Game/Maps/M3_Main.M3_Main" names the same map as "/Game/Maps/M3_Main".
	const int32 Slash = Name.Find("/", ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	// The slash is cut before the dot so that dots in folder names do no harm:
	// "/Game/v1.2/Town.Town" becomes "Town.Town" and then "Town". A name ending in a slash becomes
	// empty, which Load rejects.
	if (Slash != INDEX_NONE) Name = Name.Mid(Slash + 1);
	const int32 Dot = Name.Find(".", ESearchCase::CaseSensitive);
	if (Dot != INDEX_NONE) Name = Name.Left(Dot);
	return Name;
}

bool FLevelLoader::Load(const FString& MapName, FLevelDescription& OutLevel, FString& OutError)
{
	const FString Short = ToShortMapName(MapName);
	if (Short.IsEmpty())
	{
		OutError = "no map name given";
		return false;
	}
	// Registered levels come first, so they override whatever the loader would return for the same
	// short name.
	for (const FLevelDescription& L : Registry().Levels)
		if (L.MapName.Equals(Short, ESearchCase::IgnoreCase))
		{
			OutLevel = L;
			return true;
		}
	if (Registry().Loader)
	{
		FLevelDescription Loaded;
		FString Error;
		// The loader receives the name as the caller gave it, path included, and fills a local
		// description, so OutLevel stays unchanged when it fails.
		if (Registry().Loader(MapName, Loaded, Error))
		{
			// Callers can rely on a map name even when the loader left it out.
			if (Loaded.MapName.IsEmpty()) Loaded.MapName = Short;
			OutLevel = std::move(Loaded);
			return true;
		}
		OutError = Error.IsEmpty() ? FString::Printf("map '%s' could not be loaded", *Short) : Error;
		return false;
	}
	OutError = FString::Printf("no level named '%s' is known", *Short);
	return false;
}

namespace TvEngine
{
bool ParseIntegerText(const FString& Text, int64& Out)
{
	const FString S = Text.TrimStartAndEnd();
	if (S.IsEmpty()) return false;
	char* End = nullptr;
	errno = 0;
	// Base 0 takes the base from the prefix: "0x10" is 16 and "010" is 8. The check below rejects
	// trailing characters, as in "12abc", and values outside 64 bits, which set errno; that is why
	// errno is cleared first.
	Out = std::strtoll(*S, &End, 0);
	return End && *End == '\0' && errno == 0;
}

// Tries the name as written, then without its prefix, then as a path. The second letter must be a
// capital for the prefix to be dropped, so "Actor" is never cut to "ctor". Null stands for both
// "None" and an unknown class.
UClass* ResolveClassName(const FString& InClassName)
{
	const FString ClassName = InClassName.TrimStartAndEnd();
	if (ClassName.IsEmpty() || ClassName.Equals("None", ESearchCase::IgnoreCase)) return nullptr;
	if (UClass* C = FindClassByName(ClassName)) return C;
	// The C++ spelling with its kind prefix ("ACameraActor").
	if (ClassName.Len() > 1 && (ClassName[0] == 'A' || ClassName[0] == 'U') && ClassName[1] >= 'A' && ClassName[1] <= 'Z')
		if (UClass* C = FindClassByName(ClassName.Mid(1))) return C;
	if (ClassName.StartsWith("/"))
		if (UClass* C = StaticLoadClass(UObject::StaticClass(), nullptr, *ClassName)) return C;
	return nullptr;
}

namespace
{
using FResolver = TFunction<UObject*(const FString& Name)>;

FString Unquote(const FString& In)
{
	FString S = In.TrimStartAndEnd();
	// The length test keeps a lone quote character from counting as both ends of a pair. Spaces
	// inside the quotes survive, so quoting is the way to keep leading or trailing ones.
	if (S.Len() >= 2 && S[0] == '"' && S[S.Len() - 1] == '"') return S.Mid(1, S.Len() - 2);
	return S;
}

// Splits "(a,b=(c,d),e)" into its top-level items; false when not parenthesised.
bool SplitList(const FString& In, TArray<FString>& OutItems)
{
	const FString S = In.TrimStartAndEnd();
	if (S.Len() < 2 || S[0] != '(' || S[S.Len() - 1] != ')') return false;
	const FString Body = S.Mid(1, S.Len() - 2);
	int32 Depth = 0;
	bool bQuoted = false;
	FString Current;
	for (int32 i = 0; i < Body.Len(); ++i)
	{
		const TCHAR C = Body[i];
		// Brackets and commas inside quotes are plain text, so (Name="a,b",Size=2) gives two
		// items. The quotes stay in the item for Unquote to remove later.
		if (C == '"') bQuoted = !bQuoted;
		if (!bQuoted)
		{
			if (C == '(') ++Depth;
			else if (C == ')') --Depth;
			else if (C == ',' && Depth == 0)
			{
				OutItems.Add(Current.TrimStartAndEnd());
				Current = FString();
				continue;
			}
		}
		Current += FString::Chr(C);
	}
	// The last item has no comma after it, so it is added here. "()" gives no items, while "(a,)"
	// gives two, the second empty.
	if (!Current.TrimStartAndEnd().IsEmpty() || !OutItems.IsEmpty()) OutItems.Add(Current.TrimStartAndEnd());
	return Depth == 0 && !bQuoted;
}

bool ParseDouble(const FString& Text, double& Out)
{
	const FString S = Text.TrimStartAndEnd();
	if (S.IsEmpty()) return false;
	char* End = nullptr;
	errno = 0;
	Out = std::strtod(*S, &End);
	return End && *End == '\0' && errno == 0;
}

// Declared ahead because structs and their fields call each other recursively.
bool ImportValue(FProperty* Property, void* Value, const FString& InText, FString& OutError, const FResolver& Resolve);

bool ImportEnumValue(UEnum* Enum, const FString& Text, int64& OutValue, FString& OutError)
{
	int64 Parsed = 0;
	// A number counts only when it is the value of an enumerator; otherwise the text is looked up
	// as a name.
	if (ParseIntegerText(Text, Parsed) && Enum->IsValidEnumValue(Parsed))
	{
		OutValue = Parsed;
		return true;
	}
	const int64 V = Enum->GetValueByNameString(Text.TrimStartAndEnd());
	if (V == INDEX_NONE)
	{
		OutError = FString::Printf("'%s' is not an enumerator of %s", *Text, *Enum->GetName());
		return false;
	}
	OutValue = V;
	return true;
}

bool ImportObject(FObjectPropertyBase* Property, void* Value, const FString& InText, FString& OutError,
                  const FResolver& Resolve)
{
	const FString Text = Unquote(InText);
	if (Text.IsEmpty() || Text.Equals("None", ESearchCase::IgnoreCase))
	{
		Property->SetObjectPropertyValue(Value, nullptr);
		return true;
	}
	// Class properties are handled before other objects because their value is a class, which must
	// derive from MetaClass.
	if (FClassProperty* ClassProp = CastField<FClassProperty>(Property))
	{
		UClass* C = ResolveClassName(Text);
		if (!C || !C->IsChildOf(ClassProp->MetaClass))
		{
			OutError = FString::Printf("'%s' is not a class derived from %s", *Text, *ClassProp->MetaClass->GetName());
			return false;
		}
		Property->SetObjectPropertyValue(Value, C);
		return true;
	}
	UObject* Object = nullptr;
	// Plain names go to the caller's resolver first, if there is one; paths skip it. Loading by
	// name is the fallback when it finds nothing.
	if (Resolve && !Text.StartsWith("/")) Object = Resolve(Text);
	if (!Object) Object = StaticLoadObject(Property->PropertyClass, nullptr, *Text);
	// The resolver may return an object of any class, so the type is checked before the value is
	// stored.
	if (!Object || !Object->IsA(Property->PropertyClass))
	{
		OutError = FString::Printf("no %s named '%s'", *Property->PropertyClass->GetName(), *Text);
		return false;
	}
	Property->SetObjectPropertyValue(Value, Object);
	return true;
}

bool ImportStruct(FStructProperty* Property, void* Value, const FString& Text, FString& OutError, const FResolver& Resolve)
{
	TArray<FString> Items;
	if (!SplitList(Text, Items))
	{
		OutError = FString::Printf("'%s' is not a structure value; write (Field=Value,...)", *Text);
		return false;
	}
	// Only the fields named in the text are written. With X=1 and Y=2, the text "(X=5)" gives X=5
	// and Y=2.
	for (const FString& Item : Items)
	{
		FString Field, FieldValue;
		if (!Item.Split("=", &Field, &FieldValue, ESearchCase::CaseSensitive))
		{
			OutError = FString::Printf("'%s' is not Field=Value", *Item);
			return false;
		}
		FProperty* Inner = Property->Struct->FindPropertyByName(FName(Field.TrimStartAndEnd()));
		if (!Inner)
		{
			OutError = FString::Printf("%s has no field '%s'", *Property->Struct->GetName(), *Field.TrimStartAndEnd());
			return false;
		}
		if (!ImportValue(Inner, Inner->ContainerPtrToValuePtr<void>(Value), FieldValue, OutError, Resolve)) return false;
	}
	return true;
}

bool ImportValue(FProperty* Property, void* Value, const FString& InText, FString& OutError, const FResolver& Resolve)
{
	const FString Text = InText.TrimStartAndEnd();
	if (FBoolProperty* B = CastField<FBoolProperty>(Property))
	{
		if (Text.Equals("true", ESearchCase::IgnoreCase) || Text == "1") B->SetPropertyValue(Value, true);
		else if (Text.Equals("false", ESearchCase::IgnoreCase) || Text == "0") B->SetPropertyValue(Value, false);
		else
		{
			OutError = FString::Printf("'%s' is not a boolean", *Text);
			return false;
		}
		return true;
	}
	// Enum properties store through their underlying integer property, whereas a numeric property
	// can carry an enum itself and is handled in the next branch.
	if (FEnumProperty* E = CastField<FEnumProperty>(Property))
	{
		int64 V = 0;
		if (!ImportEnumValue(E->GetEnum(), Text, V, OutError)) return false;
		E->GetUnderlyingProperty()->SetIntPropertyValue(Value, V);
		return true;
	}
	if (FNumericProperty* N = CastField<FNumericProperty>(Property))
	{
		if (UEnum* Enum = N->GetIntPropertyEnum())
		{
			int64 V = 0;
			if (!ImportEnumValue(Enum, Text, V, OutError)) return false;
			N->SetIntPropertyValue(Value, V);
			return true;
		}
		if (N->IsFloatingPoint())
		{
			double D = 0.0;
			if (!ParseDouble(Text, D))
			{
				OutError = FString::Printf("'%s' is not a number", *Text);
				return false;
			}
			N->SetFloatingPointPropertyValue(Value, D);
			return true;
		}
		int64 I = 0;
		if (!ParseIntegerText(Text, I))
		{
			OutError = FString::Printf("'%s' is not an integer", *Text);
			return false;
		}
		N->SetIntPropertyValue(Value, I);
		return true;
	}
	if (CastField<FStrProperty>(Property))
	{
		// Takes InText through Unquote, so text without quotes is accepted too, with its outer
		// spaces trimmed.
		FStrProperty::SetPropertyValue(Value, Unquote(InText));
		return true;
	}
	if (CastField<FNameProperty>(Property))
	{
		FNameProperty::SetPropertyValue(Value, FName(Unquote(InText)));
		return true;
	}
	if (CastField<FTextProperty>(Property))
	{
		*static_cast<FText*>(Value) = FText::FromString(Unquote(InText));
		return true;
	}
	if (FStructProperty* S = CastField<FStructProperty>(Property)) return ImportStruct(S, Value, Text, OutError, Resolve);
	if (FObjectPropertyBase* O = CastField<FObjectPropertyBase>(Property))
		return ImportObject(O, Value, Text, OutError, Resolve);
	if (FArrayProperty* A = CastField<FArrayProperty>(Property))
	{
		TArray<FString> Items;
		if (!SplitList(Text, Items))
		{
			OutError = FString::Printf("'%s' is not a list; write (a,b,...)", *Text);
			return false;
		}
		// The list sets the new length, so "()" empties the array.
		A->ArrayOps.Resize(Value, Items.Num());
		for (int32 i = 0; i < Items.Num(); ++i)
			if (!ImportValue(A->Inner, A->ArrayOps.At(Value, i), Items[i], OutError, Resolve)) return false;
		return true;
	}
	if (FSetProperty* SetProp = CastField<FSetProperty>(Property))
	{
		TArray<FString> Items;
		if (!SplitList(Text, Items))
		{
			OutError = FString::Printf("'%s' is not a list; write (a,b,...)", *Text);
			return false;
		}
		// The text replaces the set's contents instead of adding to them.
		SetProp->SetOps.Empty(Value);
		FProperty* Elem = SetProp->ElementProp;
		TArray<uint8> Buffer;
		Buffer.SetNumZeroed(Elem->GetSize() + Elem->GetMinAlignment());
		void* Temp = Buffer.GetData();
		for (const FString& Item : Items)
		{
			// Each element is built in the scratch buffer and added only once it has parsed. It is
			// destroyed on both paths before the return, so a failed element does not leak.
			Elem->InitializeValue(Temp);
			const bool bOk = ImportValue(Elem, Temp, Item, OutError, Resolve);
			if (bOk) SetProp->SetOps.Add(Value, Temp);
			Elem->DestroyValue(Temp);
			if (!bOk) return false;
		}
		return true;
	}
	OutError = FString::Printf("properties of kind %s cannot be set from text", Property->GetKindName());
	return false;
}
}

bool ImportPropertyText(UObject* Object, const FString& PropertyName, const FString& Text, FString& OutError,
                        const TFunction<UObject*(const FString& Name)>& ResolveObject)
{
	if (!Object)
	{
		OutError = "no object";
		return false;
	}
	FProperty* Property = Object->GetClass()->FindPropertyByName(FName(PropertyName));
	if (!Property)
	{
		OutError = FString::Printf("%s has no property '%s'", *Object->GetClass()->GetName(), *PropertyName);
		return false;
	}
	// Parse into a copy so that a value that fails halfway leaves the property unchanged.
	TArray<uint8> Buffer;
	Buffer.SetNumZeroed(Property->GetSize() + Property->GetMinAlignment());
	void* Temp = Buffer.GetData();
	void* Target = Property->ContainerPtrToValuePtr<void>(Object);
	Property->InitializeValue(Temp);
	// Starting from the current value is what lets a partial struct text keep the fields it does
	// not name.
	Property->CopyCompleteValue(Temp, Target);
	FString Error;
	const bool bOk = ImportValue(Property, Temp, Text, Error, ResolveObject);
	// The object changes only here, after the whole text has parsed; a list whose third item fails
	// leaves the old list in place.
	if (bOk) Property->CopyCompleteValue(Target, Temp);
	// The buffer is raw bytes and runs no destructor for the value, so strings or arrays inside it
	// must be released by hand, whether parsing worked or not.
	Property->DestroyValue(Temp);
	if (!bOk) OutError = FString::Printf("%s.%s: %s", *Object->GetClass()->GetName(), *PropertyName, *Error);
	return bOk;
}
}
