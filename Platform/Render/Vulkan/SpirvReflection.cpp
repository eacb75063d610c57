/*
 * Turns the words of a SPIR-V module into a list of bindable resources, with the members of each
 * uniform block. Reflect works in two passes: the first walks the instructions and files names,
 * decorations, types and variables by id, and the second resolves each variable through its
 * pointer type to a resource. Nothing is resolved in the first pass, so the second can look up any
 * id whatever order the instructions came in. A resource it cannot classify is still listed, as
 * Unsupported.
 */
#include "Vulkan/SpirvReflection.h"

#include <map>

namespace TvSpirv
{
namespace
{
enum : uint32
{
	OpName = 5,
	OpMemberName = 6,
	OpEntryPoint = 15,
	OpTypeInt = 21,
	OpTypeFloat = 22,
	OpTypeVector = 23,
	OpTypeImage = 25,
	OpTypeSampler = 26,
	OpTypeStruct = 30,
	OpTypePointer = 32,
	OpVariable = 59,
	OpDecorate = 71,
	OpMemberDecorate = 72,

	DecorationBlock = 2,
	DecorationBinding = 33,
	DecorationDescriptorSet = 34,
	DecorationOffset = 35,

	StorageUniformConstant = 0,
	StorageUniform = 2,
	StorageStorageBuffer = 12,
};

// Characters are packed four to a word, lowest byte first: 0x6E69616D reads as "main". Reading
// stops at the first zero byte or at End, so a string without a terminator stays within its
// instruction.
FString ReadString(const TArray<uint32>& W, size_t Start, size_t End)
{
	std::string S;
	for (size_t i = Start; i < End; ++i)
		for (int b = 0; b < 4; ++b)
		{
			const char C = static_cast<char>((W[static_cast<int32>(i)] >> (8 * b)) & 0xff);
			if (C == 0) return FString(S);
			S += C;
		}
	return FString(S);
}

// A type instruction as recorded; what each operand means depends on Op. For a vector they are the
// component type and count, for a pointer the storage class and pointee.
struct FType
{
	uint32 Op = 0;
	TArray<uint32> Operands; // after the result id
};
}

// Resources are appended to Out, and EntryPoint is set only while empty, so the first entry point
// wins. A truncated module can leave EntryPoint filled although the result is false.
bool Reflect(const TArray<uint32>& Words, FModule& Out, FString& OutError)
{
	if (Words.Num() < 5 || Words[0] != 0x07230203u)
	{
		OutError = TEXT("not a SPIR-V module");
		return false;
	}
	std::map<uint32, FString> Names;
	std::map<std::pair<uint32, uint32>, FString> MemberNames;
	std::map<std::pair<uint32, uint32>, uint32> MemberOffsets;
	std::map<uint32, uint32> Bindings, Sets;
	std::map<uint32, bool> Blocks;
	std::map<uint32, FType> Types;
	struct FVar
	{
		uint32 Id, PointerType, Storage;
	};
	TArray<FVar> Vars;

	// The first five words are the module header; instructions start after it.
	size_t i = 5;
	const size_t N = static_cast<size_t>(Words.Num());
	while (i < N)
	{
		const uint32 First = Words[static_cast<int32>(i)];
		// The high half is the instruction's length in words, this one included, and the low half
		// its opcode: 0x0004003B is a four-word OpVariable (59). A zero length would keep the loop
		// from advancing, so it is rejected with lengths that run past the end.
		const uint32 Count = First >> 16;
		const uint32 Op = First & 0xffff;
		if (Count == 0 || i + Count > N)
		{
			OutError = TEXT("truncated SPIR-V module");
			return false;
		}
		auto W = [&](size_t k) { return Words[static_cast<int32>(i + k)]; };
		switch (Op)
		{
		case OpName: Names[W(1)] = ReadString(Words, i + 2, i + Count); break;
		case OpMemberName: MemberNames[{W(1), W(2)}] = ReadString(Words, i + 3, i + Count); break;
		case OpEntryPoint:
			if (Out.EntryPoint.IsEmpty()) Out.EntryPoint = ReadString(Words, i + 3, i + Count);
			break;
		case OpDecorate:
			if (Count >= 3)
			{
				if (W(2) == DecorationBinding && Count >= 4) Bindings[W(1)] = W(3);
				else if (W(2) == DecorationDescriptorSet && Count >= 4) Sets[W(1)] = W(3);
				else if (W(2) == DecorationBlock) Blocks[W(1)] = true;
			}
			break;
		case OpMemberDecorate:
			if (Count >= 5 && W(3) == DecorationOffset) MemberOffsets[{W(1), W(2)}] = W(4);
			break;
		case OpTypeInt:
		case OpTypeFloat:
		case OpTypeVector:
		case OpTypeImage:
		case OpTypeSampler:
		case OpTypeStruct:
		case OpTypePointer:
		{
			FType T;
			T.Op = Op;
			for (size_t k = 2; k < Count; ++k) T.Operands.Add(W(k));
			Types[W(1)] = T;
			break;
		}
		case OpVariable:
			// The instruction holds the pointer type before the variable's own id, so the first
			// two words are swapped to fit FVar.
			if (Count >= 4) Vars.Add({W(2), W(1), W(3)});
			break;
		default: break;
		}
		i += Count;
	}

	// Resolves a member type to its scalar and component count. A vector is followed one step to
	// its component type, so a vector of four 32-bit floats gives Float and 4.
	auto Scalar = [&](uint32 TypeId, uint32& OutComponents) {
		OutComponents = 1;
		auto It = Types.find(TypeId);
		if (It == Types.end()) return EScalarType::Other;
		if (It->second.Op == OpTypeVector && It->second.Operands.Num() >= 2)
		{
			OutComponents = It->second.Operands[1];
			It = Types.find(It->second.Operands[0]);
			if (It == Types.end()) return EScalarType::Other;
		}
		if (It->second.Op == OpTypeFloat && It->second.Operands.Num() >= 1 && It->second.Operands[0] == 32)
			return EScalarType::Float;
		if (It->second.Op == OpTypeInt && It->second.Operands.Num() >= 2 && It->second.Operands[0] == 32)
			return It->second.Operands[1] ? EScalarType::Int : EScalarType::UInt;
		// A recorded type that is no 32-bit number, such as a nested structure or a 16-bit float,
		// reports no components.
		OutComponents = 0;
		return EScalarType::Other;
	};

	for (const FVar& V : Vars)
	{
		// Variables in other storage classes, such as stage inputs and outputs, take no descriptor
		// and are skipped.
		if (V.Storage != StorageUniformConstant && V.Storage != StorageUniform && V.Storage != StorageStorageBuffer)
			continue;
		auto Ptr = Types.find(V.PointerType);
		if (Ptr == Types.end() || Ptr->second.Op != OpTypePointer || Ptr->second.Operands.Num() < 2) continue;
		const uint32 Pointee = Ptr->second.Operands[1];
		auto T = Types.find(Pointee);
		FResource R;
		R.Name = Names.count(V.Id) ? Names[V.Id] : FString();
		R.Set = Sets.count(V.Id) ? Sets[V.Id] : 0;
		R.Binding = Bindings.count(V.Id) ? Bindings[V.Id] : 0;
		if (T == Types.end())
			R.Kind = EResourceKind::Unsupported;
		else if (T->second.Op == OpTypeImage && T->second.Operands.Num() >= 7)
		{
			// Operand 5 tells how the image is used: 2 means storage without a sampler. Operand 6
			// is the format and operand 1 the dimension, where 1 is 2D.
			const uint32 Sampled = T->second.Operands[5];
			R.Kind = Sampled == 2 ? EResourceKind::StorageImage : EResourceKind::SampledImage;
			R.ImageFormat = T->second.Operands[6];
			if (T->second.Operands[1] != 1) R.Kind = EResourceKind::Unsupported; // not 2D
		}
		else if (T->second.Op == OpTypeSampler)
			R.Kind = EResourceKind::Sampler;
		else if (T->second.Op == OpTypeStruct && V.Storage == StorageUniform && Blocks.count(Pointee))
		{
			R.Kind = EResourceKind::UniformBlock;
			// A block variable may be unnamed while its structure type has a name, so that one is
			// used instead.
			if (R.Name.IsEmpty() && Names.count(Pointee)) R.Name = Names[Pointee];
			for (int32 m = 0; m < T->second.Operands.Num(); ++m)
			{
				FBlockMember M;
				const uint32 Key = static_cast<uint32>(m);
				M.Name = MemberNames.count({Pointee, Key}) ? MemberNames[{Pointee, Key}] : FString();
				M.Offset = MemberOffsets.count({Pointee, Key}) ? MemberOffsets[{Pointee, Key}] : 0;
				M.Type = Scalar(T->second.Operands[m], M.NumComponents);
				R.Members.Add(M);
			}
		}
		else
			R.Kind = EResourceKind::Unsupported;
		Out.Resources.Add(R);
	}
	return true;
}
}
