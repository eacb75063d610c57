/*
 * Drives the title logo from one active timer. InitLogo sets up brush, renderer and first fade,
 * then registers TickLogo, which advances clock and opacity, binds the render target when it is
 * ready and queues the next effect frame. OnPaint only reads the brush and opacity that the timer
 * left behind.
 */
#include "UI/Widgets/SLogoWidget.h"

#include "Engine/Texture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "UI/Widgets/LogoRenderer.h"
#include "UObject/UObjectGlobals.h"

const TCHAR* const SLogoWidget::LogoTexturePath =
	TEXT("/Game/UI/PemmickUX/UIControls/MenuSettings/Tessarvane_firstpass_onblack.Tessarvane_firstpass_onblack");
const FVector2f SLogoWidget::LogoSize(990.0f, 604.0f);

SLogoWidget::~SLogoWidget()
{
	// The brush lets go of the render target before the renderer that keeps it alive is released.
	LogoBrush.SetResourceObject(nullptr);
	LogoRenderer.Reset();
}

void SLogoWidget::Construct(const FArguments&) {}

void SLogoWidget::InitLogo()
{
	if (UTexture2D* Texture = LoadObject<UTexture2D>(nullptr, LogoTexturePath))
	{
		// Single precision: 792 x 483.2.
		const FVector2f Display(LogoSize.X * DisplayScale, LogoSize.Y * DisplayScale);
		DesiredSize = FVector2D(Display);
		LogoBrush.SetImageSize(DesiredSize);
		LogoRenderer = MakeShared<FLogoRenderer>();
		LogoRenderer->Init(Texture, Display);
		TryBindRenderTarget();
	}
	// The fade and timer start even when the texture failed to load, so fade state still advances
	// for callers that read it.
	FadeStartAlpha = Alpha;
	FadeTargetAlpha = 1.0f;
	FadeDuration = InitialFadeSeconds;
	FadeElapsed = 0.0f;
	bFading = true;
	RegisterActiveTimer(0.0f, FWidgetActiveTimerDelegate::CreateSP(this, &SLogoWidget::TickLogo));
}

void SLogoWidget::StartFade(float TargetAlpha, float Duration)
{
	// Starting from the current opacity lets a new fade interrupt a running one without a jump.
	FadeStartAlpha = Alpha;
	FadeTargetAlpha = TargetAlpha;
	FadeElapsed = 0.0f;
	bFading = true;
	// NaN fails the comparison and gives the shortest fade.
	FadeDuration = Duration > ShortestFadeSeconds ? Duration : ShortestFadeSeconds;
}

void SLogoWidget::TryBindRenderTarget()
{
	// Once the brush holds an object this returns at once, so calling it every frame is cheap.
	if (!LogoRenderer || LogoBrush.HasUObject()) return;
	UTextureRenderTarget2D* Target = LogoRenderer->GetRenderTarget();
	if (Target && Target->GameThread_GetRenderTargetResource()) LogoBrush.SetResourceObject(Target);
}

EActiveTimerReturnType SLogoWidget::TickLogo(double, float InDeltaTime)
{
	ElapsedTime += InDeltaTime;
	if (bFading)
	{
		FadeElapsed += InDeltaTime;
		float K = FadeElapsed / FadeDuration;
		// K == K is false only for NaN, which ends the fade at its target. Otherwise, 0.15 s into
		// a 0.6 s fade from 0 to 1, K and the opacity are 0.25.
		K = K == K ? FMath::Clamp(K, 0.0f, 1.0f) : 1.0f;
		Alpha = FadeStartAlpha + (FadeTargetAlpha - FadeStartAlpha) * K;
		if (K >= 1.0f) bFading = false;
	}
	TryBindRenderTarget();
	if (LogoRenderer) LogoRenderer->EnqueueLogoRender(ElapsedTime);
	// The target's pixels change without Slate noticing, so the repaint has to be requested each
	// frame.
	Invalidate(EInvalidateWidgetReason::Paint);
	return EActiveTimerReturnType::Continue;
}

FVector2D SLogoWidget::ComputeDesiredSize(float) const { return DesiredSize; }

int32 SLogoWidget::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                           FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle&, bool) const
{
	if (!LogoBrush.HasUObject()) return LayerId;
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &LogoBrush,
	                           ESlateDrawEffect::None, FLinearColor(1.0f, 1.0f, 1.0f, Alpha));
	return LayerId;
}
