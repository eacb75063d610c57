/*
 * Holds INI files in memory as ordered lines, so that one changed key can be written back while
 * the lines around it stay as they were read. Parse splits the text into sections, FImpl::Use
 * loads a file when it is first named, and Serialise rebuilds the text when Flush finds the file
 * dirty. GetString, SetString and Flush take Lock; FImpl and the helpers take none and count on
 * the caller holding it. The typed getters and setters go through the string ones without locking,
 * since one thread cannot lock a std::mutex twice.
 */
#include "Misc/ConfigCacheIni.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <charconv>
#include <string>
#include <unordered_map>
#include <vector>

FConfigCacheIni* GConfig = nullptr;
FString GEngineIni;
FString GGameIni;
FString GGameUserSettingsIni;

namespace
{
// One line of a section: a key with its value, or any other line kept verbatim.
struct FIniLine
{
	bool bEntry = false;
	FString Key;
	FString Value;
	FString Text; // the line as read; empty for an entry that was set since
};

struct FIniSection
{
	FString Name;
	FString Header; // the header line as read
	std::vector<FIniLine> Lines;
};

struct FIniFile
{
	std::vector<FString> Preamble; // lines before the first section
	std::vector<FIniSection> Sections;
	// Set by FImpl::Set and cleared only once a save has succeeded.
	bool bDirty = false;
};

bool IsBlank(const FString& Line) { return Line.TrimStartAndEnd().IsEmpty(); }

FString UnquoteValue(FString Value)
{
	Value = Value.TrimStartAndEnd();
	if (Value.Len() >= 2 && Value[0] == '"' && Value[Value.Len() - 1] == '"') Value = Value.Mid(1, Value.Len() - 2);
	return Value;
}

// Adds quotes just where UnquoteValue would otherwise change the value: outer whitespace, or
// quotes of its own. The value "x" is written as ""x"" and loses only the outer pair when read.
FString QuoteValue(const FString& Value)
{
	FString Flat = Value;
	for (int32 i = 0; i < Flat.Len(); ++i)
		if (Flat[i] == '\n' || Flat[i] == '\r') Flat[i] = ' ';
	const bool bNeedsQuotes = !Flat.IsEmpty() && (FChar::IsWhitespace(Flat[0]) || FChar::IsWhitespace(Flat[Flat.Len() - 1]) ||
	                                               (Flat[0] == '"' && Flat[Flat.Len() - 1] == '"'));
	return bNeedsQuotes ? FString("\"") + Flat + "\"" : Flat;
}

FIniFile Parse(const FString& Text)
{
	FIniFile File;
	TArray<FString> Lines;
	// Split on '\n' keeping empty lines; a '\r' before it belongs to the line ending.
	int32 Start = 0;
	// Runs one step past the last character so that a final line without '\n' is kept. "a\nb"
	// gives a and b; "a\n" gives only a, because the empty rest after the last break is dropped.
	for (int32 i = 0; i <= Text.Len(); ++i)
	{
		if (i == Text.Len() || Text[i] == '\n')
		{
			FString Line = Text.Mid(Start, i - Start);
			if (!Line.IsEmpty() && Line[Line.Len() - 1] == '\r') Line = Line.LeftChop(1);
			if (i < Text.Len() || !Line.IsEmpty()) Lines.Add(Line);
			Start = i + 1;
		}
	}
	for (const FString& Line : Lines)
	{
		const FString Trimmed = Line.TrimStartAndEnd();
		if (Trimmed.Len() >= 2 && Trimmed[0] == '[' && Trimmed[Trimmed.Len() - 1] == ']')
		{
			FIniSection& Section = File.Sections.emplace_back();
			Section.Name = Trimmed.Mid(1, Trimmed.Len() - 2).TrimStartAndEnd();
			Section.Header = Line;
			continue;
		}
		FIniLine Entry;
		Entry.Text = Line;
		int32 Equals = INDEX_NONE;
		// FindChar must come before Trimmed[0]: once it has found '=', the line cannot be empty.
		// It finds the first '=', so A=b=c has the key A and the value b=c.
		if (!File.Sections.empty() && Trimmed.FindChar('=', Equals) && Trimmed[0] != ';' && Trimmed[0] != '#')
		{
			Entry.Key = Trimmed.Left(Equals).TrimStartAndEnd();
			const TCHAR First = Entry.Key.IsEmpty() ? '\0' : Entry.Key[0];
			Entry.bEntry = First != '\0' && First != '+' && First != '-' && First != '.' && First != '!';
			if (Entry.bEntry) Entry.Value = UnquoteValue(Trimmed.Mid(Equals + 1));
		}
		if (File.Sections.empty()) File.Preamble.push_back(Line);
		else File.Sections.back().Lines.push_back(std::move(Entry));
	}
	return File;
}

FString Serialise(const FIniFile& File)
{
	std::string Out;
	auto Emit = [&Out](const FString& Line)
	{
		Out += Line.ToStdString();
		Out += '\n';
	};
	for (const FString& Line : File.Preamble) Emit(Line);
	for (const FIniSection& Section : File.Sections)
	{
		Emit(Section.Header.IsEmpty() ? FString("[") + Section.Name + "]" : Section.Header);
		// Text is tested only for entries: a blank line also has empty Text but must come out as
		// an empty line.
		for (const FIniLine& Line : Section.Lines)
			Emit(!Line.bEntry || !Line.Text.IsEmpty() ? Line.Text : Line.Key + "=" + QuoteValue(Line.Value));
	}
	return FString(std::move(Out));
}

// The first entry of that key in any block of that section (a section may appear twice).
FIniLine* FindEntry(FIniFile& File, const FString& Section, const FString& Key)
{
	// The pointer returned leads into the section's vector and holds only until lines or sections
	// are added.
	for (FIniSection& S : File.Sections)
	{
		if (S.Name != Section) continue;
		for (FIniLine& Line : S.Lines)
			if (Line.bEntry && Line.Key == Key) return &Line;
	}
	return nullptr;
}

bool HasLineBreak(const TCHAR* Text)
{
	for (; *Text; ++Text)
		if (*Text == '\n' || *Text == '\r') return true;
	return false;
}

// Without a precision, std::to_chars gives the shortest text that reads back as the same T, so the
// type matters: 0.1f gives 0.1 as a float but 0.10000000149011612 as a double. It writes no
// terminating zero, hence the string built up to the end pointer.
template <typename T>
FString ShortestText(T Value)
{
	char Buffer[64];
	const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
	return FString(std::string(Buffer, Result.ptr));
}

// Other text goes through Atoi, so 2 is true, while 0, False and words that are not numbers are
// false.
bool TextToBool(const FString& Text)
{
	if (Text == "True" || Text == "Yes" || Text == "On") return true;
	return FCString::Atoi(*Text) != 0;
}
}

