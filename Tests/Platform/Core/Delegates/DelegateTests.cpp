/*
 * Exercises single-cast and multicast delegates by binding callables, running them and comparing
 * what they recorded. The first group goes through Execute or ExecuteIfBound on one binding; the
 * second adds handlers to an event and checks their order, their removal by handle or by object,
 * and changes made while a broadcast is running. Results come back through captured locals,
 * listener counters or one namespace-level sum, which outlives a test and so has to be zeroed
 * before use. Object lifetime is steered by resetting shared pointers between or during calls.
 */
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
DECLARE_DELEGATE(FOnPlain);
DECLARE_DELEGATE_OneParam(FOnDirection, int32);
DECLARE_DELEGATE_TwoParams(FOnPair, int32, const FString&);
DECLARE_DELEGATE_ThreeParams(FOnTriple, int32, int32, int32);
DECLARE_DELEGATE_FourParams(FOnQuad, int32, int32, int32, int32);
// The tests run the value-returning types through Execute, whose result is the callback's answer.
// The void types go through ExecuteIfBound, whose result tells whether a callback ran.
DECLARE_DELEGATE_RetVal(bool, FAskBool);
DECLARE_DELEGATE_RetVal_OneParam(int32, FTwice, int32);
DECLARE_DELEGATE_RetVal_TwoParams(FString, FJoin, const FString&, const FString&);
DECLARE_MULTICAST_DELEGATE(FOnEvent);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnMapLoad, const FString&);
DECLARE_MULTICAST_DELEGATE_TwoParams(FOnTwo, int32, int32);
DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnThree, int32, int32, int32);
DECLARE_MULTICAST_DELEGATE_FourParams(FOnFour, int32, int32, int32, int32);

// Knows nothing of its shared owner, so it is bound either by raw address, where it must outlive
// the calls, or through a std::shared_ptr, where the binding can notice that it is gone.
struct FListener
{
	std::vector<int32> Seen;
	int32 Calls = 0;

	void OnDirection(int32 Direction) { Seen.push_back(Direction); }
	void OnPlain() { ++Calls; }
	// The factor 100 keeps both arguments readable in one number: direction 3 with payload 7
	// records 307, while swapped arguments would record 703.
	void OnWithPayload(int32 Direction, int32 Payload) { Seen.push_back(Direction * 100 + Payload); }
	int32 Twice(int32 V) const { return V * 2; }
	void OnMap(const FString&) { ++Calls; }
};

// TSharedFromThis lets a binding start from a plain reference or pointer and still find the shared
// owner.
struct FWidget : public TSharedFromThis<FWidget>
{
	int32 Ticks = 0;
	void Tick() { ++Ticks; }
	bool Answer() const { return true; }
};

// A free function has no captures or object to record into, so the static-binding test watches
// this sum instead.
int32 GStaticSum = 0;
void AddToStatic(int32 V) { GStaticSum += V; }
int32 Negate(int32 V) { return -V; }
}

TEST(DelegateTest, UnboundDelegateRunsNothing)
{
	FOnDirection Unbound;
	EXPECT_FALSE(Unbound.IsBound());
	EXPECT_FALSE(Unbound.ExecuteIfBound(1));

	FTwice UnboundRet;
	EXPECT_EQ(UnboundRet.Execute(21), 0); // neutral answer instead of the engine's assert

	FAskBool UnboundBool;
	EXPECT_FALSE(UnboundBool.Execute());
}

TEST(DelegateTest, LambdaBindingRunsAndUnbinds)
{
	int32 Got = 0;
	FOnDirection D = FOnDirection::CreateLambda([&Got](int32 V) { Got = V; });
	ASSERT_TRUE(D.IsBound());
	EXPECT_TRUE(D.ExecuteIfBound(-1));
	EXPECT_EQ(Got, -1);

	D.Unbind();
	EXPECT_FALSE(D.IsBound());
	EXPECT_FALSE(D.ExecuteIfBound(5));
	// Still -1 and not 5, so the call after Unbind did not reach the lambda.
	EXPECT_EQ(Got, -1);
}

