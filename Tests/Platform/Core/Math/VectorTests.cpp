/*
 * Checks the arithmetic, normalising, rotation and layout of the vector, point, rectangle and box
 * types against values worked out by hand. Results that binary floating point holds exactly are
 * compared with plain equality, while many that go through roots or trigonometry get a small
 * tolerance. Each test builds its own values, so the tests can run in any order. Sizes, offsets
 * and result types are checked at compile time, where a mismatch stops the build instead of
 * failing a test.
 */
#include "MathTestHelpers.h"

#include <cstddef>
#include <limits>
#include <type_traits>

TEST(MathVector, ArithmeticDotAndCross)
{
	const FVector A(1, 2, 3);
	const FVector B(4, 5, 6);
	EXPECT_EQ(A + B, FVector(5, 7, 9));
	EXPECT_EQ(A - B, FVector(-3, -3, -3));
	EXPECT_EQ(A * B, FVector(4, 10, 18));
	EXPECT_EQ(B / A, FVector(4, 2.5, 2));
	EXPECT_EQ(-A, FVector(-1, -2, -3));
	EXPECT_EQ(A * 2, FVector(2, 4, 6));
	EXPECT_EQ(0.5 * A, FVector(0.5, 1, 1.5));
	EXPECT_EQ(A / 2.0, FVector(0.5, 1, 1.5));
	// The | operator is the dot product: 1*4 + 2*5 + 3*6 = 32.
	EXPECT_EQ(A | B, 32.0);
	EXPECT_EQ(FVector::DotProduct(A, B), 32.0);
	// The ^ operator is the cross product: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
	// Swapping the operands flips every sign.
	EXPECT_EQ(A ^ B, FVector(-3, 6, -3));
	EXPECT_EQ(FVector::CrossProduct(FVector::ForwardVector, FVector::RightVector), FVector::UpVector);
	EXPECT_EQ(FVector(3, 4, 12).Size(), 13.0);
	EXPECT_EQ(FVector(3, 4, 12).SizeSquared(), 169.0);
	EXPECT_EQ(FVector(3, 4, 12).Size2D(), 5.0);
	EXPECT_EQ(FVector::Dist(FVector(1, 1, 1), FVector(4, 5, 1)), 5.0);
	EXPECT_EQ(FVector::DistSquared(FVector(1, 1, 1), FVector(4, 5, 1)), 25.0);
	// In steps: (5, 7, 9) after the sum, (10, 14, 18) doubled, (9, 13, 17) after taking one off
	// each component.
	FVector C = A;
	C += B;
	C *= 2;
	C -= FVector::OneVector;
	EXPECT_EQ(C, FVector(9, 13, 17));
	EXPECT_EQ(FVector(), FVector::ZeroVector);
}

TEST(MathVector, FloatVectorsComputeInFloat)
{
	const FVector3f V(1.0f, 3.0f, 0.1f);
	// A double scale is narrowed first, so the product is the float one.
	const FVector3f Scaled = V * 0.1;
	EXPECT_EQ(Scaled.Y, 3.0f * 0.1f);
	// Z is the component that tells the two ways apart: 0.1f * 0.1f rounds to about 0.0100000007,
	// while a product taken in double and then narrowed gives about 0.0099999998. Y comes out the
	// same either way.
	EXPECT_EQ(Scaled.Z, 0.1f * 0.1f);
	static_assert(std::is_same_v<decltype(V | V), float>);
	static_assert(std::is_same_v<decltype(FVector2f(1, 2).Size()), float>);
	const FVector Wide(V);
	// Widening is exact, so the float's rounding error comes along: the value is about
	// 0.1000000015, and comparing with the double 0.1 would fail.
	EXPECT_EQ(Wide.Z, static_cast<double>(0.1f));
}

