#pragma once
// The query-only collision world: shapes placed in world space, answering line traces
// and sphere sweeps with the first blocking hit. There is no simulation and no movement.
//
// Each world has its own scene (FCollisionScene::ForWorld). It is made on first use from
// the world's level geometry (UWorld::GetLevelGeometry) and is dropped when the world is
// cleaned up or destroyed. Besides its own shapes, a world's scene also answers for the
// primitive components of the world's live actors whose GetCollisionShape is a volume
// (see "Components" below). Tests may also make scenes of their own, without a world.
//
// Shapes:
// - Plane: infinite, one-sided. Stops what comes from the side its normal faces; a
//   trace that starts behind it passes through.
// - Box: half extents, oriented and placed by a transform (the transform's scale
//   multiplies the extents when the shape is made).
// - Sphere: centre and radius.
// - Capsule: along the Z axis of its transform; HalfHeight counts the end caps, as the
//   engine's capsules do (a half height below the radius makes a sphere).
// - Height field: a grid of NumX x NumY heights (world units, indexed X + NumX * Y)
//   with sample (X, Y) at local (X * SpacingX, Y * SpacingY, Height) from the
//   transform's origin - the layout of a landscape's collision data. Each cell is two
//   one-sided triangles split along the diagonal from sample (X, Y) to (X + 1, Y + 1),
//   facing +Z of the transform; traces from below pass through, as through a landscape.
//   The transform's scale is not used (spacing and heights are already world units).
// Box, sphere and capsule are solids, hit from every side. A sphere sweep that starts
// overlapping one stops at once (time 0, bStartPenetrating); a line trace that starts
// inside one leaves it without a hit.
//
// Every shape may belong to an actor and to one of its primitive components; a shape
// whose owner has been destroyed no longer blocks anything. Each shape blocks or
// ignores each of the 32 collision channels (by default it blocks all of them).
//
// Level geometry (FLevelGeometryDescription) becomes shapes by its Kind:
//   "Plane"       through the transform's location, normal = the transform's +Z axis;
//   "Box"         "ExtentX", "ExtentY", "ExtentZ" (half extents, times the scale);
//   "Sphere"      "Radius" (times the smallest absolute scale), at the location;
//   "Capsule"     "Radius", "HalfHeight", along the transform's Z axis;
//   "HeightField" Columns x Rows heights, "SpacingX" and "SpacingY" (100 when not
//                 given, the engine's default landscape scale), origin at the location.
// Kinds and parameter names are matched ignoring case. OwnerActor names the placed
// actor reported as the hit actor (looked up again on later uses until it exists).
//
// Components: a primitive component of a live actor of the scene's world takes part in
// queries while it is registered, its query collision is enabled, its GetCollisionShape
// is a box, sphere or capsule (already scaled; placed with the component's world
// location and rotation) and its collision profile is not an overlap-only one
// ("NoCollision", "OverlapAll", "OverlapAllDynamic", matched ignoring case). It blocks
// every channel and is reported with its actor and itself; it follows the component as it
// moves. Component hits carry ShapeId INDEX_NONE.
//
// Queries take a channel, an ignore list of actors and a "complex" flag. Simple and
// complex collision are the same shapes here, so the flag changes nothing; it is
// accepted so callers read as they do against the engine.
//
// Game thread only.

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

#include <type_traits>

class AActor;
class UPrimitiveComponent;
class UWorld;
struct FLevelGeometryDescription;

enum class ECollisionSceneShapeType : uint8
{
	Plane,
	Box,
	Sphere,
	Capsule,
	HeightField
};

// Block or ignore, per collision channel (the values of ECollisionChannel, 0 to 31).
struct FCollisionChannelResponses
{
	static constexpr int32 NumChannels = 32;

	uint32 BlockedChannels = 0xFFFFFFFFu;

	// Channels outside 0..31 are never blocked.
	bool Blocks(int32 Channel) const
	{
		return Channel >= 0 && Channel < NumChannels && (BlockedChannels & (1u << Channel)) != 0;
	}
	void SetResponse(int32 Channel, bool bBlock)
	{
		if (Channel < 0 || Channel >= NumChannels) return;
		if (bBlock) BlockedChannels |= (1u << Channel);
		else BlockedChannels &= ~(1u << Channel);
	}
	void SetAll(bool bBlock) { BlockedChannels = bBlock ? 0xFFFFFFFFu : 0u; }

