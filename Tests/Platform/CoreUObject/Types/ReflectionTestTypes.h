/*
 * Declares reflected enums, structures, delegates and classes that between them cover many kinds
 * of property and function. FTestRecord gathers scalars, enums, nested structures and containers;
 * UTestObject passes it through its delegates and functions. Both handlers count in HandledCount
 * and end by calling OnHandled, so a test can watch a broadcast arrive. UTestChild adds an array
 * of object references on top of what it inherits.
 */
#pragma once
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ScriptDelegates.h"
#include "ReflectionTestTypes.generated.h"

UENUM(BlueprintType)
enum class ETestMood : uint8
{
	CALM,
	HAPPY UMETA(DisplayName = "Happy"),
	ANGRY
};

UENUM(BlueprintType)
namespace TestSliding
{
// A plain enum inside a namespace: its values are written TestSliding::Fast, without the enum's
// own name.
enum FSlideType
{
	Normal,
	Fast,
	Slow
};
}

USTRUCT(BlueprintType)
struct FTestInner
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 Count = 3;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString Label = TEXT("inner");

	bool operator==(const FTestInner& O) const { return Count == O.Count && Label == O.Label; }
};

USTRUCT(BlueprintType)
struct FTestRecord
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float FieldOfView = 75.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bEnabled = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ETestMood Mood = ETestMood::HAPPY;

	// The enum has no fixed underlying type, so the wrapper is what holds it to one byte.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TEnumAsByte<TestSliding::FSlideType> Slide = TestSliding::Fast;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	TArray<int32> Numbers;

	UPROPERTY(EditAnywhere)
	TArray<FTestInner> Inners;

	UPROPERTY(EditAnywhere)
	TSet<ETestMood> Moods;

	UPROPERTY(EditAnywhere)
	TMap<FString, int32> Scores;

	UPROPERTY(EditAnywhere)
	FName Tag;

	UPROPERTY(EditAnywhere)
	FString ID;

	UPROPERTY(EditAnywhere)
	double Precise = 0.25;

	UPROPERTY(EditAnywhere)
	uint32 Mask = 0;

	// Not reflected: the registry must not see it.
	int32 Hidden = 11;
};

// A structure scripts can hold and copy but whose fields they cannot see.
USTRUCT(BlueprintType)
struct FTestOpaque
{
	GENERATED_BODY()

	TArray<TArray<double>> Rows = {{1.0, 2.0}, {3.0, 4.0}};
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnTestChanged, const FTestRecord&, NewRecord);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnTestPing);

UCLASS(Config = Game, DefaultToInstanced)
class UTestObject : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 Value = 7;

	UPROPERTY(BlueprintAssignable)
	FOnTestChanged OnChanged;

	UPROPERTY(BlueprintAssignable)
	FOnTestPing OnPing;

	UFUNCTION(BlueprintCallable)
	int32 Add(int32 A, int32 B) { return A + B + Value; }

	// UPARAM(ref) makes Record both input and output, while OutCount is output only. With Numbers
	// holding two entries and Extra.Count 3, it appends 3 and sets OutCount to 3.
	UFUNCTION(BlueprintCallable)
	static void Bump(UPARAM(ref) FTestRecord& Record, int32& OutCount, const FTestInner& Extra);

	UFUNCTION(BlueprintPure)
	float GetScaled(float Factor) const { return Factor * static_cast<float>(Value); }

	UFUNCTION(BlueprintImplementableEvent)
	float AskScript(int32 Input);

	UFUNCTION(BlueprintImplementableEvent)
	bool CheckScript() const;

	UFUNCTION(BlueprintNativeEvent)
	int32 Describe(int32 Seed);

	UFUNCTION()
	void HandleChanged(const FTestRecord& NewRecord);

	UFUNCTION()
	void HandlePing();

	int32 HandledCount = 0;
	FTestRecord LastHandled;
	// Called last by both handlers, after the count and LastHandled are stored, so it can read
	// them. It may be left empty.
	TFunction<void()> OnHandled;

protected:
	UPROPERTY(EditAnywhere)
	UTestObject* Other = nullptr;

	UFUNCTION()
	void Hidden() {}

	// Native body behind Describe, used when no script overrides the event: a seed of 4 gives 8.
	int32 Describe_Implementation(int32 Seed) { return Seed * 2; }
};

UCLASS()
class UTestChild : public UTestObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	TArray<UTestObject*> Children;
};
