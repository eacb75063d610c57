#pragma once
// A widget argument that is either a value or a function asked for the value each time.
//
//   TAttribute<FText> Label = FText::FromString("Start");
//   TAttribute<FText> Live = TAttribute<FText>::CreateLambda([this] { return CurrentLabel(); });
#include "Templates/Function.h"

#include <type_traits>
#include <utility>

template <typename ObjectType>
class TAttribute
{
public:
	using FGetter = TFunction<ObjectType()>;

	TAttribute() = default;
	template <typename OtherType>
		requires std::is_constructible_v<ObjectType, const OtherType&> &&
	             (!std::is_same_v<std::decay_t<OtherType>, TAttribute>)
	TAttribute(const OtherType& InValue) : Value(InValue), bIsSet(true)
	{
	}
	TAttribute(ObjectType&& InValue) : Value(std::move(InValue)), bIsSet(true) {}

	static TAttribute Create(FGetter InGetter)
	{
		TAttribute A;
		A.Getter = std::move(InGetter);
		A.bIsSet = static_cast<bool>(A.Getter);
		return A;
	}
	template <typename F>
	static TAttribute CreateLambda(F&& Lambda)
	{
		return Create(FGetter(std::forward<F>(Lambda)));
	}

	// The bound function's answer, else the value.
	const ObjectType& Get() const
	{
		if (Getter) Value = Getter();
		return Value;
	}
	const ObjectType& Get(const ObjectType& DefaultValue) const { return bIsSet ? Get() : DefaultValue; }
	void Set(const ObjectType& InValue)
	{
		Getter = nullptr;
		Value = InValue;
		bIsSet = true;
	}
	void Bind(FGetter InGetter)
	{
		Getter = std::move(InGetter);
		bIsSet = static_cast<bool>(Getter);
	}
	bool IsSet() const { return bIsSet; }
	bool IsBound() const { return static_cast<bool>(Getter); }
	// True when both hold the same value and neither is bound.
	bool IdenticalTo(const TAttribute& Other) const
	{
		return !IsBound() && !Other.IsBound() && bIsSet == Other.bIsSet && Value == Other.Value;
	}

private:
	mutable ObjectType Value = ObjectType();
	FGetter Getter;
	bool bIsSet = false;
};