TEST(DelegateTest, MutableLambdaKeepsItsState)
{
	FTwice Counter;
	// N lives inside the stored lambda and must carry over between calls: 2, then 2 + 3 = 5.
	// Running a fresh copy of the lambda each time would give 3 for the second call.
	Counter.BindLambda([N = 0](int32 Step) mutable { N += Step; return N; });
	EXPECT_EQ(Counter.Execute(2), 2);
	EXPECT_EQ(Counter.Execute(3), 5);
}

TEST(DelegateTest, RetValDelegatesAnswerTheirResults)
{
	FListener L;
	// Twice is a const method, so this also covers binding a const member function through a raw
	// pointer.
	FTwice Method = FTwice::CreateRaw(&L, &FListener::Twice);
	EXPECT_EQ(Method.Execute(21), 42);

	FTwice Static = FTwice::CreateStatic(&Negate);
	EXPECT_EQ(Static.Execute(7), -7);

	FJoin Join;
	Join.BindLambda([](const FString& A, const FString& B) { return A + TEXT("|") + B; });
	// Comparing with a narrow literal compiles because TCHAR is char on this platform layer; a
	// wide TCHAR would need wide literals here.
	EXPECT_STREQ(*Join.Execute(TEXT("a"), TEXT("b")), "a|b");
}

TEST(DelegateTest, PayloadFollowsCallArguments)
{
	FListener L;
	FOnDirection D;
	// The 7 is stored with the binding and handed over after the caller's own argument, so calling
	// with 3 gives Direction 3 and Payload 7.
	D.BindRaw(&L, &FListener::OnWithPayload, 7);
	D.ExecuteIfBound(3);
	ASSERT_EQ(L.Seen.size(), 1u);
	EXPECT_EQ(L.Seen[0], 307);

	// With no call arguments, the payload fills both lambda parameters: 2 plus the length of "abc"
	// makes 5. The std::string shows that a payload may be a type with its own storage.
	FOnPlain P = FOnPlain::CreateLambda([&L](int32 A, const std::string& B) { L.Calls += A + static_cast<int32>(B.size()); }, 2,
	                                    std::string("abc"));
	P.ExecuteIfBound();
	EXPECT_EQ(L.Calls, 5);
}

TEST(DelegateTest, StaticBinding)
{
	GStaticSum = 0;
	FOnDirection D;
	D.BindStatic(&AddToStatic);
	D.ExecuteIfBound(4);
	D.ExecuteIfBound(5);
	EXPECT_EQ(GStaticSum, 9);

	// The cast gives the null a concrete function-pointer type. The result has to read as unbound,
	// so that a caller who checks first does not jump through a null pointer.
	FOnDirection Null = FOnDirection::CreateStatic(static_cast<void (*)(int32)>(nullptr));
	EXPECT_FALSE(Null.IsBound());
}

TEST(DelegateTest, MultiParamDelegatesPassArgumentsInOrder)
{
	std::vector<int32> Got;
	FOnTriple T = FOnTriple::CreateLambda([&Got](int32 A, int32 B, int32 C) { Got = {A, B, C}; });
	T.ExecuteIfBound(1, 2, 3);
	EXPECT_EQ(Got, (std::vector<int32>{1, 2, 3}));

	// The values run downwards so that neither a leftover {1, 2, 3} in Got nor a sorted or
	// reversed argument list could pass.
	FOnQuad Q = FOnQuad::CreateLambda([&Got](int32 A, int32 B, int32 C, int32 D) { Got = {A, B, C, D}; });
	Q.ExecuteIfBound(4, 3, 2, 1);
	EXPECT_EQ(Got, (std::vector<int32>{4, 3, 2, 1}));

	FString Text;
	FOnPair P = FOnPair::CreateLambda([&](int32 N, const FString& S) { Text = FString::Printf("%d:%s", N, *S); });
	P.ExecuteIfBound(9, TEXT("x"));
	EXPECT_STREQ(*Text, "9:x");
}

