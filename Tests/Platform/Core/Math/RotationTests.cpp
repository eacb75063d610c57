#include "MathTestHelpers.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr double DegToRad = UE_DOUBLE_PI / 180.0;

std::vector<FRotator> AngleTable()
{
	std::vector<FRotator> Result;
	for (double Pitch : {-89.9, -60.0, -30.0, 0.0, 15.0, 45.0, 89.9})
	{
		for (double Yaw : {-179.0, -90.0, -45.0, 0.0, 30.0, 135.0, 180.0})
		{
			for (double Roll : {-170.0, -30.0, 0.0, 60.0, 180.0})
			{
				Result.emplace_back(Pitch, Yaw, Roll);
			}
		}
	}
	return Result;
}

::testing::AssertionResult SameAngles(const FRotator& A, const FRotator& B, double Tolerance)
{
	if (A.Equals(B, Tolerance))
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << "(" << A.Pitch << ", " << A.Yaw << ", " << A.Roll << ") vs (" << B.Pitch
	                                     << ", " << B.Yaw << ", " << B.Roll << ")";
}

void ExpectInRange(const FRotator& R)
{
	EXPECT_GE(R.Pitch, -90.0);
	EXPECT_LE(R.Pitch, 90.0);
	EXPECT_GT(R.Yaw, -180.0);
	EXPECT_LE(R.Yaw, 180.0);
	EXPECT_GT(R.Roll, -180.0);
	EXPECT_LE(R.Roll, 180.0);
}
} // namespace

TEST(MathRotation, AxisConventions)
{
	// Yaw turns forward toward +Y, pitch lifts the nose, roll lowers the right side.
	EXPECT_TRUE(VectorsNear(FRotator(0, 90, 0).RotateVector(FVector::ForwardVector), FVector(0, 1, 0), 1e-15));
	EXPECT_TRUE(VectorsNear(FRotator(90, 0, 0).Vector(), FVector(0, 0, 1), 1e-15));
	EXPECT_TRUE(VectorsNear(FRotator(0, 0, 90).RotateVector(FVector::RightVector), FVector(0, 0, -1), 1e-15));
	EXPECT_TRUE(VectorsNear(FRotator(0, 0, 90).RotateVector(FVector::UpVector), FVector(0, 1, 0), 1e-15));
	// The right vector of a rolled frame, as the camera reads it.
	const FVector Right = FRotationMatrix(FRotator(0, 0, 30)).GetScaledAxis(EAxis::Y);
	EXPECT_TRUE(VectorsNear(Right, FVector(0, std::cos(30 * DegToRad), -std::sin(30 * DegToRad)), 1e-15));
	EXPECT_TRUE(VectorsNear(FRotator(30, 40, 0).Vector(),
	                        FVector(std::cos(30 * DegToRad) * std::cos(40 * DegToRad),
	                                std::cos(30 * DegToRad) * std::sin(40 * DegToRad), std::sin(30 * DegToRad)),
	                        1e-15));
}

TEST(MathRotation, QuaternionIsRollThenPitchThenYaw)
{
	for (const FRotator& R : AngleTable())
	{
		const FQuat Yaw(FVector(0, 0, 1), R.Yaw * DegToRad);
		const FQuat Pitch(FVector(0, -1, 0), R.Pitch * DegToRad);
		const FQuat Roll(FVector(-1, 0, 0), R.Roll * DegToRad);
		const FQuat Q = R.Quaternion();
		EXPECT_TRUE(SameRotation(Q, Yaw * Pitch * Roll, 1e-14)) << R.Pitch << " " << R.Yaw << " " << R.Roll;
		// The quaternion and the rotation matrix move every axis alike.
		const FRotationMatrix M(R);
		for (EAxis::Type Axis : {EAxis::X, EAxis::Y, EAxis::Z})
		{
			const FVector Unit = FMatrix::Identity.GetScaledAxis(Axis);
			EXPECT_TRUE(VectorsNear(Q.RotateVector(Unit), M.GetScaledAxis(Axis), 1e-14));
			EXPECT_TRUE(VectorsNear(R.RotateVector(Unit), M.GetScaledAxis(Axis), 1e-14));
		}
		EXPECT_TRUE(VectorsNear(Q.GetForwardVector(), R.Vector(), 1e-14));
	}
}