TEST(MathVector, SafeNormalThresholds)
{
	// Lengths 1e-5 and 1e-3 lie on either side of the cutoff. Below it the result is the zero
	// vector, so callers must not assume unit length.
	EXPECT_EQ(FVector(1e-5, 0, 0).GetSafeNormal(), FVector::ZeroVector);
	EXPECT_EQ(FVector(1e-3, 0, 0).GetSafeNormal(), FVector(1, 0, 0));
	EXPECT_TRUE(VectorsNear(FVector(3, 0, 4).GetSafeNormal(), FVector(0.6, 0, 0.8), 1e-15));
	FVector Tiny(1e-6, 0, 0);
	// Unlike GetSafeNormal, a failed Normalize leaves the vector as it was and reports the failure
	// through its result.
	EXPECT_FALSE(Tiny.Normalize());
	EXPECT_EQ(Tiny, FVector(1e-6, 0, 0));
	EXPECT_EQ(FVector2D(1e-5, 0).GetSafeNormal(), FVector2D(0, 0));
	EXPECT_EQ(FVector2D(0, -2).GetSafeNormal(), FVector2D(0, -1));
	EXPECT_EQ(FVector(0, 0, 10).GetClampedToMaxSize(4), FVector(0, 0, 4));
	EXPECT_EQ(FVector(0, 0, 3).GetClampedToMaxSize(4), FVector(0, 0, 3));
	EXPECT_TRUE(FVector(1e-5, -1e-5, 0).IsNearlyZero());
	EXPECT_FALSE(FVector(1e-3, 0, 0).IsNearlyZero());
	EXPECT_TRUE(FVector(1, 2, 3).Equals(FVector(1.00001, 2, 3)));
	EXPECT_TRUE(FVector(0, std::numeric_limits<double>::quiet_NaN(), 0).ContainsNaN());
	// Infinity counts too, so this really asks whether a component is not finite.
	EXPECT_TRUE(FVector(std::numeric_limits<double>::infinity(), 0, 0).ContainsNaN());
	EXPECT_FALSE(FVector(1, 2, 3).ContainsNaN());
}

TEST(MathVector, RotateAngleAxisUsesTheAxisAsGiven)
{
	// The chase camera's tilt: d rotated by 15 degrees about d x up, which is not a unit vector
	// when d climbs.
	const FVector D(0.6, 0.0, 0.8);
	// The cross product works out to (0, -0.6, 0), so the axis has length 0.6 rather than 1.
	const FVector Axis = D ^ FVector(0, 0, 1);
	ASSERT_EQ(Axis, FVector(0, -0.6, 0));
	// Rodrigues' formula with the cosine, the sine and one minus the cosine of 15 degrees. The
	// last term is zero here because the axis is perpendicular to D. The inner parentheses are
	// needed: ^ and | bind more loosely than * and +.
	const FVector Expected =
		D * 0.9659258262890683 + (Axis ^ D) * 0.25881904510252074 + Axis * ((Axis | D) * 0.03407417371093169);
	EXPECT_TRUE(VectorsNear(D.RotateAngleAxis(15.0, Axis), Expected, 1e-15));

	// A quarter turn about a doubled axis doubles the sine term: (0, 2, 0), not (0, 1, 0).
	EXPECT_TRUE(VectorsNear(FVector(1, 0, 0).RotateAngleAxis(90.0, FVector(0, 0, 2)), FVector(0, 2, 0), 1e-15));
	// The axis-parallel part is scaled by |axis|^2 (1 - cos): a half turn about (0, 0, 2) maps
	// (0, 0, 1) to -1 + 4 * 2 = 7.
	EXPECT_TRUE(VectorsNear(FVector(0, 0, 1).RotateAngleAxis(180.0, FVector(0, 0, 2)), FVector(0, 0, 7), 1e-14));

	// Level flight looks 15 degrees above the direction of travel.
	const FVector Level(1, 0, 0);
	// This axis is (0, -1, 0), already of unit length, and axis x Level is (0, 0, 1), so a
	// positive angle tilts the view upwards.
	const FVector View = Level.RotateAngleAxis(15.0, Level ^ FVector(0, 0, 1));
	EXPECT_TRUE(VectorsNear(View, FVector(0.9659258262890683, 0, 0.25881904510252074), 1e-16));

	// With a unit axis it is an ordinary rotation: length kept, right-handed about the axis.
	const FVector R = FVector(1, 2, 3).RotateAngleAxis(90.0, FVector(0, 0, 1));
	EXPECT_TRUE(VectorsNear(R, FVector(-2, 1, 3), 1e-14));
}

