/*
 * Finds when a moving sphere first touches a primitive by growing the primitive by the sphere's
 * radius and casting the sphere's centre as a ray. The public sweeps first settle starts that
 * overlap a primitive or lie behind a one-sided surface, because the solving that follows assumes
 * a start outside. They then try the faces, edges and corners the primitive has, passing the best
 * time so far as the next limit, so the earliest contact wins. Capsules, box edges and corners,
 * and triangle edges share one cylinder and end-sphere solver, with zero thickness for a bare edge
 * or point.
 */
#include "Physics/CollisionSweep.h"

#include <cmath>

namespace TvCollision
{
namespace
{
// Squared lengths below this count as no movement at all.
constexpr double ZeroLengthSquared = 1.e-20;

// The strict upper limit lets the first of two equal times win, and refuses a touch at exactly
// time 1 when MaxTime is 1. A NaN time fails the comparisons and is refused too.
bool Accept(double Time, double MaxTime)
{
	return Time >= 0.0 && Time <= 1.0 && Time < MaxTime;
}

// A sweep that starts overlapping the primitive: a contact at time 0, pushing back along
// the sweep, when time 0 is still wanted.
bool StartPenetrating(const FVector& Start, const FVector& Delta, double MaxTime, FSweepContact& OutContact)
{
	// This fails when MaxTime is 0, so a contact already found at time 0 is not replaced.
	if (!Accept(0.0, MaxTime))
	{
		return false;
	}
	const FVector Back = Delta.SizeSquared() > ZeroLengthSquared ? (-Delta).GetSafeNormal() : FVector(0, 0, 1);
	OutContact.Time = 0.0;
	OutContact.Normal = Back;
	OutContact.ImpactNormal = Back;
	OutContact.ImpactPoint = Start;
	OutContact.bStartPenetrating = true;
	return true;
}

// The fallback serves vectors too short to give a direction, as when both radii are zero and the
// centre lands on the axis itself.
FVector SafeDirection(const FVector& V, const FVector& Fallback)
{
	const double SizeSquared = V.SizeSquared();
	return SizeSquared > ZeroLengthSquared ? V / std::sqrt(SizeSquared) : Fallback;
}

// The side of a cylinder of radius CylinderRadius around A-B (no caps). The sweep must not
// start inside the infinite cylinder; callers rule out penetration first.
bool SweepCylinderSide(const FVector& Start, const FVector& Delta, const FVector& A, const FVector& B,
                       double CylinderRadius, double MaxTime, double& OutTime, FVector& OutAxisPoint,
                       FVector& OutNormal)
{
	const FVector D = B - A;
	const double DD = D | D;
	if (DD <= ZeroLengthSquared)
	{
		return false;
	}
	const FVector M = Start - A;
	const double MD = M | D;
	const double ND = Delta | D;
	// Taking away the parts along the axis leaves a ray against a circle in the plane across it.
	const FVector MPerp = M - D * (MD / DD);
	const FVector NPerp = Delta - D * (ND / DD);
	const double QA = NPerp | NPerp;
	// The limit scales with the sweep's length: a sweep within about 1e-6 radians of the axis
	// counts as parallel, which also keeps QA from being a zero divisor below.
	if (QA <= 1.e-12 * FMath::Max(Delta | Delta, ZeroLengthSquared))
	{
		return false; // moving along the axis: only the ends can be met
	}
	// QB is half the usual linear coefficient, so the root needs no factors of 2 or 4. For an axis
	// from (0,0,0) to (0,0,10), radius 1, Start (5,0,5) and Delta (-10,0,0): QA = 100, QB = -50,
	// QC = 24, Disc = 100 and Time = (50 - 10) / 100 = 0.4, with the centre at X = 1.
	const double QB = MPerp | NPerp;
	const double QC = (MPerp | MPerp) - CylinderRadius * CylinderRadius;
	// A start inside the infinite cylinder but past its ends can reach the finite part through an
	// end only, and a QB of 0 or more means the sweep is not closing in on the axis.
	if (QC < 0.0 || QB >= 0.0)
	{
		return false;
	}
	const double Disc = QB * QB - QA * QC;
	if (Disc < 0.0)
	{
		return false;
	}
	// The smaller root is the entry. Rounding can push it just below 0 for a start that touches
	// the surface, hence the clamp.
	const double Time = FMath::Max((-QB - std::sqrt(Disc)) / QA, 0.0);
	const double S = (MD + Time * ND) / DD;
	// S is the position along A-B. A hit beyond either end is not on the side and is left to the
	// caller's end spheres or corners.
	if (S < 0.0 || S > 1.0 || !Accept(Time, MaxTime))
	{
		return false;
	}
	OutTime = Time;
	OutAxisPoint = A + D * S;
	OutNormal = SafeDirection(Start + Delta * Time - OutAxisPoint, -Delta.GetSafeNormal());
	return true;
}

// Sphere sweep against the sides and ends of a capsule that the sweep does not start in.
bool SweepCapsuleNoPenetration(const FVector& Start, const FVector& Delta, double Radius, const FVector& A,
                               const FVector& B, double CapsuleRadius, double MaxTime, FSweepContact& OutContact)
{
	bool bHit = false;
	double Best = MaxTime;
	const double Total = CapsuleRadius + Radius;

	double Time;
	FVector AxisPoint;
	FVector Normal;
	if (SweepCylinderSide(Start, Delta, A, B, Total, Best, Time, AxisPoint, Normal))
	{
		Best = Time;
		// The contact lies on the capsule's own surface, not on the grown one, so the axis point
		// moves out by CapsuleRadius and not by Total. The values follow the member order of
		// FSweepContact.
		OutContact = FSweepContact{Time, Normal, AxisPoint + Normal * CapsuleRadius, Normal, false};
		bHit = true;
	}
	const FVector Ends[2] = {A, B};
	// Coincident ends make a single sphere, and the side test above has already refused the
	// zero-length axis.
	const int32 NumEnds = (A == B) ? 1 : 2;
	for (int32 Index = 0; Index < NumEnds; ++Index)
	{
		const FVector M = Start - Ends[Index];
		const double QA = Delta | Delta;
		const double QB = M | Delta;
		const double QC = (M | M) - Total * Total;
		if (QA <= ZeroLengthSquared || QB >= 0.0)
		{
			continue;
		}
		const double Disc = QB * QB - QA * QC;
		if (Disc < 0.0)
		{
			continue;
		}
		const double T = FMath::Max((-QB - std::sqrt(Disc)) / QA, 0.0);
		// No check is needed that the hit lies on the outer half of the end sphere: the inner half
		// is inside the cylinder part, so the side is met no later and Best already holds that
		// time.
		if (!Accept(T, Best))
		{
			continue;
		}
		const FVector Centre = Start + Delta * T;
		const FVector N = SafeDirection(Centre - Ends[Index], -Delta.GetSafeNormal());
		Best = T;
		OutContact = FSweepContact{T, N, Ends[Index] + N * CapsuleRadius, N, false};
		bHit = true;
	}
	return bHit;
}

// P counts as inside when it lies on the inner side of all three edges, seen from the side N
// faces. Distance from the plane is not tested, so callers pass a point already in it.
bool PointInTriangle(const FVector& P, const FVector& A, const FVector& B, const FVector& C, const FVector& N)
{
	// Each edge's cross product must not point against the normal; a small allowance keeps
	// rays through shared edges from slipping between two triangles.
	const double Tolerance = -1.e-9 * FMath::Max((B - A).SizeSquared(), (C - A).SizeSquared());
	return (((B - A) ^ (P - A)) | N) >= Tolerance && (((C - B) ^ (P - B)) | N) >= Tolerance &&
	       (((A - C) ^ (P - C)) | N) >= Tolerance;
}
} // namespace

FVector ClosestPointOnSegment(const FVector& P, const FVector& A, const FVector& B)
{
	const FVector D = B - A;
	const double DD = D | D;
	if (DD <= ZeroLengthSquared)
	{
		return A;
	}
	// Clamping turns a projection past an end into that end: with A = (0,0,0), B = (10,0,0) and P
	// = (15,3,0), 1.5 becomes 1 and the answer is B.
	const double T = FMath::Clamp(((P - A) | D) / DD, 0.0, 1.0);
	return A + D * T;
}

FVector ClosestPointOnTriangle(const FVector& P, const FVector& A, const FVector& B, const FVector& C)
{
	// Voronoi regions of the vertices, then of the edges, else the face.
	const FVector AB = B - A;
	const FVector AC = C - A;
	const FVector AP = P - A;
	const double D1 = AB | AP;
	const double D2 = AC | AP;
	if (D1 <= 0.0 && D2 <= 0.0)
	{
		return A;
	}
	const FVector BP = P - B;
	const double D3 = AB | BP;
	const double D4 = AC | BP;
	if (D3 >= 0.0 && D4 <= D3)
	{
		return B;
	}
	// VC is the unscaled weight of C, and zero or less puts P on or beyond edge AB. For A =
	// (0,0,0), B = (10,0,0), C = (0,10,0) and P = (4,-3,0), D1 = 40, D3 = -60 and VC = -3000, so
	// the point lies 40 / 100 along AB, at (4,0,0).
	const double VC = D1 * D4 - D3 * D2;
	if (VC <= 0.0 && D1 >= 0.0 && D3 <= 0.0)
	{
		return A + AB * (D1 / (D1 - D3));
	}
	const FVector CP = P - C;
	const double D5 = AB | CP;
	const double D6 = AC | CP;
	if (D6 >= 0.0 && D5 <= D6)
	{
		return C;
	}
	const double VB = D5 * D2 - D1 * D6;
	if (VB <= 0.0 && D2 >= 0.0 && D6 <= 0.0)
	{
		return A + AC * (D2 / (D2 - D6));
	}
	const double VA = D3 * D6 - D5 * D4;
	if (VA <= 0.0 && (D4 - D3) >= 0.0 && (D5 - D6) >= 0.0)
	{
		// The two differences are the projections of P onto BC measured from B and from C, and
		// their sum is the squared length of BC.
		return B + (C - B) * ((D4 - D3) / ((D4 - D3) + (D5 - D6)));
	}
	const double Denom = VA + VB + VC;
	if (Denom <= 0.0)
	{
		return ClosestPointOnSegment(P, A, B); // degenerate triangle
	}
	return A + AB * (VB / Denom) + AC * (VC / Denom);
}

bool SweepAgainstSphere(const FVector& Start, const FVector& Delta, double Radius, const FVector& Centre,
                        double SphereRadius, double MaxTime, FSweepContact& OutContact)
{
	const double Total = SphereRadius + Radius;
	// The strict comparison leaves a start exactly on the surface to the sweep below, which
	// reports time 0 if it moves inward.
	if ((Start - Centre).SizeSquared() < Total * Total)
	{
		if (Radius <= 0.0)
		{
			return false; // a ray leaves a solid it starts in without hitting it
		}
		return StartPenetrating(Start, Delta, MaxTime, OutContact);
	}
	// A sphere is a capsule whose ends coincide.
	return SweepCapsuleNoPenetration(Start, Delta, Radius, Centre, Centre, SphereRadius, MaxTime, OutContact);
}

bool SweepAgainstCapsule(const FVector& Start, const FVector& Delta, double Radius, const FVector& A, const FVector& B,
                         double CapsuleRadius, double MaxTime, FSweepContact& OutContact)
{
	const double Total = CapsuleRadius + Radius;
	if ((Start - ClosestPointOnSegment(Start, A, B)).SizeSquared() < Total * Total)
	{
		if (Radius <= 0.0)
		{
			return false; // a ray leaves a solid it starts in without hitting it
		}
		return StartPenetrating(Start, Delta, MaxTime, OutContact);
	}
	return SweepCapsuleNoPenetration(Start, Delta, Radius, A, B, CapsuleRadius, MaxTime, OutContact);
}

bool SweepAgainstBox(const FVector& Start, const FVector& Delta, double Radius, const FVector& HalfExtent,
                     double MaxTime, FSweepContact& OutContact)
{
	const FVector E(FMath::Abs(HalfExtent.X), FMath::Abs(HalfExtent.Y), FMath::Abs(HalfExtent.Z));
	const FVector Closest(FMath::Clamp(Start.X, -E.X, E.X), FMath::Clamp(Start.Y, -E.Y, E.Y),
	                      FMath::Clamp(Start.Z, -E.Z, E.Z));
	// A separate inside test is needed for rays: inside the box the distance to Closest is 0,
	// which is not below a squared radius of 0.
	const bool bInside = FMath::Abs(Start.X) < E.X && FMath::Abs(Start.Y) < E.Y && FMath::Abs(Start.Z) < E.Z;
	if (bInside || (Start - Closest).SizeSquared() < Radius * Radius)
	{
		if (Radius <= 0.0)
		{
			return false; // a ray leaves a solid it starts in without hitting it
		}
		return StartPenetrating(Start, Delta, MaxTime, OutContact);
	}

	bool bHit = false;
	double Best = MaxTime;

	// Faces, pushed out by the radius.
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		const double Move = Delta[Axis];
		if (Move == 0.0)
		{
			continue;
		}
		// Only the face turned toward the motion can be entered.
		const double Side = Move < 0.0 ? 1.0 : -1.0;
		// With half extent 10, radius 2, Start 20 and Move -16, Side is 1 and Time is (12 - 20) /
		// -16 = 0.5. A face plane already passed gives a negative time, which Accept refuses.
		const double Time = (Side * (E[Axis] + Radius) - Start[Axis]) / Move;
		if (!Accept(Time, Best))
		{
			continue;
		}
		FVector Point = Start + Delta * Time;
		bool bOnFace = true;
		for (int32 Other = 0; Other < 3; ++Other)
		{
			// Outside the face's own rectangle the rounded edges and corners are met instead. The
			// small allowance keeps rounding from losing hits on the border, and its absolute part
			// still works for a zero extent.
			if (Other != Axis && FMath::Abs(Point[Other]) > E[Other] * (1.0 + 1.e-12) + 1.e-12)
			{
				bOnFace = false;
			}
		}
		if (!bOnFace)
		{
			continue;
		}
		FVector Normal(0, 0, 0);
		Normal[Axis] = Side;
		// The sphere's centre is pulled back from the grown face to the box's real face.
		Point[Axis] = Side * E[Axis];
		Best = Time;
		OutContact = FSweepContact{Time, Normal, Point, Normal, false};
		bHit = true;
	}

