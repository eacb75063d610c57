#pragma once
// Ray casts and sphere sweeps against single primitives, in the primitive's own frame.
//
// Every function moves a sphere of radius Radius (0 for a ray) from Start along Delta
// (End - Start) and answers the earliest contact whose time (fraction of Delta) lies in
// [0, MaxTime): it fills OutContact and returns true, or leaves OutContact alone and
// returns false. Callers pass the best time found so far as MaxTime to keep the nearest
// contact over several primitives.
//
// Contacts:
// - Normal is the swept sphere's normal at contact: from the touched point of the
//   primitive toward the sphere's centre (for a ray, the surface normal).
// - ImpactPoint is the touched point on the primitive; the centre at contact is
//   Start + Time * Delta = ImpactPoint + Normal * Radius.
// - ImpactNormal is the primitive's surface normal there: equal to Normal, except on a
//   triangle's edges and corners, where it is the triangle's face normal.
// - A sphere sweep that starts overlapping the primitive (centre closer than Radius to
//   it) reports time 0 with bStartPenetrating set; Normal and ImpactNormal are then the
//   reversed sweep direction ((0, 0, 1) for a sweep of no length) and ImpactPoint is
//   Start. A ray that starts inside a solid leaves it without a hit (surfaces are hit
//   from outside only); a ray starting exactly on a surface and entering it hits at
//   time 0 without penetrating.
//
// Solids (sphere, capsule, box) stop sweeps from every side. Planes and triangles are
// one-sided surfaces: they stop only what comes from the side their normal faces, and a
// sweep that starts behind one passes through it.

#include "CoreMinimal.h"

namespace TvCollision
{
struct FSweepContact
{
	double Time = 1.0;
	FVector Normal = FVector(0, 0, 1);
	FVector ImpactPoint = FVector::ZeroVector;
	FVector ImpactNormal = FVector(0, 0, 1);
	bool bStartPenetrating = false;
};

// Sphere of radius SphereRadius around Centre.
bool SweepAgainstSphere(const FVector& Start, const FVector& Delta, double Radius, const FVector& Centre,
                        double SphereRadius, double MaxTime, FSweepContact& OutContact);

// Capsule around the segment A-B (its cylinder part) with radius CapsuleRadius. A == B
// makes it a sphere.
bool SweepAgainstCapsule(const FVector& Start, const FVector& Delta, double Radius, const FVector& A, const FVector& B,
                         double CapsuleRadius, double MaxTime, FSweepContact& OutContact);

// Box centred on the origin, axis-aligned, with the given (non-negative) half extents.
bool SweepAgainstBox(const FVector& Start, const FVector& Delta, double Radius, const FVector& HalfExtent,
                     double MaxTime, FSweepContact& OutContact);

// One-sided plane through Point with unit normal Normal.
bool SweepAgainstPlane(const FVector& Start, const FVector& Delta, double Radius, const FVector& Point,
                       const FVector& Normal, double MaxTime, FSweepContact& OutContact);

// One-sided triangle; its front is the side of (B - A) x (C - A). A degenerate triangle
// (no area) is never hit.
bool SweepAgainstTriangle(const FVector& Start, const FVector& Delta, double Radius, const FVector& A,
                          const FVector& B, const FVector& C, double MaxTime, FSweepContact& OutContact);

// Closest point of the segment A-B to P.
FVector ClosestPointOnSegment(const FVector& P, const FVector& A, const FVector& B);
// Closest point of the triangle A, B, C to P.
FVector ClosestPointOnTriangle(const FVector& P, const FVector& A, const FVector& B, const FVector& C);
} // namespace TvCollision
