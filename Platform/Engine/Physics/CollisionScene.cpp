/*
 * Keeps a list of placed shapes per world and finds the first blocking contact of a moving point
 * or sphere. Shapes enter Entries through AddShape or ReplaceShape, which check them with IsValid;
 * the sweep code relies on that check for its divisions and grid indices. ForWorld finds or builds
 * a scene in the list held by WorldScenes, and world clean-up or a later call takes it out again.
 * Both public queries end in Sweep, which tries the entries first and then the components of live
 * actors, passing the best time so far as the limit for each next try.
 */
#include "Physics/CollisionScene.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/LevelDescription.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Physics/CollisionSweep.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogCollision, Log, All);

namespace
{
using TvCollision::FSweepContact;

// Relies on ContainsNaN counting infinities as well as NaN, so that one test covers both.
bool IsFiniteVector(const FVector& V)
{
	return !V.ContainsNaN();
}

bool IsFiniteTransform(const FTransform& T)
{
	return !T.Rotation.ContainsNaN() && !T.Translation.ContainsNaN() && !T.Scale3D.ContainsNaN();
}

// Rotation and translation only.
FTransform WithoutScale(const FTransform& T)
{
	// The Make functions fold the scale into sizes and keep this rigid transform. SweepShape
	// depends on that: with unit scale, a radius and a contact time mean the same in local and
	// world space.
	return FTransform(T.Rotation.GetNormalized(), T.Translation);
}

// Owners are compared by identity, as objects.
const UObject* AsObject(const AActor* Actor)
{
	return Actor;
}

// Works in the field's local space. It walks the rows the path can touch, cuts the path to each
// row's band, and tests just the columns covered there, so a long diagonal sweep does not visit
// its whole bounding rectangle. Needs at least 2 x 2 samples and positive spacing.
bool SweepHeightField(const FCollisionSceneShape& Shape, const FVector& Start, const FVector& Delta, double Radius,
                      double MaxTime, FSweepContact& OutContact, int32& OutFace)
{
	const int32 CellsX = Shape.NumX - 1;
	const int32 CellsY = Shape.NumY - 1;
	const double DX = Shape.SpacingX;
	const double DY = Shape.SpacingY;
	const auto CellIndex = [](double Coordinate, double Spacing, int32 Cells) {
		// Clamping puts coordinates beyond the grid into the edge cells. With 4 cells of 100, -30
		// gives floor -1 and becomes 0, while 400 gives 4 and becomes 3.
		return static_cast<int32>(FMath::Clamp(std::floor(Coordinate / Spacing), 0.0, static_cast<double>(Cells - 1)));
	};
	const auto Sample = [&Shape, DX, DY](int32 X, int32 Y) {
		return FVector(X * DX, Y * DY, static_cast<double>(Shape.Heights[X + Shape.NumX * Y]));
	};

	const double MinY = FMath::Min(Start.Y, Start.Y + Delta.Y) - Radius;
	const double MaxY = FMath::Max(Start.Y, Start.Y + Delta.Y) + Radius;
	// Needed because CellIndex clamps: a path wholly beside the grid would otherwise be tested
	// against an edge row. The X test inside the loop does the same for columns.
	if (MaxY < 0.0 || MinY > CellsY * DY)
	{
		return false;
	}

	bool bHit = false;
	// Shrinks with each accepted contact and is handed on as the time limit, so the order in which
	// cells are visited does not decide which contact is kept.
	double Best = MaxTime;
	const int32 RowLo = CellIndex(MinY, DY, CellsY);
	const int32 RowHi = CellIndex(MaxY, DY, CellsY);
	for (int32 Row = RowLo; Row <= RowHi; ++Row)
	{
		// The part of the path whose Y lies within the row (widened by the radius), and the
		// columns its X covers there.
		const double BandLo = Row * DY - Radius;
		const double BandHi = (Row + 1) * DY + Radius;
		double T0 = 0.0;
		double T1 = 1.0;
		if (Delta.Y != 0.0)
		{
			// Fractions of the path at which Y enters and leaves the band. For row 1, spacing 100,
			// radius 10, Start.Y 0 and Delta.Y 400, the band is 90 to 210 and the fractions are
			// 0.225 and 0.525.
			double TA = (BandLo - Start.Y) / Delta.Y;
			double TB = (BandHi - Start.Y) / Delta.Y;
			// A path running toward -Y meets the high edge first, so the two come out reversed.
			if (TA > TB) std::swap(TA, TB);
			T0 = FMath::Max(T0, TA);
			T1 = FMath::Min(T1, TB);
			if (T0 > T1) continue;
		}
		else if (Start.Y < BandLo || Start.Y > BandHi)
		{
			// With no Y movement there is nothing to divide by: the path is either in the band for
			// its whole length, keeping T0 at 0 and T1 at 1, or outside it throughout.
			continue;
		}
		// Continuing the example with Start.X 0, Delta.X 800 and column spacing 100: X runs from
		// 180 to 420, widened to 170 and 430, which selects columns 1 to 4.
		const double XA = Start.X + Delta.X * T0;
		const double XB = Start.X + Delta.X * T1;
		const double MinX = FMath::Min(XA, XB) - Radius;
		const double MaxX = FMath::Max(XA, XB) + Radius;
		if (MaxX < 0.0 || MinX > CellsX * DX)
		{
			continue;
		}
		const int32 ColLo = CellIndex(MinX, DX, CellsX);
		const int32 ColHi = CellIndex(MaxX, DX, CellsX);
		for (int32 Col = ColLo; Col <= ColHi; ++Col)
		{
			const FVector P00 = Sample(Col, Row);
			const FVector P10 = Sample(Col + 1, Row);
			const FVector P11 = Sample(Col + 1, Row + 1);
			const FVector P01 = Sample(Col, Row + 1);
			// Counts cells, not samples, so the row stride is CellsX. With 4 cells per row, column
			// 2 of row 1 gives faces 12 and 13.
			const int32 Face = 2 * (Col + CellsX * Row);
			FSweepContact Contact;
			// Both triangles are wound counter-clockwise seen from +Z and share the P00 to P11
			// diagonal. Keep the corner order when editing, as the triangles are one-sided.
			if (TvCollision::SweepAgainstTriangle(Start, Delta, Radius, P00, P10, P11, Best, Contact))
			{
				Best = Contact.Time;
				OutContact = Contact;
				OutFace = Face;
				bHit = true;
			}
			if (TvCollision::SweepAgainstTriangle(Start, Delta, Radius, P00, P11, P01, Best, Contact))
			{
				Best = Contact.Time;
				OutContact = Contact;
				OutFace = Face + 1;
				bHit = true;
			}
		}
	}
	return bHit;
}

// One shape, in world space.
bool SweepShape(const FCollisionSceneShape& Shape, const FVector& Start, const FVector& Delta, double Radius,
                double MaxTime, FSweepContact& OutContact, int32& OutFace)
{
	// Reset up front because the height field is the one case that writes a face.
	OutFace = INDEX_NONE;
	switch (Shape.Type)
	{
	case ECollisionSceneShapeType::Plane:
		return TvCollision::SweepAgainstPlane(Start, Delta, Radius, Shape.Transform.Translation, Shape.PlaneNormal,
		                                      MaxTime, OutContact);
	case ECollisionSceneShapeType::Sphere:
		return TvCollision::SweepAgainstSphere(Start, Delta, Radius, Shape.Transform.Translation, Shape.Radius, MaxTime,
		                                       OutContact);
	case ECollisionSceneShapeType::Capsule:
	{
		// Distance from the centre to each cap's centre. Half height 88 with radius 34 gives 54; a
		// half height below the radius gives 0, so both ends coincide and the capsule acts as a
		// sphere.
		const double Half = FMath::Max(Shape.HalfHeight - Shape.Radius, 0.0);
		const FVector A = Shape.Transform.TransformPosition(FVector(0, 0, -Half));
		const FVector B = Shape.Transform.TransformPosition(FVector(0, 0, Half));
		return TvCollision::SweepAgainstCapsule(Start, Delta, Radius, A, B, Shape.Radius, MaxTime, OutContact);
	}
	case ECollisionSceneShapeType::Box:
	case ECollisionSceneShapeType::HeightField:
	{
		// The box and the grid are axis-aligned in their own space, so the path is moved there
		// instead. The delta goes through the vector form, which leaves out the translation.
		const FVector LocalStart = Shape.Transform.InverseTransformPosition(Start);
		const FVector LocalDelta = Shape.Transform.InverseTransformVector(Delta);
		FSweepContact Local;
		const bool bHit =
			Shape.Type == ECollisionSceneShapeType::Box
				? TvCollision::SweepAgainstBox(LocalStart, LocalDelta, Radius, Shape.HalfExtent, MaxTime, Local)
				: SweepHeightField(Shape, LocalStart, LocalDelta, Radius, MaxTime, Local, OutFace);
		if (!bHit)
		{
			return false;
		}
		OutContact = Local;
		if (!Local.bStartPenetrating)
		{
			// Directions are rotated only, while the impact point is also translated. Time needs
			// no conversion because the transform is rigid.
			OutContact.Normal = Shape.Transform.TransformVectorNoScale(Local.Normal);
			OutContact.ImpactNormal = Shape.Transform.TransformVectorNoScale(Local.ImpactNormal);
			OutContact.ImpactPoint = Shape.Transform.TransformPosition(Local.ImpactPoint);
		}
		else
		{
			// Stated in world terms already: the reversed direction and the start.
			const FVector Back = Delta.SizeSquared() > 0.0 ? (-Delta).GetSafeNormal() : FVector(0, 0, 1);
			// A sweep of no length has no direction to reverse, which is why +Z stands in for it.
			OutContact.Normal = Back;
			OutContact.ImpactNormal = Back;
			OutContact.ImpactPoint = Start;
		}
		return true;
	}
	}
	return false;
}

// The query shape of a primitive component, or false when it takes no part in queries.
bool ComponentShape(const UPrimitiveComponent& Component, FCollisionSceneShape& OutShape)
{
	if (!Component.IsRegistered() || !Component.IsQueryCollisionEnabled())
	{
		return false;
	}
	const FName Profile = Component.GetCollisionProfileName();
	if (Profile == FName(TEXT("NoCollision")) || Profile == FName(TEXT("OverlapAll")) ||
	    Profile == FName(TEXT("OverlapAllDynamic")))
	{
		return false;
	}
	const FCollisionShape Shape = Component.GetCollisionShape();
	// Built without the component's scale because the collision shape already includes it; passing
	// the scale as well would apply it twice.
	const FTransform Placement(Component.GetComponentQuat(), Component.GetComponentLocation());
	switch (Shape.ShapeType)
	{
	case ECollisionShape::Box:
		OutShape = FCollisionSceneShape::MakeBox(Shape.HalfExtent, Placement);
		break;
	case ECollisionShape::Sphere:
		OutShape = FCollisionSceneShape::MakeSphere(Placement.GetLocation(), Shape.Radius);
		break;
	case ECollisionShape::Capsule:
		OutShape = FCollisionSceneShape::MakeCapsule(Placement, Shape.HalfHeight, Shape.Radius);
		break;
	default:
		return false;
	}
	// A component with unusable sizes is left out of the query without a log entry. Responses keep
	// their default, which blocks every channel.
	return OutShape.IsValid();
}

// The scene is held by pointer because it can be neither copied nor moved, and so that references
// given out by ForWorld survive growth of the vector. The weak world pointer does not keep the
// world alive.
struct FWorldScene
{
	TWeakObjectPtr<UWorld> World;
	std::unique_ptr<FCollisionScene> Scene;
};

std::vector<FWorldScene>& WorldScenes()
{
	static std::vector<FWorldScene>* Scenes = new std::vector<FWorldScene>; // lives until exit
	return *Scenes;
}

// Catches worlds that were destroyed without their scene having been released.
void DropDestroyedWorlds()
{
	std::vector<FWorldScene>& Scenes = WorldScenes();
	std::erase_if(Scenes, [](const FWorldScene& Entry) { return !Entry.World.IsValid(); });
}
} // namespace

