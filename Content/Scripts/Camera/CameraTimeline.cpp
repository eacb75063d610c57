// What the camera shows in the host's timeline: each change of winning context, the end of each
// camera switch, and with --camera-trace FILE one CSV row per frame of the camera.
#include "Camera/ACT_TessarvaneCameraManager.h"
#include "Camera/CameraComponent.h"
#include "Camera/CameraContexts.h"
#include "Camera/CameraMovementState.h"
#include "Engine/World.h"
#include "Host/HostTimeline.h"
#include "Kismet/GameplayStatics.h"
#include "Scripts/Camera/CameraScripts.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace
{
struct FCameraTimeline
{
	// Starting at INDEX_NONE makes the first named winner count as a change, so a run that stays
	// in one context reports one change, not zero.
	int32 LastWinner = INDEX_NONE;
	FString LastMode;
	bool bWasSwitching = false;
	int32 ContextChanges = 0;
	int32 SwitchesDone = 0;
	TMap<FString, int32> FramesPerContext;
	FString TracePath;
	std::unique_ptr<std::ofstream> Trace;
	int64 TraceRows = 0;
};

// The state is built on the first call, so it exists whatever order the program's other static
// objects start in. The option, the probe, the summary and the shutdown step all reach it through
// here.
FCameraTimeline& Timeline()
{
	static FCameraTimeline State;
	return State;
}

// The columns from yaw to fov come from the movement state; those from camera_x on come from the
// placed camera component. WriteTraceRow must keep to this order.
const char* const TraceHeader =
	"time,context_index,context_name,yaw,pitch,roll,distance,pivot_x,pivot_y,pivot_z,horizontal_offset,"
	"vertical_offset,fov,camera_x,camera_y,camera_z,camera_pitch,camera_yaw,camera_roll,camera_fov\n";

// Returns false with a message in OutError when no file can be opened. The stream moves into the
// shared state after it has opened, so a failed call leaves the state as it was.
bool OpenTrace(const FString& Path, FString& OutError)
{
	FCameraTimeline& T = Timeline();
	if (Path.IsEmpty())
	{
		OutError = TEXT("--camera-trace needs a file name");
		return false;
	}
	// An existing file of that name is emptied, so a trace holds the rows of one run.
	auto File = std::make_unique<std::ofstream>(std::string(*Path), std::ios::out | std::ios::trunc);
	if (!File->is_open())
	{
		OutError = FString::Printf("cannot write the camera trace '%s'", *Path);
		return false;
	}
	*File << TraceHeader;
	T.Trace = std::move(File);
	T.TracePath = Path;
	return true;
}

void WriteTraceRow(const FHostFrame& Frame, const FST_CameraMovementState& State, const UCameraComponent* Camera)
{
	FCameraTimeline& T = Timeline();
	// Without the option there is no stream, and the row is not even formatted.
	if (!T.Trace) return;
	// With no placed camera the last seven columns are zeros, which keeps the column count the
	// same in each row.
	const FVector Location = Camera ? Camera->GetComponentLocation() : FVector::ZeroVector;
	const FRotator Rotation = Camera ? Camera->GetComponentRotation() : FRotator::ZeroRotator;
	const double FieldOfView = Camera ? Camera->FieldOfView : 0.0;
	char Row[1024];
	// Twenty values for the twenty header columns. The state's angles go out as yaw, pitch, roll,
	// but the placed camera's as pitch, yaw, roll; a new column needs a change here and in
	// TraceHeader.
	std::snprintf(Row, sizeof(Row),
	              "%.4f,%d,%s,%.4f,%.4f,%.4f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.4f,%.3f,%.3f,%.3f,%.4f,%.4f,%.4f,%.4f\n",
	              Frame.Time, State.WinningContextIndex, *State.CurrentContextName, State.CameraYaw, State.CameraPitch,
	              State.CameraRoll, State.CameraDistance, State.PivotLocation.X, State.PivotLocation.Y,
	              State.PivotLocation.Z, State.HorizontalPivotOffset, State.VerticalPivotOffset, State.CameraFOV,
	              Location.X, Location.Y, Location.Z, Rotation.Pitch, Rotation.Yaw, Rotation.Roll, FieldOfView);
	*T.Trace << Row;
	++T.TraceRows;
}

void ProbeCamera(const FHostFrame& Frame)
{
	FCameraTimeline& T = Timeline();
	const FST_CameraMovementState* State = CameraScripts::FindPawnCameraState(Frame.World);
	if (!State || !Frame.World) return;

	// The mode comes from the scripted clock and not from the camera, so the timeline shows how
	// the contexts follow the movement.
	const FString Mode = CameraScripts::NameOf(CameraScripts::ModeAt(CameraScripts::GetRunTime(Frame.World)));
	if (Mode != T.LastMode)
	{
		T.LastMode = Mode;
		FHostTimeline::Event(TEXT("camera"), FString::Printf("movement: %s", *Mode));
	}

	// The weighted winner: the debug override may drive the targets, but not this.
	if (State->WinningContextIndex != T.LastWinner && !State->CurrentContextName.IsEmpty())
	{
		// The index is stored only once the state has a context name, so a change seen while the
		// name is still empty is reported later instead of lost. Winners 2, 5, 2 count as three
		// changes from a fresh start.
		T.LastWinner = State->WinningContextIndex;
		++T.ContextChanges;
		// The index is checked before the lookup; one outside the table falls back to the name
		// held in the state.
		const FString Name = CameraContextTable.IsValidIndex(T.LastWinner) ? CameraContextTable[T.LastWinner].ContextName
		                                                                     : State->CurrentContextName;
		FHostTimeline::Event(TEXT("camera"),
		                     FString::Printf("t=%.2f winning context %d %s", Frame.Time, T.LastWinner, *Name));
	}
	// Counted by name on each probed frame, not by change, so the summary shows how long each
	// context held.
	if (!State->CurrentContextName.IsEmpty()) ++T.FramesPerContext.FindOrAdd(State->CurrentContextName);

	auto* Manager = Cast<AACT_TessarvaneCameraManager>(
		UGameplayStatics::GetActorOfClass(Frame.World, AACT_TessarvaneCameraManager::StaticClass()));
	UCameraComponent* PlayerCamera = nullptr;
	if (Manager)
	{
		Manager->GetCamera(TEXT("Player"), PlayerCamera);
		const bool bSwitching = !Manager->IsCameraReadyToSwitch();
		// A switch is done on the frame where the manager turns ready after having been busy:
		// ready, busy, busy, ready counts one, on the fourth frame. A switch that begins and ends
		// between two probes goes unseen.
		if (T.bWasSwitching && !bSwitching)
		{
			++T.SwitchesDone;
			// The viewed actor is named by its first tag; a missing camera, owner or tag prints
			// "?".
			UCameraComponent* Active = Manager->GetActiveCamera();
			const AActor* Owner = Active ? Active->GetOwner() : nullptr;
			FHostTimeline::Event(TEXT("camera"),
			                     FString::Printf("switch done, viewing %s",
			                                     Owner && !Owner->Tags.IsEmpty() ? *Owner->Tags[0].ToString() : "?"));
		}
		T.bWasSwitching = bSwitching;
	}
	// Written with or without a manager, so a trace has no gaps once the pawn's state exists.
	WriteTraceRow(Frame, *State, PlayerCamera);
}
} // namespace

