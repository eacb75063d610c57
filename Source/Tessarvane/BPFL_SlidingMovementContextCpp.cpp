/*
 * Gives the sliding tick an empty body, so calling it changes nothing.
 */
#include "BPFL_SlidingMovementContextCpp.h"

void UBPFL_SlidingMovementContextCpp::OnTick(FSlidingData& /*state*/, float /*dt*/) {}
