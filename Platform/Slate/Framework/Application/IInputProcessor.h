#pragma once
// An input pre-processor: registered with the widget application, it sees every input
// event before any widget or the game does, and takes it away from them by answering
// true. Pre-processors are asked in their registration order; the first that answers
// true ends the event. Tick runs once per application frame.
//
// The slots are in this order; every handler but Tick answers false unless overridden.
#include "CoreTypes.h"
#include "GenericPlatform/ICursor.h"
#include "Input/Events.h"
#include "Templates/SharedPointer.h"

class FSlateApplication;

class IInputProcessor
{
public:
	IInputProcessor() = default;
	virtual ~IInputProcessor() = default;

	virtual void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) = 0;
	virtual bool HandleKeyDownEvent(FSlateApplication& /*SlateApp*/, const FKeyEvent& /*InKeyEvent*/) { return false; }
	virtual bool HandleKeyUpEvent(FSlateApplication& /*SlateApp*/, const FKeyEvent& /*InKeyEvent*/) { return false; }
	virtual bool HandleAnalogInputEvent(FSlateApplication& /*SlateApp*/, const FAnalogInputEvent& /*InAnalogInputEvent*/)
	{
		return false;
	}
	virtual bool HandleMouseMoveEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& /*MouseEvent*/) { return false; }
	virtual bool HandleMouseButtonDownEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& /*MouseEvent*/)
	{
		return false;
	}
	virtual bool HandleMouseButtonUpEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& /*MouseEvent*/)
	{
		return false;
	}
	virtual bool HandleMouseButtonDoubleClickEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& /*MouseEvent*/)
	{
		return false;
	}
	virtual bool HandleMouseWheelOrGestureEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& /*InWheelEvent*/,
	                                            const FPointerEvent* /*InGestureEvent*/)
	{
		return false;
	}
	virtual bool HandleMotionDetectedEvent(FSlateApplication& /*SlateApp*/, const FMotionEvent& /*MotionEvent*/)
	{
		return false;
	}
	virtual const TCHAR* GetDebugName() const { return TEXT(""); }
};
