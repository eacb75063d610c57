/*
 * Turns a chained expression into a finished widget. The SLATE_ macros write an FArguments struct
 * whose setters store a value and hand the block back; SNew and SAssignNew put that block to the
 * right of <<=, and TSlateDecl on the left makes the widget and constructs it from the block.
 * Member calls, [] and + bind tighter than <<=, so the operator receives the complete block. C++17
 * also evaluates the right side first, so nested children are constructed before their parent is
 * allocated.
 */
#pragma once
// Declarative creation of widgets with argument blocks.
//
//   class SMyRow : public SCompoundWidget
//   {
//   public:
//       SLATE_BEGIN_ARGS(SMyRow) : _FontSize(24) {}
//           SLATE_ARGUMENT(FText, Label)
//           SLATE_ARGUMENT(int32, FontSize)
//           SLATE_EVENT(FSimpleDelegate, OnActivate)
//       SLATE_END_ARGS()
//       void Construct(const FArguments& InArgs);
//   };
//
//   TSharedRef<SMyRow> Row = SNew(SMyRow).Label(Text).OnActivate(this, &SPage::HandleActivate);
//   SAssignNew(RowContainer, SVerticalBox) + SVerticalBox::Slot().AutoHeight()[ Row ];
//
// SNew makes the widget in one allocation with its shared-reference counts, which also
// sets its weak self-reference; records the type name, source file and line of the
// creation site; runs the common construction (visibility, render opacity, transform,
// clipping, enabled state, tag) and then the widget's Construct with the block (and any
// further SNew arguments). The block is discarded afterwards.
#include "CoreTypes.h"
#include "Layout/Clipping.h"
#include "Layout/Visibility.h"
#include "Math/Vector2D.h"
#include "Misc/Attribute.h"
#include "Misc/Optional.h"
#include "Rendering/SlateRenderTransform.h"
#include "Templates/SharedPointer.h"
#include "UObject/NameTypes.h"
#include "Widgets/SNullWidget.h"

#include <tuple>
#include <utility>

class SWidget;

// The arguments every widget takes.
struct FSlateBaseNamedArgs
{
	TAttribute<EVisibility> _Visibility = EVisibility::Visible;
	float _RenderOpacity = 1.0f;
	TAttribute<TOptional<FSlateRenderTransform>> _RenderTransform;
	TAttribute<FVector2D> _RenderTransformPivot = FVector2D::ZeroVector;
	EWidgetClipping _Clipping = EWidgetClipping::Inherit;
	TAttribute<bool> _IsEnabled = true;
	FName _Tag;
};

// The setters return the widget's own FArguments rather than this base; otherwise the widget's own
// arguments could not follow Visibility() or Tag() in a chain.
template <typename WidgetType>
struct TSlateBaseNamedArgs : public FSlateBaseNamedArgs
{
	using WidgetArgsType = typename WidgetType::FArguments;
	// Valid only while this object is the base part of a WidgetType::FArguments, as
	// SLATE_BEGIN_ARGS arranges.
	WidgetArgsType& Me() { return *static_cast<WidgetArgsType*>(this); }

	WidgetArgsType& Visibility(const TAttribute<EVisibility>& InVisibility)
	{
		_Visibility = InVisibility;
		return Me();
	}
	WidgetArgsType& RenderOpacity(float InOpacity)
	{
		_RenderOpacity = InOpacity;
		return Me();
	}
	WidgetArgsType& RenderTransform(const TAttribute<TOptional<FSlateRenderTransform>>& InTransform)
	{
		_RenderTransform = InTransform;
		return Me();
	}
	// Builds the optional explicitly, because C++ does not chain two user-defined conversions,
	// here transform to optional and optional to attribute.
	WidgetArgsType& RenderTransform(const FSlateRenderTransform& InTransform)
	{
		_RenderTransform = TOptional<FSlateRenderTransform>(InTransform);
		return Me();
	}
	WidgetArgsType& RenderTransformPivot(const TAttribute<FVector2D>& InPivot)
	{
		_RenderTransformPivot = InPivot;
		return Me();
	}
	WidgetArgsType& Clipping(EWidgetClipping InClipping)
	{
		_Clipping = InClipping;
		return Me();
	}
	WidgetArgsType& IsEnabled(const TAttribute<bool>& InEnabled)
	{
		_IsEnabled = InEnabled;
		return Me();
	}
	WidgetArgsType& Tag(FName InTag)
	{
		_Tag = InTag;
		return Me();
	}
};

// A named slot's content; the empty widget until set.
struct FAlwaysValidWidget
{
	TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
};

