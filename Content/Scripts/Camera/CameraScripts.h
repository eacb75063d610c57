#pragma once
// The camera behaviour of the default level's player scripts: the pawn runs the camera every
// frame with its own camera state along a scripted run (waddling along the rail, sliding,
// flying with free roam, and back), and the controller answers the camera's questions from
// the same timeline.
#include "CoreMinimal.h"

struct FST_CameraMovementState;
class APawn;
class UWorld;

namespace CameraScripts
{
// The movement modes of the scripted run, in order.
enum class EPenguinMode : uint8
{
	Waddling,
	Sliding,
	Flying,
	WaddlingBack,
};

// The scripted run, in seconds since the pawn began play: waddling, then sliding, then flying
// (with free roam in the middle of the flight), then waddling again; it starts over after
// RunSeconds, short enough that a default host run shows every mode.
constexpr double SlideStarts = 3.0;
constexpr double FlightStarts = 5.0;
constexpr double FreeRoamStarts = 6.0;
constexpr double FreeRoamEnds = 8.0;
constexpr double WaddleBackStarts = 8.5;
constexpr double RunSeconds = 10.0;

// The mode at a time since the pawn began play.
EPenguinMode ModeAt(double Seconds);
// The input mapping context that is primary in that mode.
const TCHAR* MappingContextOf(EPenguinMode Mode);
// "waddling", "sliding", ...
const TCHAR* NameOf(EPenguinMode Mode);

// The camera state the player pawn of the world owns; null before its first frame.
FST_CameraMovementState* FindPawnCameraState(const UWorld* World);
// Seconds of scripted run the pawn of the world has played; 0 without one.
double GetRunTime(const UWorld* World);
} // namespace CameraScripts
