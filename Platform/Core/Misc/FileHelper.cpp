#include "Misc/FileHelper.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
bool ReadWholeFile(const TCHAR* Filename, std::string& Out)
{
	if (!Filename || !*Filename) return false;
	const int Fd = ::open(Filename, O_RDONLY | O_CLOEXEC);
	if (Fd < 0) return false;
	struct stat Info{};
	if (::fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode))
	{
		::close(Fd);
		return false;
	}
	std::string Bytes;
	Bytes.reserve(static_cast<size_t>(Info.st_size));
	char Chunk[65536];
	for (;;)
	{
		const ssize_t Got = ::read(Fd, Chunk, sizeof(Chunk));
		if (Got < 0 && errno == EINTR) continue;
		if (Got < 0)
		{
			::close(Fd);
			return false;
		}
		if (Got == 0) break;
		Bytes.append(Chunk, static_cast<size_t>(Got));
	}
	::close(Fd);
	Out = std::move(Bytes);
	return true;
}

void AppendUtf8(std::string& Out, uint32 Code)
{
	if (Code < 0x80) Out += static_cast<char>(Code);
	else if (Code < 0x800)
	{
		Out += static_cast<char>(0xC0 | (Code >> 6));
		Out += static_cast<char>(0x80 | (Code & 0x3F));
	}
	else if (Code < 0x10000)
	{
		Out += static_cast<char>(0xE0 | (Code >> 12));
		Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
		Out += static_cast<char>(0x80 | (Code & 0x3F));
	}
	else
	{
		Out += static_cast<char>(0xF0 | (Code >> 18));
		Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
		Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
		Out += static_cast<char>(0x80 | (Code & 0x3F));
	}
}

std::string Utf16ToUtf8(const uint8* Data, size_t Size, bool bBigEndian)
{
	constexpr uint32 Replacement = 0xFFFD;
	const size_t Units = Size / 2; // an odd last byte is not a character
	auto UnitAt = [&](size_t i) -> uint32
	{
		const uint8 A = Data[2 * i], B = Data[2 * i + 1];
		return bBigEndian ? (uint32(A) << 8 | B) : (uint32(B) << 8 | A);
	};
	std::string Out;
	Out.reserve(Units);
	for (size_t i = 0; i < Units; ++i)
	{
		const uint32 Unit = UnitAt(i);
		if (Unit >= 0xD800 && Unit < 0xDC00 && i + 1 < Units)
		{
			const uint32 Low = UnitAt(i + 1);
			if (Low >= 0xDC00 && Low < 0xE000)
			{
				AppendUtf8(Out, 0x10000 + ((Unit - 0xD800) << 10) + (Low - 0xDC00));
				++i;
				continue;
			}
		}
		AppendUtf8(Out, (Unit >= 0xD800 && Unit < 0xE000) ? Replacement : Unit);
	}
	return Out;
}

bool WriteAll(int Fd, const uint8* Data, size_t Size)
{
	while (Size > 0)
	{
		const ssize_t Put = ::write(Fd, Data, Size);
		if (Put < 0 && errno == EINTR) continue;
		if (Put <= 0) return false;
		Data += Put;
		Size -= static_cast<size_t>(Put);
	}
	return true;
}

// Temporary files are "<stem>.tmp-<pid>-<n>" beside the target. The stem is "." and the
// target's name, or for a long name a prefix of it and a hash of the whole, so that the
// temporary name stays within the file-name limit and still belongs to that one target.
constexpr size_t MaxFileName = 255;                  // bytes, as Linux file systems allow
constexpr size_t MaxTempSuffix = 5 + 10 + 1 + 10;   // ".tmp-", a pid, "-", a counter
constexpr size_t MaxStem = MaxFileName - MaxTempSuffix;

