/*
 * Checks the locks, counters, clock and sleep of the platform layer with real threads. Tests of
 * exclusion let one thread hold a lock while a second one tries it, and join that thread before
 * reading its result, so no timing is involved. Tests of lost updates have two threads add to one
 * value and compare the exact total.
 */
#include "HAL/CriticalSection.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "HAL/ThreadSafeCounter.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

TEST(CriticalSectionTest, ScopeLockSerialisesTwoThreads)
{
	FCriticalSection Section;
	int64 Counter = 0; // plain on purpose: only the lock keeps it whole
	// Two threads at 20000 each must reach 40000; unlocked increments could overwrite each other
	// and fall short.
	constexpr int32 PerThread = 20000;
	auto Work = [&] {
		for (int32 I = 0; I < PerThread; ++I)
		{
			FScopeLock Lock(&Section);
			++Counter;
		}
	};
	std::thread A(Work);
	std::thread B(Work);
	A.join();
	B.join();
	EXPECT_EQ(Counter, 2 * PerThread);
}

TEST(CriticalSectionTest, IsRecursiveAndTryLockFailsFromAnotherThread)
{
	FCriticalSection Section;
	Section.Lock();
	// This second lock by the owner raises the depth to two, which is why two unlocks follow.
	EXPECT_TRUE(Section.TryLock()); // same thread may lock again
	bool bOtherGotIt = true;
	// A separate thread is needed, because the owner's own attempt would succeed.
	std::thread Other([&] { bOtherGotIt = Section.TryLock(); });
	Other.join();
	EXPECT_FALSE(bOtherGotIt);
	Section.Unlock();
	Section.Unlock();

	std::thread After([&] {
		bOtherGotIt = Section.TryLock();
		// The thread that took the lock has to release it, so this happens before it ends.
		if (bOtherGotIt) Section.Unlock();
	});
	After.join();
	EXPECT_TRUE(bOtherGotIt);
}

TEST(CriticalSectionTest, ScopeLockUnlocksEarlyAndToleratesNull)
{
	FCriticalSection Section;
	{
		FScopeLock Lock(&Section);
		// Another thread can take the section while the scope object still exists.
		Lock.Unlock();
		bool bFree = false;
		std::thread Other([&] {
			bFree = Section.TryLock();
			if (bFree) Section.Unlock();
		});
		Other.join();
		EXPECT_TRUE(bFree);
	} // the destructor must not unlock a second time
	// Without a section, neither the early unlock nor the destructor has anything to do.
	FScopeLock NoSection(nullptr);
	NoSection.Unlock();
}

TEST(RWLockTest, ReadersShareWritersExclude)
{
	FRWLock Lock;
	Lock.ReadLock();
	bool bSecondReader = false;
	bool bWriter = true;
	std::thread Other([&] {
		bSecondReader = Lock.TryReadLock();
		// The second reader lets go before trying to write, so what blocks the writer is the main
		// thread's read lock.
		if (bSecondReader) Lock.ReadUnlock();
		bWriter = Lock.TryWriteLock();
		if (bWriter) Lock.WriteUnlock();
	});
	Other.join();
	Lock.ReadUnlock();
	EXPECT_TRUE(bSecondReader);
	EXPECT_FALSE(bWriter);

	int32 Value = 0;
	auto Write = [&] {
		for (int32 I = 0; I < 10000; ++I)
		{
			FWriteScopeLock W(Lock);
			++Value;
		}
	};
	std::thread A(Write);
	std::thread B(Write);
	A.join();
	B.join();
	FReadScopeLock R(Lock);
	EXPECT_EQ(Value, 20000);
}

TEST(ThreadSafeCounterTest, ReturnValuesFollowTheEngine)
{
	// The value runs 5, 6, 5, 15, 12, 42, 0. Increment and Decrement return the value after the
	// change; Add, Subtract, Set and Reset return the one before it.
	FThreadSafeCounter C(5);
	EXPECT_EQ(C.Increment(), 6); // new value
	EXPECT_EQ(C.Decrement(), 5);
	EXPECT_EQ(C.Add(10), 5); // old value
	EXPECT_EQ(C.Subtract(3), 15);
	EXPECT_EQ(C.Set(42), 12);
	EXPECT_EQ(C.Reset(), 42);
	EXPECT_EQ(C.GetValue(), 0);

	FThreadSafeCounter64 Big;
	// Two to the power of 40 does not fit in 32 bits.
	Big.Add(int64(1) << 40);
	EXPECT_EQ(Big.GetValue(), int64(1) << 40);

	FThreadSafeBool Flag;
	EXPECT_FALSE(Flag);
	// AtomicSet returns the previous value, so the second call gives true.
	EXPECT_FALSE(Flag.AtomicSet(true));
	EXPECT_TRUE(Flag.AtomicSet(true));
	Flag = false;
	EXPECT_FALSE(Flag);
}

TEST(ThreadSafeCounterTest, ConcurrentIncrementsAreNotLost)
{
	FThreadSafeCounter Counter;
	TAtomic<int32> Atomic{0};
	auto Work = [&] {
		for (int32 I = 0; I < 20000; ++I)
		{
			Counter.Increment();
			// Relaxed order is enough for counting, since joining the threads makes the total
			// visible here.
			Atomic.fetch_add(1, std::memory_order_relaxed);
		}
	};
	std::thread A(Work);
	std::thread B(Work);
	A.join();
	B.join();
	EXPECT_EQ(Counter.GetValue(), 40000);
	EXPECT_EQ(Atomic.load(std::memory_order_acquire), 40000);
}

TEST(PlatformTimeTest, ClockNeverGoesBackAndSleepAcceptsAnyValue)
{
	const double Before = FPlatformTime::Seconds();
	FPlatformProcess::Sleep(0.0f);
	// Negative and NaN times must simply return rather than wait.
	FPlatformProcess::Sleep(-1.0f);
	FPlatformProcess::Sleep(std::numeric_limits<float>::quiet_NaN());
	FPlatformProcess::Sleep(0.001f);
	const double After = FPlatformTime::Seconds();
	EXPECT_GE(After, Before);
}
