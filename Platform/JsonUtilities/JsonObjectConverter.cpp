/*
 * Converts reflected structs to JSON text and back by walking their property lists. StructToJson
 * and JsonToStruct loop over the selected properties and hand values to ValueToJson and
 * JsonToValue, which dispatch on the property kind and call back into the struct functions for
 * nested structs. Numbers pass through FNumber on the way in, so that 64-bit integers stay exact
 * and range checks sit in one place. A false result from a nested value travels up and fails the
 * whole call. The public functions at the end add text parsing, text writing and the option set.
 */
#include "JsonObjectConverter.h"
#include "JsonPropertyConverter.h"

#include "Internationalization/Text.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <string>

using TvJson::FConvertOptions;
using TvJson::FJson;

namespace
{
// ---- numbers ----

// A number as JSON holds it: exact integers stay integers.
struct FNumber
{
	enum EKind
	{
		Signed,
		Unsigned,
		Floating
	};
	// Kind says which one of I, U and D holds the value; the other two keep their defaults or are
	// stale and must not be read.
	EKind Kind = Signed;
	int64 I = 0;
	uint64 U = 0;
	double D = 0.0;

	double AsDouble() const
	{
		return Kind == Signed ? static_cast<double>(I) : Kind == Unsigned ? static_cast<double>(U) : D;
	}
};

// Tries int64, then uint64, then double, and accepts a result just when the whole text is
// consumed. "42" becomes Signed, "18446744073709551615" overflows int64 and becomes Unsigned, and
// "1.5" stops both integer attempts at the point and becomes Floating. Leading spaces, a leading
// plus sign and trailing characters are refused.
bool ParseNumberText(const std::string& S, FNumber& Out)
{
	if (S.empty()) return false;
	const char* Begin = S.data();
	const char* End = S.data() + S.size();
	{
		int64 V = 0;
		const auto R = std::from_chars(Begin, End, V);
		if (R.ec == std::errc() && R.ptr == End)
		{
			Out.Kind = FNumber::Signed;
			Out.I = V;
			return true;
		}
	}
	{
		uint64 V = 0;
		const auto R = std::from_chars(Begin, End, V);
		if (R.ec == std::errc() && R.ptr == End)
		{
			Out.Kind = FNumber::Unsigned;
			Out.U = V;
			return true;
		}
	}
	// Also takes "NaN", "Infinity" and "-Infinity" in any letter case.
	double V = 0.0;
	const auto R = std::from_chars(Begin, End, V, std::chars_format::general);
	// A magnitude beyond double, such as "1e400", reports an error code here and is refused rather
	// than turned into infinity.
	if (R.ec != std::errc() || R.ptr != End) return false;
	Out.Kind = FNumber::Floating;
	Out.D = V;
	return true;
}

// The unsigned test must come first, because is_number_integer is also true for unsigned values;
// in the other order 18446744073709551615 would be read as int64 and become -1. Strings holding a
// number are accepted too, which is how numeric map keys and non-finite values come back.
bool NumberFromJson(const FJson& J, FNumber& Out)
{
	if (J.is_number_unsigned())
	{
		Out.Kind = FNumber::Unsigned;
		Out.U = J.get<uint64>();
		return true;
	}
	if (J.is_number_integer())
	{
		Out.Kind = FNumber::Signed;
		Out.I = J.get<int64>();
		return true;
	}
	if (J.is_number_float())
	{
		Out.Kind = FNumber::Floating;
		Out.D = J.get<double>();
		return true;
	}
	if (J.is_string()) return ParseNumberText(J.get_ref<const std::string&>(), Out);
	return false;
}

// Stores a number into an integer or floating-point property (rules in JsonObjectConverter.h).
bool AssignNumber(const FNumericProperty* P, void* Value, const FNumber& N)
{
	if (P->IsFloatingPoint())
	{
		const double D = N.AsDouble();
		// A finite value too large for a 4-byte property, such as 1e39, is refused instead of
		// becoming infinity. NaN and the infinities skip this test and are stored as they are.
		if (P->GetSize() == static_cast<int32>(sizeof(float)) && std::isfinite(D) &&
		    std::fabs(D) > static_cast<double>(std::numeric_limits<float>::max()))
			return false;
		P->SetFloatingPointPropertyValue(Value, D);
		return true;
	}

	// The value as an exact integer, negative ones signed.
	bool bNegative = false;
	int64 I = 0;
	uint64 U = 0;
	switch (N.Kind)
	{
	case FNumber::Signed:
		bNegative = N.I < 0;
		I = N.I;
		U = static_cast<uint64>(N.I);
		break;
	case FNumber::Unsigned:
		U = N.U;
		break;
	case FNumber::Floating:
	{
		if (!std::isfinite(N.D)) return false;
		// The fraction is dropped toward zero: 3.9 gives 3, and -0.5 gives negative zero, which is
		// not below 0.0 and so is stored as 0 even in an unsigned property.
		const double T = std::trunc(N.D);
		// The limits are -2^63 inclusive and 2^64 exclusive, both exact as doubles. They must be
		// checked before the casts below, since converting an out-of-range double to an integer is
		// undefined.
		if (T < -9223372036854775808.0 || T >= 18446744073709551616.0) return false;
		if (T < 0.0)
		{
			bNegative = true;
			I = static_cast<int64>(T);
		}
		else
		{
			U = static_cast<uint64>(T);
		}
		break;
	}
	}

	const int32 Bits = P->GetSize() * 8;
	if (P->IsSigned())
	{
		// For 8 bits this is (1 << 7) - 1 = 127, which makes Min -128, so 200 is refused. The
		// 64-bit case is taken apart because the same shift and subtraction would overflow int64.
		const int64 Max = Bits >= 64 ? std::numeric_limits<int64>::max() : (int64(1) << (Bits - 1)) - 1;
		const int64 Min = -Max - 1;
		if (bNegative)
		{
			if (I < Min) return false;
			P->SetIntPropertyValue(Value, I);
		}
		else
		{
			if (U > static_cast<uint64>(Max)) return false;
			P->SetIntPropertyValue(Value, static_cast<int64>(U));
		}
		return true;
	}
	if (bNegative) return false;
	// For 16 bits this is 65535. A shift by 64 would be undefined, hence the separate case for
	// full width.
	const uint64 Max = Bits >= 64 ? std::numeric_limits<uint64>::max() : (uint64(1) << Bits) - 1;
	if (U > Max) return false;
	P->SetIntPropertyValue(Value, U);
	return true;
}

// Shortest text that reads back as the same double.
std::string DoubleText(double D)
{
	// These spellings are ones ParseNumberText reads back.
	if (std::isnan(D)) return "NaN";
	if (std::isinf(D)) return D < 0 ? "-Infinity" : "Infinity";
	char Buffer[64];
	// The longest shortest-form double takes about 24 characters, so the 64-byte buffer cannot run
	// out and the error code needs no check.
	const auto R = std::to_chars(Buffer, Buffer + sizeof(Buffer), D);
	return std::string(Buffer, R.ptr);
}

FJson DoubleToJson(double D)
{
	// JSON has no literal for NaN or infinity, and the library would write null for them, so they
	// travel as strings.
	if (!std::isfinite(D)) return FJson(DoubleText(D));
	return FJson(D);
}

// ---- helpers on properties ----

bool IsDelegate(const FProperty* P)
{
	return CastField<FMulticastInlineDelegateProperty>(P) || CastField<FDelegateProperty>(P);
}

// A CheckFlags of zero means no filter; otherwise one shared bit is enough, so a mask of 5 accepts
// a property with just bit 4. SkipFlags wins over CheckFlags, and delegate properties are left out
// whatever the masks say.
bool IsSelected(const FProperty* P, const FConvertOptions& O)
{
	const EPropertyFlags Flags = P->GetPropertyFlags();
	if (O.CheckFlags != 0 && (Flags & static_cast<EPropertyFlags>(O.CheckFlags)) == 0) return false;
	if ((Flags & static_cast<EPropertyFlags>(O.SkipFlags)) != 0) return false;
	return !IsDelegate(P);
}

bool EqualsIgnoreCase(const std::string& A, const std::string& B)
{
	if (A.size() != B.size()) return false;
	for (size_t i = 0; i < A.size(); ++i)
		if (FChar::ToLower(A[i]) != FChar::ToLower(B[i])) return false;
	return true;
}

// An enumeration held either in an FEnumProperty or in an enum byte.
struct FEnumAccess
{
	// Enum may be null when an FEnumProperty has no enumeration attached; values are then handled
	// as bare numbers. Holder is the integer property that does the actual reading and storing.
	const UEnum* Enum = nullptr;
	const FNumericProperty* Holder = nullptr;
};

// Callers must try this before their numeric branch: an enum byte is also a numeric property and
// would otherwise be written as a number. A byte without an enumeration returns false here and is
// treated as a plain number.
bool GetEnumAccess(const FProperty* P, FEnumAccess& Out)
{
	if (const FEnumProperty* E = CastField<FEnumProperty>(P))
	{
		Out.Enum = E->GetEnum();
		Out.Holder = E->GetUnderlyingProperty();
		return Out.Holder != nullptr;
	}
	if (const FByteProperty* B = CastField<FByteProperty>(P); B && B->Enum)
	{
		Out.Enum = B->Enum;
		Out.Holder = B;
		return true;
	}
	return false;
}

int64 EnumRawValue(const FEnumAccess& A, const void* Value)
{
	return A.Holder->IsSigned() ? A.Holder->GetSignedIntPropertyValue(Value)
	                            : static_cast<int64>(A.Holder->GetUnsignedIntPropertyValue(Value));
}

// The enumerator name of a value, empty when the value has none.
std::string EnumName(const FEnumAccess& A, int64 Raw)
{
	return A.Enum ? A.Enum->GetNameStringByValue(Raw).ToStdString() : std::string();
}

// Text is compared with both name forms the enumeration gives, and the first match wins. Text that
// matches no name falls through to the number path, so "7" still works; KeyToText writes that form
// for a value without a name. Numbers are checked against the width of the holder, not against the
// list of enumerators.
bool EnumFromJson(const FJson& J, const FEnumAccess& A, void* Value)
{
	if (J.is_string() && A.Enum)
	{
		const std::string& S = J.get_ref<const std::string&>();
		for (int32 i = 0; i < A.Enum->NumEnums(); ++i)
		{
			if (EqualsIgnoreCase(S, A.Enum->GetNameStringByIndex(i).ToStdString()) ||
			    EqualsIgnoreCase(S, A.Enum->GetNameByIndex(i).ToString().ToStdString()))
			{
				FNumber N;
				N.Kind = FNumber::Signed;
				N.I = A.Enum->GetValueByIndex(i);
				return AssignNumber(A.Holder, Value, N);
			}
		}
	}
	FNumber N;
	return NumberFromJson(J, N) && AssignNumber(A.Holder, Value, N);
}

// The text of a scalar JSON value, for string fields.
bool TextFromJson(const FJson& J, std::string& Out)
{
	// Scalars are turned into text, so 5 fits a string field as "5". Null, arrays and objects are
	// refused and leave Out alone.
	if (J.is_string()) Out = J.get<std::string>();
	else if (J.is_boolean()) Out = J.get<bool>() ? "true" : "false";
	else if (J.is_number_unsigned()) Out = std::to_string(J.get<uint64>());
	else if (J.is_number_integer()) Out = std::to_string(J.get<int64>());
	else if (J.is_number_float()) Out = DoubleText(J.get<double>());
	else return false;
	return true;
}

// Non-zero numbers count as true, including 0.5. Strings must spell true or false in some letter
// case, so "1" is refused although the number 1 is accepted.
bool BoolFromJson(const FJson& J, bool& Out)
{
	if (J.is_boolean())
	{
		Out = J.get<bool>();
		return true;
	}
	if (J.is_number())
	{
		Out = J.get<double>() != 0.0;
		return true;
	}
	if (J.is_string())
	{
		const std::string& S = J.get_ref<const std::string&>();
		if (EqualsIgnoreCase(S, "true")) Out = true;
		else if (EqualsIgnoreCase(S, "false")) Out = false;
		else return false;
		return true;
	}
	return false;
}

// Raw storage for one value of a property, constructed and destroyed with it.
class FTempValue
{
public:
	// Size and alignment are raised to at least 1 to give a valid allocation. The memory is raw
	// until InitializeValue has run, so that must happen before anything is assigned into it. The
	// property is held by pointer and must outlive this object.
	explicit FTempValue(const FProperty* InProperty) : Property(InProperty)
	{
		const size_t Size = static_cast<size_t>(Property->GetSize() > 0 ? Property->GetSize() : 1);
		Alignment = std::align_val_t(static_cast<size_t>(Property->GetMinAlignment() > 0 ? Property->GetMinAlignment() : 1));
		Memory = ::operator new(Size, Alignment);
		Property->InitializeValue(Memory);
	}
	// The value is destroyed while its memory still exists, and the memory is released with the
	// same alignment it was allocated with.
	~FTempValue()
	{
		Property->DestroyValue(Memory);
		::operator delete(Memory, Alignment);
	}
	// A copy would share Memory, and both destructors would then destroy and free it.
	FTempValue(const FTempValue&) = delete;
	FTempValue& operator=(const FTempValue&) = delete;
	void* Get() const { return Memory; }

private:
	const FProperty* Property;
	std::align_val_t Alignment{1};
	void* Memory = nullptr;
};

// ---- writing ----

bool ValueToJson(const FProperty* P, const void* Value, FJson& Out, const FConvertOptions& O);

// Object keys in JSON must be strings, so map keys are flattened to text that JsonToValue can
// parse back. Structs, containers and object references have no such form and return false, which
// makes a map keyed by them fail to export.
bool KeyToText(const FProperty* P, const void* Value, std::string& Out)
{
	FEnumAccess Enum;
	if (GetEnumAccess(P, Enum))
	{
		const int64 Raw = EnumRawValue(Enum, Value);
		Out = EnumName(Enum, Raw);
		if (Out.empty()) Out = std::to_string(Raw);
		return true;
	}
	if (const FBoolProperty* B = CastField<FBoolProperty>(P))
	{
		Out = B->GetPropertyValue(Value) ? "true" : "false";
		return true;
	}
	if (const FNumericProperty* N = CastField<FNumericProperty>(P))
	{
		if (N->IsFloatingPoint()) Out = DoubleText(N->GetFloatingPointPropertyValue(Value));
		else if (N->IsSigned()) Out = std::to_string(N->GetSignedIntPropertyValue(Value));
		else Out = std::to_string(N->GetUnsignedIntPropertyValue(Value));
		return true;
	}
	if (CastField<FStrProperty>(P))
	{
		Out = static_cast<const FString*>(Value)->ToStdString();
		return true;
	}
	if (CastField<FNameProperty>(P))
	{
		Out = static_cast<const FName*>(Value)->ToString().ToStdString();
		return true;
	}
	if (CastField<FTextProperty>(P))
	{
		Out = static_cast<const FText*>(Value)->ToString().ToStdString();
		return true;
	}
	return false;
}

bool ValueToJson(const FProperty* P, const void* Value, FJson& Out, const FConvertOptions& O)
{
	// The callback is asked before any built-in rule, and for nested members and elements too,
	// because they come through this function; map keys do not. Its text is parsed as JSON, so a
	// plain string must carry its own quotes, and invalid text fails the export.
	if (O.ExportCb && *O.ExportCb)
	{
		const TOptional<FString> Custom = (*O.ExportCb)(const_cast<FProperty*>(P), Value);
		if (Custom.IsSet()) return TvJson::ParseText(Custom.GetValue(), Out);
	}

	FEnumAccess Enum;
	if (GetEnumAccess(P, Enum))
	{
		const int64 Raw = EnumRawValue(Enum, Value);
		const std::string Name = EnumName(Enum, Raw);
		Out = Name.empty() ? FJson(Raw) : FJson(Name);
		return true;
	}
	if (const FBoolProperty* B = CastField<FBoolProperty>(P))
	{
		Out = B->GetPropertyValue(Value);
		return true;
	}
	if (const FNumericProperty* N = CastField<FNumericProperty>(P))
	{
		if (N->IsFloatingPoint()) Out = DoubleToJson(N->GetFloatingPointPropertyValue(Value));
		else if (N->IsSigned()) Out = N->GetSignedIntPropertyValue(Value);
		else Out = N->GetUnsignedIntPropertyValue(Value);
		return true;
	}
	if (CastField<FStrProperty>(P) || CastField<FNameProperty>(P) || CastField<FTextProperty>(P))
	{
		std::string Text;
		// The result can be ignored because the three property kinds tested above are all handled
		// by KeyToText.
		KeyToText(P, Value, Text);
		Out = std::move(Text);
		return true;
	}
	if (const FStructProperty* S = CastField<FStructProperty>(P))
	{
		// The same options go down, so the flag masks also filter the members of nested structs.
		return S->Struct && TvJson::StructToJson(S->Struct, Value, Out, O);
	}
	if (const FArrayProperty* A = CastField<FArrayProperty>(P))
	{
		Out = FJson::array();
		const int32 Num = A->ArrayOps.Num(Value);
		for (int32 i = 0; i < Num; ++i)
		{
			FJson Element;
			if (!ValueToJson(A->Inner, A->ArrayOps.AtConst(Value, i), Element, O)) return false;
			Out.push_back(std::move(Element));
		}
		return true;
	}
	if (const FSetProperty* S = CastField<FSetProperty>(P))
	{
		Out = FJson::array();
		const int32 Num = S->SetOps.Num(Value);
		for (int32 i = 0; i < Num; ++i)
		{
			FJson Element;
			if (!ValueToJson(S->ElementProp, S->SetOps.At(Value, i), Element, O)) return false;
			Out.push_back(std::move(Element));
		}
		return true;
	}
	if (const FMapProperty* M = CastField<FMapProperty>(P))
	{
		Out = FJson::object();
		const int32 Num = M->MapOps.Num(Value);
		for (int32 i = 0; i < Num; ++i)
		{
			std::string Key;
			FJson Element;
			if (!KeyToText(M->KeyProp, M->MapOps.KeyAt(Value, i), Key)) return false;
			if (!ValueToJson(M->ValueProp, M->MapOps.ValueAtConst(Value, i), Element, O)) return false;
			// Keys that flatten to the same text share one member, and the later entry replaces
			// the earlier.
			Out[Key] = std::move(Element);
		}
		return true;
	}
	if (const FObjectPropertyBase* Ob = CastField<FObjectPropertyBase>(P))
	{
		// References are written as a path, not as the object's contents; an empty reference
		// becomes null.
		const UObject* Object = Ob->GetObjectPropertyValue(Value);
		if (Object) Out = Object->GetPathName().ToStdString();
		else Out = nullptr;
		return true;
	}
	return false;
}

// ---- reading ----

bool JsonToValue(const FJson& J, const FProperty* P, void* Value, const FConvertOptions& O);

// Null, an empty string and "None" clear the reference. Otherwise the path is loaded and the
// object must match the property's class, or the value is refused.
bool ObjectFromJson(const FJson& J, const FObjectPropertyBase* P, void* Value)
{
	if (J.is_null())
	{
		P->SetObjectPropertyValue(Value, nullptr);
		return true;
	}
	if (!J.is_string()) return false;
	const std::string& Path = J.get_ref<const std::string&>();
	if (Path.empty() || EqualsIgnoreCase(Path, "None"))
	{
		P->SetObjectPropertyValue(Value, nullptr);
		return true;
	}
	// A path that finds nothing names an object that is gone: the reference reads as none.
	UObject* Found = StaticLoadObject(nullptr, nullptr, Path.c_str());
	bool bFits = Found == nullptr || (P->PropertyClass && Found->IsA(P->PropertyClass));
	if (const FClassProperty* C = CastField<FClassProperty>(P); C && Found)
	{
		const UClass* AsClass = Cast<UClass>(Found);
		// For class properties this replaces the check above: the object found must itself be a
		// class, and derive from MetaClass when one is set.
		bFits = AsClass && (!C->MetaClass || AsClass->IsChildOf(C->MetaClass));
	}
	if (!bFits) return false;
	P->SetObjectPropertyValue(Value, Found);
	return true;
}

bool JsonToValue(const FJson& J, const FProperty* P, void* Value, const FConvertOptions& O)
{
	FEnumAccess Enum;
	if (GetEnumAccess(P, Enum)) return EnumFromJson(J, Enum, Value);
	if (const FBoolProperty* B = CastField<FBoolProperty>(P))
	{
		bool V = false;
		if (!BoolFromJson(J, V)) return false;
		B->SetPropertyValue(Value, V);
		return true;
	}
	if (const FNumericProperty* N = CastField<FNumericProperty>(P))
	{
		FNumber Number;
		// Numeric text such as "42" is accepted as well as a JSON number, which numeric map keys
		// depend on.
		return NumberFromJson(J, Number) && AssignNumber(N, Value, Number);
	}
	if (CastField<FStrProperty>(P) || CastField<FNameProperty>(P) || CastField<FTextProperty>(P))
	{
		std::string Text;
		if (!TextFromJson(J, Text)) return false;
		if (CastField<FStrProperty>(P)) *static_cast<FString*>(Value) = FString(std::move(Text));
		else if (CastField<FNameProperty>(P)) *static_cast<FName*>(Value) = FName(Text.c_str());
		else *static_cast<FText*>(Value) = FText::FromString(FString(std::move(Text)));
		return true;
	}
	if (const FStructProperty* S = CastField<FStructProperty>(P))
	{
		return S->Struct && TvJson::JsonToStruct(J, S->Struct, Value, O);
	}
	if (const FArrayProperty* A = CastField<FArrayProperty>(P))
	{
		if (!J.is_array() || J.size() > static_cast<size_t>(std::numeric_limits<int32>::max())) return false;
		// Emptying first drops the old elements. Value starts as a copy of the current field, and
		// JsonToStruct leaves absent members alone, so reused elements would mix old members into
		// the new ones.
		A->ArrayOps.Resize(Value, 0);
		A->ArrayOps.Resize(Value, static_cast<int32>(J.size()));
		for (int32 i = 0; i < static_cast<int32>(J.size()); ++i)
			if (!JsonToValue(J[static_cast<size_t>(i)], A->Inner, A->ArrayOps.At(Value, i), O)) return false;
		return true;
	}
	if (const FSetProperty* S = CastField<FSetProperty>(P))
	{
		if (!J.is_array()) return false;
		S->SetOps.Empty(Value);
		for (const FJson& Item : J)
		{
			// A fresh temporary for each item keeps members missing from one struct item from
			// taking over the values of the item before it.
			FTempValue Element(S->ElementProp);
			if (!JsonToValue(Item, S->ElementProp, Element.Get(), O)) return false;
			S->SetOps.Add(Value, Element.Get());
		}
		return true;
	}
	if (const FMapProperty* M = CastField<FMapProperty>(P))
	{
		if (!J.is_object()) return false;
		M->MapOps.Empty(Value);
		for (auto It = J.begin(); It != J.end(); ++It)
		{
			FTempValue Key(M->KeyProp);
			FTempValue Element(M->ValueProp);
			// The key is wrapped as a JSON string and goes through the ordinary rules, the reverse
			// of KeyToText: "7" fills an integer key and "true" a bool key.
			if (!JsonToValue(FJson(It.key()), M->KeyProp, Key.Get(), O)) return false;
			if (!JsonToValue(It.value(), M->ValueProp, Element.Get(), O)) return false;
			M->MapOps.Add(Value, Key.Get(), Element.Get());
		}
		return true;
	}
	if (const FObjectPropertyBase* Ob = CastField<FObjectPropertyBase>(P)) return ObjectFromJson(J, Ob, Value);
	return false;
}

// The last member whose key equals Name ignoring letter case.
const FJson* FindMember(const FJson& Object, const std::string& Name)
{
	// Ignoring case is what lets keys changed by StandardizeCase find their property again:
	// "playerId" matches PlayerID. An exact-case match gets no preference over a later one.
	const FJson* Found = nullptr;
	for (auto It = Object.begin(); It != Object.end(); ++It)
		if (EqualsIgnoreCase(It.key(), Name)) Found = &It.value();
	return Found;
}
}

