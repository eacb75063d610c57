#pragma once

// Readable failure messages for the platform's value types. Included into every test
// binary ahead of its sources, so an EXPECT on an FString or a vector prints the value.

// Only the value types: a test that compiles the logging macros its own way must still be
// the first to include them.
#include "Containers/UnrealString.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "UObject/NameTypes.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& Out, const FString& Value)
{
	return Out << '"' << *Value << '"';
}

inline std::ostream& operator<<(std::ostream& Out, const FName& Value)
{
	return Out << *Value.ToString();
}

inline std::ostream& operator<<(std::ostream& Out, const FVector& Value)
{
	return Out << "(X=" << Value.X << " Y=" << Value.Y << " Z=" << Value.Z << ')';
}

inline std::ostream& operator<<(std::ostream& Out, const FVector2D& Value)
{
	return Out << "(X=" << Value.X << " Y=" << Value.Y << ')';
}

inline std::ostream& operator<<(std::ostream& Out, const FRotator& Value)
{
	return Out << "(P=" << Value.Pitch << " Y=" << Value.Yaw << " R=" << Value.Roll << ')';
}
