/*
 * Checks polynomial curve fitting and the small matrix solver it is grouped with, by comparing
 * results against answers worked out by hand. Constraints of the form "derivative n at x equals v"
 * go in, and one coefficient per constraint comes out, constant term first, which the evaluator
 * then sums as powers of x. The solver tests feed in matrices whose last column is the right-hand
 * side and also look at the matrix afterwards, because solving rewrites it in place. The last
 * tests go through reflection, checking flags, parameter passing and calls by name, so a change of
 * signature can fail here even when the arithmetic is right.
 */
#include "Camera/GenericMatrix.h"
#include "UObject/ReflectionBuilder.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
FCurveConstraint C1(int32 Order, double X, double Value)
{
	FCurveConstraint C;
	C._derivativeOrder = Order;
	C._value = FVector2D(X, Value);
	return C;
}

// The first component of the vector is the shared x, so the three targets sit in Y, Z and W. They
// come back as the X, Y and Z of the fitted coefficients.
FCurveConstraint3D C3(int32 Order, double X, double A, double B, double Cv)
{
	FCurveConstraint3D C;
	C._derivativeOrder = Order;
	C._value = FVector4(X, A, B, Cv);
	return C;
}

// The first row sets the column count. A shorter later row leaves zeros at its end, and the
// surplus of a longer one is dropped, because SetMatrixValue ignores writes out of range. No rows
// at all gives a 0 x 0 matrix.
FMatrixWrapper MakeMatrix(const TArray<TArray<double>>& Rows)
{
	FMatrixWrapper M = UGenericMatrix::CreateMatrix(Rows.Num(), Rows.IsEmpty() ? 0 : Rows[0].Num());
	for (int32 r = 0; r < Rows.Num(); ++r)
		for (int32 c = 0; c < Rows[r].Num(); ++c) UGenericMatrix::SetMatrixValue(M, r, c, Rows[r][c]);
	return M;
}

// The counts must match before the loop indexes Got. A failed ASSERT leaves this helper but not
// the calling test, which carries on with its next check.
void ExpectCoefficients(const TArray<double>& Got, const TArray<double>& Want, const char* What)
{
	ASSERT_EQ(Got.Num(), Want.Num()) << What;
	for (int32 i = 0; i < Want.Num(); ++i) EXPECT_NEAR(Got[i], Want[i], 1e-12) << What << " coefficient " << i;
}
}

TEST(CurveFitting, WorkedFitsGiveTheirPolynomials)
{
	struct FCase
	{
		const char* Name;
		TArray<FCurveConstraint> Constraints;
		TArray<double> Coefficients;
	};
	// The number of constraints sets the number of coefficients. The first case gives 1 + 3x^2 -
	// x^3: at 2 that is 1 + 12 - 8 = 5, and its slope 6x - 3x^2 is 12 - 12 = 0. In the
	// third-derivative case the derivative of c x^3 is 6c, so asking for 6 gives c = 1.
	const FCase Cases[] = {
		{"smoothstep 1 to 5 over [0, 2]", {C1(0, 0, 1), C1(1, 0, 0), C1(0, 2, 5), C1(1, 2, 0)}, {1, 0, 3, -1}},
		{"x^2 from value, slope and curvature at 0", {C1(0, 0, 0), C1(1, 0, 0), C1(2, 0, 2)}, {0, 0, 1}},
		{"line through (0, 0) and (1, 1)", {C1(0, 0, 0), C1(0, 1, 1)}, {0, 1}},
		{"a single value is a constant", {C1(0, 3, 7)}, {7}},
		{"a third derivative alone fixes x^3 / 6 times it", {C1(0, 0, 0), C1(1, 0, 0), C1(2, 0, 0), C1(3, 1, 6)}, {0, 0, 0, 1}},
		{"nothing to fit", {}, {}},
	};
	for (const FCase& Case : Cases)
		ExpectCoefficients(UGenericMatrix::FindCurveCoefficients(Case.Constraints), Case.Coefficients, Case.Name);
}

