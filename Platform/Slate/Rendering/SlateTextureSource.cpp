/*
 * Keeps a locked, process-wide list of named readers and asks them in turn for a resource's texels
 * until one returns a complete picture.
 */
#include "Rendering/SlateTextureSource.h"

#include <mutex>
#include <utility>
#include <vector>

namespace
{
struct FReaders
{
	std::mutex Lock;
	std::vector<std::pair<FName, FSlateTextureSources::FReader>> List;
};
FReaders& Readers()
{
	// Never deleted, so it also outlives static destructors.
	static FReaders* R = new FReaders; // readers register from static initialisers
	return *R;
}
}

void FSlateTextureSources::Register(FName Name, FReader Reader)
{
	FReaders& R = Readers();
	std::lock_guard<std::mutex> Guard(R.Lock);
	for (auto& Entry : R.List)
		if (Entry.first == Name)
		{
			// Replacing in place keeps the reader's turn in the order.
			Entry.second = std::move(Reader);
			return;
		}
	R.List.emplace_back(Name, std::move(Reader));
}

void FSlateTextureSources::Unregister(FName Name)
{
	FReaders& R = Readers();
	std::lock_guard<std::mutex> Guard(R.Lock);
	std::erase_if(R.List, [&](const auto& Entry) { return Entry.first == Name; });
}

bool FSlateTextureSources::Read(const UObject* Resource, FSlateTexturePixels& Out)
{
	if (!Resource) return false;
	// Readers run on a copy, outside the lock, so one may register or unregister without
	// deadlocking.
	std::vector<FReader> Copy;
	{
		FReaders& R = Readers();
		std::lock_guard<std::mutex> Guard(R.Lock);
		for (const auto& Entry : R.List) Copy.push_back(Entry.second);
	}
	for (const FReader& Reader : Copy)
	{
		Out = FSlateTexturePixels();
		if (Reader && Reader(Resource, Out) && Out.Width > 0 && Out.Height > 0 && Out.Pixels.Num() == Out.Width * Out.Height)
			return true;
	}
	Out = FSlateTexturePixels();
	return false;
}
