/*
 * Turns each macro into a using-declaration over TDelegate or TMulticastDelegate, whose template
 * argument is a function signature assembled from the macro's parameters. The name's suffix picks
 * the parameter count, from none to four, and the multicast forms return void. Because the result
 * is an alias and not a new type, two names declared with the same signature are one type and
 * can't tell overloads apart.
 */
#pragma once
// The engine's delegate declaration macros. Each declares a type alias, so they work at
// namespace and at class scope and are followed by a semicolon as in the engine.
//   DECLARE_DELEGATE_OneParam(FOnNavigate, int32);
//   FOnNavigate::CreateSP(Widget, &SWidgetType::Handle)
//   DECLARE_MULTICAST_DELEGATE_OneParam(FOnPreLoadMap, const FString&);
//   FOnPreLoadMap::FDelegate

#include "Delegates/Delegate.h"

#define DECLARE_DELEGATE(DelegateName) using DelegateName = TDelegate<void()>
#define DECLARE_DELEGATE_OneParam(DelegateName, Param1Type) using DelegateName = TDelegate<void(Param1Type)>
// The preprocessor splits arguments at commas outside parentheses, so a type such as TMap<int32,
// FString> would count as two parameters here. Give such a type an alias first and pass the alias.
#define DECLARE_DELEGATE_TwoParams(DelegateName, Param1Type, Param2Type) \
	using DelegateName = TDelegate<void(Param1Type, Param2Type)>
#define DECLARE_DELEGATE_ThreeParams(DelegateName, Param1Type, Param2Type, Param3Type) \
	using DelegateName = TDelegate<void(Param1Type, Param2Type, Param3Type)>
#define DECLARE_DELEGATE_FourParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type) \
	using DelegateName = TDelegate<void(Param1Type, Param2Type, Param3Type, Param4Type)>

// The return type comes before the name: DECLARE_DELEGATE_RetVal_OneParam(bool, FOnCheck, int32)
// gives TDelegate<bool(int32)>.
#define DECLARE_DELEGATE_RetVal(RetValType, DelegateName) using DelegateName = TDelegate<RetValType()>
#define DECLARE_DELEGATE_RetVal_OneParam(RetValType, DelegateName, Param1Type) \
	using DelegateName = TDelegate<RetValType(Param1Type)>
#define DECLARE_DELEGATE_RetVal_TwoParams(RetValType, DelegateName, Param1Type, Param2Type) \
	using DelegateName = TDelegate<RetValType(Param1Type, Param2Type)>
#define DECLARE_DELEGATE_RetVal_ThreeParams(RetValType, DelegateName, Param1Type, Param2Type, Param3Type) \
	using DelegateName = TDelegate<RetValType(Param1Type, Param2Type, Param3Type)>
#define DECLARE_DELEGATE_RetVal_FourParams(RetValType, DelegateName, Param1Type, Param2Type, Param3Type, Param4Type) \
	using DelegateName = TDelegate<RetValType(Param1Type, Param2Type, Param3Type, Param4Type)>

// One broadcast can reach several handlers, so there is no single result to hand back and the
// signature stays void.
#define DECLARE_MULTICAST_DELEGATE(DelegateName) using DelegateName = TMulticastDelegate<void()>
#define DECLARE_MULTICAST_DELEGATE_OneParam(DelegateName, Param1Type) \
	using DelegateName = TMulticastDelegate<void(Param1Type)>
#define DECLARE_MULTICAST_DELEGATE_TwoParams(DelegateName, Param1Type, Param2Type) \
	using DelegateName = TMulticastDelegate<void(Param1Type, Param2Type)>
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(DelegateName, Param1Type, Param2Type, Param3Type) \
	using DelegateName = TMulticastDelegate<void(Param1Type, Param2Type, Param3Type)>
#define DECLARE_MULTICAST_DELEGATE_FourParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type) \
	using DelegateName = TMulticastDelegate<void(Param1Type, Param2Type, Param3Type, Param4Type)>

using FSimpleDelegate = TDelegate<void()>;
using FSimpleMulticastDelegate = TMulticastDelegate<void()>;
