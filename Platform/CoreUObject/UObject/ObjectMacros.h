/*
 * Supplies the vocabulary of the reflection system: marker macros, the macro that pulls in a
 * class's generated body, and the bit flags for objects, classes, properties, functions and
 * packages. Flags are combined with bitwise operators, and most of the enums get overloads here so
 * that the result keeps its enum type. Property flags are plain 64-bit integers and need no
 * overloads.
 */
#pragma once
#include "CoreTypes.h"

// Reflection markers. They expand to nothing for the compiler; the header tool reads
// them and writes each header's registration into Foo.generated.h and Foo.gen.cpp.
#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UPARAM(...)
#define UMETA(...)
#define UDELEGATE(...)
#define UINTERFACE(...)

#define TV_PASTE_INNER(A, B, C, D) A##B##C##D
#define TV_PASTE(A, B, C, D) TV_PASTE_INNER(A, B, C, D)
// The generated header defines CURRENT_FILE_ID and one body macro per GENERATED_BODY line.
#define GENERATED_BODY(...) TV_PASTE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
// Arguments are dropped, and __LINE__ still gives the line where this older spelling is used, so
// both forms resolve to the same kind of name.
#define GENERATED_UCLASS_BODY(...) GENERATED_BODY()
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()

// Each value but RF_NoFlags is one bit. The list is not in numeric order, with bits 15 and 16
// after bit 17, so look through all of it before giving a new flag a bit.
enum EObjectFlags : uint32
{
	RF_NoFlags = 0,
	RF_Public = 1u << 0,
	RF_Standalone = 1u << 1,
	RF_Transactional = 1u << 3,
	RF_ClassDefaultObject = 1u << 4,
	RF_ArchetypeObject = 1u << 5,
	RF_Transient = 1u << 6,
	RF_MarkAsRootSet = 1u << 7,
	RF_DefaultSubObject = 1u << 17,
	RF_BeginDestroyed = 1u << 15,
	RF_FinishDestroyed = 1u << 16,
};
constexpr EObjectFlags operator|(EObjectFlags A, EObjectFlags B) { return EObjectFlags(uint32(A) | uint32(B)); }
constexpr EObjectFlags operator&(EObjectFlags A, EObjectFlags B) { return EObjectFlags(uint32(A) & uint32(B)); }
// Also sets bits that no flag uses, so the result is meant as a mask for &. Clearing
// RF_MarkAsRootSet (0x80) from 0x90 leaves 0x10, which is RF_ClassDefaultObject.
constexpr EObjectFlags operator~(EObjectFlags A) { return EObjectFlags(~uint32(A)); }

enum EClassFlags : uint32
{
	CLASS_None = 0,
	// Not part of CLASS_Inherit below, so a class derived from an abstract one does not become
	// abstract through that mask.
	CLASS_Abstract = 0x00000001u,
	CLASS_DefaultConfig = 0x00000002u,
	CLASS_Config = 0x00000004u,
	CLASS_Transient = 0x00000008u,
	CLASS_Native = 0x00000080u,
	CLASS_NotPlaceable = 0x00000200u,
	CLASS_EditInlineNew = 0x00001000u,
	CLASS_CollapseCategories = 0x00002000u,
	CLASS_Interface = 0x00004000u,
	CLASS_Const = 0x00010000u,
	CLASS_CompiledFromBlueprint = 0x00040000u,
	CLASS_MinimalAPI = 0x00080000u,
	CLASS_RequiredAPI = 0x00100000u,
	CLASS_DefaultToInstanced = 0x00200000u,
	CLASS_HasInstancedReference = 0x00800000u,
	CLASS_Intrinsic = 0x10000000u,
	CLASS_Constructed = 0x20000000u,
};
// There is no ~ overload for class flags: inverting one yields a plain integer, which has to be
// cast back before it can be stored as EClassFlags.
constexpr EClassFlags operator|(EClassFlags A, EClassFlags B) { return EClassFlags(uint32(A) | uint32(B)); }
constexpr EClassFlags operator&(EClassFlags A, EClassFlags B) { return EClassFlags(uint32(A) & uint32(B)); }
// Flags a class takes over from its base.
constexpr uint32 CLASS_Inherit = CLASS_Transient | CLASS_Config | CLASS_DefaultConfig | CLASS_NotPlaceable |
                                 CLASS_Const | CLASS_HasInstancedReference | CLASS_DefaultToInstanced |
                                 CLASS_EditInlineNew;

