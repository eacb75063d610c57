#pragma once
// An actor a controller can possess.
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Pawn.generated.h"

class AController;

UCLASS(Config = Game)
class APawn : public AActor
{
	GENERATED_BODY()

public:
	APawn();

	// Its controller.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	AController* GetController() const { return Controller; }
	template <class T>
	T* GetController() const
	{
		return Cast<T>(reinterpret_cast<UObject*>(GetController()));
	}
	bool IsPlayerControlled() const;
	bool IsControlled() const { return Controller != nullptr; }

	virtual void PossessedBy(AController* NewController) { Controller = NewController; }
	virtual void UnPossessed() { Controller = nullptr; }

private:
	// Reported by AddReferencedObjects: the controller's class comes after the pawn's.
	AController* Controller = nullptr;
};
