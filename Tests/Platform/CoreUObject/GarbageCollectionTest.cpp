/*
 * Exercises the garbage collector: what keeps an object alive, what is cleared when it goes, and
 * when its destruction begins and ends. The tests create objects, store them in some kind of
 * holder, call CollectGarbage and watch the outcome through weak pointers, which do not keep
 * anything alive themselves. IsValid says the object is still usable, IsStale that it has gone.
 * The order of releasing, marking and collecting is what decides each result, so steps cannot be
 * swapped freely.
 */
#include "GarbageCollectionTestTypes.h"
#include "UObject/GCObject.h"
#include "UObject/ReflectionBuilder.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A holder kept by the root set for the length of a test.
struct FRootedHolder
{
	// Rooting the holder keeps it, and whatever it refers to through reflected fields, alive
	// across the collections of a test. Use one instance per holder: a copy's destructor would
	// take the shared object out of the root set early.
	FRootedHolder() : Holder(NewObject<UGCTestHolder>()) { Holder->AddToRoot(); }
	// Unroots before collecting, so that the holder and whatever it alone kept are gone before the
	// next test or loop pass starts.
	~FRootedHolder()
	{
		Holder->RemoveFromRoot();
		CollectGarbage();
	}
	UGCTestHolder* operator->() const { return Holder; }
	UGCTestHolder* Holder;
};

// Puts the object two levels deep. The weight of 0.5 is a marker: the shape table checks it again
// after the reference is cleared, to show that the neighbouring field was left alone.
FGCTestWeightedList ListOf(UObject* Object)
{
	FGCTestWeightedList List;
	List.Array.Add(FGCTestWeighted{0.5f, Object});
	return List;
}

// Every shape of reference the collector follows: how an object is put in, whether the
// holder still refers to it, and whether the holder shows the cleared reference.
struct FShape
{
	// Printed with a failure, since one loop runs through the whole table.
	const char* Name;
	void (*Put)(UGCTestHolder& H, UObject* O);
	bool (*Holds)(const UGCTestHolder& H, const UObject* O);
	// What a cleared reference looks like depends on the container. An array or a map value keeps
	// its entry with a null in it, so an array of one still has Num() == 1. A set of objects, or a
	// map keyed by them, loses the entry and ends up empty.
	bool (*ShowsCleared)(const UGCTestHolder& H);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// FShape. A new kind of reference is covered by adding a row; the test that loops over the table
// needs no change.
const FShape Shapes[] = {
	{"direct", [](UGCTestHolder& H, UObject* O) { H.Direct = O; },
	 [](const UGCTestHolder& H, const UObject* O) { return H.Direct == O; },
	 [](const UGCTestHolder& H) { return H.Direct == nullptr; }},
	{"array", [](UGCTestHolder& H, UObject* O) { H.List.Add(O); },
	 [](const UGCTestHolder& H, const UObject* O) { return H.List.Num() == 1 && H.List[0] == O; },
	 [](const UGCTestHolder& H) { return H.List.Num() == 1 && H.List[0] == nullptr; }},
	{"set", [](UGCTestHolder& H, UObject* O) { H.Set.Add(O); },
	 [](const UGCTestHolder& H, const UObject* O) { return H.Set.Contains(const_cast<UObject*>(O)); },
	 [](const UGCTestHolder& H) { return H.Set.IsEmpty(); }},
	{"map value", [](UGCTestHolder& H, UObject* O) { H.ByName.Add("Font", O); },
	 [](const UGCTestHolder& H, const UObject* O) { return H.ByName.FindRef("Font") == O; },
	 [](const UGCTestHolder& H) { return H.ByName.Contains("Font") && H.ByName.FindRef("Font") == nullptr; }},
	{"map key", [](UGCTestHolder& H, UObject* O) { H.Counts.Add(O, 3); },
	 [](const UGCTestHolder& H, const UObject* O) { return H.Counts.FindRef(const_cast<UObject*>(O)) == 3; },
	 [](const UGCTestHolder& H) { return H.Counts.IsEmpty(); }},
	{"structure in an array in a structure", [](UGCTestHolder& H, UObject* O) { H.Settings = ListOf(O); },
	 [](const UGCTestHolder& H, const UObject* O) { return H.Settings.Array[0].Object == O; },
	 [](const UGCTestHolder& H) { return H.Settings.Array[0].Object == nullptr && H.Settings.Array[0].Weight == 0.5f; }},
	{"that structure as a map value", [](UGCTestHolder& H, UObject* O) { H.SettingsByName.Add("Pause", ListOf(O)); },
	 [](const UGCTestHolder& H, const UObject* O) { return H.SettingsByName.FindRef("Pause").Array[0].Object == O; },
	 [](const UGCTestHolder& H) { return H.SettingsByName.FindRef("Pause").Array[0].Object == nullptr; }},
	{"that structure in an array", [](UGCTestHolder& H, UObject* O) { H.Lists.Add(ListOf(O)); },
	 [](const UGCTestHolder& H, const UObject* O) { return H.Lists[0].Array[0].Object == O; },
	 [](const UGCTestHolder& H) { return H.Lists[0].Array[0].Object == nullptr; }},
	{"structure in a set", [](UGCTestHolder& H, UObject* O) { H.Keys.Add(FGCTestKey{O, 1}); },
	 [](const UGCTestHolder& H, const UObject* O) { return H.Keys.Contains(FGCTestKey{const_cast<UObject*>(O), 1}); },
	 // Rehashed after the change: it is found under its new value.
	 [](const UGCTestHolder& H) { return H.Keys.Num() == 1 && H.Keys.Contains(FGCTestKey{nullptr, 1}); }},
};
} // namespace

