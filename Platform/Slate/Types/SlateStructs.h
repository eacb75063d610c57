#pragma once
// A size that may be left unset (then the widget's own measure is used).
#include "CoreTypes.h"

struct FOptionalSize
{
	constexpr FOptionalSize() = default;
	constexpr FOptionalSize(float InSize) : Size(InSize) {}

	bool IsSet() const { return Size != Unspecified; }
	float Get() const { return Size; }
	bool operator==(const FOptionalSize& O) const { return Size == O.Size; }
	bool operator!=(const FOptionalSize& O) const { return Size != O.Size; }

private:
	static constexpr float Unspecified = -1.0f;
	float Size = Unspecified;
};
