#include "Camera/CameraMovementState.h"
#include "Engine/World.h"

float GCameraSensitivityMultiplier = 1.0f;
bool GInvertControls = false;
FST_CameraMovementState* GLiveCameraState = nullptr;

namespace
{
// The world the live state was registered from. The state belongs to a script of that world, so it
// cannot outlive the world's clean-up.
TWeakObjectPtr<UWorld> GLiveCameraStateWorld;
bool bGLiveCameraStateWatchesWorld = false;

void OnWorldCleanup(UWorld* World, bool /*bSessionEnded*/, bool /*bCleanupResources*/)
{
	if (!GLiveCameraState || !bGLiveCameraStateWatchesWorld)
	{
		return;
	}
	// Also clear when the registering world is already gone: nothing can vouch for the state then.
	const UWorld* Registered = GLiveCameraStateWorld.Get();
	if (!Registered || Registered == World)
	{
		GLiveCameraState = nullptr;
		GLiveCameraStateWorld.Reset();
		bGLiveCameraStateWatchesWorld = false;
	}
}

void WatchWorldCleanup()
{
	// Hooked on first use rather than during static initialisation, where the engine's event may not
	// exist yet.
	static const bool bHooked = [] {
		FWorldDelegates::OnWorldCleanup.AddStatic(&OnWorldCleanup);
		return true;
	}();
	(void)bHooked;
}
} // namespace

void RegisterLiveCameraState(FST_CameraMovementState& State, UWorld* World)
{
	WatchWorldCleanup();
	GLiveCameraState = &State;
	GLiveCameraStateWorld = World;
	bGLiveCameraStateWatchesWorld = World != nullptr;
}
