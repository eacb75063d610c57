// The UI_Gallery level: the director's show through the action queue, the rows acting
// through the level's start manager with their sounds, and its timeline from the rows
// flying in to the credits closing.
#include "../ShippedLevelTest.h"
#include "AkAudioLog.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Scripts/UI/UIGalleryScripts.h"
#include "UI/Widgets/SInputBlocker.h"
#include "UI/Widgets/SLogoWidget.h"
#include "UI/Widgets/STessarvaneCreditsPanel.h"
#include "UI/Widgets/STessarvaneMenuItem.h"
#include "UI/Widgets/STessarvaneMenuRoot.h"
#include "UI/Widgets/STessarvaneValueItem.h"
#include "Widgets/SBoxPanel.h"

#include <gtest/gtest.h>

namespace
{
class UIGalleryContentTest : public FShippedLevelTest
{
protected:
	UIGalleryContentTest() : FShippedLevelTest(nullptr) {}

	// Answers false, with the loader's reason added as a test failure, when the map does not load.
	// ASSERT macros return nothing and so cannot be used in a function with a result; callers
	// assert on the answer instead.
	bool StartGallery()
	{
		FLevelDescription Level;
		FString Error;
		if (!FLevelFiles::LoadMap(ShippedContentDir, TEXT("UI_Gallery"), Level, Error))
		{
			ADD_FAILURE() << Error;
			return false;
		}
		return StartLevel(Level);
	}
	// Seconds is a point on the world's clock, not a duration, so a time already reached takes no
	// step. The small allowance keeps a clock that rounding left just short of the mark from
	// costing one more frame.
	void RunUntil(double Seconds, float Dt = 1.0f / 60.0f)
	{
		while (Kit.World()->GetTimeSeconds() + 1e-6 < Seconds) Step(Dt);
	}
	// Searches the world anew at each call, so what it answers is current only until the next
	// step.
	UIGalleryScripts::FGalleryView View() const { return UIGalleryScripts::FindGallery(Kit.World()); }

	// The timeline's lines of the category "ui", in order.
	static TArray<FString> UiLines()
	{
		TArray<FString> Lines;
		for (const FHostTimelineEvent& E : FHostTimelineSession::GetKeptEvents())
			if (E.Category == TEXT("ui")) Lines.Add(E.Text);
		return Lines;
	}
	template <typename WidgetType>
	static TSharedRef<WidgetType> RowAt(const STessarvaneMenuRoot& Root, int32 Index)
	{
		// The cast is not checked: the caller has to know what kind of row stands at the index.
		// The tests read 0 to 2 as plain items and 3 and 4 as value items.
		return StaticCastSharedRef<WidgetType>(Root.GetRowWidgets()[Index].ToSharedRef());
	}
};

// Matches the beginning of a line, so callers can leave out a changing tail. A From past the last
// line finds nothing.
int32 IndexOf(const TArray<FString>& Lines, const FString& Start, int32 From = 0)
{
	for (int32 i = From; i < Lines.Num(); ++i)
		if (Lines[i].StartsWith(Start)) return i;
	return INDEX_NONE;
}
} // namespace

TEST_F(UIGalleryContentTest, TheRowsFlyInAndTheHighlightedRowActsThroughTheStartManager)
{
	ASSERT_TRUE(StartGallery());
	const TSharedPtr<STessarvaneMenuRoot> Root = View().Root;
	ASSERT_TRUE(Root);
	ASSERT_EQ(Root->GetRowWidgets().Num(), 7);
	EXPECT_EQ(Root->GetInputBlocker()->GetVisibility(), EVisibility::Visible);
	Step(1.0f / 60.0f);
	// Off to the right and transparent before the first picture.
	EXPECT_EQ(Root->GetRowInterfaces()[6]->GetOpacity(), 0.0f);

	RunUntil(1.0);
	const TSharedRef<STessarvaneMenuItem> Start = RowAt<STessarvaneMenuItem>(*Root, 0);
	const TSharedRef<STessarvaneMenuItem> Options = RowAt<STessarvaneMenuItem>(*Root, 1);
	// Compared exactly: the flight has to end on its target values and not merely close to them.
	for (const TSharedPtr<IMenuRow>& Row : Root->GetRowInterfaces())
	{
		EXPECT_EQ(Row->GetOpacity(), 1.0f);
		EXPECT_EQ(Row->GetTranslation(), FVector2D::ZeroVector);
	}
	EXPECT_EQ(Root->GetInputBlocker()->GetVisibility(), EVisibility::Collapsed);
	EXPECT_TRUE(Options->IsHighlighted());
	EXPECT_TRUE(RowAt<STessarvaneMenuItem>(*Root, 2)->IsLocked());
	// The queue makes the rows interactive once they have landed, but a locked row has to stay out
	// of that.
	EXPECT_FALSE(RowAt<STessarvaneMenuItem>(*Root, 2)->bInteractive);
	EXPECT_FLOAT_EQ(Root->GetLogoWidget()->GetAlpha(), 1.0f);
	ASSERT_NE(Start->GetGameStartManager(), nullptr);

	// The level's start manager lets a click act: the sounds, then the row's callback.
	FAkAudioLog::Get().Clear();
	// The geometry is the one cached from the frames run so far, so the click lands where the row
	// was last laid out, after its flight.
	const FSlateRect R = Start->GetCachedGeometry().GetRenderBoundingRect();
	const FVector2D Centre((R.Left + R.Right) / 2.0, (R.Top + R.Bottom) / 2.0);
	FSlateApplication::Get().OnMouseDown(EKeys::LeftMouseButton, Centre);
	FSlateApplication::Get().OnMouseUp(EKeys::LeftMouseButton, Centre);
	// The order counts: the switch is posted ahead of the event that plays.
	EXPECT_EQ(FAkAudioLog::Get().GetPostedEventNames(), (TArray<FString>{"Set_Switch_UI_Confirm", "Play_UI_Menu"}));
	EXPECT_NE(IndexOf(UiLines(), "row activated: Start"), INDEX_NONE);
}