TEST(MathRotation, RotatorQuaternionRoundTrip)
{
	for (const FRotator& R : AngleTable())
	{
		const FRotator Back = R.Quaternion().Rotator();
		ExpectInRange(Back);
		const FRotator Expected = R.GetNormalized();
		EXPECT_NEAR(Back.Pitch, Expected.Pitch, 1e-9) << R.Pitch << " " << R.Yaw << " " << R.Roll;
		EXPECT_TRUE(SameAngles(Back, Expected, 1e-9)) << R.Pitch << " " << R.Yaw << " " << R.Roll;
		EXPECT_TRUE(SameAngles(FRotator(FQuat(R)), Expected, 1e-9));
	}
	// Equivalent angles past the pitch range come back in range, as the same rotation.
	const FRotator Over(120, 10, 0);
	const FRotator Back = Over.Quaternion().Rotator();
	EXPECT_TRUE(SameAngles(Back, FRotator(60, -170, 180), 1e-9));
	EXPECT_TRUE(SameRotation(Back.Quaternion(), Over.Quaternion(), 1e-14));
	// Exactly half a turn of yaw reads +180, never -180.
	EXPECT_EQ(FRotator(0, 180, 0).Quaternion().Rotator().Yaw, 180.0);
	EXPECT_EQ(FRotator(0, -180, 0).Quaternion().Rotator().Yaw, 180.0);
}

TEST(MathRotation, PitchSingularities)
{
	const FRotator Cases[] = {FRotator(90, 0, 0),   FRotator(90, 30, 0),  FRotator(90, 0, 45),   FRotator(90, -120, 70),
	                          FRotator(-90, 0, 0),  FRotator(-90, 45, 10), FRotator(-90, 180, 0), FRotator(89.95, 20, 5)};
	for (const FRotator& R : Cases)
	{
		const FQuat Q = R.Quaternion();
		const FRotator Back = Q.Rotator();
		ExpectInRange(Back);
		EXPECT_EQ(FMath::Abs(Back.Pitch), 90.0) << R.Pitch << " " << R.Yaw << " " << R.Roll;
		// Yaw and roll may be split differently; at an exact pole the rotation is kept.
		if (FMath::Abs(R.Pitch) == 90.0)
		{
			EXPECT_TRUE(SameRotation(Back.Quaternion(), Q, 1e-12)) << R.Pitch << " " << R.Yaw << " " << R.Roll;
		}
		// Near the pole the snap moves the view by less than a tenth of a degree.
		EXPECT_GT(Back.Vector() | R.Vector(), std::cos(0.1 * DegToRad));
		EXPECT_GT(Back.RotateVector(FVector::RightVector) | R.RotateVector(FVector::RightVector), std::cos(0.1 * DegToRad));
	}
}

TEST(MathRotation, RandomQuaternionsGiveInRangeEquivalentRotators)
{
	std::mt19937 Engine(20240521);
	std::normal_distribution<double> Normal;
	for (int32 Index = 0; Index < 2000; ++Index)
	{
		const FQuat Q = FQuat(Normal(Engine), Normal(Engine), Normal(Engine), Normal(Engine)).GetNormalized();
		const FRotator R = Q.Rotator();
		ExpectInRange(R);
		EXPECT_TRUE(SameRotation(R.Quaternion(), Q, 1e-9)) << Index;
	}
}

TEST(MathRotation, UnrotateUndoesRotate)
{
	const FVector Vectors[] = {FVector(1, 0, 0), FVector(-3, 7, 2.5), FVector(100, -250, 4000)};
	for (const FRotator& R : AngleTable())
	{
		const FQuat Q = R.Quaternion();
		for (const FVector& V : Vectors)
		{
			const double Tolerance = 1e-12 * V.Size();
			EXPECT_TRUE(VectorsNear(Q.UnrotateVector(Q.RotateVector(V)), V, Tolerance));
			EXPECT_TRUE(VectorsNear(Q.RotateVector(Q.UnrotateVector(V)), V, Tolerance));
			EXPECT_TRUE(VectorsNear(R.UnrotateVector(R.RotateVector(V)), V, Tolerance));
			EXPECT_TRUE(VectorsNear(Q.Inverse().RotateVector(V), Q.UnrotateVector(V), Tolerance));
			EXPECT_TRUE(VectorsNear(Q * V, R.RotateVector(V), Tolerance));
			EXPECT_NEAR(Q.RotateVector(V).Size(), V.Size(), Tolerance);
		}
	}
}