namespace TvSlate::Private
{
// Lets a chain write .Header()[ Child ]: the brackets store the child and return to the argument
// block. It refers into that block, so it must not outlive the declaring expression.
template <typename ArgsType>
struct TNamedSlotProperty
{
	TNamedSlotProperty(ArgsType& InOwner, FAlwaysValidWidget& InSlot) : Owner(InOwner), Slot(InSlot) {}
	ArgsType& operator[](const TSharedRef<SWidget>& InChild)
	{
		Slot.Widget = InChild;
		return Owner;
	}
	ArgsType& Owner;
	FAlwaysValidWidget& Slot;
};

template <typename T>
concept SharedFromThisObject = requires(T* Object) { Object->weak_from_this(); };

// A member-function delegate on an object: held weakly when the object is owned by a
// shared pointer, else through the plain pointer.
template <typename DelegateType, typename UserClass, typename MethodType, typename... VarTypes>
DelegateType MakeMethodDelegate(UserClass* Object, MethodType Method, VarTypes... Vars)
{
	if constexpr (SharedFromThisObject<UserClass>)
	{
		// Expired means that no shared pointer owns the object, for example one on the stack; the
		// raw binding then applies.
		if (!Object->weak_from_this().expired()) return DelegateType::CreateSP(Object, Method, Vars...);
	}
	// A raw binding does not notice the object's destruction, so the object must outlive it.
	return DelegateType::CreateRaw(Object, Method, Vars...);
}
}

// Stops right after the constructor's parentheses, so the widget writes the initialiser list and
// body itself. The list may name arguments declared further down, since it is compiled against the
// whole struct.
#define SLATE_BEGIN_ARGS(InWidgetType)                                   \
public:                                                                  \
	struct FArguments : public TSlateBaseNamedArgs<InWidgetType>         \
	{                                                                    \
		typedef FArguments WidgetArgsType;                               \
		typedef InWidgetType WidgetType;                                 \
		FArguments()

#define SLATE_END_ARGS() \
	}                    \
	;

// Built-in types such as int32 get no value here, so give them one in the initialiser list. A type
// with a comma, such as TMap<int32, FText>, needs an alias, because the preprocessor splits macro
// arguments there.
#define SLATE_ARGUMENT(ArgType, ArgName)                \
	ArgType _##ArgName;                                 \
	WidgetArgsType& ArgName(ArgType InArg)              \
	{                                                   \
		_##ArgName = std::move(InArg);                  \
		return *this;                                   \
	}

// Accepts a value or attribute, or a functor through the _Lambda form. The functor lives on in
// copies of the attribute, so what it captures by reference must outlive the widget that keeps
// one.
#define SLATE_ATTRIBUTE(AttrType, AttrName)                                        \
	TAttribute<AttrType> _##AttrName;                                              \
	WidgetArgsType& AttrName(const TAttribute<AttrType>& InAttribute)              \
	{                                                                              \
		_##AttrName = InAttribute;                                                 \
		return *this;                                                              \
	}                                                                              \
	template <typename F>                                                          \
	WidgetArgsType& AttrName##_Lambda(F&& InFunctor)                               \
	{                                                                              \
		_##AttrName = TAttribute<AttrType>::CreateLambda(std::forward<F>(InFunctor)); \
		return *this;                                                              \
	}

// Stores only the pointer: the style must outlive every use of it, and Construct sees null when
// neither the caller nor the initialiser list sets one.
#define SLATE_STYLE_ARGUMENT(ArgType, ArgName)          \
	const ArgType* _##ArgName = nullptr;                \
	WidgetArgsType& ArgName(const ArgType* InArg)       \
	{                                                   \
		_##ArgName = InArg;                             \
		return *this;                                   \
	}

// Takes a ready delegate, a functor, or an object with a member function and extra values. The
// last form goes through MakeMethodDelegate, so a handler on a shared widget is held weakly.
#define SLATE_EVENT(DelegateName, EventName)                                                                  \
	DelegateName _##EventName;                                                                                \
	WidgetArgsType& EventName(const DelegateName& InDelegate)                                                 \
	{                                                                                                         \
		_##EventName = InDelegate;                                                                            \
		return *this;                                                                                         \
	}                                                                                                         \
	template <typename F>                                                                                     \
	WidgetArgsType& EventName##_Lambda(F&& InFunctor)                                                         \
	{                                                                                                         \
		_##EventName = DelegateName::CreateLambda(std::forward<F>(InFunctor));                                \
		return *this;                                                                                         \
	}                                                                                                         \
	template <typename UserClass, typename MethodType, typename... VarTypes>                                  \
	WidgetArgsType& EventName(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars)                   \
	{                                                                                                         \
		_##EventName = TvSlate::Private::MakeMethodDelegate<DelegateName>(InUserObject, InFunc, Vars...);     \
		return *this;                                                                                         \
	}