TEST(CurveFitting, FittedCurveMeetsItsConstraints)
{
	// Neither x is zero and one is negative, so all powers of x take part and their signs matter,
	// unlike in the cases that start at 0.
	const TArray<FCurveConstraint> Constraints = {C1(0, -1.5, 2.25), C1(1, -1.5, 4), C1(0, 2.5, -3), C1(1, 2.5, 0.5)};
	const TArray<double> K = UGenericMatrix::FindCurveCoefficients(Constraints);
	ASSERT_EQ(K.Num(), 4);
	// The evaluator returns values, not derivatives, so the slope is written out here for a cubic.
	// It reads K[3], which is why the count is asserted first.
	auto Slope = [&K](double X) { return K[1] + 2 * K[2] * X + 3 * K[3] * X * X; };
	EXPECT_NEAR(UGenericMatrix::EvaluateCurveCoefficients(K, -1.5), 2.25, 1e-9);
	EXPECT_NEAR(UGenericMatrix::EvaluateCurveCoefficients(K, 2.5), -3.0, 1e-9);
	EXPECT_NEAR(Slope(-1.5), 4.0, 1e-9);
	EXPECT_NEAR(Slope(2.5), 0.5, 1e-9);
}

TEST(CurveFitting, EvaluationSumsPowersFromTheConstantUp)
{
	EXPECT_DOUBLE_EQ(UGenericMatrix::EvaluateCurveCoefficients({1, 0, 3, -1}, 1.0), 3.0);
	EXPECT_DOUBLE_EQ(UGenericMatrix::EvaluateCurveCoefficients({1, 0, 3, -1}, 2.0), 5.0);
	EXPECT_DOUBLE_EQ(UGenericMatrix::EvaluateCurveCoefficients({1, 0, 3, -1}, 0.0), 1.0); // 0^0 is 1
	EXPECT_DOUBLE_EQ(UGenericMatrix::EvaluateCurveCoefficients({}, 4.0), 0.0);
	// 2 + (-1)(-3) = 5, so the sign of an odd power is kept.
	EXPECT_DOUBLE_EQ(UGenericMatrix::EvaluateCurveCoefficients({2, -1}, -3.0), 5.0);

	// By component this is (1, 2, 3) + 2 (0, 1, -1) + 4 (1, 0, 0) = (5, 4, 1).
	const FVector P = UGenericMatrix::EvaluateCurveCoefficients3D({FVector(1, 2, 3), FVector(0, 1, -1), FVector(1, 0, 0)}, 2.0);
	EXPECT_EQ(P, FVector(5, 4, 1));
	EXPECT_EQ(UGenericMatrix::EvaluateCurveCoefficients3D({}, 2.0), FVector(0, 0, 0));
}

TEST(CurveFitting, ThreeDimensionalFitIsThreeFitsSharingX)
{
	const TArray<FCurveConstraint3D> Constraints = {C3(0, 0, 1, 0, 0), C3(1, 0, 0, 0, 0), C3(0, 2, 5, 8, 0),
	                                                C3(1, 2, 0, 0, 0)};
	const TArray<FVector> K = UGenericMatrix::FindCurveCoefficients3D(Constraints);
	ASSERT_EQ(K.Num(), 4);
	const double WantX[] = {1, 0, 3, -1};
	// 6x^2 - 2x^3 gives 24 - 16 = 8 at x = 2, with slope 12x - 6x^2 = 0 there.
	const double WantY[] = {0, 0, 6, -2}; // smoothstep 0 to 8 over [0, 2]
	for (int32 i = 0; i < 4; ++i)
	{
		EXPECT_NEAR(K[i].X, WantX[i], 1e-12) << i;
		EXPECT_NEAR(K[i].Y, WantY[i], 1e-12) << i;
		EXPECT_EQ(K[i].Z, 0.0) << i; // all W values zero
	}
	EXPECT_TRUE(UGenericMatrix::FindCurveCoefficients3D({}).IsEmpty());
}

TEST(CurveFitting, SolvePivotsOnTheLargestEntryAndLeavesTheMatrixReduced)
{
	// Row 0 has a zero in column 0, so dividing by it is impossible and the rows must swap. That
	// leaves {1, 1, 3} and {0, 2, 4}; the second scales to {0, 1, 2}, and taking it from the first
	// gives {1, 0, 1}.
	FMatrixWrapper M = MakeMatrix({{0, 2, 4}, {1, 1, 3}});
	const TArray<double> First = UGenericMatrix::SolveMatrix(M);
	ExpectCoefficients(First, {1, 2}, "first solve");
	// The caller's matrix now holds the reduced system, rows swapped and normalised.
	const TArray<TArray<double>> Reduced = {{1, 0, 1}, {0, 1, 2}};
	EXPECT_EQ(M.Data.Values, Reduced);
	// A reduced matrix is its own solution, so solving it again gives the same answers.
	ExpectCoefficients(UGenericMatrix::SolveMatrix(M), First, "second solve");
}

