/*
 * Turns a string into positioned, shaped lines. Update splits the text at newlines, shapes each
 * paragraph whole, and only when that is too wide measures its break segments and packs them into
 * lines. Each finished line goes through AddLine, which stacks it under the previous ones and
 * grows the total size. Justify then sets the horizontal offsets and is called after Update, since
 * rebuilt lines start at X 0.
 */
#include "Framework/Text/TextLayout.h"

#include "Fonts/TextShaper.h"
#include "Framework/Text/LineBreaker.h"
#include "Math/UnrealMathUtility.h"

#include <string_view>

namespace
{
// The text without the spaces at its end (they do not count for a wrapped line's width).
std::string_view TrimTrailingSpaces(std::string_view S)
{
	static constexpr std::string_view IdeographicSpace = "\xE3\x80\x80";
	for (;;)
	{
		if (!S.empty() && (S.back() == ' ' || S.back() == '\t'))
			S.remove_suffix(1);
		else if (S.size() >= 3 && S.substr(S.size() - 3) == IdeographicSpace)
			S.remove_suffix(3);
		else
			return S;
	}
}
}

void FSlateTextLayout::Update(const FString& Text, const FSlateFontInfo& Font, float WrapWidth, float LayoutScale)
{
	// Makes all negative widths the same cache key as 0, so switching between them does not lay
	// out again.
	if (WrapWidth < 0.0f) WrapWidth = 0.0f;
	// Justification is not part of the key: on an early return the lines keep the X offsets of the
	// last Justify.
	if (bValid && LastWrapWidth == WrapWidth && LastScale == LayoutScale && LastFont == Font &&
	    LastText.Equals(Text, ESearchCase::CaseSensitive))
		return;
	bValid = true;
	LastText = Text;
	LastFont = Font;
	LastWrapWidth = WrapWidth;
	LastScale = LayoutScale;
	Lines.Reset();
	Size = FVector2D::ZeroVector;

	FTextShaper& Shaper = FTextShaper::Get();
	auto AddLine = [&](std::string_view LineText)
	{
		FTextLayoutLine Line;
		Line.Shaped = Shaper.ShapeLine(LineText, Font, LayoutScale);
		const FShapedText& S = *Line.Shaped;
		// An empty line has width 0 but keeps its height, so blank lines still take up room.
		Line.Size = FVector2D(S.Glyphs.IsEmpty() ? 0.0f : S.GetMeasuredWidth(), S.GetMeasuredHeight());
		// Size.Y is still the height of the lines above, which is this line's top; it must be read
		// before it grows.
		Line.Offset = FVector2D(0.0, Size.Y);
		Size.X = FMath::Max(Size.X, Line.Size.X);
		Size.Y += Line.Size.Y;
		Lines.Add(Line);
	};

	const std::string_view All(Text.ToStdString());
	size_t ParagraphStart = 0;
	// Runs once more than there are newlines: "a\n\nb" gives "a", an empty line and "b", and a
	// newline at the end adds an empty last line.
	for (;;)
	{
		const size_t NewLine = All.find('\n', ParagraphStart);
		std::string_view Paragraph = All.substr(ParagraphStart, NewLine == std::string_view::npos ? std::string_view::npos
		                                                                                            : NewLine - ParagraphStart);
		if (!Paragraph.empty() && Paragraph.back() == '\r') Paragraph.remove_suffix(1);

		const TSharedRef<const FShapedText> Whole = Shaper.ShapeLine(TrimTrailingSpaces(Paragraph), Font, LayoutScale);
		if (WrapWidth <= 0.0f || Whole->GetMeasuredWidth() <= WrapWidth)
		{
			AddLine(TrimTrailingSpaces(Paragraph));
		}
		else
		{
			// Greedy: as many break segments as fit (their trailing spaces hanging over).
			const float Outline = 2.0f * Whole->OutlinePixels;
			// Segment widths are summed in scaled pixels, so the limit is scaled too: a wrap width
			// of 200 at scale 1.5 gives 300.
			const float Limit = WrapWidth * Whole->LayoutScale;
			size_t LineStart = 0, LineEnd = 0, SegmentStart = 0;
			float LinePixels = 0.0f;
			for (const int32 Break : TvText::FindLineBreaks(Paragraph))
			{
				const std::string_view Segment = Paragraph.substr(SegmentStart, static_cast<size_t>(Break) - SegmentStart);
				const float Full = Shaper.ShapeLine(Segment, Font, LayoutScale)->Width;
				const float Trimmed = Shaper.ShapeLine(TrimTrailingSpaces(Segment), Font, LayoutScale)->Width;
				// With a limit of 100, no outline and segments 45 wide (40 trimmed), the second
				// fits as 45 + 40 = 85, but the third needs 90 + 40 = 130 and starts a new line.
				// The first test lets a segment wider than the limit stand alone instead of
				// producing an empty line before it.
				if (LineEnd > LineStart && LinePixels + Trimmed + Outline > Limit)
				{
					AddLine(TrimTrailingSpaces(Paragraph.substr(LineStart, LineEnd - LineStart)));
					LineStart = SegmentStart;
					LinePixels = 0.0f;
				}
				// Adds the untrimmed width, since these spaces lie inside the line once another
				// segment follows.
				LinePixels += Full;
				LineEnd = static_cast<size_t>(Break);
				SegmentStart = static_cast<size_t>(Break);
			}
			// The loop emits a line only when the next segment overflows, so the last one is still
			// pending here.
			AddLine(TrimTrailingSpaces(Paragraph.substr(LineStart, LineEnd - LineStart)));
		}
		if (NewLine == std::string_view::npos) break;
		ParagraphStart = NewLine + 1;
	}
}

// Overwrites only Offset.X, so it can be repeated with another width without a new Update. A line
// of 100 centred in 300 starts at 100; one of 400 starts at -50 and sticks out equally on both
// sides.
void FSlateTextLayout::Justify(ETextJustify::Type Justification, float Width)
{
	for (FTextLayoutLine& Line : Lines)
	{
		switch (Justification)
		{
		case ETextJustify::Center: Line.Offset.X = (Width - Line.Size.X) * 0.5; break;
		case ETextJustify::Right: Line.Offset.X = Width - Line.Size.X; break;
		default: Line.Offset.X = 0.0; break;
		}
	}
}