// ---- shapes ----

FCollisionSceneShape FCollisionSceneShape::MakePlane(const FVector& Point, const FVector& Normal)
{
	// The zero tolerance below lets very short normals through: (0, 0, 0.00001) becomes (0, 0, 1),
	// where the default tolerance would turn it into zero and IsValid would reject it.
	FCollisionSceneShape Shape;
	Shape.Type = ECollisionSceneShapeType::Plane;
	Shape.Transform = FTransform(Point);
	// A zero or non-finite normal stays as given, so IsValid can reject it.
	Shape.PlaneNormal = Normal.SizeSquared() > 0.0 && IsFiniteVector(Normal) ? Normal.GetSafeNormal(0.0) : Normal;
	return Shape;
}

// Absolute scales keep the extents positive under mirroring: an extent of 50 with scale -2 becomes
// 100.
FCollisionSceneShape FCollisionSceneShape::MakeBox(const FVector& HalfExtent, const FTransform& Transform)
{
	FCollisionSceneShape Shape;
	Shape.Type = ECollisionSceneShapeType::Box;
	Shape.Transform = WithoutScale(Transform);
	const FVector Scale = Transform.Scale3D;
	Shape.HalfExtent = FVector(HalfExtent.X * FMath::Abs(Scale.X), HalfExtent.Y * FMath::Abs(Scale.Y),
	                           HalfExtent.Z * FMath::Abs(Scale.Z));
	return Shape;
}