TEST(CurveFitting, EqualPivotCandidatesKeepTheFirst)
{
	// |1| and |-1| tie in column 0 and the system is singular, so the choice shows: row 0
	// stays the pivot and answers 7 (taking row 1 would have answered -3).
	FMatrixWrapper M = MakeMatrix({{1, 0, 7}, {-1, 0, 3}});
	// Adding row 0 to row 1 gives {0, 0, 10}. Column 1 then has no pivot, so the 10 stays as the
	// second answer.
	ExpectCoefficients(UGenericMatrix::SolveMatrix(M), {7, 10}, "tie");
}

TEST(CurveFitting, SingularSystemsAnswerWithoutError)
{
	struct FCase
	{
		const char* Name;
		TArray<TArray<double>> Rows;
		TArray<double> Want;
	};
	// In the tall case min(3, 2) asks for two answers although there is one unknown. The rows are
	// multiples of one another, so elimination leaves a zero row, as with the dependent rows.
	const FCase Cases[] = {
		// No pivot anywhere: every row keeps its unscaled right-hand side.
		{"all zero coefficients", {{0, 0, 1}, {0, 0, 2}}, {1, 2}},
		// The second row vanishes; its zero diagonal then wipes the row above in the
		// backward pass.
		{"dependent rows", {{1, 1, 2}, {2, 2, 4}}, {0, 0}},
		// min(rows, columns) answers, each from the last column.
		{"wide", {{2, 0, 0, 4}}, {2}},
		{"tall", {{2, 4}, {1, 2}, {3, 6}}, {0, 0}},
	};
	for (const FCase& Case : Cases)
	{
		FMatrixWrapper M = MakeMatrix(Case.Rows);
		ExpectCoefficients(UGenericMatrix::SolveMatrix(M), Case.Want, Case.Name);
	}
}

TEST(CurveFitting, NaNEntriesAreSkippedAsEliminationFactors)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	// Row 0 gives 4 / 2 = 2. Had the NaN been used as a factor to clear column 0 of row 1, the
	// right-hand side 3 would have turned into NaN as well.
	FMatrixWrapper M = MakeMatrix({{2, 0, 4}, {NaN, 1, 3}});
	const TArray<double> X = UGenericMatrix::SolveMatrix(M);
	ASSERT_EQ(X.Num(), 2);
	EXPECT_DOUBLE_EQ(X[0], 2.0);
	EXPECT_DOUBLE_EQ(X[1], 3.0);
}

TEST(CurveFitting, MatricesAreMadeZeroedAndOutOfRangeWritesAreIgnored)
{
	// The default size has room for four unknowns plus the right-hand side column, which is what a
	// cubic fit needs.
	const FMatrixWrapper Default;
	EXPECT_EQ(Default.NumRows, 4);
	EXPECT_EQ(Default.NumColumns, 5);
	ASSERT_EQ(Default.Data.Values.Num(), 4);
	for (const TArray<double>& Row : Default.Data.Values) EXPECT_EQ(Row, TArray<double>({0, 0, 0, 0, 0}));

	FMatrixWrapper M = UGenericMatrix::CreateMatrix(2, 3);
	EXPECT_EQ(M.NumRows, 2);
	EXPECT_EQ(M.NumColumns, 3);
	EXPECT_EQ(M.Data.RowCount, 2);
	EXPECT_EQ(M.Data.ColumnCount, 3);
	// The pairs cover a negative index and one just past the end in both directions, then both
	// indices too large. The write to (1, 2) that follows hits the last valid cell.
	const int32 Outside[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 3}, {5, 5}};
	for (const auto& RC : Outside) UGenericMatrix::SetMatrixValue(M, RC[0], RC[1], 9.0);
	UGenericMatrix::SetMatrixValue(M, 1, 2, 7.5);
	const TArray<TArray<double>> Want = {{0, 0, 0}, {0, 0, 7.5}};
	EXPECT_EQ(M.Data.Values, Want);

	// The copy a script makes is deep.
	FMatrixWrapper Copy = M;
	UGenericMatrix::SetMatrixValue(Copy, 0, 0, 1.0);
	EXPECT_EQ(M.Data.Values[0][0], 0.0);
}