using EPropertyFlags = uint64;
// These need the full 64 bits. CPF_RepNotify is bit 32 and the access specifiers are bits 52 to
// 54, so passing a value through a uint32 would silently drop them.
constexpr EPropertyFlags CPF_None = 0;
constexpr EPropertyFlags CPF_Edit = 0x0000000000000001ull;
constexpr EPropertyFlags CPF_ConstParm = 0x0000000000000002ull;
constexpr EPropertyFlags CPF_BlueprintVisible = 0x0000000000000004ull;
constexpr EPropertyFlags CPF_ExportObject = 0x0000000000000008ull;
constexpr EPropertyFlags CPF_BlueprintReadOnly = 0x0000000000000010ull;
constexpr EPropertyFlags CPF_Net = 0x0000000000000020ull;
constexpr EPropertyFlags CPF_EditFixedSize = 0x0000000000000040ull;
constexpr EPropertyFlags CPF_Parm = 0x0000000000000080ull;
constexpr EPropertyFlags CPF_OutParm = 0x0000000000000100ull;
constexpr EPropertyFlags CPF_ZeroConstructor = 0x0000000000000200ull;
constexpr EPropertyFlags CPF_ReturnParm = 0x0000000000000400ull;
constexpr EPropertyFlags CPF_DisableEditOnTemplate = 0x0000000000000800ull;
constexpr EPropertyFlags CPF_Transient = 0x0000000000002000ull;
constexpr EPropertyFlags CPF_Config = 0x0000000000004000ull;
constexpr EPropertyFlags CPF_DisableEditOnInstance = 0x0000000000010000ull;
constexpr EPropertyFlags CPF_EditConst = 0x0000000000020000ull;
constexpr EPropertyFlags CPF_InstancedReference = 0x0000000000080000ull;
constexpr EPropertyFlags CPF_SaveGame = 0x0000000001000000ull;
constexpr EPropertyFlags CPF_Interp = 0x0000000002000000ull;
constexpr EPropertyFlags CPF_NoDestructor = 0x0000000004000000ull;
constexpr EPropertyFlags CPF_ReferenceParm = 0x0000000008000000ull;
constexpr EPropertyFlags CPF_BlueprintAssignable = 0x0000000010000000ull;
constexpr EPropertyFlags CPF_RepNotify = 0x0000000100000000ull;
constexpr EPropertyFlags CPF_ContainsInstancedReference = 0x0000000800000000ull;
constexpr EPropertyFlags CPF_NativeAccessSpecifierPublic = 0x0010000000000000ull;
constexpr EPropertyFlags CPF_NativeAccessSpecifierProtected = 0x0020000000000000ull;
constexpr EPropertyFlags CPF_NativeAccessSpecifierPrivate = 0x0040000000000000ull;

// Unscoped with a fixed uint32 base, so a value converts to an integer implicitly, but an integer
// needs a cast to become flags again.
enum EFunctionFlags : uint32
{
	FUNC_None = 0,
	FUNC_Final = 0x00000001u,
	FUNC_BlueprintAuthorityOnly = 0x00000004u,
	FUNC_Net = 0x00000040u,
	FUNC_Exec = 0x00000200u,
	FUNC_Native = 0x00000400u,
	FUNC_Event = 0x00000800u,
	FUNC_Static = 0x00002000u,
	FUNC_MulticastDelegate = 0x00004000u,
	FUNC_Public = 0x00020000u,
	FUNC_Private = 0x00040000u,
	FUNC_Protected = 0x00080000u,
	FUNC_Delegate = 0x00100000u,
	FUNC_HasOutParms = 0x00400000u,
	FUNC_HasDefaults = 0x00800000u,
	FUNC_BlueprintCallable = 0x04000000u,
	FUNC_BlueprintEvent = 0x08000000u,
	FUNC_BlueprintPure = 0x10000000u,
	FUNC_Const = 0x40000000u,
};
constexpr EFunctionFlags operator|(EFunctionFlags A, EFunctionFlags B) { return EFunctionFlags(uint32(A) | uint32(B)); }
constexpr EFunctionFlags operator&(EFunctionFlags A, EFunctionFlags B) { return EFunctionFlags(uint32(A) & uint32(B)); }

// No operators are overloaded for this enum. PKG_CompiledIn | PKG_ContainsScript gives the integer
// 0x00200010, which needs a cast to become EPackageFlags.
enum EPackageFlags : uint32
{
	PKG_None = 0,
	PKG_CompiledIn = 0x00000010u,
	PKG_ContainsScript = 0x00200000u,
};

namespace UE4
{
}