	// A ray needs the faces alone, since edges and corners gain a surface of their own only
	// through the radius.
	if (Radius > 0.0)
	{
		// Edges: for each axis, the four edges running along it.
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			const int32 U = (Axis + 1) % 3;
			const int32 V = (Axis + 2) % 3;
			for (int32 Corner = 0; Corner < 4; ++Corner)
			{
				FVector A;
				A[U] = (Corner & 1) ? E[U] : -E[U];
				A[V] = (Corner & 2) ? E[V] : -E[V];
				A[Axis] = -E[Axis];
				FVector B = A;
				B[Axis] = E[Axis];
				double Time;
				FVector AxisPoint;
				FVector Normal;
				if (SweepCylinderSide(Start, Delta, A, B, Radius, Best, Time, AxisPoint, Normal))
				{
					Best = Time;
					OutContact = FSweepContact{Time, Normal, AxisPoint, Normal, false};
					bHit = true;
				}
			}
		}
		// Corners.
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			const FVector P((Corner & 1) ? E.X : -E.X, (Corner & 2) ? E.Y : -E.Y, (Corner & 4) ? E.Z : -E.Z);
			FSweepContact Contact;
			if (SweepCapsuleNoPenetration(Start, Delta, Radius, P, P, 0.0, Best, Contact))
			{
				Best = Contact.Time;
				OutContact = Contact;
				bHit = true;
			}
		}
	}
	return bHit;
}