TEST(DelegateTest, SharedPointerBindingReadsUnboundOnceTheObjectIsGone)
{
	// MakeShared yields a TSharedRef, which cannot be emptied; converting it to a TSharedPtr is
	// what allows the Reset further down.
	TSharedPtr<FWidget> Widget = MakeShared<FWidget>().ToSharedPtr();
	FOnPlain D = FOnPlain::CreateSP(Widget, &FWidget::Tick);
	ASSERT_TRUE(D.IsBound());
	EXPECT_TRUE(D.ExecuteIfBound());
	EXPECT_EQ(Widget->Ticks, 1);

	// The binding holds the object weakly: it does not keep it alive.
	TWeakPtr<FWidget> Weak = Widget;
	// Widget is the sole strong owner, so this destroys the object. Weak confirms that
	// independently of the delegate.
	Widget.Reset();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(D.IsBound());
	EXPECT_FALSE(D.ExecuteIfBound());
}

TEST(DelegateTest, SharedPointerBindingFromThisAndConstMethods)
{
	TSharedRef<FWidget> Widget = MakeShared<FWidget>();
	// Get passes a plain FWidget reference, so the owner has to be recovered through
	// TSharedFromThis.
	FOnPlain FromThis = FOnPlain::CreateSP(Widget.Get(), &FWidget::Tick);
	FromThis.ExecuteIfBound();
	EXPECT_EQ(Widget->Ticks, 1);

	FAskBool Const;
	Const.BindSP(Widget, &FWidget::Answer);
	EXPECT_TRUE(Const.Execute());

	// An object that no shared pointer owns cannot be bound weakly.
	FWidget Loose;
	// It must come out unbound instead of keeping a raw address that would dangle once Loose
	// leaves scope.
	EXPECT_FALSE(FOnPlain::CreateSP(&Loose, &FWidget::Tick).IsBound());
}

TEST(DelegateTest, WeakLambdaOnSharedObjectStopsWithTheObject)
{
	int32 Calls = 0;
	auto Owner = std::make_shared<FWidget>();
	FOnPlain D;
	// The lambda never touches Owner; the object merely decides how long the binding counts as
	// live.
	D.BindWeakLambda(Owner, [&Calls]() { ++Calls; });
	EXPECT_TRUE(D.ExecuteIfBound());
	EXPECT_EQ(Calls, 1);
	EXPECT_TRUE(D.IsBoundToObject(Owner.get()));

	Owner.reset();
	EXPECT_FALSE(D.IsBound());
	EXPECT_FALSE(D.ExecuteIfBound());
	EXPECT_EQ(Calls, 1);

	FAskBool Ret = FAskBool::CreateSPLambda(std::make_shared<FWidget>(), [] { return true; });
	EXPECT_FALSE(Ret.IsBound()); // its only owner was the temporary
	EXPECT_FALSE(Ret.Execute());
}

TEST(DelegateTest, ObjectIsPinnedWhileItsCallbackRuns)
{
	TSharedPtr<FWidget> Held = MakeShared<FWidget>().ToSharedPtr();
	TWeakPtr<FWidget> Weak = Held;
	bool bAliveInside = false;
	FOnPlain D;
	// Held is the last strong owner, so without a strong reference taken for the duration of the
	// call, Weak would expire as soon as Held is reset inside the lambda.
	D.BindSPLambda(Held, [&]() {
		Held.Reset(); // drops the last outside owner mid-call
		bAliveInside = Weak.IsValid();
	});
	EXPECT_TRUE(D.ExecuteIfBound());
	EXPECT_TRUE(bAliveInside);
	EXPECT_FALSE(Weak.IsValid()); // released once the call returned
	EXPECT_FALSE(D.IsBound());
}