TEST(MathRotation, QuaternionBasics)
{
	EXPECT_EQ(FQuat(), FQuat::Identity);
	EXPECT_TRUE(FQuat::Identity.IsIdentity());
	EXPECT_TRUE(FQuat(0, 0, 0, -1).IsIdentity());
	EXPECT_EQ(FQuat::Identity.Rotator(), FRotator::ZeroRotator);
	FQuat Q(1, 2, 3, 4);
	Q.Normalize();
	EXPECT_NEAR(Q.Size(), 1.0, 1e-15);
	EXPECT_TRUE(Q.IsNormalized());
	// Too short to normalise: the identity.
	EXPECT_EQ(FQuat(1e-5, 0, 0, 0).GetNormalized(), FQuat::Identity);
	EXPECT_EQ(FQuat(0, 0, 0, 0).GetNormalized(), FQuat::Identity);
	EXPECT_TRUE(FQuat(0, std::numeric_limits<double>::quiet_NaN(), 0, 1).ContainsNaN());
	const FQuat A = FRotator(10, 20, 30).Quaternion();
	EXPECT_TRUE(SameRotation(A * A.Inverse(), FQuat::Identity, 1e-15));
}

TEST(MathRotation, RotatorArithmeticNeverWraps)
{
	const FRotator Sum = FRotator(0, 170, 0) + FRotator(0, 20, 0);
	EXPECT_EQ(Sum.Yaw, 190.0);
	EXPECT_EQ((FRotator(0, 190, 0) - FRotator(0, -170, 0)).Yaw, 360.0);
	EXPECT_EQ(FRotator(10, 20, 30) * 0.5, FRotator(5, 10, 15));
	EXPECT_EQ(2 * FRotator(1, 2, 3), FRotator(2, 4, 6));
	// Exact comparison sees the stored angles; Equals compares directions.
	EXPECT_NE(FRotator(0, 180, 0), FRotator(0, -180, 0));
	EXPECT_TRUE(FRotator(0, 180, 0).Equals(FRotator(0, -180, 0)));
	EXPECT_TRUE(FRotator(0, 360, -720).IsZero());
	EXPECT_FALSE(FRotator(0, 1, 0).IsNearlyZero());
	EXPECT_TRUE(FRotator(0, 359.99999, 0).IsNearlyZero());
}

TEST(MathRotation, AxisNormalisation)
{
	struct Case
	{
		double In, Normalized, Clamped;
	};
	const Case Cases[] = {{180, 180, 180},   {-180, 180, 180}, {540, 180, 180},  {-190, 170, 170},
	                      {359.5, -0.5, 359.5}, {0, 0, 0},       {720, 0, 0},      {-90, -90, 270},
	                      {-360, 0, 0},      {190, -170, 190}};
	for (const Case& C : Cases)
	{
		EXPECT_EQ(FRotator::NormalizeAxis(C.In), C.Normalized) << C.In;
		EXPECT_EQ(FRotator::ClampAxis(C.In), C.Clamped) << C.In;
	}
	EXPECT_TRUE(std::isnan(FRotator::NormalizeAxis(std::numeric_limits<double>::quiet_NaN())));
	EXPECT_EQ(FRotator(190, -190, 540).GetNormalized(), FRotator(-170, 170, 180));
	FRotator R(370, -10, 0);
	R.Normalize();
	EXPECT_EQ(R, FRotator(10, -10, 0));
	EXPECT_EQ(FRotator(370, -10, 0).Clamp(), FRotator(10, 350, 0));
}