// A negative size makes an empty matrix in that direction; it solves to nothing and
// ignores every write.
TEST(CurveFitting, NegativeSizesMakeEmptyMatrices)
{
	const int32 Sizes[][2] = {{-1, 3}, {3, -1}, {-4, -4}, {0, 0}};
	for (const auto& S : Sizes)
	{
		FMatrixWrapper M = UGenericMatrix::CreateMatrix(S[0], S[1]);
		// Rows and columns are clamped separately, so 3 x -1 still holds three rows, all empty.
		EXPECT_EQ(M.NumRows, FMath::Max(S[0], 0));
		EXPECT_EQ(M.NumColumns, FMath::Max(S[1], 0));
		EXPECT_EQ(M.Data.Values.Num(), FMath::Max(S[0], 0));
		UGenericMatrix::SetMatrixValue(M, 0, 0, 1.0);
		EXPECT_TRUE(UGenericMatrix::SolveMatrix(M).IsEmpty()) << S[0] << " x " << S[1];
	}
}

// A negative derivative order is read as the value itself.
TEST(CurveFitting, NegativeDerivativeOrderReadsAsTheValue)
{
	// With both orders read as 0 this is the line through (0, 0) and (1, 1).
	ExpectCoefficients(UGenericMatrix::FindCurveCoefficients({C1(-2, 0, 0), C1(-1, 1, 1)}), {0, 1}, "negative orders");
}

TEST(CurveFitting, LibraryIsRegisteredWithStaticCallableFunctions)
{
	UClass* Class = UGenericMatrix::StaticClass();
	EXPECT_EQ(Class->GetName(), "GenericMatrix");
	EXPECT_EQ(Class->GetPathName(), "/Script/Tessarvane.GenericMatrix");
	EXPECT_EQ(Class->GetSuperClass()->GetName(), "BlueprintFunctionLibrary");
	EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Config | CLASS_DefaultToInstanced | CLASS_HasInstancedReference));
	const char* Names[] = {"CreateMatrix",     "EvaluateCurveCoefficients", "EvaluateCurveCoefficients3D",
	                       "FindCurveCoefficients", "FindCurveCoefficients3D", "SetMatrixValue", "SolveMatrix"};
	for (const char* Name : Names)
	{
		UFunction* F = Class->FindFunctionByName(Name);
		ASSERT_NE(F, nullptr) << Name;
		EXPECT_TRUE(F->HasAllFunctionFlags(FUNC_Static | FUNC_BlueprintCallable | FUNC_Native | FUNC_Final | FUNC_Public)) << Name;
		// None of the functions is pure, so a graph runs them as explicit steps. That matters for
		// SetMatrixValue and SolveMatrix, which change their argument.
		EXPECT_FALSE(F->HasAnyFunctionFlags(FUNC_BlueprintPure | FUNC_Const)) << Name;
	}

	struct FPassing
	{
		const char* Function;
		int32 Index;
		const char* Param;
		EParamPassing Passing;
	};
	// Matrix is passed as a const reference even though both functions write to it. Passing it by
	// value would confine the change to a temporary copy.
	const FPassing Passings[] = {
		{"SetMatrixValue", 0, "Matrix", EParamPassing::ConstReference},
		{"SolveMatrix", 0, "Matrix", EParamPassing::ConstReference},
		{"FindCurveCoefficients", 0, "constraints", EParamPassing::ByValue},
		{"FindCurveCoefficients3D", 0, "constraints", EParamPassing::ByValue},
		{"EvaluateCurveCoefficients", 0, "coefficients", EParamPassing::ConstReference},
		{"EvaluateCurveCoefficients3D", 1, "t", EParamPassing::ByValue},
		{"CreateMatrix", 1, "m", EParamPassing::ByValue},
	};
	for (const FPassing& P : Passings)
	{
		const TArray<FProperty*> Params = Class->FindFunctionByName(P.Function)->GetParameters();
		// The functions in this table were all found by the loop above, so the lookup can be
		// dereferenced. The count still has to be checked before indexing.
		ASSERT_GT(Params.Num(), P.Index) << P.Function;
		EXPECT_EQ(Params[P.Index]->GetName(), P.Param) << P.Function;
		EXPECT_EQ(UFunction::GetPassing(Params[P.Index]), P.Passing) << P.Function;
	}
}