// Takes the radius as final, so a caller with a scaled placement must multiply it in first.
// HalfHeight stays 0, which passes the check that IsValid shares between spheres and capsules.
FCollisionSceneShape FCollisionSceneShape::MakeSphere(const FVector& Centre, double Radius)
{
	FCollisionSceneShape Shape;
	Shape.Type = ECollisionSceneShapeType::Sphere;
	Shape.Transform = FTransform(Centre);
	Shape.Radius = Radius;
	return Shape;
}

FCollisionSceneShape FCollisionSceneShape::MakeCapsule(const FTransform& Transform, double HalfHeight, double Radius)
{
	FCollisionSceneShape Shape;
	Shape.Type = ECollisionSceneShapeType::Capsule;
	Shape.Transform = WithoutScale(Transform);
	// As the engine scales capsules: the radius by the smaller horizontal scale, the
	// half height by the vertical one.
	const FVector Scale = Transform.Scale3D;
	// With scale (2, 1, 3), radius 34 stays 34 and half height 88 becomes 264.
	Shape.Radius = Radius * FMath::Min(FMath::Abs(Scale.X), FMath::Abs(Scale.Y));
	Shape.HalfHeight = HalfHeight * FMath::Abs(Scale.Z);
	return Shape;
}

// Copies the counts and heights as given; whether they agree is tested by IsValid when the shape
// is added.
FCollisionSceneShape FCollisionSceneShape::MakeHeightField(const FTransform& Transform, int32 NumX, int32 NumY,
                                                           const TArray<float>& Heights, double SpacingX,
                                                           double SpacingY)
{
	FCollisionSceneShape Shape;
	Shape.Type = ECollisionSceneShapeType::HeightField;
	Shape.Transform = WithoutScale(Transform);
	Shape.NumX = NumX;
	Shape.NumY = NumY;
	Shape.Heights = Heights;
	Shape.SpacingX = SpacingX;
	Shape.SpacingY = SpacingY;
	return Shape;
}

