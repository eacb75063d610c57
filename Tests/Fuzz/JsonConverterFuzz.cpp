// The JSON converter against every reflected structure: text that converts must convert
// back to text that converts to the same values (written twice, the text is the same).
#include "FuzzSupport.h"

#include "JsonObjectConverter.h"
#include "Misc/FileHelper.h"
#include "UObject/UObjectGlobals.h"

#include <cstdlib>

namespace
{
// One structure's worth of memory, aligned for any member.
class FStructValue
{
public:
	explicit FStructValue(const UScriptStruct* InStruct) : Struct(InStruct)
	{
		// aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 70
		// bytes become 128, and 64 stay 64.
		const size_t Size = (static_cast<size_t>(Struct->GetStructureSize()) + 63) / 64 * 64;
		Memory = std::aligned_alloc(64, Size > 0 ? Size : 64);
		Struct->InitializeStruct(Memory);
	}
	~FStructValue()
	{
		// Before the memory goes, since members such as strings and arrays own memory of their
		// own.
		Struct->DestroyStruct(Memory);
		std::free(Memory);
	}
	// A copy would share Memory, and both would destroy and free it.
	FStructValue(const FStructValue&) = delete;
	FStructValue& operator=(const FStructValue&) = delete;
	void* Get() const { return Memory; }

private:
	const UScriptStruct* Struct;
	void* Memory = nullptr;
};

FString Write(const UScriptStruct* Struct, const FStructValue& Value)
{
	FString Text;
	if (!FJsonObjectConverter::UStructToJsonObjectString(Struct, Value.Get(), Text, 0, 0, 0, nullptr, false))
		TvFuzz::Broken("a structure does not write", Struct->GetName());
	return Text;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	TvFuzz::StartOnce();
	// Collected once, after StartOnce has registered the types; taken earlier, the list could miss
	// some.
	static const TArray<UScriptStruct*> Structs = GetAllStructs();
	const FString Text = FFileHelper::BufferToString(Data, static_cast<int32>(Size));
	for (const UScriptStruct* Struct : Structs)
	{
		if (!Struct || Struct->GetStructureSize() <= 0) continue;
		FStructValue First(Struct);
		// Text that does not fit a structure is no finding; the next one is tried.
		if (!FJsonObjectConverter::JsonObjectStringToUStruct(Text, Struct, First.Get())) continue;
		const FString Written = Write(Struct, First);
		FStructValue Second(Struct);
		if (!FJsonObjectConverter::JsonObjectStringToUStruct(Written, Struct, Second.Get()))
			TvFuzz::Broken("written text does not read back", Struct->GetName() + "\n" + Written);
		const FString Rewritten = Write(Struct, Second);
		// The input may spell the same values differently, so the first written text is the
		// reference, not the input.
		if (Rewritten != Written)
			TvFuzz::Broken("a structure changes on its way round", Struct->GetName() + "\n" + Written + "\n" + Rewritten);
	}
	return 0;
}
