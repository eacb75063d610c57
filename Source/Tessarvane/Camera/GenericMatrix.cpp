#include "Camera/GenericMatrix.h"

#include <cmath>
#include <utility>

namespace
{
// A usable, non-zero pivot or elimination factor; zero and NaN entries are skipped.
bool IsUsableEntry(double Value)
{
	return Value != 0.0 && !std::isnan(Value);
}

// Row = Row * Factor + Other, entry by entry.
void ScaleAndAddRow(TArray<double>& Row, double Factor, const TArray<double>& Other)
{
	for (int32 e = 0; e < Row.Num(); ++e)
	{
		Row[e] *= Factor;
		Row[e] += Other[e];
	}
}

// Value at x of the d-th derivative of x^i.
double DerivativeOfPower(int32 i, int32 d, double x)
{
	if (i < d) return 0.0;
	double Factor = 1.0; // i * (i - 1) * ... * (i - d + 1)
	for (int32 q = 0; q < d; ++q) Factor *= static_cast<double>(i - q);
	double Power = 1.0;
	for (int32 q = 0; q < i - d; ++q) Power *= x;
	return Factor * Power;
}
}

FMatrixData::FMatrixData(int32 Rows, int32 Columns)
	: RowCount(FMath::Max(Rows, 0)), ColumnCount(FMath::Max(Columns, 0))
{
	Values.SetNum(RowCount);
	for (TArray<double>& Row : Values) Row.SetNumZeroed(ColumnCount);
}

TArray<double> FMatrixData::SolveMatrix()
{
	TArray<double> Result;
	const int32 R = FMath::Min(RowCount, Values.Num());
	const int32 C = ColumnCount;
	const int32 K = FMath::Min(R, C);
	if (K <= 0) return Result;

	// Forward pass: partial pivoting; the first of equal maxima wins. Rows below are
	// rescaled then added to, which clears their entry in the pivot column.
	for (int32 i = 0; i < K - 1; ++i)
	{
		int32 Chosen = i;
		for (int32 j = i + 1; j < R; ++j)
			if (std::fabs(Values[j][i]) > std::fabs(Values[Chosen][i])) Chosen = j;
		if (Chosen != i) std::swap(Values[i], Values[Chosen]);
		for (int32 j = i + 1; j < R; ++j)
		{
			const double Aji = Values[j][i];
			if (!IsUsableEntry(Aji)) continue;
			ScaleAndAddRow(Values[j], -(Values[i][i] / Aji), Values[i]);
		}
	}

	// Backward pass, the same way upward.
	for (int32 j = K - 1; j >= 0; --j)
	{
		for (int32 l = 0; l < j; ++l)
		{
			const double Alj = Values[l][j];
			if (!IsUsableEntry(Alj)) continue;
			ScaleAndAddRow(Values[l], -(Values[j][j] / Alj), Values[j]);
		}
	}

	// Normalise each row by its diagonal; a zero diagonal leaves the row unscaled, so a
	// singular system answers its unscaled right-hand side rather than an error.
	Result.Reserve(K);
	for (int32 j = 0; j < K; ++j)
	{
		TArray<double>& Row = Values[j];
		const double Diagonal = Row[j];
		if (IsUsableEntry(Diagonal))
		{
			const double Inverse = 1.0 / Diagonal;
			for (double& Entry : Row) Entry *= Inverse;
		}
		Result.Add(Row[C - 1]);
	}
	return Result;
}

// A negative size makes no rows or no columns: the matrix is empty in that direction
// (and solves to an empty result) rather than failing.
FMatrixWrapper UGenericMatrix::CreateMatrix(int32 n, int32 m)
{
	FMatrixWrapper Wrapper;
	Wrapper.Data = FMatrixData(n, m);
	Wrapper.NumRows = Wrapper.Data.RowCount;
	Wrapper.NumColumns = Wrapper.Data.ColumnCount;
	return Wrapper;
}

// A row or column outside the matrix is ignored.
void UGenericMatrix::SetMatrixValue(const FMatrixWrapper& Matrix, int32 row, int32 col, double value)
{
	FMatrixData& Data = Matrix.Data;
	if (row < 0 || col < 0 || row >= Data.RowCount || col >= Data.ColumnCount || row >= Data.Values.Num()) return;
	TArray<double>& Row = Data.Values[row];
	if (col >= Row.Num()) return;
	Row[col] = value;
}

TArray<double> UGenericMatrix::SolveMatrix(const FMatrixWrapper& Matrix)
{
	return Matrix.Data.SolveMatrix();
}

// A negative derivative order is read as 0, the value itself.
TArray<double> UGenericMatrix::FindCurveCoefficients(TArray<FCurveConstraint> constraints)
{
	const int32 N = constraints.Num();
	if (N == 0) return TArray<double>();
	FMatrixData Matrix(N, N + 1);
	for (int32 j = 0; j < N; ++j)
	{
		const FCurveConstraint& Constraint = constraints[j];
		const int32 Order = FMath::Max(Constraint._derivativeOrder, 0);
		const double X = Constraint._value.X;
		TArray<double>& Row = Matrix.Values[j];
		for (int32 i = 0; i < N; ++i) Row[i] = DerivativeOfPower(i, Order, X);
		Row[N] = Constraint._value.Y;
	}
	return Matrix.SolveMatrix();
}

TArray<FVector> UGenericMatrix::FindCurveCoefficients3D(TArray<FCurveConstraint3D> constraints)
{
	TArray<FCurveConstraint> PerAxis[3];
	for (const FCurveConstraint3D& Constraint : constraints)
	{
		const double Values[3] = {Constraint._value.Y, Constraint._value.Z, Constraint._value.W};
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			FCurveConstraint& Out = PerAxis[Axis].AddDefaulted_GetRef();
			Out._derivativeOrder = Constraint._derivativeOrder;
			Out._value = FVector2D(Constraint._value.X, Values[Axis]);
		}
	}
	const TArray<double> X = FindCurveCoefficients(PerAxis[0]);
	const TArray<double> Y = FindCurveCoefficients(PerAxis[1]);
	const TArray<double> Z = FindCurveCoefficients(PerAxis[2]);
	TArray<FVector> Result;
	Result.Reserve(X.Num());
	for (int32 i = 0; i < X.Num(); ++i) Result.Add(FVector(X[i], Y[i], Z[i]));
	return Result;
}

// Each power by repeated multiplication, summed from the constant term up.
double UGenericMatrix::EvaluateCurveCoefficients(const TArray<double>& coefficients, double t)
{
	double Sum = 0.0;
	for (int32 i = 0; i < coefficients.Num(); ++i)
	{
		double Power = 1.0;
		for (int32 q = 0; q < i; ++q) Power *= t;
		Sum += coefficients[i] * Power;
	}
	return Sum;
}

FVector UGenericMatrix::EvaluateCurveCoefficients3D(const TArray<FVector>& coefficients, double t)
{
	FVector Sum(0.0, 0.0, 0.0);
	for (int32 i = 0; i < coefficients.Num(); ++i)
	{
		double Power = 1.0;
		for (int32 q = 0; q < i; ++q) Power *= t;
		Sum.X += coefficients[i].X * Power;
		Sum.Y += coefficients[i].Y * Power;
		Sum.Z += coefficients[i].Z * Power;
	}
	return Sum;
}
