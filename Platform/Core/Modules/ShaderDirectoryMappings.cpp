/*
 * Holds one locked table from virtual shader directories to real folders. Adding checks the form
 * of the virtual directory, and the file look-up picks the longest matching key and joins the rest
 * of the path to its folder. Answers are copies made under the lock, so callers hold no reference
 * into the table.
 */
#include "Modules/ShaderDirectoryMappings.h"

#include <mutex>

namespace
{
struct FMappings
{
	std::mutex Lock;
	TMap<FString, FString> Table;

	static FMappings& Get()
	{
		static FMappings* Mappings = new FMappings; // the render thread may ask until exit
		return *Mappings;
	}
};
}

void AddShaderSourceDirectoryMapping(const FString& VirtualShaderDirectory, const FString& RealShaderDirectory)
{
#if UE_BUILD_SHIPPING
	(void)VirtualShaderDirectory;
	(void)RealShaderDirectory;
#else
	const FString& V = VirtualShaderDirectory;
	// A closing slash is refused because the file look-up adds its own "/" after each key.
	if (V.Len() < 2 || V[0] != '/' || V[V.Len() - 1] == '/' || RealShaderDirectory.IsEmpty()) return;
	FMappings& M = FMappings::Get();
	std::lock_guard<std::mutex> Guard(M.Lock);
	if (!M.Table.Contains(V)) M.Table.Add(V, RealShaderDirectory);
#endif
}

TMap<FString, FString> GetAllShaderSourceDirectoryMappings()
{
	FMappings& M = FMappings::Get();
	std::lock_guard<std::mutex> Guard(M.Lock);
	return M.Table;
}

FString FindShaderSourceDirectoryMapping(const FString& VirtualShaderDirectory)
{
	FMappings& M = FMappings::Get();
	std::lock_guard<std::mutex> Guard(M.Lock);
	const FString* Real = M.Table.Find(VirtualShaderDirectory);
	return Real ? *Real : FString();
}

FString GetShaderSourceFilePath(const FString& VirtualFilePath)
{
	FMappings& M = FMappings::Get();
	std::lock_guard<std::mutex> Guard(M.Lock);
	const TPair<FString, FString>* Best = nullptr;
	for (const auto& Pair : M.Table)
	{
		// The added "/" makes a match end at a folder boundary: "/A" covers "/A/x.usf" but not
		// "/AB/x.usf". The length test refuses "/A/", which names no file.
		const bool bUnder = VirtualFilePath.Len() > Pair.Key.Len() + 1 && VirtualFilePath.StartsWith(Pair.Key + "/");
		if (bUnder && (!Best || Pair.Key.Len() > Best->Key.Len())) Best = &Pair;
	}
	return Best ? Best->Value / VirtualFilePath.Mid(Best->Key.Len() + 1) : FString();
}

void ResetAllShaderSourceDirectoryMappings()
{
	FMappings& M = FMappings::Get();
	std::lock_guard<std::mutex> Guard(M.Lock);
	M.Table.Empty();
}