TEST(CurveFitting, StructuresAreRegisteredWithTheirFields)
{
	UScriptStruct* Wrapper = FindStructByName("MatrixWrapper");
	ASSERT_EQ(Wrapper, FMatrixWrapper::StaticStruct());
	// The wrapper exposes no fields, so scripts can hold and pass a matrix but reach its cells
	// through the library functions.
	EXPECT_TRUE(Wrapper->GetOwnProperties().IsEmpty());

	for (UScriptStruct* S : {FCurveConstraint::StaticStruct(), FCurveConstraint3D::StaticStruct()})
	{
		const TArray<FProperty*>& Props = S->GetOwnProperties();
		ASSERT_EQ(Props.Num(), 2) << S->GetName();
		EXPECT_EQ(Props[0]->GetName(), "_derivativeOrder");
		EXPECT_STREQ(Props[0]->GetKindName(), "IntProperty");
		EXPECT_EQ(Props[1]->GetName(), "_value");
		for (FProperty* P : Props)
		{
			EXPECT_TRUE(P->HasAnyPropertyFlags(CPF_BlueprintVisible)) << P->GetName();
			EXPECT_FALSE(P->HasAnyPropertyFlags(CPF_Edit | CPF_BlueprintReadOnly)) << P->GetName();
		}
	}
	EXPECT_EQ(CastField<FStructProperty>(FCurveConstraint::StaticStruct()->GetOwnProperties()[1])->Struct->GetName(), "Vector2D");
	EXPECT_EQ(CastField<FStructProperty>(FCurveConstraint3D::StaticStruct()->GetOwnProperties()[1])->Struct->GetName(), "Vector4");

	// A script copy of the opaque wrapper is deep.
	FMatrixWrapper A = UGenericMatrix::CreateMatrix(2, 2), B;
	UGenericMatrix::SetMatrixValue(A, 1, 1, 3.0);
	// B starts at the default 4 x 5, so its two rows show that the whole matrix was replaced. With
	// no registered fields, a copy made field by field would carry nothing over.
	Wrapper->CopyScriptStruct(&B, &A);
	UGenericMatrix::SetMatrixValue(A, 1, 1, 4.0);
	EXPECT_EQ(B.NumRows, 2);
	EXPECT_EQ(B.Data.Values[1][1], 3.0);
}

TEST(CurveFitting, ScriptCallsReachTheCallersMatrix)
{
	UClass* Class = UGenericMatrix::StaticClass();
	UObject* Cdo = Class->GetDefaultObject();
	FMatrixWrapper M = UGenericMatrix::CreateMatrix(1, 2);
	int32 Row = 0, Col = 1;
	double Value = 6.0;
	// The array holds addresses in parameter order, so changing Row, Col or Value later changes
	// what the next call receives without rebuilding it.
	void* SetArgs[] = {&M, &Row, &Col, &Value};
	Class->FindFunctionByName("SetMatrixValue")->InvokeWithArgs(Cdo, SetArgs, nullptr);
	EXPECT_EQ(M.Data.Values[0][1], 6.0);
	// The row becomes {3, 6}, which reads as 3x = 6.
	Row = 0, Col = 0, Value = 3.0;
	Class->FindFunctionByName("SetMatrixValue")->InvokeWithArgs(Cdo, SetArgs, nullptr);

	TArray<double> Solution;
	void* SolveArgs[] = {&M};
	// The third argument is where the return value goes; the SetMatrixValue calls pass null
	// because they return nothing.
	Class->FindFunctionByName("SolveMatrix")->InvokeWithArgs(Cdo, SolveArgs, &Solution);
	ExpectCoefficients(Solution, {2}, "3x = 6");
	EXPECT_EQ(M.Data.Values[0], TArray<double>({1, 2})); // reduced in the caller's variable

	// The constraints go in by value: the caller's array is not touched.
	TArray<FCurveConstraint> Constraints = {C1(0, 0, 0), C1(0, 1, 1)};
	const TArray<FCurveConstraint> Before = Constraints;
	TArray<double> Coefficients;
	void* FitArgs[] = {&Constraints};
	Class->FindFunctionByName("FindCurveCoefficients")->InvokeWithArgs(Cdo, FitArgs, &Coefficients);
	ExpectCoefficients(Coefficients, {0, 1}, "by name");
	EXPECT_EQ(Constraints, Before);
}