TEST(DelegateTest, CallbackMayUnbindItsOwnDelegate)
{
	FOnPlain D;
	int32 Calls = 0;
	std::string Capture = "kept alive while running";
	// D is captured by reference but Capture by value, so the string is stored in the callable
	// itself. Unbind drops the delegate's hold on that callable while it is still executing, and
	// reading Capture afterwards would touch freed memory if the running call did not keep it
	// alive.
	D.BindLambda([&D, &Calls, Capture]() {
		D.Unbind();
		++Calls;
		EXPECT_EQ(Capture.size(), 24u); // the lambda's own state survives its unbinding
	});
	EXPECT_TRUE(D.ExecuteIfBound());
	EXPECT_FALSE(D.IsBound());
	EXPECT_EQ(Calls, 1);
}

TEST(DelegateTest, CopiesShareTheBindingButUnbindIndependently)
{
	int32 Calls = 0;
	FOnPlain A = FOnPlain::CreateLambda([&Calls] { ++Calls; });
	FOnPlain B = A;
	// Only A lets go; B still reaches the same lambda and the same counter, so Calls becomes 1.
	A.Unbind();
	EXPECT_TRUE(B.ExecuteIfBound());
	EXPECT_EQ(Calls, 1);
}

// --- Multicast -----------------------------------------------------------------------

TEST(MulticastDelegateTest, BroadcastWithoutBindingsDoesNothing)
{
	FOnMapLoad Event;
	EXPECT_FALSE(Event.IsBound());
	Event.Broadcast(TEXT("M3_Main")); // must simply return
}

TEST(MulticastDelegateTest, HandlesAreUniqueAndRemoveOnlyTheirBinding)
{
	FOnEvent Event;
	std::vector<int32> Order;
	FDelegateHandle H1 = Event.AddLambda([&] { Order.push_back(1); });
	FDelegateHandle H2 = Event.AddLambda([&] { Order.push_back(2); });
	FDelegateHandle H3 = Event.AddLambda([&] { Order.push_back(3); });
	EXPECT_TRUE(H1.IsValid());
	EXPECT_NE(H1, H2);
	EXPECT_NE(H2, H3);
	EXPECT_NE(H1, H3);

	Event.Broadcast();
	EXPECT_EQ(Order, (std::vector<int32>{1, 2, 3}));

	EXPECT_TRUE(Event.Remove(H2));
	EXPECT_FALSE(Event.Remove(H2)); // already gone
	Order.clear();
	Event.Broadcast();
	EXPECT_EQ(Order, (std::vector<int32>{1, 3}));

	// Handles are plain values: resetting the copy leaves H1 and its binding alone. A cleared
	// handle matches no entry, just like a default-constructed one.
	FDelegateHandle Copy = H1;
	Copy.Reset();
	EXPECT_FALSE(Copy.IsValid());
	EXPECT_FALSE(Event.Remove(Copy));
	EXPECT_FALSE(Event.Remove(FDelegateHandle()));
}

TEST(MulticastDelegateTest, AddingAnUnboundDelegateGivesAnInvalidHandle)
{
	FOnEvent Event;
	// An empty delegate must not take up an entry, or the event would hold something it can never
	// call.
	FDelegateHandle H = Event.Add(FOnEvent::FDelegate());
	EXPECT_FALSE(H.IsValid());
	EXPECT_FALSE(Event.IsBound());
}

TEST(MulticastDelegateTest, HandlerRemovingALaterHandlerStopsItThisBroadcast)
{
	FOnEvent Event;
	std::vector<int32> Order;
	// Declared ahead of the first handler, which captures it by reference, and filled in once the
	// second handler exists. A capture by value would keep the invalid handle and remove nothing.
	FDelegateHandle Second;
	Event.AddLambda([&] {
		Order.push_back(1);
		Event.Remove(Second);
	});
	Second = Event.AddLambda([&] { Order.push_back(2); });
	Event.AddLambda([&] { Order.push_back(3); });

	Event.Broadcast();
	// Handler 2 is dropped before its turn, and its removal must not make the running loop step
	// over handler 3.
	EXPECT_EQ(Order, (std::vector<int32>{1, 3}));
}

