/*
 * Paints a draw list onto a Cairo image surface and reads the result back as a picture. Rasterize
 * fills the background, orders the elements by layer, and gives each one its clipping and
 * transform before handing it to DrawBox or DrawText. Those two work in the element's local units
 * and change the Cairo context freely, because Rasterize saves its state before each element and
 * restores it afterwards.
 */
#include "Rendering/SlateRasterizer.h"

#include "Fonts/FontFace.h"
#include "Math/UnrealMathUtility.h"
#include "Rendering/CairoSurfaces.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateTextureSource.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace
{
// Only the colour channels are sRGB-encoded; alpha is a coverage value and is just clamped.
void SetSource(cairo_t* Cr, const FLinearColor& C)
{
	cairo_set_source_rgba(Cr, TvSlate::LinearToSRGB(C.R), TvSlate::LinearToSRGB(C.G), TvSlate::LinearToSRGB(C.B),
	                      FMath::Clamp(static_cast<double>(C.A), 0.0, 1.0));
}

cairo_matrix_t ToCairo(const FSlateRenderTransform& T, const FVector2D& Origin)
{
	double M00, M01, M10, M11;
	T.GetMatrix(M00, M01, M10, M11);
	cairo_matrix_t M;
	// Cairo takes the x and y parts of the first axis, then those of the second, which is the
	// order of the row-vector matrix, so nothing is transposed. With Origin (100, 50), a
	// translation of (120, 60) lands at pixel (20, 10).
	cairo_matrix_init(&M, M00, M01, M10, M11, T.GetTranslation().X - Origin.X, T.GetTranslation().Y - Origin.Y);
	return M;
}

void ApplyClipping(cairo_t* Cr, const FSlateClippingState* State, const FVector2D& Origin)
{
	if (!State) return;
	// Zone corners are already in window pixels, so they must not pass through an element's
	// transform. This also means the element's matrix has to be set after this call.
	cairo_identity_matrix(Cr);
	for (const FSlateClippingZone& Zone : State->Zones)
	{
		cairo_new_path(Cr);
		cairo_move_to(Cr, Zone.Corners[0].X - Origin.X, Zone.Corners[0].Y - Origin.Y);
		for (int32 i = 1; i < 4; ++i) cairo_line_to(Cr, Zone.Corners[i].X - Origin.X, Zone.Corners[i].Y - Origin.Y);
		cairo_close_path(Cr);
		// Each clip intersects with the one before and uses up the path, so what remains is the
		// area common to the zones.
		cairo_clip(Cr);
	}
}

void RoundedRectangle(cairo_t* Cr, double W, double H, const FVector4& Radii)
{
	// Radii stop at half the shorter side so that neighbouring arcs cannot overlap: a 100 x 20 box
	// with radius 16 gets 10.
	const double Limit = FMath::Min(W, H) * 0.5;
	const double TL = FMath::Clamp(Radii.X, 0.0, Limit), TR = FMath::Clamp(Radii.Y, 0.0, Limit);
	const double BR = FMath::Clamp(Radii.Z, 0.0, Limit), BL = FMath::Clamp(Radii.W, 0.0, Limit);
	constexpr double Quarter = 1.5707963267948966;
	cairo_new_path(Cr);
	// The arcs run clockwise from the top right corner, and Cairo joins the end of one to the
	// start of the next with a straight edge.
	cairo_arc(Cr, W - TR, TR, TR, -Quarter, 0.0);
	cairo_arc(Cr, W - BR, H - BR, BR, 0.0, Quarter);
	cairo_arc(Cr, BL, H - BL, BL, Quarter, 2.0 * Quarter);
	cairo_arc(Cr, TL, TL, TL, 2.0 * Quarter, 3.0 * Quarter);
	cairo_close_path(Cr);
}

void DrawBox(cairo_t* Cr, const FSlateDrawElement& E)
{
	const FSlateBrush& Brush = E.GetBrush();
	const FVector2D Size = E.GetPaintGeometry().GetLocalSize();
	if (Size.X <= 0.0 || Size.Y <= 0.0) return;
	const FLinearColor& Tint = E.GetTint();
	switch (Brush.DrawAs)
	{
	case ESlateBrushDrawType::NoDrawType: return;
	case ESlateBrushDrawType::RoundedBox:
	{
		RoundedRectangle(Cr, Size.X, Size.Y, Brush.OutlineSettings.CornerRadii);
		SetSource(Cr, Tint);
		const float OutlineWidth = Brush.OutlineSettings.Width;
		if (OutlineWidth > 0.0f)
		{
			// Keeps the path for the outline, which is stroked centred on the edge: a width of 2
			// lies 1 unit inside the box and 1 outside.
			cairo_fill_preserve(Cr);
			FLinearColor Outline = Brush.OutlineSettings.Color.GetSpecifiedColor();
			Outline.A *= Tint.A;
			SetSource(Cr, Outline);
			cairo_set_line_width(Cr, OutlineWidth);
			cairo_stroke(Cr);
		}
		else
		{
			cairo_fill(Cr);
		}
		return;
	}
	case ESlateBrushDrawType::Border:
	{
		const FMargin& M = Brush.Margin;
		// Under the even-odd rule the inner rectangle becomes a hole, leaving a frame. A 100 x 40
		// box with margins of 4 has a 92 x 32 hole; margins that use up the whole width or height
		// leave no hole and the box is filled.
		cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_EVEN_ODD);
		cairo_rectangle(Cr, 0.0, 0.0, Size.X, Size.Y);
		cairo_rectangle(Cr, M.Left, M.Top, FMath::Max(Size.X - M.Left - M.Right, 0.0),
		                FMath::Max(Size.Y - M.Top - M.Bottom, 0.0));
		SetSource(Cr, Tint);
		cairo_fill(Cr);
		return;
	}
	default: break;
	}

	FSlateTexturePixels Texels;
	if (Brush.GetResourceObject() && FSlateTextureSources::Read(Brush.GetResourceObject(), Texels))
	{
		// The tint is multiplied into the texels here because a Cairo surface pattern carries no
		// colour of its own.
		cairo_surface_t* Image = TvSlate::MakeCairoSurface(Texels.Width, Texels.Height, Texels.Pixels, Tint);
		cairo_pattern_t* Pattern = cairo_pattern_create_for_surface(Image);
		cairo_matrix_t Scale;
		// A pattern matrix maps from local units to texels, not the other way: 64 texels across 32
		// units give a factor of 2.
		cairo_matrix_init_scale(&Scale, Texels.Width / Size.X, Texels.Height / Size.Y);
		cairo_pattern_set_matrix(Pattern, &Scale);
		cairo_pattern_set_filter(Pattern, CAIRO_FILTER_GOOD);
		// Samples beyond the image repeat its edge texels, so the borders don't fade into
		// transparency when scaled.
		cairo_pattern_set_extend(Pattern, CAIRO_EXTEND_PAD);
		cairo_set_source(Cr, Pattern);
		cairo_rectangle(Cr, 0.0, 0.0, Size.X, Size.Y);
		cairo_fill(Cr);
		cairo_pattern_destroy(Pattern);
		cairo_surface_destroy(Image);
		return;
	}
	if (Brush.GetResourceObject()) return; // an image that cannot be read draws nothing
	cairo_rectangle(Cr, 0.0, 0.0, Size.X, Size.Y);
	SetSource(Cr, Tint);
	cairo_fill(Cr);
}