bool SweepAgainstPlane(const FVector& Start, const FVector& Delta, double Radius, const FVector& Point,
                       const FVector& Normal, double MaxTime, FSweepContact& OutContact)
{
	const FVector N = Normal.GetSafeNormal();
	if (N.IsZero())
	{
		return false;
	}
	const double Height = (Start - Point) | N;
	if (Height < 0.0)
	{
		return false; // behind the plane
	}
	// Height is at least 0 here, so a ray never counts as penetrating a plane.
	if (Height < Radius)
	{
		return StartPenetrating(Start, Delta, MaxTime, OutContact);
	}
	const double Approach = Delta | N;
	if (Approach >= 0.0)
	{
		return false;
	}
	const double Time = (Height - Radius) / -Approach;
	if (!Accept(Time, MaxTime))
	{
		return false;
	}
	OutContact = FSweepContact{Time, N, Start + Delta * Time - N * Radius, N, false};
	return true;
}

bool SweepAgainstTriangle(const FVector& Start, const FVector& Delta, double Radius, const FVector& A,
                          const FVector& B, const FVector& C, double MaxTime, FSweepContact& OutContact)
{
	const FVector E1 = B - A;
	const FVector E2 = C - A;
	const FVector Cross = E1 ^ E2;
	const double CrossSize = Cross.Size();
	// The test is relative to the edge lengths, so small triangles are not refused for their size.
	// Writing it negated also refuses NaN corners.
	if (!(CrossSize > 1.e-12 * E1.Size() * E2.Size()))
	{
		return false;
	}
	const FVector N = Cross / CrossSize;
	const double Height = (Start - A) | N;
	if (Height < 0.0)
	{
		return false; // behind the triangle
	}
	// The behind test must come first: a sphere whose centre is behind passes through even while
	// it overlaps the triangle.
	if (Radius > 0.0 && (Start - ClosestPointOnTriangle(Start, A, B, C)).SizeSquared() < Radius * Radius)
	{
		return StartPenetrating(Start, Delta, MaxTime, OutContact);
	}

	bool bHit = false;
	double Best = MaxTime;
	const double Approach = Delta | N;
	// A sphere nearer to the plane than its radius, yet not overlapping, is beside the triangle
	// and can meet only its edges and corners.
	if (Approach < 0.0 && Height >= Radius)
	{
		const double Time = (Height - Radius) / -Approach;
		const FVector Touch = Start + Delta * Time - N * Radius;
		if (Accept(Time, Best) && PointInTriangle(Touch, A, B, C, N))
		{
			Best = Time;
			OutContact = FSweepContact{Time, N, Touch, N, false};
			bHit = true;
		}
	}
	if (Radius > 0.0)
	{
		const FVector Corners[3] = {A, B, C};
		for (int32 Index = 0; Index < 3; ++Index)
		{
			const FVector& P = Corners[Index];
			const FVector& Q = Corners[(Index + 1) % 3];
			FSweepContact Contact;
			// The ends of the edges cover the corners, so a corner is tried twice. The second try
			// gives the same time and is refused.
			if (SweepCapsuleNoPenetration(Start, Delta, Radius, P, Q, 0.0, Best, Contact))
			{
				Best = Contact.Time;
				OutContact = Contact;
				// The edge sweep set both normals to the sphere's, so the face normal has to be
				// put in after the copy.
				OutContact.ImpactNormal = N;
				bHit = true;
			}
		}
	}
	return bHit;
}
} // namespace TvCollision
