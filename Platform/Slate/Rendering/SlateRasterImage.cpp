/*
 * Reads single pixels of a picture and moves whole pictures to and from PNG files through a
 * temporary Cairo surface, which both directions destroy on success and on failure.
 */
#include "Rendering/SlateRasterImage.h"

#include "Rendering/CairoSurfaces.h"

FColor FSlateRasterImage::GetPixel(int32 X, int32 Y) const
{
	// IsValid ties the array's length to the dimensions, so the index below stays in range; at
	// width 4, pixel (2, 1) is entry 6.
	if (X < 0 || Y < 0 || X >= Width || Y >= Height || !IsValid()) return FColor(0, 0, 0, 0);
	return Pixels[Y * Width + X];
}

bool FSlateRasterImage::SavePNG(const FString& Filename, FString& OutError) const
{
	if (!IsValid())
	{
		OutError = "the image is empty";
		return false;
	}
	cairo_surface_t* Surface = TvSlate::MakeCairoSurface(Width, Height, Pixels);
	cairo_status_t Status = cairo_surface_status(Surface);
	// Writing is tried only on a good surface, so Status keeps the first error for the message.
	if (Status == CAIRO_STATUS_SUCCESS) Status = cairo_surface_write_to_png(Surface, *Filename);
	cairo_surface_destroy(Surface);
	if (Status != CAIRO_STATUS_SUCCESS)
	{
		OutError = FString::Printf("cannot write %s: %s", *Filename, cairo_status_to_string(Status));
		return false;
	}
	return true;
}

bool FSlateRasterImage::LoadPNG(const FString& Filename, FSlateRasterImage& OutImage, FString& OutError)
{
	// Cleared first, so a failed read leaves an empty picture and not the previous one.
	OutImage = FSlateRasterImage();
	cairo_surface_t* Surface = cairo_image_surface_create_from_png(*Filename);
	const cairo_status_t Status = cairo_surface_status(Surface);
	if (Status != CAIRO_STATUS_SUCCESS)
	{
		OutError = FString::Printf("cannot read %s: %s", *Filename, cairo_status_to_string(Status));
		cairo_surface_destroy(Surface);
		return false;
	}
	OutImage.Width = cairo_image_surface_get_width(Surface);
	OutImage.Height = cairo_image_surface_get_height(Surface);
	OutImage.Pixels = TvSlate::ReadCairoSurface(Surface);
	cairo_surface_destroy(Surface);
	return OutImage.IsValid();
}
