#pragma once
// The shared empty widget: an empty slot holds it. It takes no space and draws nothing.
#include "Templates/SharedPointer.h"

class SWidget;

class SNullWidget
{
public:
	static const TSharedRef<SWidget> NullWidget;
};
