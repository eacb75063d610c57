/*
 * Checks how audio events are registered, loaded by path and posted, and how parameter values are
 * set, by reading back the global log that both are written to. A test registers an event, posts
 * it through PostByPath or directly, or sets values on the device, then compares entries, counts
 * and last values. The log and the running state belong to the whole process, so the fixture
 * resets both around each test. Registered events are not reset; registering one again answers the
 * same asset, which lets several tests share a name.
 */
#include "AkAudioAssets.h"
#include "AkAudioDevice.h"
#include "AkAudioEvent.h"
#include "AkAudioLog.h"
#include "AkGameplayStatics.h"
#include "GameFramework/Actor.h"
#include "UObject/ReflectionBuilder.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace
{
const FString EventFolder = TEXT("/Game/WwiseAudio/Events/Default_Work_Unit/");

// Gives the full object path, with the name repeated after the dot: "Play_UI_Menu" ends in
// "/Play_UI_Menu.Play_UI_Menu". Register refuses a path that lacks either part.
FString EventPath(const FString& Name)
{
	return EventFolder + Name + TEXT(".") + Name;
}

FString SwitchPath(const FString& Name)
{
	return EventFolder + TEXT("Switches/UI/") + Name + TEXT(".") + Name;
}

// What the menus do: load by path, post only what loaded.
int32 PostByPath(const FString& Path)
{
	// A path that does not load ends up as a null event here, for which PostEvent answers 0 and
	// records nothing.
	UAkAudioEvent* Event = Cast<UAkAudioEvent>(StaticLoadObject(UAkAudioEvent::StaticClass(), nullptr, *Path));
	return UAkGameplayStatics::PostEvent(Event, nullptr, 0, FOnAkPostEventCallback(), false);
}

// Names are compared as written: the log must keep the exact spelling.
std::vector<std::string> Exact(const TArray<FString>& Names)
{
	// FString's own == ignores letter case, so the names are turned into std::string before they
	// are compared.
	std::vector<std::string> Out;
	for (const FString& N : Names) Out.push_back(N.ToStdString());
	return Out;
}

class AkAudio : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FAkAudioDevice::SetSoundEngineRunning(true);
		FAkAudioLog::Get().Clear();
	}
	void TearDown() override
	{
		// Set again here because a test that stops the engine can leave early at a failed
		// assertion.
		FAkAudioDevice::SetSoundEngineRunning(true);
		FAkAudioLog::Get().Clear();
	}
};
}

TEST_F(AkAudio, ClassesRegisterInTheSoundEnginesPackage)
{
	// Reflected names drop the C++ prefix: UAkAudioEvent is found as AkAudioEvent.
	EXPECT_EQ(FindClassByName("/Script/AkAudio.AkAudioEvent"), UAkAudioEvent::StaticClass());
	EXPECT_EQ(FindClassByName("/Script/AkAudio.AkGameplayStatics"), UAkGameplayStatics::StaticClass());
	EXPECT_EQ(UAkGameplayStatics::StaticClass()->GetSuperClass(), UBlueprintFunctionLibrary::StaticClass());
}

TEST_F(AkAudio, RegisteredEventLoadsByPathUnderItsShortName)
{
	UAkAudioEvent* Event = FAkAudioAssets::Register(EventPath("Load_Check"));
	ASSERT_NE(Event, nullptr);
	EXPECT_EQ(Event->GetName().ToStdString(), "Load_Check");
	EXPECT_EQ(Event->GetPathName().ToStdString(), EventPath("Load_Check").ToStdString());
	EXPECT_EQ(LoadObject<UAkAudioEvent>(nullptr, *EventPath("Load_Check")), Event);
	EXPECT_EQ(StaticLoadObject(UAkAudioEvent::StaticClass(), nullptr, *EventPath("Load_Check")), Event);
	// A second registration of the same path is the same asset.
	EXPECT_EQ(FAkAudioAssets::Register(EventPath("Load_Check")), Event);
	// Paths nobody registered do not load.
	EXPECT_EQ(LoadObject<UAkAudioEvent>(nullptr, *EventPath("Never_Registered")), nullptr);
}

