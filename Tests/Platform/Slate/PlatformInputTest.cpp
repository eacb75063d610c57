// The headless platform's keyboard and gamepad: key repeat, the keys made from the
// sticks, the gamepad's connection, and the key table.
#include "Framework/Application/HeadlessPlatformInput.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "InputRoutingTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
// Records every key and analog event with the frame it came in (frame 1 is the first
// Tick; input given before it belongs to it, as the engine applies input at a frame's
// start).
struct FFrameRecorder : public IInputProcessor
{
	// FInputRig::Frames raises this after each tick, so events sent during a tick carry that
	// tick's number, and input given between ticks carries the next one's.
	int32 Frame = 1;
	std::vector<std::pair<int32, std::string>> Events;
	void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override {}
	// A repeat reads as "down Enter*" and a first press as "down Enter"; the star is how the tests
	// tell them apart.
	bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& E) override { return Note("down " + KeyText(E)); }
	bool HandleKeyUpEvent(FSlateApplication&, const FKeyEvent& E) override { return Note("up " + KeyText(E)); }
	bool HandleAnalogInputEvent(FSlateApplication&, const FAnalogInputEvent& E) override
	{
		// The value is cut to four characters, not rounded, and a minus sign takes one of them: 1
		// gives "1.00" but -1 gives "-1.0".
		return Note("analog " + std::string(*E.GetKey().ToString()) + " " + std::to_string(E.GetAnalogValue()).substr(0, 4));
	}
	// Returning false leaves the event unhandled, so recording does not stop the application from
	// routing it further.
	bool Note(const std::string& What)
	{
		Events.emplace_back(Frame, What);
		return false;
	}
	// Hands over what came since the last call and empties the record. Frame numbers are dropped
	// and Frame keeps counting.
	std::vector<std::string> Take()
	{
		std::vector<std::string> Out;
		for (const auto& E : Events) Out.push_back(E.second);
		Events.clear();
		return Out;
	}
	// The frames in which this event came.
	std::vector<int32> FramesOf(const std::string& What) const
	{
		// A frame is listed once for each matching event, so several repeats in one tick show up
		// as 6, 6, 6. The match is exact: "down Up" does not find "down Up*". The record is left
		// as it is.
		std::vector<int32> Out;
		for (const auto& E : Events)
			if (E.second == What) Out.push_back(E.first);
		return Out;
	}
};

struct FInputRig
{
	// Must stay the first member, since Input is taken from its application while the rig is being
	// built.
	FSlateTestKit Kit{FVector2D(100, 100)};
	TSharedRef<FFrameRecorder> Recorder = MakeShared<FFrameRecorder>();
	FHeadlessPlatformInput& Input = Kit.App().GetPlatformInput();
	FInputRig() { Kit.App().RegisterInputPreProcessor(Recorder); }
	// This body runs before the members are destroyed, so the application is still there to
	// unregister from.
	~FInputRig() { Kit.App().UnregisterInputPreProcessor(Recorder); }
	void Frames(int32 Count, float Delta = 1.0f / 60.0f)
	{
		for (int32 i = 0; i < Count; ++i)
		{
			Kit.Tick(Delta);
			++Recorder->Frame;
		}
	}
};

// Both ends are included: Every(31, 59, 2) gives 15 numbers. Step must be positive or the loop
// would not end.
std::vector<int32> Every(int32 From, int32 To, int32 Step)
{
	std::vector<int32> Out;
	for (int32 F = From; F <= To; F += Step) Out.push_back(F);
	return Out;
}
}