bool FCollisionSceneShape::IsValid(FString* OutProblem) const
{
	// Writes the reason only on failure, so on success the caller's string keeps whatever it held.
	const auto Fail = [OutProblem](const TCHAR* Problem) {
		if (OutProblem) *OutProblem = Problem;
		return false;
	};
	if (!IsFiniteTransform(Transform))
	{
		return Fail(TEXT("the placement is not finite"));
	}
	switch (Type)
	{
	case ECollisionSceneShapeType::Plane:
		if (!IsFiniteVector(PlaneNormal) || PlaneNormal.SizeSquared() < UE_DOUBLE_SMALL_NUMBER)
		{
			return Fail(TEXT("the plane normal is zero or not finite"));
		}
		return true;
	case ECollisionSceneShapeType::Box:
		if (!IsFiniteVector(HalfExtent) || HalfExtent.X < 0.0 || HalfExtent.Y < 0.0 || HalfExtent.Z < 0.0)
		{
			return Fail(TEXT("the box extent is negative or not finite"));
		}
		return true;
	case ECollisionSceneShapeType::Sphere:
	case ECollisionSceneShapeType::Capsule:
		if (!FMath::IsFinite(Radius) || Radius < 0.0 || !FMath::IsFinite(HalfHeight) || HalfHeight < 0.0)
		{
			return Fail(TEXT("the radius or half height is negative or not finite"));
		}
		return true;
	case ECollisionSceneShapeType::HeightField:
		// Two samples along an axis make one cell. With fewer, the upper bound of the cell clamp
		// in SweepHeightField would be negative.
		if (NumX < 2 || NumY < 2)
		{
			return Fail(TEXT("a height field needs at least 2 x 2 samples"));
		}
		// Multiplied in 64 bits because a grid such as 65536 x 65536 does not fit in 32. Equality
		// with the array size then keeps every sample index within range.
		if (static_cast<int64>(NumX) * NumY != Heights.Num())
		{
			return Fail(TEXT("the number of heights is not NumX * NumY"));
		}
		// Written as a negated comparison so that NaN fails too. The sweep divides by these
		// values.
		if (!(SpacingX > 0.0) || !(SpacingY > 0.0) || !FMath::IsFinite(SpacingX) || !FMath::IsFinite(SpacingY))
		{
			return Fail(TEXT("the sample spacing must be positive and finite"));
		}
		for (const float Height : Heights)
		{
			if (!FMath::IsFinite(Height))
			{
				return Fail(TEXT("a height is not finite"));
			}
		}
		return true;
	}
	return Fail(TEXT("unknown shape type"));
}

