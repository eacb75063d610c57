#include "Misc/FileHelper.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
	if (Base.empty()) return false;

	static std::atomic<uint32> Counter{0};
	std::string Temp;
	int Fd = -1;
	for (int Attempt = 0; Attempt < 100 && Fd < 0; ++Attempt)
	{
		Temp = Folder + "." + Base + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(Counter++);
		Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		if (Fd < 0 && errno != EEXIST) return false; // e.g. the folder is missing
	}
	if (Fd < 0) return false;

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
