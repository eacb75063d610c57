/*
 * Reads the steady clock and puts threads to sleep or yields them, using the standard library's
 * chrono and thread facilities.
 */
#include "HAL/PlatformTime.h"
#include "HAL/PlatformProcess.h"

#include <chrono>
#include <cmath>
#include <thread>

double FPlatformTime::Seconds()
{
	using FClock = std::chrono::steady_clock;
	return std::chrono::duration<double>(FClock::now().time_since_epoch()).count();
}

void FPlatformProcess::Sleep(float Seconds)
{
	// Written as a negation so that NaN, which fails every comparison, also lands here.
	if (!(Seconds > 0.0f))
	{
		std::this_thread::yield();
		return;
	}
	// An infinite request would never return; cap it at a day.
	const double Clamped = std::isfinite(Seconds) ? static_cast<double>(Seconds) : 86400.0;
	std::this_thread::sleep_for(std::chrono::duration<double>(Clamped));
}

void FPlatformProcess::YieldThread()
{
	std::this_thread::yield();
}
