#pragma once
// Program-wide engine state: the frame counter and the exit request.
#include "CoreMinimal.h"

// Counts engine frames; the engine advances it at the start of every frame.
extern uint64 GFrameCounter;

// The engine loop ends after the frame in which an exit was requested.
bool IsEngineExitRequested();
void RequestEngineExit(const TCHAR* ReasonString);
// Clears the request (a new engine, tests).
void ResetEngineExitRequest();
