#pragma once
// The base of controllers: possesses one pawn.
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "Controller.generated.h"

UCLASS(Abstract, NotPlaceable)
class AController : public AActor
{
	GENERATED_BODY()

public:
	AController();

	// Takes control of the pawn (releasing the one held before, and taking the pawn from
	// its previous controller).
	virtual void Possess(APawn* InPawn);
	virtual void UnPossess();
	APawn* GetPawn() const { return Pawn; }
	template <class T>
	T* GetPawn() const
	{
		return Cast<T>(reinterpret_cast<UObject*>(GetPawn()));
	}
	APawn* K2_GetPawn() const { return GetPawn(); }

protected:
	virtual void OnPossess(APawn* InPawn);
	virtual void OnUnPossess();

private:
	UPROPERTY()
	APawn* Pawn = nullptr;
};