TEST(PlatformInput, AHeldKeyRepeatsHalfASecondAfterThePressThenThirtyTimesASecond)
{
	for (const FKey& Key :
	     {EKeys::Enter, EKeys::Gamepad_DPad_Down, EKeys::Gamepad_FaceButton_Bottom, EKeys::Gamepad_LeftShoulder})
	{
		// A new rig for each key starts the frame count at 1 again.
		FInputRig R;
		ASSERT_TRUE(R.Input.PressKey(Key));
		EXPECT_FALSE(R.Input.PressKey(Key)) << "a held key is not pressed again";
		// 60 frames make one second: half of it waiting, half of it repeating.
		R.Frames(60);
		const std::string Name(*Key.ToString());
		EXPECT_THAT(R.Recorder->FramesOf("down " + Name), ElementsAre(1)) << Name;
		// Frame 31 starts at 0.5 s; then every 1/30 s, every second frame at 60 Hz.
		EXPECT_THAT(R.Recorder->FramesOf("down " + Name + "*"), ElementsAreArray(Every(31, 59, 2))) << Name;
		// Frames 31, 33, ... 59 are 15 repeats; the press itself is not counted.
		EXPECT_EQ(R.Input.GetRepeatCount(Key), 15);
		R.Recorder->Events.clear();
		EXPECT_TRUE(R.Input.ReleaseKey(Key));
		// Half a second is room for 15 more repeats if the release had not stopped them.
		R.Frames(30);
		EXPECT_THAT(R.Recorder->Take(), ElementsAre("up " + Name)) << "no repeat after the release";
		EXPECT_EQ(R.Input.GetRepeatCount(Key), 15) << "the count stays readable after the release";
		EXPECT_FALSE(R.Input.ReleaseKey(Key));
	}
}

TEST(PlatformInput, ALongFrameGetsEveryRepeatThatFallsDueInIt)
{
	FInputRig R;
	R.Input.PressKey(EKeys::Up);
	// Repeats fall due at 0.5, 0.533 and 0.567 s, then at 0.6, 0.633 and 0.667 s, so each of the
	// last two frames must send three instead of merging them into one.
	R.Frames(7, 0.1f);
	// Frames of 0.1 s: the sixth spans [0.5, 0.6), the seventh [0.6, 0.7).
	EXPECT_THAT(R.Recorder->FramesOf("down Up*"), ElementsAre(6, 6, 6, 7, 7, 7));
}

TEST(PlatformInput, APressMidRunRepeatsFromItsOwnFrame)
{
	FInputRig R;
	R.Frames(10);
	// Ten frames have passed, so this press belongs to frame 11 and its first repeat to frame 11 +
	// 30 = 41. The run ends with frame 50, which makes 49 the last repeat.
	R.Input.PressKey(EKeys::Right);
	R.Frames(40);
	EXPECT_THAT(R.Recorder->FramesOf("down Right"), ElementsAre(11));
	EXPECT_THAT(R.Recorder->FramesOf("down Right*"), ElementsAre(41, 43, 45, 47, 49));
}

TEST(PlatformInput, AStickSendsItsDirectionKeyOncePerPushAndItsAxisEveryFrame)
{
	FInputRig R;
	ASSERT_TRUE(R.Input.SetStick(EHeadlessStick::Left, 0.0f, 1.0f));
	// A second and a half, well past the point where an ordinary key would repeat.
	R.Frames(90);
	EXPECT_THAT(R.Recorder->FramesOf("down Gamepad_LeftStick_Up"), ElementsAre(1));
	EXPECT_TRUE(R.Recorder->FramesOf("down Gamepad_LeftStick_Up*").empty()) << "stick keys do not repeat";
	// SetStick sends the first report itself, and the tick of the same frame does not add a
	// second: frame 1 is listed once.
	EXPECT_THAT(R.Recorder->FramesOf("analog Gamepad_LeftY 1.00"), ElementsAreArray(Every(1, 90, 1)));
	EXPECT_TRUE(R.Recorder->FramesOf("analog Gamepad_LeftX 0.00").empty()) << "an axis at rest is not reported";
	R.Recorder->Events.clear();

	R.Input.SetStick(EHeadlessStick::Left, 0.0f, 0.0f);
	R.Frames(5);
	// Back at rest, the axis reports its zero once and then goes quiet for the rest of the five
	// frames.
	EXPECT_THAT(R.Recorder->Take(), ElementsAre("analog Gamepad_LeftY 0.00", "up Gamepad_LeftStick_Up"));
}

