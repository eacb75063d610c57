#pragma once
// The title logo: every frame the logo effect renders the logo texture and the elapsed
// time into a render target, and the widget paints that target tinted by its opacity.
// The opacity fades linearly toward a target (StartFade); the widget fades itself in over
// 0.6 s when InitLogo runs.
//
// The widget's timer runs every frame for its whole life (also at opacity 0): it adds the
// frame time to the effect's clock, advances the fade and queues one frame of the effect.
// A logo texture that does not load leaves the widget empty (desired size zero, nothing
// painted) while its fades still run.
#include "CoreMinimal.h"
#include "Math/Vector2D.h"
#include "Styling/SlateBrush.h"
#include "Widgets/SLeafWidget.h"

class FLogoRenderer;

class SLogoWidget : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SLogoWidget) {}
	SLATE_END_ARGS()

	static const TCHAR* const LogoTexturePath;
	// The logo texture's size, and the display size it is scaled to by 0.8.
	static const FVector2f LogoSize;
	static constexpr float DisplayScale = 0.8f;
	static constexpr float InitialFadeSeconds = 0.6f;
	static constexpr float ShortestFadeSeconds = 0.0001f;

	~SLogoWidget() override;
	void Construct(const FArguments& InArgs);

	// Loads the texture, makes the renderer and starts the fade-in. Called once, by the
	// menu root, right after it makes the widget.
	void InitLogo();
	// From the opacity reached so far to the target over the duration (at least 0.0001 s;
	// NaN counts as that).
	void StartFade(float TargetAlpha, float Duration);
	// The widget's active timer.
	EActiveTimerReturnType TickLogo(double InCurrentTime, float InDeltaTime);

	float GetAlpha() const { return Alpha; }
	float GetElapsedTime() const { return ElapsedTime; }
	bool IsFading() const { return bFading; }
	float GetFadeTargetAlpha() const { return FadeTargetAlpha; }
	float GetFadeDuration() const { return FadeDuration; }
	const FSlateBrush& GetLogoBrush() const { return LogoBrush; }
	const TSharedPtr<FLogoRenderer>& GetLogoRenderer() const { return LogoRenderer; }

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

private:
	// Shows the render target once it has a render resource.
	void TryBindRenderTarget();

	TSharedPtr<FLogoRenderer> LogoRenderer;
	FSlateBrush LogoBrush;
	FVector2D DesiredSize = FVector2D::ZeroVector;
	float ElapsedTime = 0.0f;
	float Alpha = 0.0f;
	float FadeStartAlpha = 0.0f;
	float FadeTargetAlpha = 0.0f;
	float FadeDuration = 1.0f;
	float FadeElapsed = 0.0f;
	bool bFading = false;
};
