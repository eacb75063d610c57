#pragma once
// Delegate types the widgets take.
#include "Delegates/DelegateCombinations.h"
#include "Input/Reply.h"

DECLARE_DELEGATE_RetVal(FReply, FOnClicked);
DECLARE_DELEGATE_OneParam(FOnUserScrolled, float /*ScrollOffset*/);
