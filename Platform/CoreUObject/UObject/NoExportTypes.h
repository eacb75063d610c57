/*
 * Declares reflection mirrors of the math and colour structs, for the header tool's eyes alone.
 * The whole block sits behind an #ifdef, so an ordinary compile takes the real definitions from
 * the core headers and sees nothing here. Because the compiler never compares the two, a change to
 * a member's name or type in the real struct has to be repeated here by hand. FBox and FTransform
 * are built from other mirrors in the block.
 */
#pragma once
// Registration of the engine's own value types (vectors, rotators, colours, ...). The
// declarations below are never compiled: they only tell the header tool which members
// the real types in Core/Math have, so that these types can be reflected members of
// game structures and reach JSON with their field names.
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "NoExportTypes.generated.h"

#ifdef TV_HEADER_TOOL_MIRROR_ONLY
// Components are doubles, so the three take 24 bytes against 12 for FVector3f. The two are
// separate reflected types, and a property must name the one whose width its C++ member really
// has.
USTRUCT(noexport, BlueprintType)
struct FVector
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double X;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double Y;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double Z;
};

USTRUCT(noexport, BlueprintType)
struct FVector3f
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float X;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Y;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Z;
};

USTRUCT(noexport, BlueprintType)
struct FVector2D
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double X;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double Y;
};

USTRUCT(noexport, BlueprintType)
struct FVector2f
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float X;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Y;
};

USTRUCT(noexport, BlueprintType)
struct FVector4
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double X;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double Y;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double Z;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double W;
};

USTRUCT(noexport, BlueprintType)
struct FVector4f
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float X;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Y;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Z;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float W;
};

// Three angles, not a quaternion: FTransform below holds its rotation as FQuat, so the two are not
// interchangeable as members.
USTRUCT(noexport, BlueprintType)
struct FRotator
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double Pitch;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double Yaw;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double Roll;
};

USTRUCT(noexport, BlueprintType)
struct FQuat
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double X;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double Y;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double Z;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) double W;
};

// The bytes are listed as B, G, R, A, while FLinearColor lists its floats as R, G, B, A. Go by
// member name when moving values between them, since position 0 is blue here and red there.
USTRUCT(noexport, BlueprintType)
struct FColor
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite) uint8 B;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) uint8 G;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) uint8 R;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) uint8 A;
};

USTRUCT(noexport, BlueprintType)
struct FLinearColor
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float R;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float G;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float B;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float A;
};

USTRUCT(noexport, BlueprintType)
struct FBox
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FVector Min;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FVector Max;
	// A bare UPROPERTY makes the member reflected but gives it neither edit nor Blueprint access,
	// unlike Min and Max. It is a uint8, so reflection sees a number and not a bool.
	UPROPERTY() uint8 IsValid;
};

USTRUCT(noexport, BlueprintType)
struct FIntPoint
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 X;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Y;
};

USTRUCT(noexport, BlueprintType)
struct FIntVector
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 X;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Y;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Z;
};

// Nested members: Rotation is reflected through FQuat and the other two through FVector, so a
// change to either mirror also changes what is described here.
USTRUCT(noexport, BlueprintType)
struct FTransform
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FQuat Rotation;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FVector Translation;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FVector Scale3D;
};
#endif