TEST_F(AkAudio, MalformedOrOccupiedPathsAreNotRegistered)
{
	// In turn: nothing at all, no package, no name after the dot, no package before it, a package
	// that is only a slash, and a package without its leading slash.
	const char* Bad[] = {"", "Play_UI_Menu", "/Game/WwiseAudio/Events/Play_UI_Menu.", ".Play_UI_Menu", "/.Play_UI_Menu",
	                     "Game/WwiseAudio/Play_UI_Menu.Play_UI_Menu"};
	for (const char* Path : Bad)
	{
		EXPECT_EQ(FAkAudioAssets::Register(Path), nullptr) << Path;
		// A refused path must not be left half registered either.
		EXPECT_EQ(LoadObject<UAkAudioEvent>(nullptr, Path), nullptr) << Path;
	}
	// Another kind of asset at the path: left as it is, and it does not load as an event.
	UObject* Other = NewObject<UObject>();
	RegisterAsset(EventPath("Not_An_Event"), Other);
	EXPECT_EQ(FAkAudioAssets::Register(EventPath("Not_An_Event")), nullptr);
	EXPECT_EQ(LoadObject<UAkAudioEvent>(nullptr, *EventPath("Not_An_Event")), nullptr);
	EXPECT_EQ(StaticLoadObject(nullptr, nullptr, *EventPath("Not_An_Event")), Other);
}

TEST_F(AkAudio, PostingALoadedEventRecordsItGlobally)
{
	FAkAudioAssets::Register(EventPath("Play_UI_Menu"));
	const int32 First = PostByPath(EventPath("Play_UI_Menu"));
	const int32 Second = PostByPath(EventPath("Play_UI_Menu"));
	// 0 is the answer of a post that failed; a successful one gets an id of its own, even for the
	// same event.
	EXPECT_NE(First, 0);
	EXPECT_NE(Second, 0);
	EXPECT_NE(First, Second);

	const TArray<FAkAudioLogEntry> Entries = FAkAudioLog::Get().GetEntries();
	ASSERT_EQ(Entries.Num(), 2);
	const FAkAudioLogEntry& E = Entries[0];
	EXPECT_EQ(E.Kind, EAkAudioLogKind::Event);
	EXPECT_EQ(E.Name.ToStdString(), "Play_UI_Menu");
	EXPECT_EQ(E.ObjectPath.ToStdString(), EventPath("Play_UI_Menu").ToStdString());
	EXPECT_FALSE(E.bHasActor);
	EXPECT_TRUE(E.ActorName.IsEmpty());
	EXPECT_EQ(E.PlayingID, First);
	EXPECT_EQ(Entries[1].PlayingID, Second);
	EXPECT_EQ(E.CallbackMask, 0);
	EXPECT_FALSE(E.bHasCallback);
	EXPECT_FALSE(E.bStopWhenAttachedToDestroyed);
	EXPECT_EQ(E.ToString().ToStdString(),
	          "Event Play_UI_Menu (/Game/WwiseAudio/Events/Default_Work_Unit/Play_UI_Menu.Play_UI_Menu)");
	EXPECT_EQ(FAkAudioLog::Get().CountEvent("Play_UI_Menu"), 2);
	// An event can be counted by its short name or by its full path; both find the same two posts.
	EXPECT_EQ(FAkAudioLog::Get().CountEvent(EventPath("Play_UI_Menu")), 2);
	EXPECT_EQ(FAkAudioLog::Get().CountEvent("Play_UI_Back"), 0);
}

TEST_F(AkAudio, PostsKeepTheirOrderAndSkipWhatDidNotLoad)
{
	FAkAudioAssets::Register(SwitchPath("Set_Switch_UI_Pause"));
	FAkAudioAssets::Register(EventPath("Play_UI_Menu"));
	FAkAudioAssets::Register(EventPath("Set_RTPC_PauseOn"));
	// "Pause_MSC_MovementStates" is left out of the content: its post is skipped.
	EXPECT_NE(PostByPath(SwitchPath("Set_Switch_UI_Pause")), 0);
	EXPECT_NE(PostByPath(EventPath("Play_UI_Menu")), 0);
	// The post that is skipped leaves no gap or placeholder: four attempts, three names in the
	// log.
	EXPECT_EQ(PostByPath(EventPath("Pause_MSC_MovementStates")), 0);
	EXPECT_NE(PostByPath(EventPath("Set_RTPC_PauseOn")), 0);

	EXPECT_EQ(Exact(FAkAudioLog::Get().GetPostedEventNames()),
	          (std::vector<std::string>{"Set_Switch_UI_Pause", "Play_UI_Menu", "Set_RTPC_PauseOn"}));
	// The short name does not tell a switch event from one in the main folder; only the path shows
	// "Switches/UI".
	EXPECT_EQ(FAkAudioLog::Get().GetEntries()[0].ObjectPath.ToStdString(),
	          "/Game/WwiseAudio/Events/Default_Work_Unit/Switches/UI/Set_Switch_UI_Pause.Set_Switch_UI_Pause");
}