TEST(GarbageCollection, UnreachableObjectsGoAfterBeginningTheirDestructionOnce)
{
	CollectGarbage(); // what earlier tests left
	// The counters are static and keep running from test to test, so only differences from these
	// starting values are compared.
	const int32 Begun = UGCTestTarget::BeginDestroyed;
	const int32 Gone = UGCTestTarget::Destructed;
	TWeakObjectPtr<UGCTestTarget> Loose(NewObject<UGCTestTarget>());
	EXPECT_GE(CollectGarbage(), 1);
	EXPECT_TRUE(Loose.IsStale());
	EXPECT_EQ(UGCTestTarget::BeginDestroyed, Begun + 1);
	EXPECT_EQ(UGCTestTarget::Destructed, Gone + 1);

	// Destroyed by hand: it begins at once and is freed by the next collection.
	UGCTestTarget* Destroyed = NewObject<UGCTestTarget>();
	TWeakObjectPtr<UGCTestTarget> Weak(Destroyed);
	Destroyed->ConditionalBeginDestroy();
	// The raw pointer may still be read here because the destructor has not run yet; after the
	// next collection it must not be used.
	EXPECT_FALSE(IsValid(Destroyed));
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_EQ(UGCTestTarget::BeginDestroyed, Begun + 2);
	EXPECT_EQ(UGCTestTarget::Destructed, Gone + 1);
	CollectGarbage();
	EXPECT_TRUE(Weak.IsStale());
	// Still Begun + 2: the collector finishes a destruction that was begun by hand and does not
	// begin it again.
	EXPECT_EQ(UGCTestTarget::BeginDestroyed, Begun + 2);
	EXPECT_EQ(UGCTestTarget::Destructed, Gone + 2);
}

