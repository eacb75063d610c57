// The logo widget's fades and clock, run by its active timer. No logo texture is loaded
// here, so the widget stays empty; its fades run all the same (the picture itself is
// tested with the render device, in UI/Logo/).
#include "Testing/SlateTestKit.h"
#include "UI/Widgets/SLogoWidget.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Binary fractions, so the sums are exact.
constexpr float Dt = 0.125f;

struct FLogoOnScreen
{
	FSlateTestKit Kit{FVector2D(800.0, 500.0)};
	TSharedRef<SLogoWidget> Logo = SNew(SLogoWidget);

	FLogoOnScreen()
	{
		Kit.SetContent(Logo);
		Logo->InitLogo();
		// Laid out once: the timer runs from the next frame on.
		Kit.Tick(Dt);
	}
};
}

TEST(LogoWidget, IsMadeEmptyAndTransparent)
{
	TSharedRef<SLogoWidget> Logo = SNew(SLogoWidget);
	EXPECT_EQ(Logo->GetAlpha(), 0.0f);
	EXPECT_EQ(Logo->GetElapsedTime(), 0.0f);
	EXPECT_FALSE(Logo->IsFading());
	EXPECT_EQ(Logo->GetFadeDuration(), 1.0f);
	EXPECT_FALSE(Logo->GetLogoBrush().HasUObject());
	EXPECT_FALSE(Logo->GetLogoRenderer());
}

TEST(LogoWidget, WithoutItsTextureItDesiresNothingAndDrawsNothingButStillFadesIn)
{
	FLogoOnScreen L;
	EXPECT_FALSE(L.Logo->GetLogoRenderer());
	EXPECT_EQ(L.Logo->GetDesiredSize(), FVector2D::ZeroVector);
	// From 0 to 1 over 0.6 s, linearly.
	EXPECT_EQ(L.Logo->GetAlpha(), 0.0f);
	const float Expected[] = {0.125f / 0.6f, 0.25f / 0.6f, 0.375f / 0.6f, 0.5f / 0.6f, 1.0f, 1.0f};
	for (const float A : Expected)
	{
		L.Kit.Tick(Dt);
		EXPECT_FLOAT_EQ(L.Logo->GetAlpha(), A);
	}
	EXPECT_FALSE(L.Logo->IsFading());
	EXPECT_TRUE(L.Kit.DrawList()->GetDrawElements().IsEmpty());
}

TEST(LogoWidget, TheClockIsTheSumOfTheTimersFrameTimesAcrossFades)
{
	FLogoOnScreen L;
	L.Kit.TickFrames(4, Dt);
	EXPECT_EQ(L.Logo->GetElapsedTime(), 0.5f);
	L.Logo->StartFade(0.0f, 1.0f);
	L.Kit.TickFrames(12, Dt);
	L.Logo->StartFade(1.0f, 0.25f);
	L.Kit.TickFrames(4, 0.25f);
	EXPECT_EQ(L.Logo->GetElapsedTime(), 0.5f + 1.5f + 1.0f);
	// The timer keeps running at opacity 0 too, for as long as the widget lives.
	L.Logo->StartFade(0.0f, 0.0f);
	L.Kit.TickFrames(3, Dt);
	EXPECT_EQ(L.Logo->GetAlpha(), 0.0f);
	EXPECT_EQ(L.Logo->GetElapsedTime(), 3.0f + 0.375f);
}

TEST(LogoWidget, AFadeRestartsFromTheOpacityReachedSoFar)
{
	FLogoOnScreen L;
	L.Kit.TickFrames(5, Dt);
	ASSERT_FLOAT_EQ(L.Logo->GetAlpha(), 1.0f);
	L.Logo->StartFade(0.0f, 1.0f);
	L.Kit.TickFrames(2, Dt);
	EXPECT_FLOAT_EQ(L.Logo->GetAlpha(), 0.75f);
	// Halfway down, back up over 0.5 s: from 0.75.
	L.Logo->StartFade(1.0f, 0.5f);
	EXPECT_FLOAT_EQ(L.Logo->GetAlpha(), 0.75f);
	L.Kit.Tick(Dt);
	EXPECT_FLOAT_EQ(L.Logo->GetAlpha(), 0.75f + 0.25f * 0.25f);
	L.Kit.TickFrames(3, Dt);
	EXPECT_FLOAT_EQ(L.Logo->GetAlpha(), 1.0f);
	EXPECT_FALSE(L.Logo->IsFading());
}

TEST(LogoWidget, AZeroNegativeOrNaNDurationReachesTheTargetOnTheNextTick)
{
	for (const float Duration : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()})
	{
		FLogoOnScreen L;
		L.Logo->StartFade(0.4f, Duration);
		EXPECT_EQ(L.Logo->GetFadeDuration(), 0.0001f) << Duration;
		EXPECT_TRUE(L.Logo->IsFading());
		EXPECT_EQ(L.Logo->GetAlpha(), 0.0f);
		L.Kit.Tick(Dt);
		EXPECT_FLOAT_EQ(L.Logo->GetAlpha(), 0.4f) << Duration;
		EXPECT_FALSE(L.Logo->IsFading());
	}
}

TEST(LogoWidget, TheTimerStopsWithTheWidget)
{
	FSlateTestKit Kit(FVector2D(100.0, 100.0));
	TWeakPtr<SLogoWidget> Weak;
	{
		TSharedRef<SLogoWidget> Logo = SNew(SLogoWidget);
		Weak = Logo;
		Logo->InitLogo();
		Kit.SetContent(Logo);
		Kit.TickFrames(2);
	}
	Kit.SetContent(SNew(SLogoWidget));
	Kit.TickFrames(2);
	EXPECT_FALSE(Weak.IsValid());
}