struct FConfigCacheIni::FImpl
{
	std::unordered_map<std::string, FIniFile> Files; // keyed by the exact file name

	// A file that cannot be loaded is cached as empty and not tried again until Flush removes it.
	// It is not dirty, so reading alone creates no file. The reference stays good when other files
	// are added, as std::unordered_map does not move its elements.
	FIniFile& Use(const FString& Filename)
	{
		auto Found = Files.find(Filename.ToStdString());
		if (Found != Files.end()) return Found->second;
		FString Text;
		FIniFile File;
		if (FFileHelper::LoadFileToString(Text, *Filename)) File = Parse(Text);
		return Files.emplace(Filename.ToStdString(), std::move(File)).first->second;
	}

	void Set(const TCHAR* Section, const TCHAR* Key, const FString& Value, const FString& Filename)
	{
		if (!Section || !Key || !*Key || Filename.IsEmpty()) return;
		const FString SectionName = FString(Section).TrimStartAndEnd();
		const FString KeyName = FString(Key).TrimStartAndEnd();
		int32 Unused = 0;
		if (HasLineBreak(Section) || SectionName.FindChar(']', Unused) || HasLineBreak(Key) || KeyName.IsEmpty() ||
		    KeyName.FindChar('=', Unused))
			return;
		FIniFile& File = Use(Filename);
		if (FIniLine* Existing = FindEntry(File, SectionName, KeyName))
		{
			// Case counts here, unlike in the == used for names, so going from true to True is a
			// change to be written.
			if (Existing->Value.Equals(Value, ESearchCase::CaseSensitive)) return;
			Existing->Value = Value;
			// Serialise prefers Text, so the old line would be written again if this stayed.
			Existing->Text.Reset();
			File.bDirty = true;
			return;
		}
		FIniSection* Target = nullptr;
		for (FIniSection& S : File.Sections)
			if (S.Name == SectionName) Target = &S; // the last block of that name gets new keys
		if (!Target)
		{
			const bool bNeedGap = !File.Sections.empty() ? (File.Sections.back().Lines.empty() || !IsBlank(File.Sections.back().Lines.back().Text))
			                                             : (!File.Preamble.empty() && !IsBlank(File.Preamble.back()));
			if (bNeedGap)
			{
				if (File.Sections.empty()) File.Preamble.push_back(FString());
				else File.Sections.back().Lines.push_back(FIniLine());
			}
			Target = &File.Sections.emplace_back();
			Target->Name = SectionName;
		}
		// Steps back over trailing blank lines: with A=1 and two blank lines, At goes from 3 to 1
		// and the new key lands right below A=1. The bEntry test is needed because a key set
		// earlier has empty Text and would pass for blank.
		size_t At = Target->Lines.size();
		while (At > 0 && !Target->Lines[At - 1].bEntry && IsBlank(Target->Lines[At - 1].Text)) --At;
		FIniLine Entry;
		Entry.bEntry = true;
		Entry.Key = KeyName;
		Entry.Value = Value;
		Target->Lines.insert(Target->Lines.begin() + static_cast<std::ptrdiff_t>(At), std::move(Entry));
		File.bDirty = true;
	}