std::string TempStem(const std::string& Base)
{
	if (Base.size() + 1 <= MaxStem) return "." + Base;
	uint64 Hash = 1469598103934665603ull; // FNV-1a
	for (const char C : Base) Hash = (Hash ^ static_cast<uint8>(C)) * 1099511628211ull;
	char Hex[17];
	std::snprintf(Hex, sizeof(Hex), "%016llx", static_cast<unsigned long long>(Hash));
	size_t Keep = MaxStem - 1 - 1 - 16;
	while (Keep > 0 && (static_cast<uint8>(Base[Keep]) & 0xC0) == 0x80) --Keep; // whole characters only
	return "." + Base.substr(0, Keep) + "~" + Hex;
}

// The temporary files this process is writing now; any other of ours is left over. Kept
// until exit, since files may be written from static destructors.
struct FWritingNow
{
	std::mutex Lock;
	std::set<std::string> Paths;

	static FWritingNow& Get()
	{
		static FWritingNow* Writing = new FWritingNow;
		return *Writing;
	}
	void Add(const std::string& Path)
	{
		std::lock_guard<std::mutex> Guard(Lock);
		Paths.insert(Path);
	}
	void Remove(const std::string& Path)
	{
		std::lock_guard<std::mutex> Guard(Lock);
		Paths.erase(Path);
	}
	bool Contains(const std::string& Path)
	{
		std::lock_guard<std::mutex> Guard(Lock);
		return Paths.count(Path) != 0;
	}
};

// True for "<Stem>.tmp-<pid>-<n>" with a writer that is gone: another process that no
// longer runs, or this one when it is not writing that file. A writer holds a lock on its
// file as well, which covers a process that shares the folder from another pid namespace.
bool IsStaleTemp(const std::string& Folder, const std::string& Stem, const std::string& Name)
{
	const std::string Mark = Stem + ".tmp-";
	if (Name.size() <= Mark.size() || Name.compare(0, Mark.size(), Mark) != 0) return false;
	const char* Digits = Name.c_str() + Mark.size();
	char* End = nullptr;
	errno = 0;
	const long long Pid = std::strtoll(Digits, &End, 10);
	if (errno != 0 || End == Digits || *End != '-' || Pid <= 0) return false;
	const char* Counter = End + 1;
	if (*Counter == '\0' || std::strspn(Counter, "0123456789") != std::strlen(Counter)) return false;
	const std::string Path = Folder + Name;
	if (Pid == ::getpid())
	{
		if (FWritingNow::Get().Contains(Path)) return false;
	}
	else if (Pid > std::numeric_limits<pid_t>::max() || ::kill(static_cast<pid_t>(Pid), 0) == 0 || errno != ESRCH)
	{
		return false;
	}
	const int Fd = ::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if (Fd < 0) return false;
	struct stat Info{};
	const bool bStale = ::fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) && ::flock(Fd, LOCK_EX | LOCK_NB) == 0;
	::close(Fd);
	return bStale;
}

// Removes what writes of this target that were killed or crashed left behind.
void RemoveStaleTemps(const std::string& Folder, const std::string& Stem)
{
	DIR* Dir = ::opendir(Folder.empty() ? "." : Folder.c_str());
	if (!Dir) return;
	std::vector<std::string> Stale;
	while (const dirent* Entry = ::readdir(Dir))
		if (IsStaleTemp(Folder, Stem, Entry->d_name)) Stale.push_back(Entry->d_name);
	::closedir(Dir);
	for (const std::string& Name : Stale) ::unlink((Folder + Name).c_str());
}