// Construct reads the child from _SlotName.Widget. DeclarationType does not appear in the
// expansion.
#define SLATE_NAMED_SLOT(DeclarationType, SlotName)                                  \
	FAlwaysValidWidget _##SlotName;                                                  \
	TvSlate::Private::TNamedSlotProperty<WidgetArgsType> SlotName()                  \
	{                                                                                \
		return TvSlate::Private::TNamedSlotProperty<WidgetArgsType>(*this, _##SlotName); \
	}

// Brackets on the block itself fill the same field as the named form. A second default slot in one
// widget would define operator[] twice.
#define SLATE_DEFAULT_SLOT(DeclarationType, SlotName)                 \
	SLATE_NAMED_SLOT(DeclarationType, SlotName)                       \
	WidgetArgsType& operator[](const TSharedRef<SWidget>& InChild)    \
	{                                                                 \
		_##SlotName.Widget = InChild;                                 \
		return *this;                                                 \
	}

// Slots keep the order in which they are added. The lvalue overload accepts chains that return
// SlotType&, and it moves too, so a named slot must not be used again after being added.
#define SLATE_SLOT_ARGUMENT(SlotType, SlotName)          \
	TArray<SlotType> _##SlotName;                        \
	WidgetArgsType& operator+(SlotType& InSlot)          \
	{                                                    \
		_##SlotName.Add(std::move(InSlot));              \
		return *this;                                    \
	}                                                    \
	WidgetArgsType& operator+(SlotType&& InSlot)         \
	{                                                    \
		_##SlotName.Add(std::move(InSlot));              \
		return *this;                                    \
	}

// The widget being declared, until its argument block arrives with <<=.
template <typename WidgetType, typename RequiredArgsTuple>
class TSlateDecl
{
public:
	// MakeShared passes no arguments, so a widget needs a default constructor and does its real
	// setup in Construct.
	TSlateDecl(const char* InType, const char* InFile, int32 InLine, RequiredArgsTuple&& InRequiredArgs)
		: Widget(MakeShared<WidgetType>()), RequiredArgs(std::move(InRequiredArgs))
	{
		Widget->SetDebugInfo(InType, InFile, InLine, sizeof(WidgetType));
	}

	// The variable is set before Construct runs but after the argument block was evaluated, so
	// child expressions inside the block still see its old value.
	template <typename ExposeAsType>
	TSlateDecl&& Expose(TSharedPtr<ExposeAsType>& OutVarToInit) &&
	{
		OutVarToInit = Widget;
		return std::move(*this);
	}
	template <typename ExposeAsType>
	TSlateDecl&& Expose(TSharedRef<ExposeAsType>& OutVarToInit) &&
	{
		OutVarToInit = Widget;
		return std::move(*this);
	}
	template <typename ExposeAsType>
	TSlateDecl&& Expose(TWeakPtr<ExposeAsType>& OutVarToInit) &&
	{
		OutVarToInit = Widget;
		return std::move(*this);
	}

	TSharedRef<WidgetType> operator<<=(const typename WidgetType::FArguments& InArgs) &&
	{
		// Common state is applied first, so Construct can read or override it.
		Widget->SWidgetConstruct(InArgs);
		// Unpacks the tuple: SNew(SFoo, A, 3) calls Construct(InArgs, A, 3). The values arrive as
		// lvalues, so a parameter taking an rvalue reference would not bind.
		std::apply([&](auto&&... Required) { Widget->Construct(InArgs, Required...); }, RequiredArgs);
		return Widget;
	}

private:
	TSharedRef<WidgetType> Widget;
	// make_tuple stores decayed copies; pass std::ref when Construct needs the caller's own
	// object.
	RequiredArgsTuple RequiredArgs;
};

template <typename WidgetType, typename RequiredArgsTuple>
TSlateDecl<WidgetType, RequiredArgsTuple> MakeTDecl(const char* InType, const char* InFile, int32 InLine,
                                                    RequiredArgsTuple&& InRequiredArgs)
{
	return TSlateDecl<WidgetType, RequiredArgsTuple>(InType, InFile, InLine, std::move(InRequiredArgs));
}

// Ends in an open FArguments(), so whatever follows the macro applies to the block. Parenthesise
// the whole expression to call a method on the widget.
#define SNew(WidgetType, ...) \
	MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, std::make_tuple(__VA_ARGS__)) <<= WidgetType::FArguments()

#define SAssignNew(ExposeAs, WidgetType, ...)                                                                     \
	MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, std::make_tuple(__VA_ARGS__)).Expose(ExposeAs) <<= \
		WidgetType::FArguments()