	template <typename EnumType>
		requires std::is_enum_v<EnumType>
	bool Blocks(EnumType Channel) const
	{
		return Blocks(static_cast<int32>(Channel));
	}
	template <typename EnumType>
		requires std::is_enum_v<EnumType>
	void SetResponse(EnumType Channel, bool bBlock)
	{
		SetResponse(static_cast<int32>(Channel), bBlock);
	}
};

struct FCollisionSceneShape
{
	ECollisionSceneShapeType Type = ECollisionSceneShapeType::Sphere;
	// Placement (rotation and translation; the scale is always one once made). For a
	// plane the translation is a point on it.
	FTransform Transform;
	// Plane: the normal, in world space (unit length once made).
	FVector PlaneNormal = FVector(0, 0, 1);
	// Box.
	FVector HalfExtent = FVector::ZeroVector;
	// Sphere and capsule.
	double Radius = 0.0;
	// Capsule: half the length from tip to tip.
	double HalfHeight = 0.0;
	// Height field.
	int32 NumX = 0;
	int32 NumY = 0;
	double SpacingX = 0.0;
	double SpacingY = 0.0;
	TArray<float> Heights;

	TWeakObjectPtr<AActor> Owner;
	TWeakObjectPtr<UPrimitiveComponent> Component;
	FCollisionChannelResponses Responses;

	static FCollisionSceneShape MakePlane(const FVector& Point, const FVector& Normal);
	static FCollisionSceneShape MakeBox(const FVector& HalfExtent, const FTransform& Transform);
	static FCollisionSceneShape MakeSphere(const FVector& Centre, double Radius);
	static FCollisionSceneShape MakeCapsule(const FTransform& Transform, double HalfHeight, double Radius);
	static FCollisionSceneShape MakeHeightField(const FTransform& Transform, int32 NumX, int32 NumY,
	                                            const TArray<float>& Heights, double SpacingX, double SpacingY);

	FCollisionSceneShape& SetOwner(const AActor* InOwner, const UPrimitiveComponent* InComponent = nullptr)
	{
		Owner = InOwner;
		Component = InComponent;
		return *this;
	}
	template <typename ChannelType>
	FCollisionSceneShape& SetResponseToChannel(ChannelType Channel, bool bBlock)
	{
		Responses.SetResponse(Channel, bBlock);
		return *this;
	}

	// False, with the reason, for a shape that cannot be hit sensibly: non-finite
	// numbers, a zero plane normal, negative sizes, or a height field whose sizes,
	// spacing or height count do not fit (it needs at least 2 x 2 samples).
	bool IsValid(FString* OutProblem = nullptr) const;

	// Height of sample (X, Y); 0 outside the grid.
	float GetHeight(int32 X, int32 Y) const;

	// The shape a piece of level geometry describes (see the top of this file), without
	// its owner; false with the reason when the kind is unknown or a number is missing
	// or unusable.
	static bool FromLevelGeometry(const FLevelGeometryDescription& Description, FCollisionSceneShape& OutShape,
	                              FString& OutError);
};

struct FCollisionSceneQuery
{
	// The channel traced (an ECollisionChannel value).
	int32 Channel = 0;
	bool bTraceComplex = false;
	TArray<const AActor*> IgnoredActors;

	FCollisionSceneQuery() = default;
	template <typename ChannelType>
	explicit FCollisionSceneQuery(ChannelType InChannel, bool bInTraceComplex = false)
		: Channel(static_cast<int32>(InChannel)), bTraceComplex(bInTraceComplex)
	{
	}
	void AddIgnoredActor(const AActor* Actor)
	{
		if (Actor) IgnoredActors.AddUnique(Actor);
	}
	void AddIgnoredActors(const TArray<AActor*>& Actors)
	{
		for (const AActor* Actor : Actors) AddIgnoredActor(Actor);
	}
};