TEST_F(AkAudio, NoEventOrADyingEventPostsNothing)
{
	EXPECT_EQ(UAkGameplayStatics::PostEvent(nullptr, nullptr), 0);
	UAkAudioEvent* Dying = NewObject<UAkAudioEvent>(nullptr, FName("Dying_Event"));
	// The pointer is still not null after this, so a null check alone would let the post through.
	Dying->MarkAsGarbage();
	EXPECT_EQ(UAkGameplayStatics::PostEvent(Dying, nullptr), 0);
	EXPECT_EQ(FAkAudioLog::Get().Num(), 0);
}

TEST_F(AkAudio, PostingOptionsAreRecorded)
{
	UClass* Listener = UClass::CreateScriptClass("/Game/Tests/BP_AkListener.BP_AkListener_C", UObject::StaticClass());
	// The callback is bound by function name, so the listener's class needs a reflected function
	// of that name with a signature. Its body is empty, as the test looks only at whether a
	// callback was recorded.
	UFunction* Sig = TvReflect::NewFunctionObject(Listener, TEXT("OnEventDone"), FUNC_Public | FUNC_BlueprintEvent);
	TvReflect::AddSignatureParams<void(int32)>(Sig, {TEXT("Kind")});
	Listener->SetScriptFunction("OnEventDone", [](UObject*, void*) {}, Sig);
	UObject* Target = NewObject<UObject>(nullptr, Listener);
	FOnAkPostEventCallback Callback;
	Callback.BindUFunction(Target, "OnEventDone");
	ASSERT_TRUE(Callback.IsBound());

	UAkAudioEvent* Event = FAkAudioAssets::Register(EventPath("Options_Check"));
	// The mask and the last flag differ from what PostByPath passes, so the entry must have taken
	// them from this call.
	EXPECT_NE(UAkGameplayStatics::PostEvent(Event, nullptr, 0x5, Callback, true), 0);
	const TArray<FAkAudioLogEntry> Entries = FAkAudioLog::Get().GetEntries();
	ASSERT_EQ(Entries.Num(), 1);
	EXPECT_EQ(Entries[0].CallbackMask, 0x5);
	EXPECT_TRUE(Entries[0].bHasCallback);
	EXPECT_TRUE(Entries[0].bStopWhenAttachedToDestroyed);
}

TEST_F(AkAudio, ParameterValuesAreRecordedInOrder)
{
	FAkAudioDevice* Device = FAkAudioDevice::Get();
	ASSERT_NE(Device, nullptr);
	struct FSet
	{
		const char* Name;
		float Value;
		int32 InterpolationMs;
	};
	// MasterVolume comes twice, first 85 and then 90, so the log has to keep both while the table
	// of last values keeps only 90. The 0 of SFXVolume has to count as a value that was set.
	const FSet Sets[] = {{"MasterVolume", 85.0f, 2000}, {"SFXVolume", 0.0f, 2000}, {"MusicVolume", 37.5f, 0},
	                     {"AmbienceVolume", 100.0f, 0}, {"MasterVolume", 90.0f, 0}};
	for (const FSet& S : Sets) Device->SetRTPCValue(S.Name, S.Value, S.InterpolationMs, nullptr);

	const TArray<FAkAudioLogEntry> Entries = FAkAudioLog::Get().GetEntries(EAkAudioLogKind::RTPC);
	ASSERT_EQ(Entries.Num(), 5);
	for (int32 i = 0; i < Entries.Num(); ++i)
	{
		EXPECT_EQ(Entries[i].Name.ToStdString(), Sets[i].Name) << i;
		EXPECT_EQ(Entries[i].Value, Sets[i].Value) << i;
		EXPECT_EQ(Entries[i].InterpolationTimeMs, Sets[i].InterpolationMs) << i;
		EXPECT_FALSE(Entries[i].bHasActor) << i;
		EXPECT_TRUE(Entries[i].ObjectPath.IsEmpty()) << i;
	}
	EXPECT_EQ(Entries[0].ToString().ToStdString(), "RTPC MasterVolume = 85.0 over 2000 ms");
	EXPECT_EQ(FAkAudioLog::Get().CountRTPC("MasterVolume"), 2);
	EXPECT_EQ(FAkAudioLog::Get().Count(EAkAudioLogKind::Event), 0);

	// The table holds the last global value of each parameter.
	float Value = -1.0f;
	int32 Interpolation = -1;
	EXPECT_TRUE(FAkAudioLog::Get().GetGlobalRTPCValue("MasterVolume", Value, &Interpolation));
	EXPECT_EQ(Value, 90.0f);
	EXPECT_EQ(Interpolation, 0);
	EXPECT_TRUE(FAkAudioLog::Get().GetGlobalRTPCValue("SFXVolume", Value));
	EXPECT_EQ(Value, 0.0f);
	// The sound engine's parameter names do not depend on letter case.
	EXPECT_TRUE(FAkAudioLog::Get().GetGlobalRTPCValue("musicvolume", Value));
	EXPECT_EQ(Value, 37.5f);
	// Put back to a value no parameter holds, to show that a failed lookup leaves the caller's
	// variable alone.
	Value = -1.0f;
	EXPECT_FALSE(FAkAudioLog::Get().GetGlobalRTPCValue("DialogueVolume", Value));
	EXPECT_EQ(Value, -1.0f);
}