float FCollisionSceneShape::GetHeight(int32 X, int32 Y) const
{
	// The last test covers a shape whose Heights array is shorter than its counts claim, as one
	// that has not been through IsValid may be.
	if (X < 0 || Y < 0 || X >= NumX || Y >= NumY || X + NumX * Y >= Heights.Num())
	{
		return 0.0f;
	}
	// Rows are stored one after another: with NumX 5, sample (2, 3) is at index 17.
	return Heights[X + NumX * Y];
}

// OutShape may already be overwritten when this returns false, so callers should use it only on
// success.
bool FCollisionSceneShape::FromLevelGeometry(const FLevelGeometryDescription& Description,
                                             FCollisionSceneShape& OutShape, FString& OutError)
{
	bool bMissing = false;
	FString MissingNames;
	// Reads one parameter and notes each missing required name instead of stopping, so that a box
	// lacking ExtentY and ExtentZ gets one message naming both.
	const auto Number = [&Description, &bMissing, &MissingNames](const TCHAR* Name, double Default, bool bRequired) {
		if (const double* Value = Description.Parameters.Find(FName(Name)))
		{
			return *Value;
		}
		if (bRequired)
		{
			bMissing = true;
			MissingNames += MissingNames.IsEmpty() ? FString(Name) : FString(TEXT(", ")) + Name;
		}
		return Default;
	};

	const FName Kind = Description.Kind;
	if (Kind == FName(TEXT("Plane")))
	{
		OutShape = MakePlane(Description.Transform.GetLocation(), Description.Transform.GetUnitAxis(EAxis::Z));
	}
	else if (Kind == FName(TEXT("Box")))
	{
		const FVector Extent(Number(TEXT("ExtentX"), 0.0, true), Number(TEXT("ExtentY"), 0.0, true),
		                     Number(TEXT("ExtentZ"), 0.0, true));
		OutShape = MakeBox(Extent, Description.Transform);
	}
	else if (Kind == FName(TEXT("Sphere")))
	{
		const FVector Scale = Description.Transform.GetScale3D();
		// A sphere cannot stretch, so one factor has to serve all axes. Scale (2, -0.5, 3) turns
		// radius 100 into 50.
		const double MinScale = FMath::Min(FMath::Abs(Scale.X), FMath::Min(FMath::Abs(Scale.Y), FMath::Abs(Scale.Z)));
		OutShape = MakeSphere(Description.Transform.GetLocation(), Number(TEXT("Radius"), 0.0, true) * MinScale);
	}
	else if (Kind == FName(TEXT("Capsule")))
	{
		const double Radius = Number(TEXT("Radius"), 0.0, true);
		OutShape = MakeCapsule(Description.Transform, Number(TEXT("HalfHeight"), 0.0, true), Radius);
	}
	else if (Kind == FName(TEXT("HeightField")))
	{
		OutShape = MakeHeightField(Description.Transform, Description.Columns, Description.Rows, Description.Heights,
		                           Number(TEXT("SpacingX"), 100.0, false), Number(TEXT("SpacingY"), 100.0, false));
	}
	else
	{
		OutError = FString::Printf(TEXT("unknown kind \"%s\" (expected Plane, Box, Sphere, Capsule or HeightField)"),
		                           *Kind.ToString());
		return false;
	}
	// Must come before the validity check: missing numbers were read as 0, and a box or sphere of
	// size 0 counts as valid.
	if (bMissing)
	{
		OutError = FString::Printf(TEXT("%s needs %s"), *Kind.ToString(), *MissingNames);
		return false;
	}
	return OutShape.IsValid(&OutError);
}