TEST_F(UIGalleryContentTest, TheShowRunsFromTheFlightToTheClosedCreditsInTheTimeline)
{
	ASSERT_TRUE(StartGallery());
	const TSharedPtr<STessarvaneMenuRoot> Root = View().Root;
	ASSERT_TRUE(Root);
	RunUntil(3.1);
	EXPECT_EQ(RowAt<STessarvaneValueItem>(*Root, 3)->GetValue(), 100.0f);
	EXPECT_EQ(RowAt<STessarvaneValueItem>(*Root, 4)->GetValue(), 0.0f);
	EXPECT_EQ(Root->GetRenderOpacity(), 0.0f);
	EXPECT_EQ(Root->GetLogoWidget()->GetAlpha(), 0.0f);
	// This pointer keeps the panel alive to the end of the test, so the empty View().Credits below
	// means the gallery let go of it, not merely that the panel died.
	const TSharedPtr<STessarvaneCreditsPanel> Credits = View().Credits;
	ASSERT_TRUE(Credits);
	EXPECT_EQ(GEngine->GameViewport->GetNumViewportWidgets(), 2);

	// Coarser frames from here: the remaining 21.9 s take about 219 steps instead of some 1300.
	RunUntil(25.0, 0.1f);
	EXPECT_TRUE(View().bCreditsClosed);
	EXPECT_FALSE(View().Credits);
	// One widget fewer than while the credits rolled: closing them takes the panel out of the
	// viewport.
	EXPECT_EQ(GEngine->GameViewport->GetNumViewportWidgets(), 1);
	EXPECT_EQ(View().StepsStarted, 10);
	EXPECT_EQ(View().StepsFinished, 10);

	// The show's lines, in this order.
	const TArray<FString> Lines = UiLines();
	const char* InOrder[] = {"menu root shown with 7 rows (4 plain, 3 value), input blocked; logo fading in",
	                         "queue: ran: rows to their start",
	                         "queue: started: rows fly in",
	                         "queue: finished: rows fly in",
	                         "queue: ran: input unblocked, rows interactive",
	                         "queue: ran: \"Options\" highlighted",
	                         "Master Volume changed to 85",
	                         "Master Volume changed to 100",
	                         "queue: finished: the Master Volume slider moves up to its end",
	                         "VSync turned off",
	                         "queue: started: the menu fades out",
	                         "queue: ran: the credits roll",
	                         "credits: rolling",
	                         "credits: a wheel notch toward the player over the frame, taken by the panel",
	                         "credits: navigation held down",
	                         "credits: at the end, holding 3 s",
	                         "credits: fading out over 1 s",
	                         "credits: faded out",
	                         "credits closed after"};
	// Where the next search begins, one past the last hit. Other lines may lie between, but
	// "Master Volume changed to 100" counts only after the line with 85. A line that is not found
	// leaves it in place, so the later ones are still looked for.
	int32 At = 0;
	for (const char* Line : InOrder)
	{
		const int32 Found = IndexOf(Lines, Line, At);
		EXPECT_NE(Found, INDEX_NONE) << Line;
		if (Found != INDEX_NONE) At = Found + 1;
	}
	// The logo's opacity once a game second from the first frame on, while anything of it
	// changes: the fade-in, the fade-out, the credits' roll.
	int32 LogoLines = 0;
	for (const FString& Line : Lines)
		if (Line.StartsWith("logo alpha ")) ++LogoLines;
	EXPECT_GE(LogoLines, 10);
	// A line at every second from 0 to 25 would make 26, so fewer means the logging paused while
	// nothing changed.
	EXPECT_LT(LogoLines, 26);
	EXPECT_NE(IndexOf(Lines, "logo alpha 0.00, menu opacity 1.00, logo shown at 0.00"), INDEX_NONE);
	EXPECT_NE(IndexOf(Lines, "logo alpha 1.00, menu opacity 1.00, logo shown at 1.00"), INDEX_NONE);
}