TEST(GarbageCollection, EveryReflectedShapeKeepsItsObjectAndIsClearedWhenItGoes)
{
	for (const FShape& Shape : Shapes)
	{
		// Both ways of ending an object that is still referenced: marking it as garbage, or
		// beginning its destruction directly. The holder's reference saves it in neither case.
		for (const bool bMarkOnly : {true, false})
		{
			// A fresh holder for each pass, so that entries left by the previous one cannot
			// disturb the checks on Num().
			FRootedHolder H;
			UGCTestTarget* Target = NewObject<UGCTestTarget>();
			TWeakObjectPtr<UGCTestTarget> Weak(Target);
			Shape.Put(*H.Holder, Target);
			CollectGarbage();
			// Stops the test here if the object has gone, because Target is dereferenced below.
			ASSERT_TRUE(Weak.IsValid()) << Shape.Name;
			EXPECT_TRUE(Shape.Holds(*H.Holder, Target)) << Shape.Name;

			if (bMarkOnly)
				Target->MarkAsGarbage();
			else
				Target->ConditionalBeginDestroy();
			CollectGarbage();
			EXPECT_TRUE(Weak.IsStale()) << Shape.Name;
			EXPECT_TRUE(Shape.ShowsCleared(*H.Holder)) << Shape.Name << (bMarkOnly ? ", marked" : ", destroyed");
		}
	}
}

TEST(GarbageCollection, WeakAndUnreflectedReferencesKeepNothing)
{
	FRootedHolder H;
	TWeakObjectPtr<UObject> ByWeak(NewObject<UGCTestTarget>());
	TWeakObjectPtr<UObject> ByRaw(NewObject<UGCTestTarget>());
	// These two fields are the only places that refer to the objects, apart from the weak pointers
	// of the test.
	H->Weak = ByWeak.Get();
	H->Unreflected = ByRaw.Get();
	CollectGarbage();
	EXPECT_TRUE(ByWeak.IsStale());
	EXPECT_TRUE(ByRaw.IsStale());
	EXPECT_EQ(H->Weak.Get(), nullptr);
	// A new object in the freed slot is not the old weak pointer's.
	UGCTestTarget* Next = NewObject<UGCTestTarget>();
	EXPECT_EQ(ByWeak.Get(), nullptr);
	Next->ConditionalBeginDestroy();
}

TEST(GarbageCollection, TheRootSetIsOneFlagAndDestructionOverridesIt)
{
	UGCTestTarget* Target = NewObject<UGCTestTarget>();
	TWeakObjectPtr<UGCTestTarget> Weak(Target);
	Target->AddToRoot();
	// Rooting twice and unrooting once tells a flag from a count: a count would still stand at one
	// and keep the object.
	Target->AddToRoot();
	CollectGarbage();
	EXPECT_TRUE(Weak.IsValid());
	Target->RemoveFromRoot();
	EXPECT_FALSE(Target->IsRooted());
	CollectGarbage();
	EXPECT_TRUE(Weak.IsStale());

	UGCTestTarget* Rooted = NewObject<UGCTestTarget>();
	TWeakObjectPtr<UGCTestTarget> WeakRooted(Rooted);
	Rooted->AddToRoot();
	// RemoveFromRoot is not called for this object, yet the collection below frees it.
	Rooted->ConditionalBeginDestroy();
	CollectGarbage();
	EXPECT_TRUE(WeakRooted.IsStale());
}

