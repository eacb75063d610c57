/*
 * Checks the direction and rotation functions of UKismetMathLibrary against values worked out by
 * hand or by separate double-precision formulas. Angles are in degrees, and FRotator takes them in
 * the order pitch, yaw, roll, with X forward, Y right and Z up. Most tests run through a local
 * table of cases and compare vectors with VectorsNear, with tolerances that follow the precision
 * of the function: loose for float results, tight for double ones. Degenerate input such as zero,
 * parallel or non-finite vectors has a defined answer, which is tested alongside the ordinary
 * cases.
 */
#include "../../Core/Math/MathTestHelpers.h"
#include "Kismet/KismetMathLibrary.h"
#include "Math/RotationMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace
{
constexpr double Pi = 3.141592653589793;
constexpr double DegPerRad = 180.0 / Pi;

// ---- GetYawPitchFromVector ----

struct FYawPitchCase
{
	// The input is double while the expected angles are float, matching the function's parameters.
	FVector Input;
	float Yaw;
	float Pitch;
};

// Readable test names: the input vector.
void PrintTo(const FYawPitchCase& Case, std::ostream* Out)
{
	*Out << "(" << Case.Input.X << ", " << Case.Input.Y << ", " << Case.Input.Z << ")";
}

// Holds no state: each row of the table below reaches the test through GetParam.
class KismetYawPitchTest : public ::testing::TestWithParam<FYawPitchCase>
{
};

TEST_P(KismetYawPitchTest, AnswersTheDirectionsAngles)
{
	const FYawPitchCase& Case = GetParam();
	// No direction has such an angle, so an output left unwritten fails even where (0, 0) is
	// expected.
	float Yaw = -1234.0f;
	float Pitch = -1234.0f;
	UKismetMathLibrary::GetYawPitchFromVector(Case.Input, Yaw, Pitch);
	EXPECT_NEAR(Yaw, Case.Yaw, 1e-5f);
	EXPECT_NEAR(Pitch, Case.Pitch, 1e-5f);
}

// The length of the input does not matter, only its direction. Straight back is yaw +180, not
// -180. The short vector along -X would also give 180 if it were normalised, so its 0 shows that
// the threshold applies; 1.1e-4 squared is 1.21e-8 and passes it.
INSTANTIATE_TEST_SUITE_P(
	Table, KismetYawPitchTest,
	::testing::Values(FYawPitchCase{FVector(1, 0, 0), 0.0f, 0.0f}, FYawPitchCase{FVector(0, 1, 0), 90.0f, 0.0f},
	                  FYawPitchCase{FVector(0, -3, 0), -90.0f, 0.0f}, FYawPitchCase{FVector(-2, 0, 0), 180.0f, 0.0f},
	                  FYawPitchCase{FVector(5, 5, 0), 45.0f, 0.0f}, FYawPitchCase{FVector(1, 0, 1), 0.0f, 45.0f},
	                  FYawPitchCase{FVector(0, 100, 0), 90.0f, 0.0f},
	                  // Straight up and down: yaw 0.
	                  FYawPitchCase{FVector(0, 0, 7), 0.0f, 90.0f}, FYawPitchCase{FVector(0, 0, -1), 0.0f, -90.0f},
	                  // Zero, and too short to normalise (|v|^2 = 8.1e-9 < 1e-8), give (0, 0)...
	                  FYawPitchCase{FVector(0, 0, 0), 0.0f, 0.0f}, FYawPitchCase{FVector(0, 0, 9e-5), 0.0f, 0.0f},
	                  FYawPitchCase{FVector(-9e-5, 0, 0), 0.0f, 0.0f},
	                  // ... just above the threshold it is a direction again.
	                  FYawPitchCase{FVector(0, 0, 1.1e-4), 0.0f, 90.0f},
	                  FYawPitchCase{FVector(-1.1e-4, 0, 0), 180.0f, 0.0f},
	                  // Not finite: neutral.
	                  FYawPitchCase{FVector(std::numeric_limits<double>::quiet_NaN(), 1, 0), 0.0f, 0.0f},
	                  FYawPitchCase{FVector(std::numeric_limits<double>::infinity(), 0, 0), 0.0f, 0.0f}));

TEST(KismetMathLibraryTest, YawPitchAreTheDoubleAnglesRoundedToFloat)
{
	const FVector V(1.0, 2.0, 3.0);
	// The squared length of V is 1 + 4 + 9 = 14.
	const double Len = std::sqrt(14.0);
	const double ExpectedYaw = std::atan2(2.0 / Len, 1.0 / Len) * DegPerRad;
	// The level part of the unit vector has length sqrt((1 + 4) / 14). The pitch is about 53.3
	// degrees and the yaw about 63.4.
	const double ExpectedPitch = std::atan2(3.0 / Len, std::sqrt(5.0 / 14.0)) * DegPerRad;
	float Yaw = 0.0f;
	float Pitch = 0.0f;
	UKismetMathLibrary::GetYawPitchFromVector(V, Yaw, Pitch);
	// Exact equality: the work is done in double and rounded once at the end. Rounding in between
	// could change the last bit.
	EXPECT_EQ(Yaw, static_cast<float>(ExpectedYaw));
	EXPECT_EQ(Pitch, static_cast<float>(ExpectedPitch));
}

// ---- CreateVectorFromYawPitch ----

TEST(KismetMathLibraryTest, CreateVectorFromYawPitchPointsAlongTheAngles)
{
	struct FCase
	{
		float Yaw;
		float Pitch;
		float Length;
		FVector Expected;
	};
	// The sine and cosine of 45 degrees.
	const double H = std::sqrt(0.5);
	// The expected vector is Length * (cos pitch * cos yaw, cos pitch * sin yaw, sin pitch). Yaw
	// -90, pitch 30 and length 100 give (0, -86.6, 50). At pitch -90 the yaw of 123 has no effect,
	// as the level part vanishes.
	const FCase Cases[] = {
		{0.0f, 0.0f, 1.0f, FVector(1, 0, 0)},
		{90.0f, 0.0f, 2.0f, FVector(0, 2, 0)},
		{180.0f, 0.0f, 1.0f, FVector(-1, 0, 0)},
		{0.0f, 90.0f, 3.0f, FVector(0, 0, 3)},
		{123.0f, -90.0f, 1.0f, FVector(0, 0, -1)},
		{45.0f, 0.0f, 10.0f, FVector(10 * H, 10 * H, 0)},
		{0.0f, 45.0f, 10.0f, FVector(10 * H, 0, 10 * H)},
		{-90.0f, 30.0f, 100.0f, FVector(0, -100 * std::cos(Pi / 6), 50)},
		{0.0f, 0.0f, 0.0f, FVector(0, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		const FVector V = UKismetMathLibrary::CreateVectorFromYawPitch(Case.Yaw, Case.Pitch, Case.Length);
		// Single-precision trigonometry: a few float ulps of the length.
		EXPECT_TRUE(VectorsNear(V, Case.Expected, 2e-6 * (Case.Length + 1.0))) << Case.Yaw << " " << Case.Pitch;
	}
}

TEST(KismetMathLibraryTest, CreateVectorFromYawPitchDefaultsToUnitLength)
{
	// Tolerance 0: leaving the length out must give the very same vector as passing 1.
	EXPECT_TRUE(VectorsNear(UKismetMathLibrary::CreateVectorFromYawPitch(30.0f, 20.0f),
	                 UKismetMathLibrary::CreateVectorFromYawPitch(30.0f, 20.0f, 1.0f), 0.0));
	EXPECT_NEAR(UKismetMathLibrary::CreateVectorFromYawPitch(30.0f, 20.0f).Size(), 1.0, 1e-6);
}

TEST(KismetMathLibraryTest, CreateVectorFromYawPitchComputesInSinglePrecision)
{
	// With length 1 every component is a product of floats, so it is a float value.
	const FVector V = UKismetMathLibrary::CreateVectorFromYawPitch(33.3f, -12.7f, 1.0f);
	// A value that already is a float survives the trip to float and back. One computed in double
	// would normally lose its low bits here.
	EXPECT_EQ(static_cast<double>(static_cast<float>(V.X)), V.X);
	EXPECT_EQ(static_cast<double>(static_cast<float>(V.Y)), V.Y);
	EXPECT_EQ(static_cast<double>(static_cast<float>(V.Z)), V.Z);
}

TEST(KismetMathLibraryTest, CreateVectorFromYawPitchAgainstFlatGroundGivesTheCameraAngles)
{
	// The ground-angle rule: A = acos(up . d) with d from the camera's yaw and pitch.
	const struct
	{
		float Pitch;
		double Angle;
	} Cases[] = {{0.0f, 90.0}, {-25.0f, 115.0}, {25.0f, 65.0}};
	// The expected angle is 90 - pitch: at pitch -25 the vector's Z is sin(-25) = -0.423, whose
	// arc cosine is 115 degrees. The yaw of 37 plays no part against level ground.
	for (const auto& Case : Cases)
	{
		const FVector D = UKismetMathLibrary::CreateVectorFromYawPitch(37.0f, Case.Pitch, 1.0f);
		// The operator | is the dot product. The clamp keeps a rounding error just past 1 from
		// turning the arc cosine into NaN.
		const double A = std::acos(FMath::Clamp(FVector(0, 0, 1) | D, -1.0, 1.0)) * DegPerRad;
		EXPECT_NEAR(A, Case.Angle, 1e-4) << Case.Pitch;
	}
}

TEST(KismetMathLibraryTest, CreateVectorFromYawPitchWithNonFiniteInputIsZero)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	const float Inf = std::numeric_limits<float>::infinity();
	// One bad argument makes the whole vector zero, not just the components that depend on it. The
	// comparison would also catch a NaN component, since NaN equals nothing.
	EXPECT_EQ(UKismetMathLibrary::CreateVectorFromYawPitch(NaN, 0.0f, 1.0f), FVector::ZeroVector);
	EXPECT_EQ(UKismetMathLibrary::CreateVectorFromYawPitch(0.0f, Inf, 1.0f), FVector::ZeroVector);
	EXPECT_EQ(UKismetMathLibrary::CreateVectorFromYawPitch(0.0f, 0.0f, Inf), FVector::ZeroVector);
}

// ---- MakeRotFromXZ, forward and right vectors ----

TEST(KismetMathLibraryTest, MakeRotFromXZBuildsTheFrameOfTheAxes)
{
	// The wanted axes need be neither of unit length nor square to each other.
	struct FCase
	{
		FVector X;
		FVector Z;
	};
	const FCase Cases[] = {
		{FVector(1, 0, 0), FVector(0, 0, 1)},   {FVector(0, 5, 0), FVector(0, 0, 1)},
		{FVector(1, 0, 1), FVector(0, 0, 1)},   {FVector(1, 0, 0), FVector(0, 1, 0)},
		{FVector(-3, 2, -1), FVector(0, 0, 1)}, {FVector(1, 2, 3), FVector(-1, 0.5, 2)},
		{FVector(0, 0, -2), FVector(1, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		const FRotator R = UKismetMathLibrary::MakeRotFromXZ(Case.X, Case.Z);
		// The rotator is turned back into a matrix and judged by its axes, because different
		// angles can describe the same orientation.
		const FRotationMatrix M(R);
		const FVector AxisX = M.GetScaledAxis(EAxis::X);
		const FVector AxisY = M.GetScaledAxis(EAxis::Y);
		const FVector AxisZ = M.GetScaledAxis(EAxis::Z);
		// X has priority: it is normalised but otherwise kept, and Z gives way.
		const FVector NX = Case.X.GetSafeNormal();
		EXPECT_TRUE(VectorsNear(AxisX, NX, 1e-9));
		// Z is the part of the wanted Z square to X.
		const FVector WantedZ = (Case.Z - NX * (Case.Z | NX)).GetSafeNormal();
		// For X = (1, 0, 1) and Z = (0, 0, 1), taking away the part along X leaves (-0.5, 0, 0.5),
		// which normalises to (-0.707, 0, 0.707).
		EXPECT_TRUE(VectorsNear(AxisZ, WantedZ, 1e-9));
		// The operator ^ is the cross product. Z ^ X = Y fixes the handedness, so a mirrored frame
		// would fail.
		EXPECT_TRUE(VectorsNear(AxisY, AxisZ ^ AxisX, 1e-9));
	}
}

TEST(KismetMathLibraryTest, MakeRotFromXZReadsLikeTheEngineForSimpleFrames)
{
	EXPECT_TRUE(UKismetMathLibrary::MakeRotFromXZ(FVector(0, 1, 0), FVector(0, 0, 1)).Equals(FRotator(0, 90, 0), 1e-9));
	EXPECT_TRUE(UKismetMathLibrary::MakeRotFromXZ(FVector(1, 0, 1), FVector(0, 0, 1)).Equals(FRotator(45, 0, 0), 1e-9));
	// Z along world +Y: the frame is rolled so that its right vector points down.
	const FRotator Rolled = UKismetMathLibrary::MakeRotFromXZ(FVector(1, 0, 0), FVector(0, 1, 0));
	// The right vector is Z ^ X, here (0, 1, 0) ^ (1, 0, 0) = (0, 0, -1).
	EXPECT_TRUE(VectorsNear(UKismetMathLibrary::GetRightVector(Rolled), FVector(0, 0, -1), 1e-9));
}

TEST(KismetMathLibraryTest, MakeRotFromXZDegenerateAxesGiveAStableFrame)
{
	// Zero axes (the chase placement with a pawn at rest): the zero rotator.
	EXPECT_EQ(UKismetMathLibrary::MakeRotFromXZ(FVector(0, 0, 0), FVector(0, 0, 0)).GetNormalized(), FRotator(0, 0, 0));
	// Zero Z: world up takes its place.
	EXPECT_TRUE(UKismetMathLibrary::MakeRotFromXZ(FVector(0, 2, 0), FVector(0, 0, 0)).Equals(FRotator(0, 90, 0), 1e-9));
	// Z parallel to X: world up, and world forward when X is vertical.
	const FRotator Parallel = UKismetMathLibrary::MakeRotFromXZ(FVector(0, 1, 0), FVector(0, 3, 0));
	// Taking the part along X away from this Z leaves nothing to normalise, hence the replacement.
	// The frame is the same as with Z = (0, 0, 1).
	EXPECT_TRUE(Parallel.Equals(FRotator(0, 90, 0), 1e-9));
	const FRotator Up = UKismetMathLibrary::MakeRotFromXZ(FVector(0, 0, 1), FVector(0, 0, 1));
	// Only the pitch is compared, because at 90 degrees yaw and roll turn about the same axis. The
	// Z axis below settles the rest of the orientation.
	EXPECT_NEAR(Up.Pitch, 90.0, 1e-9);
	EXPECT_TRUE(VectorsNear(FRotationMatrix(Up).GetScaledAxis(EAxis::Z), FVector(1, 0, 0), 1e-9));
	// Not finite: as a zero X.
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	EXPECT_FALSE(UKismetMathLibrary::MakeRotFromXZ(FVector(NaN, 0, 0), FVector(0, 0, 1)).ContainsNaN());
}

TEST(KismetMathLibraryTest, ForwardAndRightVectors)
{
	struct FCase
	{
		FRotator Rotation;
		FVector Forward;
		FVector Right;
	};
	const double C30 = std::cos(Pi / 6);
	// Pitch 30 lifts the forward vector to (cos 30, 0, sin 30). A positive roll lowers the right
	// side, so at roll 90 the right vector points straight down. In the row with yaw and roll both
	// 180 the two turns cancel for the right vector, which is +Y again.
	const FCase Cases[] = {
		{FRotator(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)},
		{FRotator(0, 90, 0), FVector(0, 1, 0), FVector(-1, 0, 0)},
		{FRotator(30, 0, 0), FVector(C30, 0, 0.5), FVector(0, 1, 0)},
		// Roll turns the right vector but not the forward one.
		{FRotator(0, 0, 90), FVector(1, 0, 0), FVector(0, 0, -1)},
		{FRotator(0, 0, -90), FVector(1, 0, 0), FVector(0, 0, 1)},
		{FRotator(0, 180, 180), FVector(-1, 0, 0), FVector(0, 1, 0)},
		{FRotator(90, 0, 0), FVector(0, 0, 1), FVector(0, 1, 0)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(VectorsNear(UKismetMathLibrary::GetForwardVector(Case.Rotation), Case.Forward, 1e-12));
		EXPECT_TRUE(VectorsNear(UKismetMathLibrary::GetRightVector(Case.Rotation), Case.Right, 1e-12));
	}
}

// ---- RInterpTo ----

TEST(KismetMathLibraryTest, RInterpToMovesTheShortWayByTheClampedFraction)
{
	struct FCase
	{
		float CurrentYaw;
		float TargetYaw;
		float DeltaTime;
		float Speed;
		double ExpectedYaw;
	};
	// The fraction is DeltaTime * Speed held to at most 1: 0.005 * 100 = 0.5, while 0.02 * 100 = 2
	// counts as 1. From 170 to -170 the raw difference of -340 becomes +20, and half of it leads
	// to 180. From -170 to 170 it is -20, and a quarter of it leads to -175.
	const FCase Cases[] = {
		{0.0f, 90.0f, 0.005f, 100.0f, 45.0},     // half the way
		{0.0f, 90.0f, 0.02f, 100.0f, 90.0},      // fraction clamped to 1
		{170.0f, -170.0f, 0.005f, 100.0f, 180.0}, // across the seam: +20 degrees
		{-170.0f, 170.0f, 0.0025f, 100.0f, -175.0},
		{10.0f, 20.0f, 0.1f, 0.0f, 20.0},   // no speed: the target
		{10.0f, 20.0f, 0.1f, -5.0f, 20.0},  // negative speed too
		{10.0f, 20.0f, 0.0f, 100.0f, 10.0}, // no time: unchanged
	};
	for (const FCase& Case : Cases)
	{
		const FRotator R =
			UKismetMathLibrary::RInterpTo(FRotator(0, Case.CurrentYaw, 0), FRotator(0, Case.TargetYaw, 0), Case.DeltaTime, Case.Speed);
		// The time and the speed are floats, so the yaw is compared less strictly than a pure
		// double result would be.
		EXPECT_NEAR(R.Yaw, Case.ExpectedYaw, 1e-4) << Case.CurrentYaw << " -> " << Case.TargetYaw;
		EXPECT_EQ(R.Pitch, 0.0);
		EXPECT_EQ(R.Roll, 0.0);
	}
}

TEST(KismetMathLibraryTest, RInterpToSnapsToANearlyEqualTarget)
{
	// A difference within 1e-4 degrees: the target exactly, not a step toward it.
	const FRotator Target(0.0, 10.00005, 0.0);
	// The difference is 0.00005 degrees. An ordinary step would cover only a tenth of it (0.001 *
	// 100 = 0.1), so equality proves the snap.
	EXPECT_EQ(UKismetMathLibrary::RInterpTo(FRotator(0, 10, 0), Target, 0.001f, 100.0f), Target);
	// A difference of 0.001 is above the limit: the yaw moves a tenth of the way, to about
	// 10.0001.
	EXPECT_NE(UKismetMathLibrary::RInterpTo(FRotator(0, 10, 0), FRotator(0, 10.001, 0), 0.001f, 100.0f).Yaw, 10.001);
}

// ---- Vector_SlerpVectorToDirection ----

TEST(KismetMathLibraryTest, SlerpTurnsByTheFractionOfTheAngleAndKeepsTheLength)
{
	const double H = std::sqrt(0.5);
	struct FCase
	{
		FVector V;
		FVector Direction;
		double Alpha;
		FVector Expected;
	};
	// Alpha scales the angle between V and Direction, and the length of Direction is ignored. At
	// 90 degrees apart, 0.3 turns by 27 degrees, which is 0.15 * Pi. Alpha is not clamped: with 45
	// degrees between them, 2 turns by 90 and -1 by 45 the other way.
	const FCase Cases[] = {
		{FVector(100, 0, 0), FVector(0, 1, 0), 0.5, FVector(100 * H, 100 * H, 0)},
		{FVector(100, 0, 0), FVector(0, 7, 0), 1.0, FVector(0, 100, 0)},
		{FVector(100, 0, 0), FVector(0, 1, 0), 0.3, FVector(100 * std::cos(0.15 * Pi), 100 * std::sin(0.15 * Pi), 0)},
		{FVector(0, 0, 2), FVector(1, 0, 0), 0.5, FVector(2 * H, 0, 2 * H)},
		{FVector(3, 0, 0), FVector(1, 1, 0), 2.0, FVector(0, 3, 0)}, // past the direction
		{FVector(3, 0, 0), FVector(1, 1, 0), -1.0, FVector(3 * H, -3 * H, 0)},
	};
	for (const FCase& Case : Cases)
	{
		const FVector R = UKismetMathLibrary::Vector_SlerpVectorToDirection(Case.V, Case.Direction, Case.Alpha);
		EXPECT_TRUE(VectorsNear(R, Case.Expected, 1e-9));
		EXPECT_NEAR(R.Size(), Case.V.Size(), 1e-9);
	}
}

TEST(KismetMathLibraryTest, SlerpWithAlphaZeroIsTheVectorItself)
{
	const FVector V(12.5, -3.25, 7.0);
	// Exact equality: with no turn to make, the vector comes back without rounding from
	// normalising and scaling.
	EXPECT_EQ(UKismetMathLibrary::Vector_SlerpVectorToDirection(V, FVector(-1, 4, 2), 0.0), V);
}

TEST(KismetMathLibraryTest, SlerpKeepsTheVectorInItsPlane)
{
	// The vectors have different lengths and are not square to each other, so no special case
	// helps the result.
	const FVector V(3, -1, 2);
	const FVector D(-1, 2, 5);
	const FVector Normal = (V ^ D).GetSafeNormal();
	for (const double Alpha : {0.1, 0.25, 0.7, 1.0})
	{
		const FVector R = UKismetMathLibrary::Vector_SlerpVectorToDirection(V, D, Alpha);
		// The normal is square to both V and D, so a dot product of zero means that the result has
		// not left their plane.
		EXPECT_NEAR(R | Normal, 0.0, 1e-9);
		// Both angles are measured from V, so the turn made can be compared with Alpha times the
		// full angle. The clamps keep rounding from pushing the arc cosine out of its range.
		const double Angle = std::acos(FMath::Clamp((R.GetSafeNormal() | V.GetSafeNormal()), -1.0, 1.0));
		const double Full = std::acos(FMath::Clamp((D.GetSafeNormal() | V.GetSafeNormal()), -1.0, 1.0));
		EXPECT_NEAR(Angle, Alpha * Full, 1e-9);
	}
}

TEST(KismetMathLibraryTest, SlerpDegenerateCases)
{
	const FVector V(5, 0, 0);
	// Zero vector or direction, or a direction along the vector: unchanged.
	EXPECT_EQ(UKismetMathLibrary::Vector_SlerpVectorToDirection(FVector::ZeroVector, FVector(0, 1, 0), 0.5), FVector::ZeroVector);
	// Without a usable direction there is nothing to turn toward, so V is returned exactly, even
	// at Alpha 0.5.
	EXPECT_EQ(UKismetMathLibrary::Vector_SlerpVectorToDirection(V, FVector::ZeroVector, 0.5), V);
	EXPECT_EQ(UKismetMathLibrary::Vector_SlerpVectorToDirection(V, FVector(2, 0, 0), 0.5), V);
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	EXPECT_EQ(UKismetMathLibrary::Vector_SlerpVectorToDirection(V, FVector(NaN, 0, 0), 0.5), V);
	// Opposite: a level vector turns level.
	EXPECT_TRUE(VectorsNear(UKismetMathLibrary::Vector_SlerpVectorToDirection(V, FVector(-1, 0, 0), 0.5), FVector(0, 5, 0), 1e-9));
	// Opposite vectors span no plane, so the turn needs an axis of its own. Turning about the
	// vertical gives (0, 5, 0) halfway, as above, and the full half-turn here.
	EXPECT_TRUE(VectorsNear(UKismetMathLibrary::Vector_SlerpVectorToDirection(V, FVector(-1, 0, 0), 1.0), FVector(-5, 0, 0), 1e-9));
	// Opposite and vertical: halfway is level, length kept.
	const FVector Half = UKismetMathLibrary::Vector_SlerpVectorToDirection(FVector(0, 0, 2), FVector(0, 0, -1), 0.5);
	// A vertical vector cannot turn about the vertical, and no level heading is preferred. So only
	// the height and the length are checked, not which way the result points.
	EXPECT_NEAR(Half.Z, 0.0, 1e-9);
	EXPECT_NEAR(Half.Size(), 2.0, 1e-9);
}
} // namespace