void DrawText(cairo_t* Cr, const FSlateDrawElement& E)
{
	const TSharedPtr<const FShapedText>& Shaped = E.GetShapedText();
	if (!Shaped || Shaped->Glyphs.IsEmpty()) return;
	const FShapedText& S = *Shaped;
	// Glyph positions are in shaped pixels, already enlarged by LayoutScale, which the element's
	// transform would apply a second time. Scaling comes before the translation so that the
	// offsets below count in the same pixels.
	cairo_scale(Cr, 1.0 / S.LayoutScale, 1.0 / S.LayoutScale);
	// Moves from the top left of the text to the baseline, leaving room for the outline: ascender
	// 12 and outline 2 put the baseline 14 pixels down.
	cairo_translate(Cr, S.OutlinePixels, S.Ascender + S.OutlinePixels);

	cairo_font_options_t* Options = cairo_font_options_create();
	cairo_font_options_set_hint_style(Options, CAIRO_HINT_STYLE_NONE);
	cairo_font_options_set_hint_metrics(Options, CAIRO_HINT_METRICS_OFF);
	cairo_font_options_set_antialias(Options, CAIRO_ANTIALIAS_GRAY);
	cairo_set_font_options(Cr, Options);
	cairo_font_options_destroy(Options);

	// One path for all glyphs, face by face.
	cairo_new_path(Cr);
	std::vector<cairo_glyph_t> Run;
	const FFontFace* RunFace = nullptr;
	// Appends the waiting glyphs to the path without painting them. A context has one current font
	// face, so glyphs with faces A, A, B, A go in as three runs.
	auto Flush = [&]
	{
		if (Run.empty() || !RunFace || !RunFace->GetCairoFace()) return;
		cairo_set_font_face(Cr, RunFace->GetCairoFace());
		cairo_set_font_size(Cr, S.PixelSize);
		cairo_glyph_path(Cr, Run.data(), static_cast<int>(Run.size()));
		Run.clear();
	};
	for (const FShapedGlyph& G : S.Glyphs)
	{
		if (G.Face != RunFace)
		{
			Flush();
			RunFace = G.Face;
		}
		Run.push_back(cairo_glyph_t{G.GlyphIndex, G.X, G.Y});
	}
	// The loop flushes only when the face changes, so the last run is still waiting here.
	Flush();

	const FFontOutlineSettings& Outline = E.GetFontInfo().OutlineSettings;
	const FLinearColor& Fill = E.GetTint();
	if (Outline.OutlineSize > 0 && S.OutlinePixels > 0.0f)
	{
		FLinearColor OutlineColor = Outline.OutlineColor;
		// Follows the widgets' opacity but not the element's tint, so the outline can show even
		// where the fill is transparent.
		OutlineColor.A *= E.GetInheritedOpacity();
		// The stroke is centred on the glyph edge, so an outline of 2 pixels needs a width of 4 to
		// reach 2 pixels outwards.
		cairo_set_line_width(Cr, 2.0 * S.OutlinePixels);
		cairo_set_line_join(Cr, Outline.bMiteredCorners ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
		cairo_set_line_cap(Cr, CAIRO_LINE_CAP_ROUND);
		if (Outline.bSeparateFillAlpha)
		{
			// The outline stops at the glyphs' edge: stroke, then cut the glyphs out of it.
			cairo_push_group(Cr);
			SetSource(Cr, OutlineColor);
			cairo_stroke_preserve(Cr);
			cairo_set_operator(Cr, CAIRO_OPERATOR_DEST_OUT);
			cairo_set_source_rgba(Cr, 0, 0, 0, 1);
			cairo_fill_preserve(Cr);
			// Ending the group also brings back the operator from before it, so the paint below
			// blends normally.
			cairo_pop_group_to_source(Cr);
			cairo_paint(Cr);
		}
		else
		{
			SetSource(Cr, OutlineColor);
			cairo_stroke_preserve(Cr);
		}
	}
	SetSource(Cr, Fill);
	cairo_fill(Cr);
}
}

