/*
 * Lays out the menu's layers and makes the rows that go into its column. A menu entry becomes a
 * row description in FromEntry, and AddValueItem turns such a description into a widget; plain
 * rows are made straight from their arguments. Both kinds are placed in RowContainer and recorded
 * by KeepRow, and ClearRows undoes both steps. Construct must come before rows are added, because
 * it creates the column.
 */
#include "UI/Widgets/STessarvaneMenuRoot.h"

#include "UI/Widgets/SInputBlocker.h"
#include "UI/Widgets/SLogoWidget.h"
#include "UI/Widgets/STessarvaneMenuItem.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"

namespace
{
// Each row has this much space above and below it.
const FMargin RowPadding(0.0f, 2.0f, 0.0f, 2.0f);
}

FMenuValueRowDesc FMenuValueRowDesc::FromEntry(const FMenuEntry& Entry, int32 InFontSize)
{
	FMenuValueRowDesc Desc;
	Desc.Label = Entry.Label;
	Desc.ValueKind = Entry.ValueKind;
	Desc.Min = Entry.Min;
	Desc.Max = Entry.Max;
	Desc.Value = Entry.Value;
	Desc.Step = Entry.Step;
	Desc.Options = Entry.Options;
	Desc.ValueText = Entry.ValueText;
	Desc.FontSize = InFontSize;
	// An empty TFunction must not be called, so it is not wrapped. The delegate then stays unbound
	// and the row's ExecuteIfBound skips it.
	if (Entry.OnValueChanged) Desc.OnValueChanged = FOnMenuValueChanged::CreateLambda(Entry.OnValueChanged);
	if (Entry.OnOptionChanged) Desc.OnOptionChanged = FOnMenuOptionChanged::CreateLambda(Entry.OnOptionChanged);
	if (Entry.OnActivate) Desc.OnActivate = FSimpleDelegate::CreateLambda(Entry.OnActivate);
	return Desc;
}

void STessarvaneMenuRoot::Construct(const FArguments&)
{
	// The fill numbers are weights that share out the free space, not fractions of the screen. For
	// the rows they add up to 1.8 + 1.0 + 0.1 = 2.9, so the column starts at about 62% of the
	// width and takes about 34%.
	ChildSlot
	[
		SNew(SOverlay)
		+ SOverlay::Slot().HAlign(HAlign_Fill).VAlign(VAlign_Fill)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().FillHeight(0.75f)
			+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Fill)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().FillWidth(6.0f).HAlign(HAlign_Center).VAlign(VAlign_Center)
				[SAssignNew(LogoWidget, SLogoWidget)]
				+ SHorizontalBox::Slot().FillWidth(1.31f)
			]
			+ SVerticalBox::Slot().FillHeight(0.55f)
		]
		+ SOverlay::Slot().HAlign(HAlign_Fill).VAlign(VAlign_Fill)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().FillHeight(0.6f)
			+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Fill)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().FillWidth(1.8f)
				+ SHorizontalBox::Slot().FillWidth(1.0f).HAlign(HAlign_Center).VAlign(VAlign_Center)
				[SAssignNew(RowContainer, SVerticalBox)]
				+ SHorizontalBox::Slot().FillWidth(0.1f)
			]
			+ SVerticalBox::Slot().FillHeight(0.5f)
		]
		+ SOverlay::Slot().HAlign(HAlign_Fill).VAlign(VAlign_Fill)
		[SAssignNew(InputBlocker, SInputBlocker).Visibility(EVisibility::Collapsed)]
	];
	// The logo widget exists only once the layout above has assigned it.
	LogoWidget->InitLogo();
}

// Adds one row to both arrays at the same index, so RowInterfaces[i] and RowWidgets[i] are the
// same object. Adding to or emptying just one of them would break that pairing.
void STessarvaneMenuRoot::KeepRow(const TSharedRef<SWidget>& Widget, const TSharedRef<IMenuRow>& Row)
{
	RowInterfaces.Add(Row);
	RowWidgets.Add(Widget);
}

TSharedRef<STessarvaneMenuItem> STessarvaneMenuRoot::AddMenuItem(const FText& Label, const FSimpleDelegate& OnActivate,
                                                                 int32 FontSize, FName SoundSwitch,
                                                                 EHorizontalAlignment HAlign)
{
	TSharedRef<STessarvaneMenuItem> Item = SNew(STessarvaneMenuItem)
	                                       .Label(Label)
	                                       .FontSize(FontSize)
	                                       .SoundSwitch(SoundSwitch)
	                                       .OnActivate(OnActivate);
	RowContainer->AddSlot().AutoHeight().HAlign(HAlign).Padding(RowPadding)[Item];
	KeepRow(Item, Item);
	return Item;
}

TSharedRef<STessarvaneValueItem> STessarvaneMenuRoot::AddValueItem(const FMenuValueRowDesc& Desc)
{
	// The new row starts out not interactive and ignores input until SetInteractive(true) is
	// called on it.
	TSharedRef<STessarvaneValueItem> Item = SNew(STessarvaneValueItem)
	                                        .Label(Desc.Label)
	                                        .ValueKind(Desc.ValueKind)
	                                        .Min(Desc.Min)
	                                        .Max(Desc.Max)
	                                        .Value(Desc.Value)
	                                        .Step(Desc.Step)
	                                        .Options(Desc.Options)
	                                        .FontSize(Desc.FontSize)
	                                        .OnValueChanged(Desc.OnValueChanged)
	                                        .OnOptionChanged(Desc.OnOptionChanged)
	                                        .OnActivate(Desc.OnActivate);
	RowContainer->AddSlot().AutoHeight().HAlign(HAlign_Center).Padding(RowPadding)[Item];
	KeepRow(Item, Item);
	return Item;
}

void STessarvaneMenuRoot::ClearRows()
{
	// The column holds references to the rows as well, so both it and the arrays must let go
	// before a row can be destroyed. Logo and blocker are not touched.
	if (RowContainer) RowContainer->ClearChildren();
	RowInterfaces.Empty();
	RowWidgets.Empty();
}

void STessarvaneMenuRoot::SetInputBlocked(bool bBlocked)
{
	// Collapsed takes the blocker out of hit testing, so the pointer reaches the rows beneath it
	// again.
	if (InputBlocker) InputBlocker->SetVisibility(bBlocked ? EVisibility::Visible : EVisibility::Collapsed);
}

void STessarvaneMenuRoot::SetOpacity(float Value)
{
	const float V = FMath::Max(FMath::Min(Value, 1.0f), 0.0f);
	// Render opacity multiplies down the widget tree: with the root at 0.5, a row at 0.5 is drawn
	// at 0.25, while its own GetOpacity still says 0.5.
	SetRenderOpacity(V);
}

void STessarvaneMenuRoot::FadeLogo(float TargetOpacity, float Duration)
{
	if (LogoWidget) LogoWidget->StartFade(TargetOpacity, Duration);
}
