// Shows the UI gallery in the host's timeline: once a game second, the logo's opacity and
// the menu's (the logo is drawn at their product), and where the credits are, unless
// nothing of it changed since the line before. The show's steps and the credits' states
// are reported by the gallery itself.
#include "Engine/World.h"
#include "Host/HostTimeline.h"
#include "Scripts/UI/UIGalleryScripts.h"
#include "UI/Widgets/SLogoWidget.h"
#include "UI/Widgets/STessarvaneCreditsPanel.h"
#include "UI/Widgets/STessarvaneMenuRoot.h"
#include "Widgets/Layout/SScrollBox.h"

#include <cmath>

namespace
{
struct FGalleryTrace
{
	int64 LastSecond = -1;
	FString LastText;
	bool bSeen = false;
	int32 StepsStarted = 0;
	int32 StepsFinished = 0;
	bool bCreditsClosed = false;
};

FGalleryTrace& Trace()
{
	static FGalleryTrace State;
	return State;
}

FString Num(double Value, int32 Digits = 2) { return FString::Printf(TEXT("%.*f"), Digits, Value); }

void Probe(const FHostFrame& Frame)
{
	const UIGalleryScripts::FGalleryView View = UIGalleryScripts::FindGallery(Frame.World);
	if (!View.Root && !View.Credits && !View.bCreditsClosed) return;
	FGalleryTrace& T = Trace();
	T.bSeen = true;
	T.StepsStarted = View.StepsStarted;
	T.StepsFinished = View.StepsFinished;
	T.bCreditsClosed = View.bCreditsClosed;
	const int64 Second = static_cast<int64>(std::floor(Frame.Time + 1e-9));
	if (Second == T.LastSecond) return;
	T.LastSecond = Second;
	FString Text;
	if (View.Root)
	{
		const SLogoWidget& Logo = *View.Root->GetLogoWidget();
		const float Menu = View.Root->GetRenderOpacity();
		Text = TEXT("logo alpha ") + Num(Logo.GetAlpha()) + TEXT(", menu opacity ") + Num(Menu) + TEXT(", logo shown at ") +
		       Num(Logo.GetAlpha() * Menu);
	}
	if (View.Credits)
	{
		const TSharedPtr<SScrollBox>& Box = View.Credits->GetScrollBox();
		Text += (Text.IsEmpty() ? TEXT("") : TEXT("; ")) + FString(TEXT("credits offset ")) +
		        Num(View.Credits->GetScrollOffset(), 0) + TEXT(" of ") + Num(Box ? Box->GetScrollOffsetOfEnd() : 0.0f, 0) +
		        TEXT(", opacity ") + Num(View.Credits->GetRenderOpacity());
	}
	if (Text.IsEmpty() || Text == T.LastText) return;
	T.LastText = Text;
	FHostTimeline::Event(TEXT("ui"), Text);
}

void Summary(TArray<FString>& OutLines)
{
	const FGalleryTrace& T = Trace();
	if (!T.bSeen)
	{
		OutLines.Add(TEXT("no menu widgets shown"));
		return;
	}
	OutLines.Add(FString::Printf(TEXT("gallery steps started: %d, finished: %d; credits %s"), T.StepsStarted,
	                             T.StepsFinished, T.bCreditsClosed ? TEXT("closed") : TEXT("not closed yet")));
}
} // namespace

TV_HOST_EXTENSION(UIGalleryTimeline)
{
	Trace() = FGalleryTrace();
	FHostTimeline::AddProbe(TEXT("ui-gallery"), &Probe);
	FHostTimeline::AddSummary(TEXT("ui"), &Summary);
}