	static bool Write(const FString& Filename, FIniFile& File)
	{
		if (!File.bDirty) return true;
		const FString Folder = FPaths::GetPath(Filename);
		// SaveStringToFile does not create folders, so this has to come first. A bare file name
		// has no folder to make.
		if (!Folder.IsEmpty() && !IFileManager::Get().MakeDirectory(*Folder, true)) return false;
		if (!FFileHelper::SaveStringToFile(Serialise(File), *Filename)) return false;
		File.bDirty = false;
		return true;
	}
};

FConfigCacheIni::FConfigCacheIni() : Impl(std::make_unique<FImpl>()) {}

// Defined here because unique_ptr needs the complete FImpl to delete it. It writes nothing itself,
// so TearDownConfigSystem flushes first.
FConfigCacheIni::~FConfigCacheIni() = default;

void FConfigCacheIni::InitializeConfigSystem()
{
	TearDownConfigSystem();
	const FString Folder = FPaths::GeneratedConfigDir() / PlatformConfigDirName();
	GEngineIni = Folder / "Engine.ini";
	GGameIni = Folder / "Game.ini";
	GGameUserSettingsIni = Folder / "GameUserSettings.ini";
	GConfig = new FConfigCacheIni;
}

void FConfigCacheIni::TearDownConfigSystem()
{
	if (!GConfig) return;
	GConfig->Flush(true);
	delete GConfig;
	GConfig = nullptr;
}

// Value is left alone when the answer is false, so a caller can preset a default; the typed
// getters keep to this too.
bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename)
{
	if (!Section || !Key || Filename.IsEmpty()) return false;
	std::lock_guard<std::mutex> Guard(Lock);
	const FIniLine* Entry = FindEntry(Impl->Use(Filename), FString(Section).TrimStartAndEnd(), FString(Key).TrimStartAndEnd());
	if (!Entry) return false;
	Value = Entry->Value;
	return true;
}

bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename)) return false;
	Value = TextToBool(Text);
	return true;
}

bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename)) return false;
	// Text that is not a number reads as 0 and the answer is still true, since the key exists.
	Value = FCString::Atoi(*Text);
	return true;
}

bool FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename)) return false;
	Value = FCString::Atof(*Text);
	return true;
}

bool FConfigCacheIni::GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename)) return false;
	Value = FCString::Atod(*Text);
	return true;
}

void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
	std::lock_guard<std::mutex> Guard(Lock);
	Impl->Set(Section, Key, FString(Value), Filename);
}

void FConfigCacheIni::SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename)
{
	SetString(Section, Key, Value ? TEXT("True") : TEXT("False"), Filename);
}

void FConfigCacheIni::SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename)
{
	SetString(Section, Key, *FString::FromInt(Value), Filename);
}

void FConfigCacheIni::SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename)
{
	SetString(Section, Key, *ShortestText(Value), Filename);
}

void FConfigCacheIni::SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename)
{
	SetString(Section, Key, *ShortestText(Value), Filename);
}

bool FConfigCacheIni::Flush(bool bRemoveFromCache, const FString& Filename)
{
	std::lock_guard<std::mutex> Guard(Lock);
	bool bOk = true;
	if (Filename.IsEmpty())
	{
		// Write stands before && so that one failed file does not keep the others from being
		// written.
		for (auto& [Name, File] : Impl->Files) bOk = FImpl::Write(FString(Name), File) && bOk;
		if (bRemoveFromCache) Impl->Files.clear();
		return bOk;
	}
	auto Found = Impl->Files.find(Filename.ToStdString());
	if (Found == Impl->Files.end()) return true;
	bOk = FImpl::Write(Filename, Found->second);
	if (bRemoveFromCache) Impl->Files.erase(Found);
	return bOk;
}
