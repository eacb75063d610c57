#pragma once
// The widget styles, for code that includes them together.
#include "Styling/ButtonStyle.h"
#include "Styling/ScrollBoxStyle.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