// ---- scenes of worlds ----

FCollisionScene& FCollisionScene::ForWorld(const UWorld* World)
{
	// Callers without a world share this one object, so each such call also empties what an
	// earlier one put in. Clear leaves NextId running, so ids from before are not given out again.
	if (!World)
	{
		static FCollisionScene* Scratch = new FCollisionScene; // lives until exit
		Scratch->Clear();
		return *Scratch;
	}
	// A world's scene goes with the world's clean-up.
	static const bool bHooked = [] {
		// Runs once, as the initialiser of a static, so repeated calls do not stack up delegates.
		FWorldDelegates::OnWorldCleanup.AddLambda(
			[](UWorld* CleanedWorld, bool, bool) { FCollisionScene::ReleaseWorld(CleanedWorld); });
		return true;
	}();
	(void)bHooked;

	DropDestroyedWorlds();
	if (FCollisionScene* Existing = FindForWorld(World))
	{
		// Actors named by level geometry may appear after the scene was built, so each later
		// request tries the open names again.
		Existing->ResolvePendingOwners();
		return *Existing;
	}
	std::vector<FWorldScene>& Scenes = WorldScenes();
	Scenes.push_back(FWorldScene{TWeakObjectPtr<UWorld>(World), std::make_unique<FCollisionScene>()});
	FCollisionScene& Scene = *Scenes.back().Scene;
	// The world must be set before the geometry is added, because AddLevelGeometry looks up owners
	// through GetWorld.
	Scene.World = World;
	Scene.bHasWorld = true;
	Scene.AddLevelGeometry(World->GetLevelGeometry());
	return Scene;
}

// Unlike ForWorld, this neither builds a scene nor retries pending owners.
FCollisionScene* FCollisionScene::FindForWorld(const UWorld* World)
{
	if (!World)
	{
		return nullptr;
	}
	const TWeakObjectPtr<UWorld> Key(World);
	for (FWorldScene& Entry : WorldScenes())
	{
		// The validity test matters because two weak pointers that no longer point to anything
		// compare equal.
		if (Entry.World == Key && Entry.World.IsValid())
		{
			return Entry.Scene.get();
		}
	}
	return nullptr;
}

// Shapes added by hand are lost with the scene. A later ForWorld for the same world starts over
// from its level geometry, with ids counting from 0.
void FCollisionScene::ReleaseWorld(const UWorld* World)
{
	if (World)
	{
		const TWeakObjectPtr<UWorld> Key(World);
		std::erase_if(WorldScenes(), [&Key](const FWorldScene& Entry) { return Entry.World == Key; });
	}
	DropDestroyedWorlds();
}

const UWorld* FCollisionScene::GetWorld() const
{
	// Null both for a scene made without a world and for one whose world has been destroyed;
	// either way queries then see the scene's own shapes alone.
	return bHasWorld ? World.Get() : nullptr;
}

int32 FCollisionScene::AddLevelGeometry(const TArray<FLevelGeometryDescription>& Geometry)
{
	int32 Added = 0;
	for (int32 Index = 0; Index < Geometry.Num(); ++Index)
	{
		const FLevelGeometryDescription& Description = Geometry[Index];
		FCollisionSceneShape Shape;
		FString Error;
		if (!FCollisionSceneShape::FromLevelGeometry(Description, Shape, Error))
		{
			UE_LOG(LogCollision, Warning, TEXT("Level geometry %d (\"%s\") skipped: %s"), Index,
			       *Description.Name.ToString(), *Error);
			continue;
		}
		const int32 Id = AddShape(Shape);
		if (Id == INDEX_NONE)
		{
			continue;
		}
		++Added;
		if (!Description.OwnerActor.IsNone())
		{
			// AddShape appends, so the last entry is the one just added.
			Entries.Last().PendingOwnerName = Description.OwnerActor;
		}
	}
	ResolvePendingOwners();
	return Added;
}

