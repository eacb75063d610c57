#pragma once
// Names of the three axes of a rotation frame.

namespace EAxis
{
enum Type
{
	None,
	X,
	Y,
	Z,
};
}
