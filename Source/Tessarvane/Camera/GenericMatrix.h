#pragma once
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "GenericMatrix.generated.h"

// Polynomial fitting for the camera switches (and for Blueprints): each constraint says
// that the d-th derivative of the curve at x equals v; n constraints fix a polynomial of
// degree n - 1. Everything is computed in doubles.

// A dense matrix of doubles, one inner array per row.
struct FMatrixData
{
	TArray<TArray<double>> Values;
	int32 RowCount = 0;
	int32 ColumnCount = 0;

	FMatrixData() = default;
	// RowCount rows of ColumnCount zeros; a negative count reads as 0.
	FMatrixData(int32 Rows, int32 Columns);

	// Solves the augmented system in place (the last column is the right-hand side) and
	// answers min(rows, columns) values. The matrix is left in its reduced form.
	TArray<double> SolveMatrix();
};

// Scripts hold the matrix as an opaque value and copy it whole. The matrix is mutable
// because scripts hand it to SetMatrixValue and SolveMatrix by reference although the
// parameters are declared const.
USTRUCT(BlueprintType)
struct FMatrixWrapper
{
	GENERATED_BODY()

public:
	int32 NumRows = 4;
	int32 NumColumns = 5;
	mutable FMatrixData Data = FMatrixData(4, 5);
};

USTRUCT(BlueprintType)
struct FCurveConstraint
{
	GENERATED_BODY()

public:
	// 0 the value, 1 the slope, 2 the second derivative, ...
	UPROPERTY(BlueprintReadWrite)
	int32 _derivativeOrder = 0;

	// X: where on the curve the constraint holds; Y: the value of that derivative there.
	UPROPERTY(BlueprintReadWrite)
	FVector2D _value = FVector2D(0.0, 0.0);

	bool operator==(const FCurveConstraint&) const = default;
};

USTRUCT(BlueprintType)
struct FCurveConstraint3D
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintReadWrite)
	int32 _derivativeOrder = 0;

	// X: the position on the curve; Y, Z, W: the values of the three components.
	UPROPERTY(BlueprintReadWrite)
	FVector4 _value = FVector4(0.0, 0.0, 0.0, 0.0);

	bool operator==(const FCurveConstraint3D&) const = default;
};

UCLASS()
class UGenericMatrix : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable)
	static FMatrixWrapper CreateMatrix(int32 n, int32 m);

	UFUNCTION(BlueprintCallable)
	static void SetMatrixValue(const FMatrixWrapper& Matrix, int32 row, int32 col, double value);

	UFUNCTION(BlueprintCallable)
	static TArray<double> SolveMatrix(const FMatrixWrapper& Matrix);

	UFUNCTION(BlueprintCallable)
	static TArray<double> FindCurveCoefficients(TArray<FCurveConstraint> constraints);

	UFUNCTION(BlueprintCallable)
	static TArray<FVector> FindCurveCoefficients3D(TArray<FCurveConstraint3D> constraints);

	UFUNCTION(BlueprintCallable)
	static double EvaluateCurveCoefficients(const TArray<double>& coefficients, double t);

	UFUNCTION(BlueprintCallable)
	static FVector EvaluateCurveCoefficients3D(const TArray<FVector>& coefficients, double t);
};