// Until its owner is found, a shape still blocks, but hits on it report no actor and ignoring that
// actor does not skip it.
void FCollisionScene::ResolvePendingOwners()
{
	const UWorld* OwnerWorld = GetWorld();
	if (!OwnerWorld)
	{
		return;
	}
	for (FEntry& Entry : Entries)
	{
		if (Entry.PendingOwnerName.IsNone())
		{
			continue;
		}
		if (AActor* Owner = OwnerWorld->FindActorByName(Entry.PendingOwnerName))
		{
			Entry.Shape.Owner = Owner;
			// Once found, the name is not looked up again. If that actor is destroyed later, the
			// shape stops blocking and does not pass to a new actor of the same name.
			Entry.PendingOwnerName = NAME_None;
		}
	}
}

// ---- editing ----

int32 FCollisionScene::AddShape(const FCollisionSceneShape& Shape)
{
	FString Problem;
	if (!Shape.IsValid(&Problem))
	{
		UE_LOG(LogCollision, Warning, TEXT("Collision shape not added: %s"), *Problem);
		return INDEX_NONE;
	}
	FEntry& Entry = Entries.AddDefaulted_GetRef();
	// The counter moves on with each shape added and is not wound back by removals, so an old id
	// cannot come to mean another shape.
	Entry.Id = NextId++;
	Entry.Shape = Shape;
	return Entry.Id;
}

bool FCollisionScene::ReplaceShape(int32 ShapeId, const FCollisionSceneShape& Shape)
{
	FString Problem;
	if (!Shape.IsValid(&Problem))
	{
		UE_LOG(LogCollision, Warning, TEXT("Collision shape %d not replaced: %s"), ShapeId, *Problem);
		return false;
	}
	for (FEntry& Entry : Entries)
	{
		if (Entry.Id == ShapeId)
		{
			// Owner, component and responses are replaced along with the geometry, so set them on
			// the new shape first. The entry keeps its place in the list.
			Entry.Shape = Shape;
			return true;
		}
	}
	return false;
}

bool FCollisionScene::RemoveShape(int32 ShapeId)
{
	// RemoveAll keeps the order of the remaining entries, which matters because the order of
	// adding settles ties between hits.
	return Entries.RemoveAll([ShapeId](const FEntry& Entry) { return Entry.Id == ShapeId; }) > 0;
}

int32 FCollisionScene::RemoveShapesOf(const AActor* Actor)
{
	// Without this, a null key would match the shapes that have no owner and remove them. The
	// component version guards against the same.
	if (!Actor)
	{
		return 0;
	}
	const FWeakObjectPtr Key(AsObject(Actor));
	return Entries.RemoveAll([&Key](const FEntry& Entry) { return Entry.Shape.Owner.GetWeak() == Key; });
}

int32 FCollisionScene::RemoveShapesOfComponent(const UPrimitiveComponent* Component)
{
	if (!Component)
	{
		return 0;
	}
	const FWeakObjectPtr Key(Component);
	return Entries.RemoveAll([&Key](const FEntry& Entry) { return Entry.Shape.Component.GetWeak() == Key; });
}

// The pointer leads into the Entries array, so do not hold it across adding or removing shapes.
const FCollisionSceneShape* FCollisionScene::FindShape(int32 ShapeId) const
{
	for (const FEntry& Entry : Entries)
	{
		if (Entry.Id == ShapeId)
		{
			return &Entry.Shape;
		}
	}
	return nullptr;
}

// ---- queries ----

bool FCollisionScene::LineTraceSingle(const FVector& Start, const FVector& End, const FCollisionSceneQuery& Query,
                                      FCollisionSceneHit& OutHit) const
{
	return Sweep(Start, End, 0.0, Query, OutHit);
}

bool FCollisionScene::SweepSphereSingle(const FVector& Start, const FVector& End, double Radius,
                                        const FCollisionSceneQuery& Query, FCollisionSceneHit& OutHit) const
{
	// A negative, NaN or infinite radius is turned into 0, making the sweep a line trace.
	return Sweep(Start, End, (Radius > 0.0 && FMath::IsFinite(Radius)) ? Radius : 0.0, Query, OutHit);
}