TEST(GarbageCollection, StrongPointersCountTheirHolders)
{
	UGCTestTarget* Target = NewObject<UGCTestTarget>();
	TWeakObjectPtr<UGCTestTarget> Weak(Target);
	// Held through a unique_ptr so that its release goes through the destructor, while the other
	// two are let go with Reset.
	auto First = std::make_unique<TStrongObjectPtr<UGCTestTarget>>(Target);
	TStrongObjectPtr<UGCTestTarget> Second(Target);
	TStrongObjectPtr<UGCTestTarget> Copy(Second);
	// Holders count on their own: the root set is left alone.
	EXPECT_FALSE(Target->IsRooted());
	First.reset();
	CollectGarbage();
	EXPECT_TRUE(Weak.IsValid());
	// Of three holders only Copy is left now. The object must survive, which shows that copying
	// took a hold of its own instead of sharing the one of Second.
	Second.Reset();
	CollectGarbage();
	EXPECT_TRUE(Weak.IsValid());
	EXPECT_EQ(Copy.Get(), Target);
	Copy.Reset();
	CollectGarbage();
	EXPECT_TRUE(Weak.IsStale());

	// A strong pointer does not take an object out of the root set either.
	UGCTestTarget* Rooted = NewObject<UGCTestTarget>();
	Rooted->AddToRoot();
	{
		// Taken and released at once by the end of the scope; the root flag must outlast it.
		TStrongObjectPtr<UGCTestTarget> Held(Rooted);
	}
	EXPECT_TRUE(Rooted->IsRooted());
	Rooted->RemoveFromRoot();

	// A destroyed object reads as empty, and letting go of it later does not let go of the
	// object that took its slot.
	TStrongObjectPtr<UGCTestTarget> Late(NewObject<UGCTestTarget>());
	CollectGarbage(); // nothing else is left to free
	const int32 Slot = Late->GetUniqueID();
	TWeakObjectPtr<UGCTestTarget> WeakLate(Late.Get());
	Late->ConditionalBeginDestroy();
	EXPECT_EQ(Late.Get(), nullptr);
	CollectGarbage();
	EXPECT_TRUE(WeakLate.IsStale());
	TStrongObjectPtr<UGCTestTarget> Reused(NewObject<UGCTestTarget>());
	// The steps below only mean something if the new object really took the old slot, hence the
	// hard check.
	ASSERT_EQ(Reused->GetUniqueID(), Slot);
	// Late lets go while its slot already belongs to Reused. If the release went by slot number
	// alone, the count of Reused would fall from one to zero and the next collection would free
	// it.
	Late.Reset();
	CollectGarbage();
	EXPECT_TRUE(Reused.IsValid());
}

namespace
{
// A holder that is not an object, as a widget holding a font and brush images is.
class FTestFontCache : public FGCObject
{
public:
	// Tells the collector which objects this holder keeps. The members themselves are handed over,
	// not copies of the pointers, because the collector also writes null into them when an object
	// goes. A member that is not reported here would keep nothing alive.
	void AddReferencedObjects(FReferenceCollector& Collector) override
	{
		Collector.AddReferencedObject(Font);
		Collector.AddReferencedObjects(Brushes);
		Collector.AddReferencedObjects(ByName);
	}
	FString GetReferencerName() const override { return TEXT("FTestFontCache"); }

	UGCTestTarget* Font = nullptr;
	TArray<UGCTestTarget*> Brushes;
	TMap<FString, UObject*> ByName;
};
} // namespace

TEST(GarbageCollection, HoldersOutsideTheObjectSystemReportWhatTheyKeep)
{
	auto Cache = std::make_unique<FTestFontCache>();
	Cache->Font = NewObject<UGCTestTarget>();
	Cache->Brushes = {NewObject<UGCTestTarget>(), NewObject<UGCTestTarget>()};
	Cache->ByName.Add("Title", NewObject<UGCTestTarget>());
	// Weak pointers to the four objects, taken before the first collection so that their fate can
	// be followed without the cache.
	TWeakObjectPtr<UGCTestTarget> Font(Cache->Font), Kept(Cache->Brushes[0]), Dropped(Cache->Brushes[1]);
	TWeakObjectPtr<UObject> Named(Cache->ByName.FindRef("Title"));
	CollectGarbage();
	EXPECT_TRUE(Font.IsValid() && Kept.IsValid() && Dropped.IsValid() && Named.IsValid());

	// Both objects are still reported by the cache when they end. Their entries stay in the array
	// and the map and read as null, so index 1 remains valid.
	Cache->Brushes[1]->ConditionalBeginDestroy();
	Cache->ByName.FindRef("Title")->MarkAsGarbage();
	CollectGarbage();
	EXPECT_TRUE(Dropped.IsStale());
	EXPECT_TRUE(Named.IsStale());
	EXPECT_EQ(Cache->Brushes[1], nullptr);
	EXPECT_EQ(Cache->ByName.FindRef("Title"), nullptr);
	EXPECT_EQ(Cache->Brushes[0], Kept.Get());

	// A copy is a holder of its own.
	auto Copy = std::make_unique<FTestFontCache>(*Cache);
	// The original goes while the copy lives. If the copy had not been registered as a holder,
	// Font and Kept would be freed by the next collection.
	Cache.reset();
	CollectGarbage();
	EXPECT_TRUE(Font.IsValid() && Kept.IsValid());
	Copy.reset();
	CollectGarbage();
	EXPECT_TRUE(Font.IsStale());
	EXPECT_TRUE(Kept.IsStale());
}