TEST(MulticastDelegateTest, HandlerAddedDuringBroadcastRunsFromTheNextBroadcast)
{
	FOnEvent Event;
	std::vector<int32> Order;
	bool bAdded = false;
	Event.AddLambda([&] {
		Order.push_back(1);
		// Limits the growth to one extra handler; without the flag, each broadcast would add
		// another.
		if (!bAdded)
		{
			bAdded = true;
			Event.AddLambda([&] { Order.push_back(9); });
		}
	});
	Event.Broadcast();
	EXPECT_EQ(Order, (std::vector<int32>{1}));
	Order.clear();
	Event.Broadcast();
	EXPECT_EQ(Order, (std::vector<int32>{1, 9}));
}

TEST(MulticastDelegateTest, HandlerRemovingItselfOrClearingDuringBroadcast)
{
	FOnEvent Event;
	std::vector<int32> Order;
	FDelegateHandle Self;
	// Self receives its value when AddLambda returns, before the broadcast, so the reference
	// capture sees the real handle by the time the handler runs.
	Self = Event.AddLambda([&] {
		Order.push_back(1);
		Event.Remove(Self);
	});
	Event.AddLambda([&] {
		Order.push_back(2);
		// Clear empties the list in the middle of the loop, so handler 3 is not reached even
		// though it was present when the broadcast began.
		Event.Clear();
	});
	Event.AddLambda([&] { Order.push_back(3); });

	Event.Broadcast();
	EXPECT_EQ(Order, (std::vector<int32>{1, 2}));
	EXPECT_FALSE(Event.IsBound());
}

TEST(MulticastDelegateTest, RemoveAllRemovesEveryBindingOfTheObject)
{
	FOnMapLoad Event;
	FListener A;
	FListener B;
	auto Shared = std::make_shared<FListener>();
	Event.AddRaw(&A, &FListener::OnMap);
	Event.AddRaw(&B, &FListener::OnMap);
	// A is bound a second time on purpose, so that RemoveAll has to report 2 and not stop at the
	// first match.
	Event.AddRaw(&A, &FListener::OnMap);
	Event.AddSP(Shared, &FListener::OnMap);
	int32 LambdaCalls = 0;
	Event.AddLambda([&](const FString&) { ++LambdaCalls; });

	EXPECT_TRUE(Event.IsBoundToObject(&A));
	EXPECT_EQ(Event.RemoveAll(&A), 2);
	EXPECT_FALSE(Event.IsBoundToObject(&A));
	EXPECT_EQ(Event.RemoveAll(nullptr), 0); // lambdas belong to no object
	// Bindings made through a shared pointer are found by object address too, just like the raw
	// ones.
	EXPECT_EQ(Event.RemoveAll(Shared.get()), 1);

	// Five bindings were added and three removed, which leaves B's and the lambda.
	Event.Broadcast(TEXT("M3_Main"));
	EXPECT_EQ(A.Calls, 0);
	EXPECT_EQ(B.Calls, 1);
	EXPECT_EQ(Shared->Calls, 0);
	EXPECT_EQ(LambdaCalls, 1);
}

