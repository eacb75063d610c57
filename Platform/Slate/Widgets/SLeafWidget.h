/*
 * Gives childless widgets an empty child list and an empty arrange step, leaving sizing to
 * subclasses.
 */
#pragma once
// A widget without children.
#include "Widgets/SWidget.h"

class SLeafWidget : public SWidget
{
public:
	FChildren* GetChildren() override { return &NoChildren; }

protected:
	void OnArrangeChildren(const FGeometry&, FArrangedChildren&) const override {}

private:
	FNoChildren NoChildren;
};
