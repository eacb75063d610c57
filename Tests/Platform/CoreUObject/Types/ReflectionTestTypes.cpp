#include "ReflectionTestTypes.h"

void UTestObject::Bump(FTestRecord& Record, int32& OutCount, const FTestInner& Extra)
{
	Record.Numbers.Add(Extra.Count);
	OutCount = Record.Numbers.Num();
}

void UTestObject::HandleChanged(const FTestRecord& NewRecord)
{
	++HandledCount;
	LastHandled = NewRecord;
	// A handler that edits what it was given must not reach the caller's record.
	const_cast<FTestRecord&>(NewRecord).FieldOfView = -1.0f;
	if (OnHandled) OnHandled();
}

void UTestObject::HandlePing()
{
	++HandledCount;
	if (OnHandled) OnHandled();
}