TEST_F(AkAudio, PostsAndValuesOnAnActorNameItAndLeaveTheGlobalValueAlone)
{
	AActor* Emitter = NewObject<AActor>(nullptr, FName("Penguin_Emitter"));
	UAkAudioEvent* Event = FAkAudioAssets::Register(EventPath("Actor_Post"));
	EXPECT_NE(UAkGameplayStatics::PostEvent(Event, Emitter), 0);
	FAkAudioDevice::Get()->SetRTPCValue(TEXT("SFXVolume"), 20.0f, 0, nullptr);
	// Set after the global value, so a table that simply took the latest would answer 70 below
	// instead of 20. CountRTPC counts both, with or without an actor.
	FAkAudioDevice::Get()->SetRTPCValue(TEXT("SFXVolume"), 70.0f, 500, Emitter);

	const TArray<FAkAudioLogEntry> Entries = FAkAudioLog::Get().GetEntries();
	ASSERT_EQ(Entries.Num(), 3);
	EXPECT_TRUE(Entries[0].bHasActor);
	EXPECT_EQ(Entries[0].ActorName.ToStdString(), "Penguin_Emitter");
	EXPECT_FALSE(Entries[1].bHasActor);
	EXPECT_TRUE(Entries[2].bHasActor);
	EXPECT_EQ(Entries[2].ActorName.ToStdString(), "Penguin_Emitter");
	EXPECT_EQ(Entries[2].ToString().ToStdString(), "RTPC SFXVolume = 70.0 over 500 ms on Penguin_Emitter");
	EXPECT_EQ(FAkAudioLog::Get().CountRTPC("SFXVolume"), 2);
	float Value = 0.0f;
	ASSERT_TRUE(FAkAudioLog::Get().GetGlobalRTPCValue("SFXVolume", Value));
	EXPECT_EQ(Value, 20.0f);
	// The actor was made outside any world, so the test ends it itself.
	Emitter->ConditionalBeginDestroy();
}

TEST_F(AkAudio, ParameterWithoutANameSetsNothing)
{
	// Null and empty are separate cases; neither may reach the log.
	FAkAudioDevice::Get()->SetRTPCValue(nullptr, 50.0f, 0, nullptr);
	FAkAudioDevice::Get()->SetRTPCValue(TEXT(""), 50.0f, 0, nullptr);
	EXPECT_EQ(FAkAudioLog::Get().Num(), 0);
}

TEST_F(AkAudio, EventsAndParametersShareOneTimeline)
{
	FAkAudioAssets::Register(EventPath("Play_UI_Menu"));
	PostByPath(EventPath("Play_UI_Menu"));
	FAkAudioDevice::Get()->SetRTPCValue(TEXT("SFXVolume"), 55.0f, 0, nullptr);
	PostByPath(EventPath("Play_UI_Menu"));
	const TArray<FAkAudioLogEntry> Entries = FAkAudioLog::Get().GetEntries();
	// Without a kind, GetEntries mixes events and values in the order they were made; grouping
	// them by kind would break the sequence checked here.
	ASSERT_EQ(Entries.Num(), 3);
	EXPECT_EQ(Entries[0].Kind, EAkAudioLogKind::Event);
	EXPECT_EQ(Entries[1].Kind, EAkAudioLogKind::RTPC);
	EXPECT_EQ(Entries[2].Kind, EAkAudioLogKind::Event);
	EXPECT_EQ(FAkAudioLog::Get().Count(EAkAudioLogKind::Event), 2);
	EXPECT_EQ(FAkAudioLog::Get().Count(EAkAudioLogKind::RTPC), 1);
}

