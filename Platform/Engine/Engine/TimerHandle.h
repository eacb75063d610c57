/*
 * Identifies a timer by a 64-bit number, where 0 means none; Invalidate clears only this copy of
 * the handle.
 */
#pragma once
#include "CoreMinimal.h"

// Names one timer of a timer manager. A default handle names none.
struct FTimerHandle
{
	FTimerHandle() = default;

	bool IsValid() const { return Handle != 0; }
	void Invalidate() { Handle = 0; }
	FString ToString() const { return FString::Printf("%llu", static_cast<unsigned long long>(Handle)); }

	friend bool operator==(const FTimerHandle& A, const FTimerHandle& B) { return A.Handle == B.Handle; }
	friend bool operator!=(const FTimerHandle& A, const FTimerHandle& B) { return A.Handle != B.Handle; }
	// Folds the high half into the low: 0x100000002 hashes to 2 ^ 1 = 3.
	friend uint32 GetTypeHash(const FTimerHandle& H) { return static_cast<uint32>(H.Handle ^ (H.Handle >> 32)); }

private:
	friend class FTimerManager;
	uint64 Handle = 0;
};