TV_HOST_EXTENSION(CameraTimeline)
{
	// A run starts clean: the previous run's file is closed and its counts forgotten.
	Timeline() = FCameraTimeline();
	// The option is registered after the reset, so the file it opens belongs to the fresh state
	// and is not dropped by it.
	FHostTimeline::AddOption(TEXT("--camera-trace"), TEXT("FILE"),
	                         TEXT("write one CSV row per frame: time, winning context, the eight camera values, "
	                              "the placed camera's location, rotation and field of view"),
	                         [](const FString& Value, FString& OutError) { return OpenTrace(Value, OutError); });
	FHostTimeline::AddProbe(TEXT("camera"), &ProbeCamera);
	FHostTimeline::AddSummary(TEXT("camera"), [](TArray<FString>& OutLines) {
		const FCameraTimeline& T = Timeline();
		OutLines.Add(FString::Printf("winning context changes: %d, camera switches completed: %d", T.ContextChanges,
		                             T.SwitchesDone));
		for (const auto& Pair : T.FramesPerContext)
			OutLines.Add(FString::Printf("%s: %d frames", *Pair.Key, Pair.Value));
		// This line depends on the stream still being open, so the summary has to be gathered
		// before the shutdown step resets it.
		if (T.Trace) OutLines.Add(FString::Printf("trace: %lld rows in %s", static_cast<long long>(T.TraceRows), *T.TracePath));
	});
	FHostTimeline::AddShutdown([] {
		FCameraTimeline& T = Timeline();
		if (T.Trace) T.Trace->flush();
		T.Trace.reset();
	});
}