TEST(MathRotation, RInterpToTakesTheShortWay)
{
	const auto Yaw = [](double Current, double Target, float Dt, float Speed) {
		return FMath::RInterpTo(FRotator(0, Current, 0), FRotator(0, Target, 0), Dt, Speed).Yaw;
	};
	const double Fraction = static_cast<double>(100.0f * 0.001f);
	// 170 -> -170 goes up through 180: 20 degrees, a tenth of them this frame.
	EXPECT_DOUBLE_EQ(Yaw(170, -170, 0.001f, 100.0f), 170 + 20 * Fraction);
	// An unwound current yaw is normalised on the way out.
	EXPECT_DOUBLE_EQ(Yaw(350, 10, 0.001f, 100.0f), 350 + 20 * Fraction - 360);
	EXPECT_DOUBLE_EQ(Yaw(10, 350, 0.001f, 100.0f), 10 - 20 * Fraction);
	// A whole step lands on the target, normalised.
	EXPECT_EQ(Yaw(170, 190, 0.5f, 100.0f), -170.0);
	// No time: nothing moves, not even normalisation. No speed: the target as given.
	EXPECT_EQ(Yaw(350, 10, 0.0f, 100.0f), 350.0);
	EXPECT_EQ(Yaw(350, 370, 0.016f, 0.0f), 370.0);
	// Already there (up to KINDA_SMALL_NUMBER degrees): the target as given.
	EXPECT_EQ(Yaw(10, 370.00001, 0.016f, 100.0f), 370.00001);

	EXPECT_TRUE(VectorsNear(FMath::VInterpTo(FVector(0, 0, 0), FVector(10, 0, 0), 0.1f, 5.0f), FVector(5, 0, 0), 1e-6));
	EXPECT_EQ(FMath::VInterpTo(FVector(0, 0, 0), FVector(0.001, 0, 0), 0.1f, 5.0f), FVector(0.001, 0, 0));
	EXPECT_EQ(FMath::VInterpTo(FVector(0, 0, 0), FVector(10, 0, 0), 0.1f, -1.0f), FVector(10, 0, 0));
}

TEST(MathRotation, MakeFromXZIsOrthonormal)
{
	struct Case
	{
		FVector X, Z;
	};
	const Case Cases[] = {{FVector(1, 2, 3), FVector(0, 0, 1)},   {FVector(0, 1, 0), FVector(1, 1, 1)},
	                      {FVector(1, 0, 0), FVector(0, 0, -1)}, {FVector(-5, 0.1, -2), FVector(0, 3, 0)},
	                      {FVector(1, 0, 0), FVector(1, 0, 1)}};
	for (const Case& C : Cases)
	{
		const FMatrix M = FRotationMatrix::MakeFromXZ(C.X, C.Z);
		const FVector X = M.GetScaledAxis(EAxis::X);
		const FVector Y = M.GetScaledAxis(EAxis::Y);
		const FVector Z = M.GetScaledAxis(EAxis::Z);
		EXPECT_TRUE(VectorsNear(X, C.X.GetSafeNormal(), 1e-15));
		EXPECT_NEAR(Y.Size(), 1.0, 1e-15);
		EXPECT_NEAR(Z.Size(), 1.0, 1e-15);
		EXPECT_NEAR(X | Y, 0.0, 1e-15);
		EXPECT_NEAR(Y | Z, 0.0, 1e-15);
		EXPECT_NEAR(X | Z, 0.0, 1e-15);
		EXPECT_TRUE(VectorsNear(X ^ Y, Z, 1e-15));
		// Z is the part of the requested Z square to X: same side, and Y is square to it.
		EXPECT_GT(Z | C.Z, 0.0);
		EXPECT_NEAR(Y | C.Z, 0.0, 1e-14);
		// The rotator of the frame rebuilds the same frame.
		const FRotationMatrix Rebuilt(M.Rotator());
		for (EAxis::Type Axis : {EAxis::X, EAxis::Y, EAxis::Z})
		{
			EXPECT_TRUE(VectorsNear(Rebuilt.GetScaledAxis(Axis), M.GetScaledAxis(Axis), 1e-14));
		}
	}
	// The orbit camera: X from yaw and pitch, Z world up gives that yaw and pitch with no roll.
	for (double Pitch : {-89.0, -25.0, 0.0, 40.0, 89.0})
	{
		for (double Yaw : {-135.0, 0.0, 70.0, 180.0})
		{
			const FRotator R = FRotationMatrix::MakeFromXZ(FRotator(Pitch, Yaw, 0).Vector() * 500.0, FVector::UpVector).Rotator();
			EXPECT_TRUE(SameAngles(R, FRotator(Pitch, Yaw, 0), 1e-9));
		}
	}
	// A rotation matrix's rotator is the rotator (away from the poles).
	for (const FRotator& R : AngleTable())
	{
		if (FMath::Abs(R.Pitch) < 89.0)
		{
			EXPECT_TRUE(SameAngles(FRotationMatrix(R).Rotator(), R, 1e-9)) << R.Pitch << " " << R.Yaw << " " << R.Roll;
		}
	}
}