TEST(PlatformInput, TheDirectionKeysFollowHalfADeflectionOnEverySide)
{
	FInputRig R;
	const EHeadlessStick L = EHeadlessStick::Left, Rt = EHeadlessStick::Right;
	// No tick runs in this test: SetStick sends its events before it returns, so each Take shows
	// what that one call caused.
	R.Input.SetStick(L, 0.0f, 0.49f);
	EXPECT_THAT(R.Recorder->Take(), ElementsAre("analog Gamepad_LeftY 0.49"));
	// The threshold itself counts as pushed: 0.49 sends only the axis, 0.50 the key as well.
	R.Input.SetStick(L, 0.0f, 0.5f);
	EXPECT_THAT(R.Recorder->Take(), ElementsAre("analog Gamepad_LeftY 0.50", "down Gamepad_LeftStick_Up"));
	R.Input.SetStick(L, 0.0f, 0.8f);
	EXPECT_THAT(R.Recorder->Take(), ElementsAre("analog Gamepad_LeftY 0.80")) << "further out is the same push";
	// Going from one side to the other in a single step releases the old direction before pressing
	// the new one, so the two are never down together.
	R.Input.SetStick(L, 0.0f, -1.0f);
	EXPECT_THAT(R.Recorder->Take(),
	            ElementsAre("analog Gamepad_LeftY -1.0", "up Gamepad_LeftStick_Up", "down Gamepad_LeftStick_Down"));
	R.Input.SetStick(L, 0.0f, 0.0f);
	// Discards the events of centring the stick, so that the next Take starts empty.
	R.Recorder->Take();

	R.Input.SetStick(Rt, -0.6f, 0.0f);
	EXPECT_THAT(R.Recorder->Take(), ElementsAre("analog Gamepad_RightX -0.6", "down Gamepad_RightStick_Left"));
	R.Input.SetStick(Rt, 2.0f, 0.0f);
	EXPECT_THAT(R.Recorder->Take(),
	            ElementsAre("analog Gamepad_RightX 1.00", "up Gamepad_RightStick_Left", "down Gamepad_RightStick_Right"))
	    << "values are limited to [-1, 1]";
	EXPECT_EQ(R.Input.GetStick(Rt), FVector2D(1.0, 0.0));
}

TEST(PlatformInput, DisconnectingTheGamepadLetsGoOfItAndReportsIt)
{
	FInputRig R;
	std::vector<std::string> Changes;
	const FDelegateHandle Handle = IPlatformInputDeviceMapper::Get().GetOnInputDeviceConnectionChange().AddLambda(
	    [&](EInputDeviceConnectionState State, FPlatformUserId User, FInputDeviceId Device)
	    {
		    Changes.push_back(std::string(LexToString(State)) + " user " + std::to_string(User.GetInternalId()) + " device " +
		                      std::to_string(Device.GetId()));
	    });
	ASSERT_TRUE(R.Input.IsGamepadConnected());
	EXPECT_EQ(IPlatformInputDeviceMapper::Get().GetInputDeviceConnectionState(FHeadlessPlatformInput::GetGamepadDeviceId()),
	          EInputDeviceConnectionState::Connected);
	// A gamepad button, a keyboard key and a stick are all held, to show which of them the
	// disconnection lets go of.
	R.Input.PressKey(EKeys::Gamepad_FaceButton_Bottom);
	R.Input.PressKey(EKeys::Enter);
	R.Input.SetStick(EHeadlessStick::Left, 0.0f, 1.0f);
	R.Recorder->Take();

	// The button is released, the stick returns to zero and its direction key follows. Enter is
	// missing from the events because it is not a gamepad key.
	R.Input.SetGamepadConnected(false);
	EXPECT_THAT(R.Recorder->Take(),
	            ElementsAre("up Gamepad_FaceButton_Bottom", "analog Gamepad_LeftY 0.00", "up Gamepad_LeftStick_Up"));
	EXPECT_TRUE(R.Input.IsKeyDown(EKeys::Enter)) << "the keyboard stays";
	EXPECT_FALSE(R.Input.PressKey(EKeys::Gamepad_FaceButton_Right));
	EXPECT_FALSE(R.Input.SetStick(EHeadlessStick::Right, 1.0f, 0.0f));
	EXPECT_TRUE(R.Input.PressKey(EKeys::SpaceBar));
	R.Recorder->Take();
	// Already disconnected, so this is no change and adds no entry: Changes ends with two, not
	// three.
	R.Input.SetGamepadConnected(false);
	R.Input.SetGamepadConnected(true);
	EXPECT_TRUE(R.Input.PressKey(EKeys::Gamepad_FaceButton_Right));
	// Removed here because the lambda refers to Changes, which ends with this test.
	IPlatformInputDeviceMapper::Get().GetOnInputDeviceConnectionChange().Remove(Handle);
	EXPECT_THAT(Changes, ElementsAre("Disconnected user 0 device 1", "Connected user 0 device 1"));
}