// Tests candidates one by one without a spatial index, so the cost grows with the scene's shapes
// plus the components of the world's live actors.
bool FCollisionScene::Sweep(const FVector& Start, const FVector& End, double Radius, const FCollisionSceneQuery& Query,
                            FCollisionSceneHit& OutHit) const
{
	// Reset before the early returns, so that a miss does not leave an earlier hit in a reused
	// result.
	OutHit = FCollisionSceneHit();
	OutHit.TraceStart = Start;
	OutHit.TraceEnd = End;
	if (!IsFiniteVector(Start) || !IsFiniteVector(End))
	{
		return false;
	}
	const FVector Delta = End - Start;
	if (Radius == 0.0 && Delta.IsZero())
	{
		// A point that does not move hits nothing. A sphere of no travel goes on, since it may
		// already overlap something.
		return false;
	}

	double Best = 2.0; // beyond any time a contact can have
	FSweepContact BestContact;
	const FEntry* BestEntry = nullptr;
	int32 BestFace = INDEX_NONE;
	for (const FEntry& Entry : Entries)
	{
		const FCollisionSceneShape& Shape = Entry.Shape;
		if (!Shape.Responses.Blocks(Query.Channel))
		{
			continue;
		}
		// A shape whose owner (or component) is gone is gone too.
		if (Shape.Owner.IsStale() || Shape.Component.IsStale())
		{
			// IsStale is true only for a pointer that was once set, so shapes that never had an
			// owner are still tested.
			continue;
		}
		const UObject* Owner = Shape.Owner.GetWeak().Get();
		if (Owner && Query.IgnoredActors.ContainsByPredicate([Owner](const AActor* Ignored) { return AsObject(Ignored) == Owner; }))
		{
			continue;
		}
		FSweepContact Contact;
		int32 Face = INDEX_NONE;
		if (SweepShape(Shape, Start, Delta, Radius, Best, Contact, Face))
		{
			Best = Contact.Time;
			BestContact = Contact;
			BestEntry = &Entry;
			BestFace = Face;
		}
	}
	// The world's primitive components with a volume.
	const UWorld* OwnerWorld = GetWorld();
	const UPrimitiveComponent* BestComponent = nullptr;
	const AActor* BestComponentOwner = nullptr;
	// Best carries over from the loop above, so a component has to beat the scene's own shapes to
	// replace them.
	if (OwnerWorld)
	{
		TArray<AActor*> Actors;
		OwnerWorld->GetLiveActors(Actors);
		TArray<UPrimitiveComponent*> Components;
		for (const AActor* Actor : Actors)
		{
			if (Query.IgnoredActors.Contains(Actor))
			{
				continue;
			}
			Actor->GetComponents(Components);
			for (const UPrimitiveComponent* Component : Components)
			{
				// Built anew for each query, which is how a moved or resized component is seen
				// without any notification.
				FCollisionSceneShape Shape;
				if (!ComponentShape(*Component, Shape) || !Shape.Responses.Blocks(Query.Channel))
				{
					continue;
				}
				FSweepContact Contact;
				int32 Face = INDEX_NONE;
				if (SweepShape(Shape, Start, Delta, Radius, Best, Contact, Face))
				{
					Best = Contact.Time;
					BestContact = Contact;
					BestComponent = Component;
					BestComponentOwner = Actor;
					// Clears the face a height field may have left from the first loop. BestEntry
					// can stay set as well, which is why BestComponent is tested first when the
					// hit is filled in.
					BestFace = INDEX_NONE;
				}
			}
		}
	}
	if (!BestEntry && !BestComponent)
	{
		return false;
	}

	OutHit.bBlockingHit = true;
	OutHit.bStartPenetrating = BestContact.bStartPenetrating;
	OutHit.Time = BestContact.Time;
	// From Z 100 to Z -100 with time 0.25, the location is Z 50 and the distance 50. A start in
	// overlap stays exactly at Start, with distance 0.
	OutHit.Location = BestContact.bStartPenetrating ? Start : Start + Delta * BestContact.Time;
	OutHit.Distance = (OutHit.Location - Start).Size();
	OutHit.ImpactPoint = BestContact.ImpactPoint;
	OutHit.Normal = BestContact.Normal;
	OutHit.ImpactNormal = BestContact.ImpactNormal;
	OutHit.FaceIndex = BestFace;
	if (BestComponent)
	{
		OutHit.Actor = BestComponentOwner;
		OutHit.Component = BestComponent;
	}
	else
	{
		// Set for the scene's own shapes alone; a component hit keeps INDEX_NONE from the reset.
		OutHit.ShapeId = BestEntry->Id;
		OutHit.Actor = BestEntry->Shape.Owner;
		OutHit.Component = BestEntry->Shape.Component;
	}
	return true;
}