FSlateRasterImage FSlateRasterizer::Rasterize(const FSlateWindowElementList& Elements, int32 Width, int32 Height,
                                              const FVector2D& Origin, const FLinearColor& Background)
{
	FSlateRasterImage Image;
	// Failure is reported only through an empty image, for which IsValid is false.
	if (Width <= 0 || Height <= 0) return Image;
	cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
	if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy(Surface);
		return Image;
	}
	cairo_t* Cr = cairo_create(Surface);
	// SOURCE stores the background as given, alpha included; elements are then blended with OVER.
	cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
	SetSource(Cr, Background);
	cairo_paint(Cr);
	cairo_set_operator(Cr, CAIRO_OPERATOR_OVER);

	const TArray<FSlateDrawElement>& List = Elements.GetDrawElements();
	std::vector<int32> Order(static_cast<size_t>(List.Num()));
	std::iota(Order.begin(), Order.end(), 0);
	// Sorting indices leaves the list untouched: layers 2, 0, 2 are drawn as elements 1, 0, 2.
	std::stable_sort(Order.begin(), Order.end(), [&](int32 A, int32 B) { return List[A].GetLayer() < List[B].GetLayer(); });

	for (const int32 Index : Order)
	{
		const FSlateDrawElement& E = List[Index];
		// Text is not skipped, since its outline doesn't depend on the tint's alpha.
		if (E.GetTint().A <= 0.0f && E.GetElementType() == FSlateDrawElement::EElementType::Box) continue;
		// A transform scaled to nothing draws nothing (and would put Cairo in an error state).
		const double Determinant = E.GetPaintGeometry().Transform.GetDeterminant();
		// Written as a negated comparison so that a NaN determinant is skipped too.
		if (!(FMath::Abs(Determinant) > 1e-12)) continue;
		cairo_save(Cr);
		ApplyClipping(Cr, Elements.GetClippingState(E.GetClippingIndex()), Origin);
		const cairo_matrix_t M = ToCairo(E.GetPaintGeometry().Transform, Origin);
		cairo_set_matrix(Cr, &M);
		if (E.GetElementType() == FSlateDrawElement::EElementType::Box)
			DrawBox(Cr, E);
		else
			DrawText(Cr, E);
		cairo_restore(Cr);
	}
	cairo_destroy(Cr);

	Image.Width = Width;
	Image.Height = Height;
	Image.Pixels = TvSlate::ReadCairoSurface(Surface);
	cairo_surface_destroy(Surface);
	return Image;
}