TEST(MathRotation, MakeFromXZDegenerateAxes)
{
	// No X: forward stands in. No Z, or Z parallel to X: world up, or forward when X is vertical.
	struct Case
	{
		FVector X, Z, ExpectedX, ExpectedY, ExpectedZ;
	};
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const Case Cases[] = {
		{FVector(0, 0, 0), FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1)},
		{FVector(0, 0, 0), FVector(0, 0, 1), FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1)},
		{FVector(NaN, 0, 0), FVector(0, 0, 1), FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1)},
		{FVector(0, 2, 0), FVector(0, 0, 0), FVector(0, 1, 0), FVector(-1, 0, 0), FVector(0, 0, 1)},
		{FVector(0, 2, 0), FVector(0, -3, 0), FVector(0, 1, 0), FVector(-1, 0, 0), FVector(0, 0, 1)},
		{FVector(0, 2, 0), FVector(0, 1, 1e-6), FVector(0, 1, 0), FVector(-1, 0, 0), FVector(0, 0, 1)},
		{FVector(0, 0, 5), FVector(0, 0, 1), FVector(0, 0, 1), FVector(0, -1, 0), FVector(1, 0, 0)},
		{FVector(0, 0, -5), FVector(0, 0, 0), FVector(0, 0, -1), FVector(0, 1, 0), FVector(1, 0, 0)},
		{FVector(1, 0, 0), FVector(0, NaN, 1), FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1)},
	};
	for (const Case& C : Cases)
	{
		const FMatrix M = FRotationMatrix::MakeFromXZ(C.X, C.Z);
		EXPECT_TRUE(VectorsNear(M.GetScaledAxis(EAxis::X), C.ExpectedX, 1e-15));
		EXPECT_TRUE(VectorsNear(M.GetScaledAxis(EAxis::Y), C.ExpectedY, 1e-15));
		EXPECT_TRUE(VectorsNear(M.GetScaledAxis(EAxis::Z), C.ExpectedZ, 1e-15));
		EXPECT_FALSE(M.Rotator().ContainsNaN());
	}
	// A chase camera with no velocity ends up looking straight ahead.
	const FVector D(0, 0, 0);
	const FVector Axis = D ^ FVector(0, 0, 1);
	const FVector View = D.RotateAngleAxis(15.0, Axis);
	EXPECT_EQ(FRotationMatrix::MakeFromXZ(View, Axis ^ View).Rotator(), FRotator::ZeroRotator);
}

