/*
 * Follows objects from creation to destruction: the outer, name and path they receive, when weak
 * pointers to them stop answering, how casts read their class, and how a class default object is
 * made. Several tests begin an object's destruction by hand at the end, so that it does not linger
 * into later ones.
 */
#include "ReflectionTestTypes.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

TEST(ObjectLifetime, NewObjectLivesInTheTransientPackageWithAGeneratedName)
{
	UTestObject* O = NewObject<UTestObject>();
	EXPECT_EQ(O->GetOuter(), GetTransientPackage());
	EXPECT_EQ(GetTransientPackage()->GetName(), "/Engine/Transient");
	EXPECT_TRUE(O->GetName().StartsWith("TestObject_"));
	EXPECT_TRUE(O->GetPathName().StartsWith("/Engine/Transient.TestObject_"));
	EXPECT_EQ(O->GetWorld(), nullptr);
	UTestObject* Named = NewObject<UTestObject>(O, FName("Inner"));
	EXPECT_EQ(Named->GetOuter(), O);
	EXPECT_EQ(Named->GetTypedOuter<UTestObject>(), O);
	// A dot separates package and object, a colon an object and its inner, as in
	// /Engine/Transient.TestObject_N:Inner.
	EXPECT_EQ(Named->GetPathName(), O->GetPathName() + ":Inner");
	O->ConditionalBeginDestroy();
}

TEST(ObjectLifetime, WeakPointersEmptyOnDestroyAndPendingDestruction)
{
	UTestObject* A = NewObject<UTestObject>();
	UTestObject* Inner = NewObject<UTestObject>(A);
	TWeakObjectPtr<UTestObject> WeakA(A), WeakInner(Inner);
	EXPECT_EQ(WeakA.Get(), A);

	A->MarkAsGarbage();
	EXPECT_FALSE(WeakA.IsValid());
	EXPECT_FALSE(IsValid(A));
	// Marking the outer does not reach the inner at once; it goes only with the collection below.
	EXPECT_TRUE(WeakInner.IsValid());

	EXPECT_GE(CollectGarbage(), 1);
	// The inner object went with its outer.
	EXPECT_FALSE(WeakInner.IsValid());

	// A new object in the reused slot is not reachable through the old weak pointer.
	UTestObject* B = NewObject<UTestObject>();
	EXPECT_EQ(WeakA.Get(), nullptr);
	EXPECT_TRUE(WeakA.IsStale());
	TWeakObjectPtr<UTestObject> WeakB(B);
	B->ConditionalBeginDestroy();
	EXPECT_EQ(WeakB.Get(), nullptr);
	EXPECT_FALSE(TWeakObjectPtr<UTestObject>().IsValid());
}

TEST(ObjectLifetime, CastAndIsAFollowTheClassChain)
{
	UTestChild* Child = NewObject<UTestChild>();
	UObject* AsObject = Child;
	EXPECT_EQ(Cast<UTestObject>(AsObject), Child);
	// A parent instance is not a child, so the cast answers null.
	EXPECT_EQ(Cast<UTestChild>(NewObject<UTestObject>()), nullptr);
	EXPECT_EQ(Cast<UTestObject>(static_cast<UObject*>(nullptr)), nullptr);
	EXPECT_TRUE(Child->IsA<UObject>());
	// ExactCast wants the very class, so a child is refused where Cast accepts it.
	EXPECT_EQ(ExactCast<UTestObject>(AsObject), nullptr);
	Child->ConditionalBeginDestroy();
}

TEST(ObjectLifetime, ClassDefaultObjectIsMadeOnceWithItsFlag)
{
	UObject* Cdo = UTestObject::StaticClass()->GetDefaultObject();
	EXPECT_EQ(Cdo, UTestObject::StaticClass()->GetDefaultObject());
	EXPECT_TRUE(Cdo->HasAnyFlags(RF_ClassDefaultObject));
	EXPECT_EQ(Cdo->GetName(), "Default__TestObject");
	EXPECT_EQ(Cdo->GetWorld(), nullptr);
	EXPECT_EQ(static_cast<UTestObject*>(Cdo)->Value, 7);
}
