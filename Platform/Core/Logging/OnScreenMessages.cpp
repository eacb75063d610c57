/*
 * Keeps a list of timed messages behind one mutex. Add appends or overwrites an entry, Tick ages
 * entries and erases the expired ones, and the readers copy entries out, so callers hold no
 * reference into the vector. Time passes only through Tick; without it, messages stay until Clear.
 */
#include "Logging/OnScreenMessages.h"

#include <cmath>
#include <mutex>
#include <vector>

DEFINE_LOG_CATEGORY(LogBlueprintUserMessages);

struct FOnScreenMessages::FImpl
{
	mutable std::mutex Lock;
	std::vector<FOnScreenMessage> Messages;
};

FOnScreenMessages::FOnScreenMessages() : Impl(new FImpl) {}

FOnScreenMessages& FOnScreenMessages::Get()
{
	static FOnScreenMessages* Instance = new FOnScreenMessages;
	return *Instance;
}

void FOnScreenMessages::Add(int64 Key, float Seconds, const FOnScreenMessageColor& Color, const FString& Text, bool bAlsoLog)
{
#if TESSARVANE_SHIPPING
	(void)Key;
	(void)Seconds;
	(void)Color;
	(void)Text;
	(void)bAlsoLog;
#else
	const float Time = (Seconds > 0.0f) ? Seconds : 0.0f; // NaN and negative count as 0
	{
		// This scope ends before the log call below, so the lock is not held while FLogCapture
		// takes its own.
		std::lock_guard<std::mutex> Guard(Impl->Lock);
		FOnScreenMessage* Slot = nullptr;
		// Negative keys skip the search, so such messages never replace one another.
		if (Key >= 0)
		{
			for (FOnScreenMessage& Existing : Impl->Messages)
			{
				if (Existing.Key == Key)
				{
					Slot = &Existing;
					break;
				}
			}
		}
		// The pointer is used only under this lock, since a later emplace_back may move the
		// elements.
		if (!Slot) Slot = &Impl->Messages.emplace_back();
		// Every negative key is stored as -1; a key of -5 reads back as -1.
		Slot->Key = Key >= 0 ? Key : -1;
		Slot->Text = Text;
		Slot->Color = Color;
		Slot->Duration = Time;
		Slot->TimeRemaining = Time;
	}
	if (bAlsoLog) FMsg::Log(LogBlueprintUserMessages.GetCategoryNameText(), ELogVerbosity::Display, Text);
#endif
}

void FOnScreenMessages::Tick(float DeltaSeconds)
{
	// A bad frame time still ends one-frame messages but does not eat into the others.
	const float Delta = (DeltaSeconds > 0.0f && std::isfinite(DeltaSeconds)) ? DeltaSeconds : 0.0f;
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	std::vector<FOnScreenMessage>& Messages = Impl->Messages;
	for (auto It = Messages.begin(); It != Messages.end();)
	{
		// Duration stays untouched. A message added for 0.5 seconds has 0.25 left after Tick(0.25)
		// and is erased by the second such call.
		It->TimeRemaining -= Delta;
		if (It->TimeRemaining <= 0.0f)
		{
			// erase keeps the order and answers the next element, so the iterator advances by
			// itself only in the other branch.
			It = Messages.erase(It);
		}
		else
		{
			++It;
		}
	}
}

TArray<FOnScreenMessage> FOnScreenMessages::GetMessages() const
{
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	return TArray<FOnScreenMessage>(Impl->Messages.begin(), Impl->Messages.end());
}

bool FOnScreenMessages::FindByKey(int64 Key, FOnScreenMessage& OutMessage) const
{
	// Without this test, a search for -1 would find the first message added without a key.
	if (Key < 0) return false;
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	for (const FOnScreenMessage& Message : Impl->Messages)
	{
		if (Message.Key == Key)
		{
			OutMessage = Message;
			return true;
		}
	}
	// OutMessage is left as the caller passed it.
	return false;
}

int32 FOnScreenMessages::Num() const
{
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	return static_cast<int32>(Impl->Messages.size());
}

void FOnScreenMessages::Clear()
{
	std::lock_guard<std::mutex> Guard(Impl->Lock);
	Impl->Messages.clear();
}