TEST(MathRotation, SlerpTakesTheShorterArc)
{
	const FQuat A = FRotator(0, 170, 0).Quaternion();
	const FQuat B = FRotator(0, -170, 0).Quaternion();
	ASSERT_LT(A | B, 0.0);
	EXPECT_TRUE(SameAngles(FQuat::Slerp(A, B, 0.5).Rotator(), FRotator(0, 180, 0), 1e-9));
	EXPECT_TRUE(SameAngles(FQuat::Slerp(A, B, 0.25).Rotator(), FRotator(0, 175, 0), 1e-9));
	// Same pair without the sign flip (A and -B are the same rotation as A and B).
	const FQuat NegB = B * -1.0;
	EXPECT_TRUE(SameAngles(FQuat::Slerp(A, NegB, 0.5).Rotator(), FRotator(0, 180, 0), 1e-9));
	// Endpoints.
	EXPECT_TRUE(SameRotation(FQuat::Slerp(A, B, 0.0), A, 1e-15));
	EXPECT_TRUE(SameRotation(FQuat::Slerp(A, B, 1.0), B, 1e-15));
	// Constant angular speed on a wide arc: a third of the way from 0 to 120 degrees is 40.
	const FQuat P = FRotator(0, 0, 0).Quaternion();
	const FQuat Q = FRotator(0, 120, 0).Quaternion();
	EXPECT_TRUE(SameAngles(FQuat::Slerp(P, Q, 1.0 / 3.0).Rotator(), FRotator(0, 40, 0), 1e-9));
	// Nearly equal rotations blend linearly and still normalise.
	const FQuat Near = FRotator(0, 0.5, 0).Quaternion();
	ASSERT_GE(P | Near, 0.9999);
	EXPECT_NEAR(FQuat::Slerp(P, Near, 0.5).Size(), 1.0, 1e-15);
	EXPECT_TRUE(SameAngles(FQuat::Slerp(P, Near, 0.5).Rotator(), FRotator(0, 0.25, 0), 1e-6));
	const FQuat Lin = FQuat::Slerp_NotNormalized(P, Near, 0.5);
	EXPECT_EQ(Lin.W, 0.5 * P.W + 0.5 * Near.W);
	// FMath::Lerp of quaternions is the slerp; of rotators it takes the short way per axis.
	EXPECT_TRUE(SameRotation(FMath::Lerp(A, B, 0.25f), FQuat::Slerp(A, B, 0.25), 0.0));
	EXPECT_EQ(FMath::Lerp(FRotator(0, 170, 10), FRotator(0, -170, 30), 0.5f), FRotator(0, 180, 20));
	EXPECT_EQ(FMath::Lerp(FRotator(0, 10, 0), FRotator(0, 370, 0), 0.5), FRotator(0, 10, 0));
	// Nothing to normalise: the identity.
	EXPECT_EQ(FQuat::Slerp(FQuat(0, 0, 0, 0), FQuat(0, 0, 0, 0), 0.5), FQuat::Identity);
}

TEST(MathRotation, TransformComposesAndInverts)
{
	const FTransform Parent(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2, 2, 2));
	const FTransform Child(FRotator(10, 0, 20), FVector(0, 5, 1), FVector(1.5, 1.5, 1.5));
	const FVector P(1, 2, 3);
	EXPECT_TRUE(VectorsNear(Parent.TransformPosition(FVector(1, 0, 0)), FVector(100, 2, 0), 1e-12));
	EXPECT_TRUE(VectorsNear(Parent.TransformVector(FVector(1, 0, 0)), FVector(0, 2, 0), 1e-12));
	EXPECT_TRUE(VectorsNear(Parent.InverseTransformPosition(Parent.TransformPosition(P)), P, 1e-12));
	const FTransform World = Child * Parent;
	EXPECT_TRUE(VectorsNear(World.TransformPosition(P), Parent.TransformPosition(Child.TransformPosition(P)), 1e-12));
	EXPECT_TRUE(VectorsNear(World.GetScale3D(), FVector(3, 3, 3), 1e-15));
	EXPECT_TRUE(SameRotation(World.GetRotation(), Parent.GetRotation() * Child.GetRotation(), 1e-15));
	EXPECT_TRUE((World * World.Inverse()).Equals(FTransform::Identity, 1e-12));
	EXPECT_TRUE(World.GetRelativeTransform(Parent).Equals(Child, 1e-12));
	EXPECT_EQ(FTransform().GetLocation(), FVector::ZeroVector);
	EXPECT_EQ(FTransform().GetScale3D(), FVector::OneVector);
	// A flattened axis maps back to 0 instead of dividing by zero.
	const FTransform Flat(FQuat::Identity, FVector(0, 0, 0), FVector(1, 1, 0));
	EXPECT_EQ(Flat.InverseTransformPosition(FVector(1, 2, 3)), FVector(1, 2, 0));
}