TEST(MulticastDelegateTest, BindingsOfGoneObjectsAreSkipped)
{
	FOnMapLoad Event;
	auto Alive = std::make_shared<FListener>();
	auto Doomed = std::make_shared<FListener>();
	Event.AddSP(Alive, &FListener::OnMap);
	Event.AddSP(Doomed, &FListener::OnMap);
	int32 WeakLambdaCalls = 0;
	Event.AddWeakLambda(Doomed, [&](const FString&) { ++WeakLambdaCalls; });

	Doomed.reset();
	// One live binding is enough for true, even beside two expired ones.
	EXPECT_TRUE(Event.IsBound());
	Event.Broadcast(TEXT("TimeWorld"));
	EXPECT_EQ(Alive->Calls, 1);
	EXPECT_EQ(WeakLambdaCalls, 0);

	Alive.reset();
	EXPECT_FALSE(Event.IsBound()); // only dead bindings remain
}

TEST(MulticastDelegateTest, HandlerDestroyingAnObjectMidBroadcastSkipsItsLaterBinding)
{
	FOnEvent Event;
	auto Victim = std::make_shared<FListener>();
	int32 LambdaCalls = 0;
	// Both later bindings hold the listener weakly, so this reset destroys it while they are still
	// in the list.
	Event.AddLambda([&] { Victim.reset(); });
	Event.AddSP(Victim, &FListener::OnPlain);
	Event.AddWeakLambda(Victim, [&] { ++LambdaCalls; });
	Event.Broadcast(); // neither later binding may reach the destroyed listener
	EXPECT_EQ(LambdaCalls, 0);

	// The victim's counter cannot be read once it is destroyed, so a second event shows that the
	// same kind of binding does run while its owner lives.
	auto Survivor = std::make_shared<FListener>();
	FOnEvent Second;
	Second.AddSP(Survivor, &FListener::OnPlain);
	Second.Broadcast();
	EXPECT_EQ(Survivor->Calls, 1);
}

TEST(MulticastDelegateTest, ParametersReachEveryHandler)
{
	FOnTwo Two;
	FOnThree Three;
	FOnFour Four;
	int32 Sum = 0;
	// Weighting A by ten exposes swapped arguments: (1, 2) adds 12, and two handlers make 24. The
	// sum then grows by 3 to 27 and by 1 * 2 * 3 * 4 = 24 to 51.
	Two.AddLambda([&](int32 A, int32 B) { Sum += A * 10 + B; });
	Two.AddLambda([&](int32 A, int32 B) { Sum += A * 10 + B; });
	Three.AddLambda([&](int32 A, int32 B, int32 C) { Sum += A + B + C; });
	Four.AddLambda([&](int32 A, int32 B, int32 C, int32 D) { Sum += A * B * C * D; });
	Two.Broadcast(1, 2);
	EXPECT_EQ(Sum, 24);
	Three.Broadcast(1, 1, 1);
	EXPECT_EQ(Sum, 27);
	Four.Broadcast(1, 2, 3, 4);
	EXPECT_EQ(Sum, 51);
}

TEST(MulticastDelegateTest, CopyHasItsOwnBindings)
{
	FOnEvent Original;
	int32 Calls = 0;
	FDelegateHandle H = Original.AddLambda([&] { ++Calls; });
	FOnEvent Copy = Original;
	// The copy carries the same handle, so H finds the binding there as well, while Original keeps
	// its own entry.
	EXPECT_TRUE(Copy.Remove(H));
	Original.Broadcast();
	EXPECT_EQ(Calls, 1);
	Copy.Broadcast();
	EXPECT_EQ(Calls, 1);
}

TEST(MulticastDelegateTest, AddWithPrebuiltDelegateAndPayload)
{
	FOnMapLoad Event;
	FString Got;
	// The payload 5 is fixed before the delegate is added, so the broadcast supplies just the map
	// name and the handler still receives both values.
	FOnMapLoad::FDelegate D = FOnMapLoad::FDelegate::CreateLambda(
		[&Got](const FString& Map, int32 Tag) { Got = FString::Printf("%s#%d", *Map, Tag); }, 5);
	FDelegateHandle H = Event.Add(D);
	EXPECT_TRUE(H.IsValid());
	Event.Broadcast(TEXT("M3_Main"));
	EXPECT_STREQ(*Got, "M3_Main#5");
}