// The first blocking hit of a query, in the engine's hit-result terms.
struct FCollisionSceneHit
{
	bool bBlockingHit = false;
	bool bStartPenetrating = false;
	// Fraction of the way from TraceStart to TraceEnd; 1 without a hit.
	double Time = 1.0;
	// From TraceStart to Location.
	double Distance = 0.0;
	// Line traces: the point hit. Sphere sweeps: the sphere's centre when it touches.
	FVector Location = FVector::ZeroVector;
	// The point of the shape that was touched.
	FVector ImpactPoint = FVector::ZeroVector;
	// Line traces: the surface normal. Sphere sweeps: from ImpactPoint toward Location.
	FVector Normal = FVector::ZeroVector;
	// The hit shape's surface normal at ImpactPoint.
	FVector ImpactNormal = FVector::ZeroVector;
	FVector TraceStart = FVector::ZeroVector;
	FVector TraceEnd = FVector::ZeroVector;
	// Height fields: the triangle, 2 * (X + (NumX - 1) * Y) for the cell's first triangle
	// and one more for its second. Other shapes: INDEX_NONE.
	int32 FaceIndex = INDEX_NONE;
	int32 ShapeId = INDEX_NONE;
	TWeakObjectPtr<AActor> Actor;
	TWeakObjectPtr<UPrimitiveComponent> Component;
};

class FCollisionScene
{
public:
	FCollisionScene() = default;
	FCollisionScene(const FCollisionScene&) = delete;
	FCollisionScene& operator=(const FCollisionScene&) = delete;

	// The scene of a world, made on first use with the world's level geometry. Scenes of
	// worlds that have been destroyed are dropped on the way. A null world gets a scratch
	// scene that is emptied every time it is handed out, so nothing can be left in it.
	static FCollisionScene& ForWorld(const UWorld* World);
	// The scene of a world if it has one.
	static FCollisionScene* FindForWorld(const UWorld* World);
	// Drops a world's scene (world teardown); references to it become invalid.
	static void ReleaseWorld(const UWorld* World);

	// The new shape's id (0 or more, never reused within the scene), or INDEX_NONE with a
	// warning in the log when the shape is not valid.
	int32 AddShape(const FCollisionSceneShape& Shape);
	// Puts a new shape in place of an existing one (same id). False for an unknown id or
	// an invalid shape.
	bool ReplaceShape(int32 ShapeId, const FCollisionSceneShape& Shape);
	bool RemoveShape(int32 ShapeId);
	// Removes every shape of the actor (or of the component); answers how many went.
	int32 RemoveShapesOf(const AActor* Actor);
	int32 RemoveShapesOfComponent(const UPrimitiveComponent* Component);
	const FCollisionSceneShape* FindShape(int32 ShapeId) const;
	int32 Num() const { return Entries.Num(); }
	void Clear() { Entries.Empty(); }

	// Adds the shapes of level geometry; owners are looked up by name in the scene's
	// world. Bad entries are skipped with a warning naming them. Answers how many were
	// added.
	int32 AddLevelGeometry(const TArray<FLevelGeometryDescription>& Geometry);

	// The world whose components this scene also answers for (set by ForWorld).
	const UWorld* GetWorld() const;

	// The first blocking hit along Start to End: true and OutHit filled, or false with
	// OutHit reset (no blocking hit, Time 1, only TraceStart and TraceEnd set). Shapes
	// that ignore the query's channel, shapes of ignored actors and shapes of destroyed
	// owners are skipped. Of shapes hit at the same time the one added first wins. A
	// trace of no length, or with a non-finite end, hits nothing.
	bool LineTraceSingle(const FVector& Start, const FVector& End, const FCollisionSceneQuery& Query,
	                     FCollisionSceneHit& OutHit) const;
	// The same for a sphere of the given radius moving from Start to End. A radius of 0
	// (or less) is a line trace. A sweep of no length reports only a sphere that starts
	// overlapping something.
	bool SweepSphereSingle(const FVector& Start, const FVector& End, double Radius,
	                       const FCollisionSceneQuery& Query, FCollisionSceneHit& OutHit) const;

private:
	struct FEntry
	{
		int32 Id = INDEX_NONE;
		FCollisionSceneShape Shape;
		// A level owner not found yet.
		FName PendingOwnerName;
	};

	bool Sweep(const FVector& Start, const FVector& End, double Radius, const FCollisionSceneQuery& Query,
	           FCollisionSceneHit& OutHit) const;
	void ResolvePendingOwners();

	TArray<FEntry> Entries;
	int32 NextId = 0;
	TWeakObjectPtr<UWorld> World;
	bool bHasWorld = false;
};
