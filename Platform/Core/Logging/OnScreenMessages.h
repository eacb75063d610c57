#pragma once
// The developer's on-screen messages: the sink behind the engine's
// AddOnScreenDebugMessage and PrintString. The engine layer draws what GetMessages
// answers; tests read it directly.
//
// - Add with a negative key (the engine's INDEX_NONE, -1) appends a message. A key of
//   0 or more replaces the message that holds that key, in its place in the list, with
//   the new text, colour and full time; a new key appends.
// - Tick(DeltaSeconds) counts every message's time down and drops those whose time is
//   up (remaining time 0 or less). A message added for 0 seconds is therefore shown
//   until the next Tick, one frame. A NaN or negative time counts as 0; an infinite
//   time never runs out.
// - Each added message is also written to the log (category LogBlueprintUserMessages,
//   Display) unless the caller asks otherwise, e.g. because it logs by itself.
// - A shipping build keeps, draws and logs nothing.
// Messages are oldest first. Thread-safe.

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Logging/LogMacros.h"

#include <type_traits>

// Linear RGBA in floats. Converts implicitly from any colour type with floating-point
// R, G, B, A members (FLinearColor).
struct FOnScreenMessageColor
{
	float R = 1.0f;
	float G = 1.0f;
	float B = 1.0f;
	float A = 1.0f;

	constexpr FOnScreenMessageColor() = default;
	constexpr FOnScreenMessageColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
	template <typename ColorType>
		requires(std::is_floating_point_v<std::remove_cvref_t<decltype(std::declval<const ColorType&>().R)>> &&
	             !std::is_same_v<ColorType, FOnScreenMessageColor>)
	constexpr FOnScreenMessageColor(const ColorType& Color)
		: R(static_cast<float>(Color.R)), G(static_cast<float>(Color.G)), B(static_cast<float>(Color.B)),
		  A(static_cast<float>(Color.A))
	{
	}

	friend bool operator==(const FOnScreenMessageColor&, const FOnScreenMessageColor&) = default;
};

struct FOnScreenMessage
{
	int64 Key = -1;
	FString Text;
	FOnScreenMessageColor Color;
	// The time it was added for, and what is left of it.
	float Duration = 0.0f;
	float TimeRemaining = 0.0f;
};

DECLARE_LOG_CATEGORY_EXTERN(LogBlueprintUserMessages, Log, All);

class FOnScreenMessages
{
public:
	static FOnScreenMessages& Get();

	void Add(int64 Key, float Seconds, const FOnScreenMessageColor& Color, const FString& Text, bool bAlsoLog = true);
	void Tick(float DeltaSeconds);
	TArray<FOnScreenMessage> GetMessages() const;
	// The message holding the key, if any.
	bool FindByKey(int64 Key, FOnScreenMessage& OutMessage) const;
	int32 Num() const;
	void Clear();

private:
	FOnScreenMessages();
	struct FImpl;
	FImpl* Impl; // lives until exit
};
