#pragma once
// A widget's answer to an input event: handled or not, plus requests the application
// carries out afterwards (focus, mouse capture).
//
//   return FReply::Handled().CaptureMouse(SharedThis(this));
//   return FReply::Handled().SetUserFocus(SharedThis(this), EFocusCause::SetDirectly);
#include "CoreTypes.h"
#include "Templates/SharedPointer.h"
#include "Types/SlateEnums.h"

class SWidget;

class FReply
{
public:
	// Unhandled (what an unbound reply delegate answers).
	FReply() = default;
	static FReply Handled() { return FReply(true); }
	static FReply Unhandled() { return FReply(false); }

	bool IsEventHandled() const { return bIsHandled; }

	// Moves keyboard focus of the event's user (or of every user) to the widget.
	FReply& SetUserFocus(TSharedRef<SWidget> GiveMeFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly,
	                     bool bInAllUsers = false)
	{
		FocusRecipient = GiveMeFocus;
		FocusCause = ReasonFocusIsChanging;
		bSetUserFocus = true;
		bReleaseUserFocus = false;
		bAllUsers = bInAllUsers;
		return *this;
	}
	FReply& ClearUserFocus(EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly, bool bInAllUsers = false)
	{
		FocusRecipient.Reset();
		FocusCause = ReasonFocusIsChanging;
		bReleaseUserFocus = true;
		bSetUserFocus = false;
		bAllUsers = bInAllUsers;
		return *this;
	}
	// Mouse events go to the widget until the capture is released.
	FReply& CaptureMouse(TSharedRef<SWidget> InMouseCaptor)
	{
		MouseCaptor = InMouseCaptor;
		bReleaseMouseCapture = false;
		return *this;
	}
	FReply& ReleaseMouseCapture()
	{
		MouseCaptor.Reset();
		bReleaseMouseCapture = true;
		return *this;
	}
	FReply& PreventThrottling() { return *this; }

	bool ShouldSetUserFocus() const { return bSetUserFocus; }
	bool ShouldReleaseUserFocus() const { return bReleaseUserFocus; }
	bool AffectsAllUsers() const { return bAllUsers; }
	EFocusCause GetFocusCause() const { return FocusCause; }
	const TSharedPtr<SWidget>& GetUserFocusRecipient() const { return FocusRecipient; }
	const TSharedPtr<SWidget>& GetMouseCaptor() const { return MouseCaptor; }
	bool ShouldReleaseMouse() const { return bReleaseMouseCapture; }

private:
	explicit FReply(bool bHandled) : bIsHandled(bHandled) {}

	TSharedPtr<SWidget> FocusRecipient;
	TSharedPtr<SWidget> MouseCaptor;
	EFocusCause FocusCause = EFocusCause::SetDirectly;
	bool bIsHandled = false;
	bool bSetUserFocus = false;
	bool bReleaseUserFocus = false;
	bool bAllUsers = false;
	bool bReleaseMouseCapture = false;
};