namespace TvJson
{
// The object is built in Result and moved out at the end, so Out is unchanged when a property
// fails to convert.
bool StructToJson(const UStruct* Definition, const void* Data, FJson& Out, const FConvertOptions& Options)
{
	if (!Definition || !Data) return false;
	FJson Result = FJson::object();
	for (const FProperty* P : Definition->GetAllProperties())
	{
		if (!IsSelected(P, Options)) continue;
		FJson Value;
		if (!ValueToJson(P, P->ContainerPtrToValuePtr<void>(Data), Value, Options)) return false;
		const FString Key = Options.bStandardizeKeys ? FJsonObjectConverter::StandardizeCase(P->GetName()) : P->GetName();
		Result[Key.ToStdString()] = std::move(Value);
	}
	Out = std::move(Result);
	return true;
}

// Properties drive the loop, so JSON members that match none are ignored, even in strict mode;
// strict mode instead refuses a missing member, in nested structs too. Fields are stored one at a
// time, so those done before a failure keep their new values. A null fits object references but
// fails for other property kinds.
bool JsonToStruct(const FJson& In, const UStruct* Definition, void* Data, const FConvertOptions& Options)
{
	if (!In.is_object() || !Definition || !Data) return false;
	for (const FProperty* P : Definition->GetAllProperties())
	{
		if (!IsSelected(P, Options)) continue;
		const FJson* Member = FindMember(In, P->GetName().ToStdString());
		if (!Member)
		{
			if (Options.bStrict) return false;
			continue;
		}
		// Converted aside, so that a value that does not fit leaves the field as it was.
		void* Field = P->ContainerPtrToValuePtr<void>(Data);
		FTempValue Converted(P);
		// Starting from the current value makes nested structs merge: with a field of {a:1, b:2},
		// the input {"a":5} gives {a:5, b:2}.
		P->CopyCompleteValue(Converted.Get(), Field);
		if (!JsonToValue(*Member, P, Converted.Get(), Options)) return false;
		P->CopyCompleteValue(Field, Converted.Get());
	}
	return true;
}

// Bad syntax yields a discarded value instead of an exception, and the catch turns remaining
// standard exceptions into false. Out changes just on success.
bool ParseText(const FString& Text, FJson& Out)
{
	try
	{
		const std::string& S = Text.ToStdString();
		FJson Parsed = FJson::parse(S.begin(), S.end(), nullptr, /*allow_exceptions*/ false, /*ignore_comments*/ false);
		if (Parsed.is_discarded()) return false;
		Out = std::move(Parsed);
		return true;
	}
	catch (const std::exception&)
	{
		return false;
	}
}

FString WriteText(const FJson& Value, bool bPrettyPrint, int32 Indent)
{
	// Invalid UTF-8 in a string is written as the replacement character; the default handler would
	// throw from dump.
	const auto Replace = FJson::error_handler_t::replace;
	if (!bPrettyPrint) return FString(Value.dump(-1, ' ', false, Replace));
	std::string Text = Value.dump(1, '\t', false, Replace);
	// Indent adds tabs after each line break, so the first line is not shifted and can follow text
	// already placed by the caller. It has no effect on compact output, which returned above.
	if (Indent > 0)
	{
		// JSON strings hold no raw line ends, so every "\n" is a line of the layout.
		const std::string Tabs(static_cast<size_t>(Indent), '\t');
		std::string Shifted;
		Shifted.reserve(Text.size() + Text.size() / 8);
		for (char C : Text)
		{
			Shifted += C;
			if (C == '\n') Shifted += Tabs;
		}
		Text = std::move(Shifted);
	}
	return FString(std::move(Text));
}
}