// Writes Prefix then Data to a temporary file beside Filename and renames it over
// Filename. See FileHelper.h for the guarantees.
bool AtomicReplace(const TCHAR* Filename, const uint8* Prefix, size_t PrefixSize, const uint8* Data, size_t Size)
{
	if (!Filename || !*Filename) return false;
	const std::string Target(Filename);
	struct stat TargetInfo{};
	const bool bTargetExists = ::stat(Filename, &TargetInfo) == 0;
	if (bTargetExists && !S_ISREG(TargetInfo.st_mode)) return false; // a folder or device is never replaced

	const size_t Slash = Target.find_last_of('/');
	const std::string Folder = Slash == std::string::npos ? std::string() : Target.substr(0, Slash + 1);
	const std::string Base = Slash == std::string::npos ? Target : Target.substr(Slash + 1);
	if (Base.empty() || Base.size() > MaxFileName) return false;
	const std::string Stem = TempStem(Base);
	// Before writing, so that the space they hold is free for this write.
	RemoveStaleTemps(Folder, Stem);

	static std::atomic<uint32> Counter{0};
	std::string Temp;
	int Fd = -1;
	for (int Attempt = 0; Attempt < 100 && Fd < 0; ++Attempt)
	{
		Temp = Folder + Stem + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(Counter++);
		FWritingNow::Get().Add(Temp); // before the file exists, so no cleaner takes it for a leftover
		Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		if (Fd < 0)
		{
			const int OpenError = errno;
			FWritingNow::Get().Remove(Temp);
			if (OpenError != EEXIST) return false; // e.g. the folder is missing
		}
	}
	if (Fd < 0) return false;
	struct FWritingMark
	{
		const std::string& Path;
		~FWritingMark() { FWritingNow::Get().Remove(Path); }
	} const Writing{Temp};
	::flock(Fd, LOCK_EX | LOCK_NB); // in use, for cleaners that share the folder from another pid namespace

	bool bOk = true;
	if (bTargetExists) bOk = ::fchmod(Fd, TargetInfo.st_mode & 07777) == 0;
	bOk = bOk && WriteAll(Fd, Prefix, PrefixSize) && WriteAll(Fd, Data, Size);
	bOk = bOk && ::fsync(Fd) == 0;
	bOk = (::close(Fd) == 0) && bOk;
	bOk = bOk && ::rename(Temp.c_str(), Filename) == 0;
	if (!bOk)
	{
		::unlink(Temp.c_str());
		return false;
	}
	// Make the rename itself durable; a failure here cannot tear the file any more.
	const int DirFd = ::open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (DirFd >= 0)
	{
		::fsync(DirFd);
		::close(DirFd);
	}
	return true;
}

FString DecodeText(const uint8* Buffer, size_t N)
{
	if (!Buffer || N == 0) return FString();
	if (N >= 3 && Buffer[0] == 0xEF && Buffer[1] == 0xBB && Buffer[2] == 0xBF)
		return FString(std::string(reinterpret_cast<const char*>(Buffer) + 3, N - 3));
	if (N >= 2 && Buffer[0] == 0xFF && Buffer[1] == 0xFE) return FString(Utf16ToUtf8(Buffer + 2, N - 2, false));
	if (N >= 2 && Buffer[0] == 0xFE && Buffer[1] == 0xFF) return FString(Utf16ToUtf8(Buffer + 2, N - 2, true));
	return FString(std::string(reinterpret_cast<const char*>(Buffer), N));
}
}

FString FFileHelper::BufferToString(const uint8* Buffer, int32 Size)
{
	return Size > 0 ? DecodeText(Buffer, static_cast<size_t>(Size)) : FString();
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions /*VerifyFlags*/, uint32 /*ReadFlags*/)
{
	std::string Bytes;
	if (!ReadWholeFile(Filename, Bytes)) return false;
	Result = DecodeText(reinterpret_cast<const uint8*>(Bytes.data()), Bytes.size());
	return true;
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 /*Flags*/)
{
	std::string Bytes;
	if (!ReadWholeFile(Filename, Bytes)) return false;
	Result.assign(Bytes.begin(), Bytes.end());
	return true;
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions,
                                   IFileManager* /*FileManager*/, uint32 /*WriteFlags*/)
{
	static const uint8 Bom[] = {0xEF, 0xBB, 0xBF};
	const bool bBom = EncodingOptions == EEncodingOptions::ForceUTF8;
	const std::string& Bytes = String.ToStdString();
	return AtomicReplace(Filename, Bom, bBom ? sizeof(Bom) : 0, reinterpret_cast<const uint8*>(Bytes.data()), Bytes.size());
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename, IFileManager* /*FileManager*/,
                                  uint32 /*WriteFlags*/)
{
	return AtomicReplace(Filename, nullptr, 0, Array.GetData(), Array.size());
}