TEST(PlatformInput, OnlyKeyboardKeysAndGamepadButtonsArePressed)
{
	FInputRig R;
	// Stick directions are refused as well; they come from SetStick. An empty key is refused like
	// the others.
	for (const FKey& Key : {EKeys::LeftMouseButton, EKeys::Gamepad_LeftX, EKeys::MouseX, EKeys::Gamepad_RightStick_Up,
	                        EKeys::MouseScrollUp, EKeys::AnyKey, FKey()})
		EXPECT_FALSE(R.Input.PressKey(Key)) << *Key.ToString();
	// A refused press sends no event either.
	EXPECT_TRUE(R.Recorder->Take().empty());
}

TEST(Keys, GamepadKeysAreTheGamepadsButtonsAxesAndTheVirtualAcceptAndBack)
{
	struct FCase
	{
		FKey Key;
		bool bGamepad;
	};
	// The virtual accept and back keys count as gamepad keys; the keyboard and mouse rows are
	// there to be told apart from them.
	const FCase Cases[] = {
	    {EKeys::Gamepad_FaceButton_Bottom, true},
	    {EKeys::Gamepad_LeftShoulder, true},
	    {EKeys::Gamepad_RightTrigger, true},
	    {EKeys::Gamepad_Special_Right, true},
	    {EKeys::Gamepad_LeftStick_Up, true},
	    {EKeys::Gamepad_RightY, true},
	    {EKeys::Virtual_Accept, true},
	    {EKeys::Virtual_Back, true},
	    {EKeys::Enter, false},
	    {EKeys::Escape, false},
	    {EKeys::LeftMouseButton, false},
	    {EKeys::MouseX, false},
	};
	for (const FCase& C : Cases) EXPECT_EQ(C.Key.IsGamepadKey(), C.bGamepad) << *C.Key.ToString();
}

TEST(Keys, EveryKeyIsListedOnceAndFoundByItsNameInAnyCase)
{
	TArray<FKey> All;
	EKeys::GetAllKeys(All);
	std::set<std::string> Names;
	// Names go in as lower case, so two keys differing only in case would fall together and leave
	// the set smaller than the list.
	for (const FKey& K : All) Names.insert(std::string(*K.ToString().ToLower()));
	EXPECT_EQ(Names.size(), static_cast<size_t>(All.Num()));
	EXPECT_GT(All.Num(), 100);
	EXPECT_EQ(EKeys::FindKey("gamepad_facebutton_bottom"), EKeys::Gamepad_FaceButton_Bottom);
	EXPECT_EQ(EKeys::FindKey("F12"), EKeys::F12);
	// A name must match in full; one missing letter gives an invalid key, not the nearest one.
	EXPECT_FALSE(EKeys::FindKey("Entr").IsValid());
	// AnyKey exists as a key but cannot be looked up by name.
	EXPECT_FALSE(EKeys::FindKey("AnyKey").IsValid());
}