TEST(MathVector, RotationOfADirection)
{
	struct Case
	{
		FVector V;
		FRotator Expected;
	};
	// The inputs are not all unit vectors, as length must not affect the angles. Straight up has
	// no heading and expects yaw 0, and the zero vector expects a zero rotator. Backwards must
	// give +180: -180 is the same heading but would fail the check on yaw.
	const Case Cases[] = {
		{FVector(1, 1, 0), FRotator(0, 45, 0)},          {FVector(0, 0, 2), FRotator(90, 0, 0)},
		{FVector(-1, 0, 0), FRotator(0, 180, 0)},         {FVector(0, -3, 0), FRotator(0, -90, 0)},
		{FVector(1, 0, -1), FRotator(-45, 0, 0)},         {FVector(0, 0, 0), FRotator(0, 0, 0)},
	};
	for (const Case& C : Cases)
	{
		const FRotator R = C.V.Rotation();
		EXPECT_NEAR(R.Pitch, C.Expected.Pitch, 1e-12) << C.V.X << "," << C.V.Y << "," << C.V.Z;
		EXPECT_NEAR(R.Yaw, C.Expected.Yaw, 1e-12) << C.V.X << "," << C.V.Y << "," << C.V.Z;
		EXPECT_EQ(R.Roll, 0.0);
		EXPECT_TRUE(SameRotation(C.V.ToOrientationQuat(), R.Quaternion(), 1e-14));
	}
	// Direction and rotator agree both ways.
	const FVector Dir = FVector(2, -1, 0.5).GetSafeNormal();
	EXPECT_TRUE(VectorsNear(Dir.Rotation().Vector(), Dir, 1e-15));
	EXPECT_TRUE(VectorsNear(FVector3f(2, -1, 0.5f).Rotation().Vector(), Dir, 1e-6));
}

TEST(MathVector, OtherVectorTypes)
{
	static_assert(sizeof(FVector4f) == 16);
	static_assert(offsetof(FVector4f, W) == 12);
	static_assert(sizeof(FVector2f) == 8);
	static_assert(sizeof(FVector) == 24);
	static_assert(std::is_same_v<FVector3d, FVector>);

	const FVector4 Zero;
	EXPECT_EQ(Zero, FVector4(0, 0, 0, 0));
	const FVector4 V(FVector(1, 2, 3), 4);
	EXPECT_EQ(V + FVector4(1, 1, 1, 1), FVector4(2, 3, 4, 5));
	EXPECT_EQ(V * 0.5, FVector4(0.5, 1, 1.5, 2));
	EXPECT_EQ(V[3], 4.0);
	EXPECT_EQ(FVector4f(V).Z, 3.0f);

	const FVector2D P(3, 4);
	EXPECT_EQ(P.Size(), 5.0);
	EXPECT_EQ(P | FVector2D(1, 1), 7.0);
	// In 2D the cross product is a single number: 3*0 - 4*1 = -4.
	EXPECT_EQ(P ^ FVector2D(1, 0), -4.0);
	EXPECT_EQ(P * 2.0 - FVector2D(1, 1), FVector2D(5, 7));
	const FVector2f RenderSize(792.0f, 483.2f);
	EXPECT_EQ(FMath::RoundToInt(RenderSize.Y), 483);
	EXPECT_EQ(FMath::CeilToInt(RenderSize.Y), 484);

	EXPECT_EQ(FIntPoint(1920, 1080), FIntPoint(1920, 1080));
	EXPECT_NE(FIntPoint(1920, 1080), FIntPoint(1080, 1920));
	EXPECT_EQ(FIntPoint(), FIntPoint::ZeroValue);
	const FIntRect Rect(0, 0, 792, 483);
	EXPECT_EQ(Rect.Width(), 792);
	EXPECT_EQ(Rect.Height(), 483);
	EXPECT_EQ(Rect.Size(), FIntPoint(792, 483));
	EXPECT_EQ(FIntVector(64 / 8, 64 / 8, 1), FIntVector(8, 8, 1));
}

TEST(MathVector, BoxValidityFlag)
{
	const FBox Default;
	// The corners alone cannot tell an unset box from one collapsed onto the origin; the flag
	// does.
	EXPECT_EQ(Default.IsValid, 0);
	EXPECT_EQ(Default.Min, FVector::ZeroVector);
	EXPECT_EQ(Default.Max, FVector::ZeroVector);
	const FBox Bounds(FVector(-5000, -5000, 0), FVector(5000, 5000, 2000));
	EXPECT_EQ(Bounds.IsValid, 1);
	EXPECT_EQ(Bounds.Max.Z, 2000.0);
	// Copies carry the flag; an invalid box with the same corners compares equal.
	FBox Copy = Bounds;
	EXPECT_EQ(Copy.IsValid, 1);
	Copy.IsValid = 0;
	EXPECT_EQ(Copy, Bounds);
}