TEST_F(AkAudio, WithoutASoundEngineThereIsNoDeviceAndPostsAreDropped)
{
	FAkAudioDevice* Running = FAkAudioDevice::Get();
	ASSERT_NE(Running, nullptr);
	// Registered while the engine runs, so the 0 below comes from the stopped engine and not from
	// an event that is missing.
	UAkAudioEvent* Event = FAkAudioAssets::Register(EventPath("Play_UI_Menu"));

	FAkAudioDevice::SetSoundEngineRunning(false);
	EXPECT_FALSE(FAkAudioDevice::IsSoundEngineRunning());
	EXPECT_EQ(FAkAudioDevice::Get(), nullptr);
	EXPECT_EQ(UAkGameplayStatics::PostEvent(Event, nullptr), 0);
	EXPECT_EQ(FAkAudioLog::Get().Num(), 0);

	FAkAudioDevice::SetSoundEngineRunning(true);
	// Stopping only hides the device: the same object comes back.
	EXPECT_EQ(FAkAudioDevice::Get(), Running);
	EXPECT_NE(UAkGameplayStatics::PostEvent(Event, nullptr), 0);
	EXPECT_EQ(FAkAudioLog::Get().Num(), 1);
}

TEST_F(AkAudio, ClearForgetsEntriesAndParameterValues)
{
	FAkAudioAssets::Register(EventPath("Play_UI_Menu"));
	// Kept to compare with the post after Clear. The ids must go on counting, or an old id could
	// be taken for a new post.
	const int32 Before = PostByPath(EventPath("Play_UI_Menu"));
	FAkAudioDevice::Get()->SetRTPCValue(TEXT("MasterVolume"), 40.0f, 0, nullptr);
	ASSERT_EQ(FAkAudioLog::Get().Num(), 2);

	FAkAudioLog::Get().Clear();
	float Value = 0.0f;
	EXPECT_EQ(FAkAudioLog::Get().Num(), 0);
	EXPECT_EQ(FAkAudioLog::Get().GetEntries().Num(), 0);
	EXPECT_EQ(FAkAudioLog::Get().CountEvent("Play_UI_Menu"), 0);
	// Clear empties the table of last values too, not just the list of entries.
	EXPECT_FALSE(FAkAudioLog::Get().GetGlobalRTPCValue("MasterVolume", Value));

	// Clearing the record does not unload content or reuse playing ids.
	const int32 After = PostByPath(EventPath("Play_UI_Menu"));
	EXPECT_NE(After, 0);
	EXPECT_NE(After, Before);
	EXPECT_EQ(FAkAudioLog::Get().Num(), 1);
}

TEST_F(AkAudio, PostsFromSeveralThreadsAreAllRecordedWithDistinctIds)
{
	UAkAudioEvent* Event = FAkAudioAssets::Register(EventPath("Threaded_Post"));
	constexpr int32 Threads = 4;
	constexpr int32 PostsEach = 250;
	std::vector<std::thread> Workers;
	for (int32 t = 0; t < Threads; ++t)
		Workers.emplace_back(
			[Event]
			{
				// Four threads at 250 rounds each give 1000 posts and 1000 values. Handing out ids
				// and adding to the log must both withstand this, or entries are lost or ids
				// repeated.
				for (int32 i = 0; i < PostsEach; ++i)
				{
					UAkGameplayStatics::PostEvent(Event, nullptr);
					FAkAudioDevice::Get()->SetRTPCValue(TEXT("SFXVolume"), static_cast<float>(i), 0, nullptr);
				}
			});
	// The log may be counted only when all threads are done. A thread destroyed without a join
	// would also end the program.
	for (std::thread& W : Workers) W.join();

	EXPECT_EQ(FAkAudioLog::Get().Count(EAkAudioLogKind::Event), Threads * PostsEach);
	EXPECT_EQ(FAkAudioLog::Get().CountRTPC("SFXVolume"), Threads * PostsEach);
	// The set drops repeats, so a size of 1000 means every id was different, and no 0 among them
	// means no post failed.
	std::set<int32> Ids;
	for (const FAkAudioLogEntry& E : FAkAudioLog::Get().GetEntries(EAkAudioLogKind::Event)) Ids.insert(E.PlayingID);
	EXPECT_EQ(static_cast<int32>(Ids.size()), Threads * PostsEach);
	EXPECT_EQ(Ids.count(0), 0u);
}