// PlayerID becomes playerId. Lowering the first letter comes before the replacement, so a name
// that is just "ID" turns into "iD", which the case-sensitive search no longer matches.
FString FJsonObjectConverter::StandardizeCase(const FString& StringIn)
{
	FString Fixed = StringIn;
	if (Fixed.IsEmpty()) return Fixed;
	Fixed[0] = FChar::ToLower(Fixed[0]);
	Fixed.ReplaceInline(TEXT("ID"), TEXT("Id"), ESearchCase::CaseSensitive);
	return Fixed;
}

// The output string is assigned after the conversion succeeds, so a failure leaves the caller's
// text as it was.
bool FJsonObjectConverter::UStructToJsonObjectString(const UStruct* StructDefinition, const void* Struct,
                                                     FString& OutJsonString, int64 CheckFlags, int64 SkipFlags,
                                                     int32 Indent, const CustomExportCallback* ExportCb,
                                                     bool bPrettyPrint)
{
	FConvertOptions Options;
	Options.CheckFlags = CheckFlags;
	Options.SkipFlags = SkipFlags;
	Options.ExportCb = ExportCb;
	FJson Object;
	if (!TvJson::StructToJson(StructDefinition, Struct, Object, Options)) return false;
	OutJsonString = TvJson::WriteText(Object, bPrettyPrint, Indent);
	return true;
}

// The root must be an object, so valid JSON such as "[1]" is refused. Null pointers are caught in
// JsonToStruct. Export callbacks play no part in reading, so text they produced has to fit the
// ordinary rules of JsonToValue.
bool FJsonObjectConverter::JsonObjectStringToUStruct(const FString& JsonString, const UStruct* StructDefinition,
                                                     void* OutStruct, int64 CheckFlags, int64 SkipFlags,
                                                     bool bStrictMode)
{
	FJson Object;
	if (!TvJson::ParseText(JsonString, Object) || !Object.is_object()) return false;
	FConvertOptions Options;
	Options.CheckFlags = CheckFlags;
	Options.SkipFlags = SkipFlags;
	Options.bStrict = bStrictMode;
	return TvJson::JsonToStruct(Object, StructDefinition, OutStruct, Options);
}
