#pragma once
// What nearly every file of the game includes first.
#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Containers/UnrealString.h"
#include "Misc/Optional.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "UObject/NameTypes.h"
#if __has_include("Math/UnrealMath.h")
#include "Math/UnrealMath.h"
#endif
#if __has_include("Internationalization/Text.h")
#include "Internationalization/Text.h"
#endif
#if __has_include("Delegates/Delegate.h")
#include "Delegates/Delegate.h"
#endif
#if __has_include("Logging/LogMacros.h")
#include "Logging/LogMacros.h"
#endif
