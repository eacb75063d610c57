#pragma once
// What painting passes down besides geometry: the frame's time and where widgets record
// themselves for hit testing.
#include "CoreTypes.h"

class FHittestGrid;
class SWidget;

class FPaintArgs
{
public:
	FPaintArgs() = default;
	FPaintArgs(FHittestGrid* InGrid, double InCurrentTime, float InDeltaTime)
		: Grid(InGrid), CurrentTime(InCurrentTime), DeltaTime(InDeltaTime)
	{
	}

	// Arguments for painting the children of a widget (the engine's form; the widget's
	// own Paint has placed the arguments under it already).
	FPaintArgs WithNewParent(const SWidget* /*Parent*/) const { return *this; }
	// Children recorded from now on hang under the entry Index of the grid.
	FPaintArgs WithHitTestParent(int32 Index, bool bInChildrenHitTestable) const
	{
		FPaintArgs A = *this;
		A.ParentHitIndex = Index;
		A.bChildrenHitTestable = bInChildrenHitTestable;
		return A;
	}

	FHittestGrid* GetHittestGrid() const { return Grid; }
	double GetCurrentTime() const { return CurrentTime; }
	float GetDeltaTime() const { return DeltaTime; }
	int32 GetParentHitIndex() const { return ParentHitIndex; }
	bool AreChildrenHitTestable() const { return bChildrenHitTestable; }

private:
	FHittestGrid* Grid = nullptr;
	double CurrentTime = 0.0;
	float DeltaTime = 0.0f;
	int32 ParentHitIndex = -1;
	bool bChildrenHitTestable = true;
};
