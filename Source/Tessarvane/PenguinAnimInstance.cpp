/*
 * Starts the flight state from its own field defaults.
 */
#include "PenguinAnimInstance.h"

UPenguinAnimInstance::UPenguinAnimInstance() : FlightMovementState() {}
