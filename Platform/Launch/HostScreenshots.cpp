/*
 * Checks the two picture options and writes the game window to a PNG. Both parsers cut their text
 * at a separator, check each half and set the output value only when everything passed, so a
 * refused option leaves the caller's value alone. The screenshot parser also tests that the file
 * could be written, so a bad path shows up at parsing and not when the picture is due. Each
 * failure returns false with a reason to show.
 */
#include "HostScreenshots.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "Widgets/SWindow.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace
{
bool IsWritablePlace(const std::filesystem::path& File, FString& OutError)
{
	// The error_code overloads report failure as a false result instead of throwing.
	std::error_code Ec;
	if (std::filesystem::exists(File, Ec))
	{
		if (!std::filesystem::is_regular_file(File, Ec))
		{
			OutError = FString::Printf("%s exists and is not a file", File.c_str());
			return false;
		}
		if (access(File.c_str(), W_OK) != 0)
		{
			OutError = FString::Printf("%s cannot be written", File.c_str());
			return false;
		}
		return true;
	}
	// A bare name such as "a.png" has no parent path, so the current folder is tested.
	const std::filesystem::path Folder = File.has_parent_path() ? File.parent_path() : std::filesystem::path(".");
	if (!std::filesystem::is_directory(Folder, Ec))
	{
		OutError = FString::Printf("the folder %s does not exist", Folder.c_str());
		return false;
	}
	// Creating a file needs both write and search permission on its folder.
	if (access(Folder.c_str(), W_OK | X_OK) != 0)
	{
		OutError = FString::Printf("the folder %s cannot be written", Folder.c_str());
		return false;
	}
	return true;
}

bool ParseWholeNumber(const std::string& Text, long& Out)
{
	// strtol would accept leading blanks and a sign, so anything but digits is refused first.
	if (Text.empty() || Text.find_first_not_of("0123456789") != std::string::npos) return false;
	// strtol sets errno only on overflow and never clears it, so an old value would look like a
	// failure here.
	errno = 0;
	Out = std::strtol(Text.c_str(), nullptr, 10);
	return errno == 0;
}
}

namespace TvHost
{
bool ParseScreenshotOption(const FString& Value, FHostScreenshotRequest& OutRequest, FString& OutError)
{
	const std::string& Text = Value.ToStdString();
	// The first colon splits the text, so the file name may hold more of them: "1.5:a:b.png" gives
	// 1.5 and "a:b.png".
	const size_t Colon = Text.find(':');
	if (Colon == std::string::npos)
	{
		OutError = FString::Printf("expected TIME:FILE.png, got \"%s\"", *Value);
		return false;
	}
	const std::string TimeText = Text.substr(0, Colon);
	const std::string File = Text.substr(Colon + 1);
	errno = 0;
	char* End = nullptr;
	const double Time = TimeText.empty() ? -1.0 : std::strtod(TimeText.c_str(), &End);
	// End is still null when the time is empty, so that test must come before *End. A leftover
	// character, as in "2s", fails the *End test, and "inf" and "nan" fail isfinite.
	if (TimeText.empty() || errno != 0 || *End != '\0' || !std::isfinite(Time) || Time < 0.0)
	{
		OutError = FString::Printf("expected a time of 0 seconds or more before the colon, got \"%s\"", TimeText.c_str());
		return false;
	}
	const FString Filename(File);
	if (Filename.IsEmpty() || !Filename.EndsWith(".png", ESearchCase::IgnoreCase) || Filename.EndsWith("/"))
	{
		OutError = FString::Printf("expected a file name ending in .png after the colon, got \"%s\"", File.c_str());
		return false;
	}
	if (!IsWritablePlace(std::filesystem::path(File), OutError)) return false;
	OutRequest.Time = Time;
	OutRequest.Filename = Filename;
	OutRequest.bTaken = false;
	return true;
}

bool ParseResolutionOption(const FString& Value, FIntPoint& OutResolution, FString& OutError)
{
	const std::string& Text = Value.ToStdString();
	const size_t X = Text.find_first_of("xX");
	long W = 0, H = 0;
	// "1920x1080" splits at index 4. A second x, as in "1x2x3", stays in the height and fails the
	// digit check. The upper bound also keeps the casts to int32 exact.
	if (X == std::string::npos || !ParseWholeNumber(Text.substr(0, X), W) || !ParseWholeNumber(Text.substr(X + 1), H) ||
	    W < 1 || H < 1 || W > 16384 || H > 16384)
	{
		OutError = FString::Printf("expected WIDTHxHEIGHT in pixels (1 to 16384 each), got \"%s\"", *Value);
		return false;
	}
	OutResolution = FIntPoint(static_cast<int32>(W), static_cast<int32>(H));
	return true;
}

bool WriteGameWindowScreenshot(const FString& Filename, FIntPoint& OutSize, FString& OutError)
{
	const TSharedPtr<SWindow> Window = GEngine && GEngine->GameViewport ? GEngine->GameViewport->GetWindow() : nullptr;
	if (!Window || !FSlateApplication::IsInitialized())
	{
		OutError = "there is no game window";
		return false;
	}
	FSlateRasterImage Image;
	if (!FSlateApplication::Get().RasterizeWindow(Window.ToSharedRef(), Image))
	{
		OutError = "the game window has no size";
		return false;
	}
	// Set before saving, so the size is filled in even when SavePNG fails.
	OutSize = FIntPoint(Image.Width, Image.Height);
	return Image.SavePNG(Filename, OutError);
}
}