TEST(GarbageCollection, AnInnerKeepsItsOuterAndGoesWithIt)
{
	FRootedHolder H;
	UGCTestTarget* Outer = NewObject<UGCTestTarget>();
	// The holder refers only to Inner, so Outer can survive the first collection only because its
	// inner keeps it.
	UGCTestTarget* Inner = NewObject<UGCTestTarget>(Outer);
	TWeakObjectPtr<UGCTestTarget> WeakOuter(Outer), WeakInner(Inner);
	H->Direct = Inner;
	CollectGarbage();
	EXPECT_TRUE(WeakOuter.IsValid());
	EXPECT_TRUE(WeakInner.IsValid());

	// Only the outer is marked, but the inner goes too, although the rooted holder refers to it;
	// that reference is cleared.
	Outer->MarkAsGarbage();
	CollectGarbage();
	EXPECT_EQ(H->Direct, nullptr);
	EXPECT_TRUE(WeakOuter.IsStale());
	EXPECT_TRUE(WeakInner.IsStale());
}

TEST(GarbageCollection, TypesDefaultObjectsAndLoadedAssetsAreRoots)
{
	// The default object, the asset and the script class are given no holder in this test, so they
	// survive the first collection only if the object system itself keeps them.
	TWeakObjectPtr<UObject> Default(UGCTestTarget::StaticClass()->GetDefaultObject());
	UGCTestTarget* Asset = NewObject<UGCTestTarget>();
	RegisterAsset("/Game/Tests/GC_Asset.GC_Asset", Asset);
	UClass* Script = UClass::CreateScriptClass("/Game/Tests/BP_Collected.BP_Collected_C", UGCTestTarget::StaticClass());
	UFunction* Sig = TvReflect::NewFunctionObject(Script, TEXT("Answer"), FUNC_Public | FUNC_BlueprintEvent);
	TvReflect::AddSignatureParams<int32(int32)>(Sig, {TEXT("Seed")});
	// The lambda captures the signature as a plain pointer, which the collector cannot see. The
	// call after the collection therefore depends on the signature being kept in another way.
	Script->SetScriptFunction("Answer", [Sig](UObject*, void* Parms)
	                          {
		                          // Arguments and result are found through the properties of the
		                          // signature, which know their offsets in the block.
		                          const int32 Seed = *Sig->GetParameters()[0]->ContainerPtrToValuePtr<int32>(Parms);
		                          *Sig->GetReturnProperty()->ContainerPtrToValuePtr<int32>(Parms) = Seed + 1;
	                          },
	                          Sig);
	CollectGarbage();
	EXPECT_TRUE(Default.IsValid());
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, TEXT("/Game/Tests/GC_Asset.GC_Asset")), Asset);

	// The script function borrows its signature's parameters: both survive.
	UClass* Loaded = StaticLoadClass(UGCTestTarget::StaticClass(), nullptr, TEXT("/Game/Tests/BP_Collected.BP_Collected_C"));
	ASSERT_EQ(Loaded, Script);
	TStrongObjectPtr<UObject> Instance(NewObject<UObject>(nullptr, Loaded));
	UFunction* Answer = Instance->FindFunction("Answer");
	ASSERT_NE(Answer, nullptr);
	FParamBlock Block(Answer);
	// The body adds one, so 41 has to come back as 42.
	Block.Param<int32>(0) = 41;
	Instance->ProcessEvent(Answer, Block.GetData());
	EXPECT_EQ(Block.ReturnValue<int32>(), 42);

	// An asset destroyed by someone leaves the table.
	Asset->ConditionalBeginDestroy();
	CollectGarbage();
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, TEXT("/Game/Tests/GC_Asset.GC_Asset")), nullptr);
}
