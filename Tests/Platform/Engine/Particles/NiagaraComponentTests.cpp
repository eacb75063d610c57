/*
 * Exercises a particle component's record keeping: which asset it holds, the float overrides set
 * on it, and how often it was activated. One component carries its state through the whole test,
 * so each count includes the earlier calls.
 */
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraSystem.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(NiagaraComponent, RecordsItsAssetActivationAndFloatParameters)
{
	UNiagaraComponent* C = NewObject<UNiagaraComponent>();
	UNiagaraSystem* Rain = NewObject<UNiagaraSystem>();
	UNiagaraSystem* Snow = NewObject<UNiagaraSystem>();
	EXPECT_EQ(C->GetAsset(), nullptr);

	C->SetAsset(Rain);
	C->SetFloatParameter("Amount", 0.5f);
	// Both setters write the same parameter: the later value wins, while the history keeps both
	// writes in order.
	C->SetVariableFloat("Amount", 0.25f);
	float V = 0.0f;
	ASSERT_TRUE(C->GetFloatParameter("Amount", V));
	EXPECT_EQ(V, 0.25f);
	ASSERT_EQ(C->GetFloatParameterHistory().Num(), 2);
	EXPECT_EQ(C->GetFloatParameterHistory()[0].Value, 0.5f);

	// The same asset changes nothing; another one drops the overrides only when asked.
	C->SetAsset(Rain);
	EXPECT_TRUE(C->GetFloatParameter("Amount", V));
	C->SetAsset(Snow, false);
	EXPECT_TRUE(C->GetFloatParameter("Amount", V));
	C->SetAsset(nullptr, true);
	EXPECT_FALSE(C->GetFloatParameter("Amount", V));
	// Rain, Snow and null count; setting Rain a second time does not.
	EXPECT_EQ(C->GetAssetChangeCount(), 3);

	C->Activate();
	C->Activate(false);
	C->Activate(true);
	EXPECT_TRUE(C->IsActive());
	EXPECT_EQ(C->GetActivateCount(), 3);
	// Only the call that passed true counts as a reset, though all three count as activations.
	EXPECT_EQ(C->GetResetActivateCount(), 1);
	C->Deactivate();
	EXPECT_FALSE(C->IsActive());
}
