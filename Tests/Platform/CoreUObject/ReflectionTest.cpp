/*
 * Checks the reflection data of the test types and the calls made through it. Types are looked up
 * by name, properties and enumerators are compared with what is expected of them, and structures
 * are built and copied through their descriptors. The call tests find a UFunction, fill a
 * parameter block or an argument array, run the function and read the result back, for native
 * bodies, script overrides and delegates. Script classes stay findable by their path, so the tests
 * give each one a path of its own.
 */
#include "ReflectionTestTypes.h"
#include "UObject/ReflectionBuilder.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// Finds a property and reports a missing one by name. It uses EXPECT because ASSERT cannot be used
// in a function that returns a value, so a null still reaches the caller; check the result first
// where the property may be absent.
FProperty* Prop(UStruct* S, const char* Name)
{
	FProperty* P = S->FindPropertyByName(FName(Name));
	EXPECT_NE(P, nullptr) << Name;
	return P;
}
}

TEST(Reflection, TypesRegisterUnderTheirNamesAndPaths)
{
	// Registers types that are still pending, before they are looked up by name.
	ProcessNewlyLoadedUObjects();
	UClass* C = UTestObject::StaticClass();
	EXPECT_EQ(C, UTestObject::StaticClass());
	EXPECT_EQ(C->GetName(), "TestObject");
	// Comparing strings with == ignores case, so the exact spelling needs a check of its own.
	EXPECT_TRUE(C->GetName().Equals("TestObject", ESearchCase::CaseSensitive));
	EXPECT_EQ(C->GetPathName(), "/Script/TessarvaneTests.TestObject");
	EXPECT_EQ(C->GetSuperClass(), UObject::StaticClass());
	EXPECT_EQ(C->GetClass(), UClass::StaticClass());
	// The short name and the full path lead to the same class, and an unknown name gives null.
	EXPECT_EQ(FindClassByName("TestObject"), C);
	EXPECT_EQ(FindClassByName("/Script/TessarvaneTests.TestObject"), C);
	EXPECT_EQ(FindClassByName("NoSuchClass"), nullptr);
	EXPECT_TRUE(C->HasAllClassFlags(CLASS_Config | CLASS_DefaultToInstanced | CLASS_Native));
	EXPECT_EQ(C->GetConfigFileName(), "Game");
	EXPECT_EQ(UObject::StaticClass()->GetConfigFileName(), "Engine");

	UScriptStruct* S = FTestRecord::StaticStruct();
	EXPECT_EQ(S->GetName(), "TestRecord");
	EXPECT_EQ(FindStructByName("TestRecord"), S);
	EXPECT_EQ(S->GetClass(), UScriptStruct::StaticClass());
	EXPECT_EQ(S->GetPackage(), FindPackage("/Script/TessarvaneTests"));
	EXPECT_TRUE(S->GetPackage()->HasAnyPackageFlags(PKG_CompiledIn));
}

TEST(Reflection, ChildClassInheritsFlagsConfigAndMembers)
{
	UClass* Child = UTestChild::StaticClass();
	EXPECT_TRUE(Child->IsChildOf(UTestObject::StaticClass()));
	// The class is built completely before its flags and members are read.
	Child->EnsureBuilt();
	EXPECT_TRUE(Child->HasAnyClassFlags(CLASS_Config));
	EXPECT_TRUE(Child->HasAnyClassFlags(CLASS_DefaultToInstanced));
	EXPECT_EQ(Child->GetConfigFileName(), "Game");
	// Pointers to an instanced-by-default class are sub-object references.
	FProperty* Children = Prop(Child, "Children");
	ASSERT_NE(Children, nullptr);
	EXPECT_TRUE(Children->HasAnyPropertyFlags(CPF_ContainsInstancedReference));
	EXPECT_TRUE(Child->HasAnyClassFlags(CLASS_HasInstancedReference));
	// Value and Add come from the parent, so these look-ups have to go up the class chain.
	EXPECT_NE(Child->FindPropertyByName("Value"), nullptr);
	EXPECT_NE(Child->FindFunctionByName("Add"), nullptr);
}

TEST(Reflection, PropertiesKeepOrderKindsAndFlags)
{
	UScriptStruct* S = FTestRecord::StaticStruct();
	const TArray<FProperty*>& Props = S->GetOwnProperties();
	TArray<FString> Names;
	for (FProperty* P : Props) Names.Add(P->GetName());
	// The order matters here, not only the set of names. Hidden is a real member of the structure,
	// read directly in a later test, but it is not reflected and so does not appear.
	const TArray<FString> Expected = {"FieldOfView", "bEnabled", "Mood", "Slide", "Numbers", "Inners",
	                                  "Moods",       "Scores",   "Tag",  "ID",    "Precise", "Mask"};
	EXPECT_EQ(Names, Expected);
	EXPECT_EQ(S->FindPropertyByName("Hidden"), nullptr);

	struct FCase
	{
		const char* Name;
		const char* Kind;
	};
	// Mood and Slide are both enumerations but differ in kind: the enum class gets an
	// EnumProperty, the namespaced enum a ByteProperty that still knows its enum.
	const FCase Cases[] = {{"FieldOfView", "FloatProperty"}, {"bEnabled", "BoolProperty"},   {"Mood", "EnumProperty"},
	                       {"Slide", "ByteProperty"},        {"Numbers", "ArrayProperty"},  {"Inners", "ArrayProperty"},
	                       {"Moods", "SetProperty"},         {"Scores", "MapProperty"},     {"Tag", "NameProperty"},
	                       {"ID", "StrProperty"},            {"Precise", "DoubleProperty"}, {"Mask", "UInt32Property"}};
	for (const FCase& Case : Cases) EXPECT_STREQ(Prop(S, Case.Name)->GetKindName(), Case.Kind) << Case.Name;

	EXPECT_TRUE(Prop(S, "FieldOfView")->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
	EXPECT_FALSE(Prop(S, "FieldOfView")->HasAnyPropertyFlags(CPF_BlueprintReadOnly));
	EXPECT_TRUE(Prop(S, "Numbers")->HasAllPropertyFlags(CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly));
	// The element type of an array is described by its Inner property, which in turn names the
	// structure.
	EXPECT_EQ(CastField<FStructProperty>(CastField<FArrayProperty>(Prop(S, "Inners"))->Inner)->Struct, FTestInner::StaticStruct());
	EXPECT_EQ(CastField<FByteProperty>(Prop(S, "Slide"))->Enum, StaticEnum<TestSliding::FSlideType>());
	const FEnumProperty* Mood = CastField<FEnumProperty>(Prop(S, "Mood"));
	EXPECT_EQ(Mood->GetEnum(), StaticEnum<ETestMood>());
	EXPECT_EQ(Mood->GetSize(), 1);

	UClass* C = UTestObject::StaticClass();
	EXPECT_TRUE(Prop(C, "Other")->HasAnyPropertyFlags(CPF_NativeAccessSpecifierProtected));
	EXPECT_EQ(CastField<FObjectProperty>(Prop(C, "Other"))->PropertyClass, C);
	const FMulticastInlineDelegateProperty* D = CastField<FMulticastInlineDelegateProperty>(Prop(C, "OnChanged"));
	ASSERT_NE(D, nullptr);
	EXPECT_TRUE(D->HasAllPropertyFlags(CPF_BlueprintAssignable | CPF_InstancedReference));
	EXPECT_EQ(D->SignatureFunction->GetName(), "OnTestChanged__DelegateSignature");
	// The signature belongs to the package, not to the class that has the delegate as a member.
	EXPECT_EQ(D->SignatureFunction->GetOuter(), FindPackage("/Script/TessarvaneTests"));
}

TEST(Reflection, BoolPropertySetterStoresOneInItsByte)
{
	FTestRecord R;
	const FBoolProperty* B = CastField<FBoolProperty>(FTestRecord::StaticStruct()->FindPropertyByName("bEnabled"));
	ASSERT_NE(B, nullptr);
	// Set to false first, so that the change to true is the setter's work whatever the default
	// was.
	B->SetPropertyValue_InContainer(&R, false);
	EXPECT_FALSE(R.bEnabled);
	B->SetPropertyValue_InContainer(&R, true);
	uint8 Raw;
	// Looks at the stored byte itself, because reading it as a bool could not reveal a value other
	// than one.
	std::memcpy(&Raw, &R.bEnabled, 1);
	EXPECT_EQ(Raw, 1);
	EXPECT_EQ(B->GetSize(), 1);
}

TEST(Reflection, EnumeratorsCarryTheEnumNameAndTheirPosition)
{
	UEnum* E = StaticEnum<ETestMood>();
	// CALM, HAPPY and ANGRY take the values 0, 1 and 2, and no further entry is counted.
	ASSERT_EQ(E->NumEnums(), 3);
	EXPECT_EQ(E->GetNameByIndex(1).ToString(), "ETestMood::HAPPY");
	EXPECT_EQ(E->GetValueByIndex(1), 1);
	EXPECT_EQ(E->GetValueByIndex(2), 2);
	EXPECT_EQ(E->GetNameStringByValue(2), "ANGRY");
	EXPECT_EQ(E->GetValueByName(FName("ETestMood::ANGRY")), 2);
	// The short name is accepted as well as the qualified one. An unknown name must give
	// INDEX_NONE and not 0, since 0 is CALM.
	EXPECT_EQ(E->GetValueByName(FName("CALM")), 0);
	EXPECT_EQ(E->GetValueByName(FName("SAD")), INDEX_NONE);
	EXPECT_EQ(E->GetCppForm(), UEnumCppForm::EnumClass);

	UEnum* N = StaticEnum<TestSliding::FSlideType>();
	// An enum wrapped in a namespace is registered under the name of the namespace, and its
	// enumerators carry that prefix too.
	EXPECT_EQ(N->GetName(), "TestSliding");
	EXPECT_EQ(N->GetNameByValue(2).ToString(), "TestSliding::Slow");
	EXPECT_EQ(N->GetCppForm(), UEnumCppForm::Namespaced);
	EXPECT_EQ(FindEnumByName("TestSliding"), N);
}

TEST(Reflection, StructOperationsConstructDefaultsAndCopyDeeply)
{
	UScriptStruct* S = FTestRecord::StaticStruct();
	// Raw, aligned memory with no object in it yet: InitializeStruct has to construct one in
	// place. Made is only a reference into it, so no destructor runs by itself and DestroyStruct
	// must be called at the end.
	alignas(FTestRecord) unsigned char Storage[sizeof(FTestRecord)];
	S->InitializeStruct(Storage);
	FTestRecord& Made = *reinterpret_cast<FTestRecord*>(Storage);
	EXPECT_FLOAT_EQ(Made.FieldOfView, 75.0f);
	EXPECT_EQ(Made.Mood, ETestMood::HAPPY);
	// An unreflected member has its default as well, so the real constructor ran and not just a
	// filling-in of reflected fields.
	EXPECT_EQ(Made.Hidden, 11);

	FTestRecord Source;
	Source.Numbers = {1, 2, 3};
	Source.Inners.Add(FTestInner());
	Source.Moods.Add(ETestMood::ANGRY);
	Source.Scores.Add("player", 5);
	Source.ID = "abc";
	// After the copy, the containers and the string of Made are changed and those of Source are
	// checked. Shared storage would show at once, for instance as four numbers in Source in place
	// of three.
	S->CopyScriptStruct(&Made, &Source);
	Made.Numbers.Add(4);
	Made.Inners[0].Label = "changed";
	Made.Moods.Add(ETestMood::CALM);
	Made.Scores.Add("Player", 9); // same key, other case: replaces
	Made.ID += "d";
	EXPECT_EQ(Source.Numbers.Num(), 3);
	EXPECT_EQ(Source.Inners[0].Label, "inner");
	EXPECT_EQ(Source.Moods.Num(), 1);
	EXPECT_EQ(*Source.Scores.Find("PLAYER"), 5);
	EXPECT_EQ(Made.Scores.Num(), 1);
	EXPECT_EQ(Source.ID, "abc");
	S->DestroyStruct(Storage);

	// A structure without reflected fields is still copied whole.
	UScriptStruct* Opaque = FTestOpaque::StaticStruct();
	EXPECT_TRUE(Opaque->GetOwnProperties().IsEmpty());
	FTestOpaque A, B;
	A.Rows[1][1] = 9.0;
	Opaque->CopyScriptStruct(&B, &A);
	// Changing the original after the copy shows that B holds values of its own.
	A.Rows[1][1] = 1.0;
	EXPECT_EQ(B.Rows[1][1], 9.0);
}

TEST(Reflection, ParameterBlockIsLaidOutInOrderThenTheResult)
{
	UFunction* F = UTestObject::StaticClass()->FindFunctionByName("Bump");
	ASSERT_NE(F, nullptr);
	TArray<FProperty*> Params = F->GetParameters();
	ASSERT_EQ(Params.Num(), 3);
	EXPECT_EQ(Params[0]->GetName(), "Record");
	// The three parameters cover the three ways of passing: a reference that is read and written,
	// a pure output and a constant reference.
	EXPECT_EQ(UFunction::GetPassing(Params[0]), EParamPassing::Reference);
	EXPECT_EQ(UFunction::GetPassing(Params[1]), EParamPassing::Output);
	EXPECT_EQ(UFunction::GetPassing(Params[2]), EParamPassing::ConstReference);
	EXPECT_EQ(Params[0]->GetOffset_ForInternal(), 0);
	// Count follows the record without a gap, because the size of a structure is a multiple of its
	// alignment. The third parameter may need padding after the four bytes of Count, so only its
	// alignment is checked.
	EXPECT_EQ(Params[1]->GetOffset_ForInternal(), static_cast<int32>(sizeof(FTestRecord)));
	EXPECT_EQ(Params[2]->GetOffset_ForInternal() % alignof(FTestInner), 0u);
	EXPECT_TRUE(F->HasAllFunctionFlags(FUNC_Static | FUNC_Native | FUNC_Final | FUNC_BlueprintCallable | FUNC_HasOutParms));

	UFunction* Add = UTestObject::StaticClass()->FindFunctionByName("Add");
	// Two int32 arguments take bytes 0 to 7 and the int32 result starts at 8, which makes 12 bytes
	// in all.
	EXPECT_EQ(Add->ParmsSize, 12);
	EXPECT_EQ(Add->ReturnValueOffset, 8);
	EXPECT_EQ(UFunction::GetPassing(Add->GetReturnProperty()), EParamPassing::Return);

	UFunction* Scaled = UTestObject::StaticClass()->FindFunctionByName("GetScaled");
	EXPECT_TRUE(Scaled->HasAllFunctionFlags(FUNC_Const | FUNC_BlueprintPure));
	EXPECT_TRUE(UTestObject::StaticClass()->FindFunctionByName("Hidden")->HasAnyFunctionFlags(FUNC_Protected));
	EXPECT_FALSE(UTestObject::StaticClass()->FindFunctionByName("HandlePing")->HasAnyFunctionFlags(FUNC_BlueprintCallable));
}

TEST(Reflection, CallByNameRunsTheNativeBody)
{
	UTestObject* O = NewObject<UTestObject>();
	O->Value = 100;
	UFunction* Add = O->FindFunction("add"); // names ignore case
	ASSERT_NE(Add, nullptr);
	FParamBlock Block(Add);
	// A parameter can be reached by position or by name; both give a reference into the block.
	Block.Param<int32>(0) = 2;
	Block.Param<int32>("B") = 3;
	O->ProcessEvent(Add, Block.GetData());
	// 100 from the object plus 2 and 3: the body ran on this instance and not on the default
	// object.
	EXPECT_EQ(Block.ReturnValue<int32>(), 105);
	EXPECT_EQ(O->FindFunction("NoSuchFunction"), nullptr);
	O->ConditionalBeginDestroy();
}

TEST(Reflection, UnconnectedReferenceGetsADefaultTemporaryAndConnectedOneUpdatesInPlace)
{
	UFunction* Bump = UTestObject::StaticClass()->FindFunctionByName("Bump");
	// Bump is static, so the default object merely serves as something to call it on.
	UObject* Cdo = UTestObject::StaticClass()->GetDefaultObject();
	FTestRecord Record;
	Record.Numbers = {5};
	int32 Count = 0;
	FTestInner Extra;
	Extra.Count = 42;
	// One pointer for each parameter, in order. Bump appends the 42 of Extra to Record.Numbers and
	// stores the new length in Count, so {5} becomes {5, 42} and Count becomes 2.
	void* Args[] = {&Record, &Count, &Extra};
	Bump->InvokeWithArgs(Cdo, Args, nullptr);
	EXPECT_EQ(Record.Numbers, (TArray<int32>{5, 42}));
	EXPECT_EQ(Count, 2);

	// Nothing connected: each parameter is a default-constructed temporary.
	void* None[] = {nullptr, &Count, nullptr};
	Bump->InvokeWithArgs(Cdo, None, nullptr);
	EXPECT_EQ(Count, 1); // a fresh record plus the default inner count
	// The second call worked on a temporary record, so this one keeps its two numbers.
	EXPECT_EQ(Record.Numbers.Num(), 2);
}

TEST(Reflection, UnimplementedEventAnswersZeroAndScriptOverridesWin)
{
	UTestObject* Plain = NewObject<UTestObject>();
	// No body exists for this event, so the caller gets a zero result instead of an error.
	EXPECT_EQ(Plain->AskScript(3), 0.0f);
	EXPECT_FALSE(Plain->CheckScript());
	EXPECT_EQ(Plain->Describe(5), 10); // native event: the native body runs

	UClass* Script = UClass::CreateScriptClass("/Game/Tests/BP_Test.BP_Test_C", UTestObject::StaticClass());
	EXPECT_TRUE(Script->IsScriptClass());
	EXPECT_EQ(Script->GetNativeClass(), UTestObject::StaticClass());
	// No signature is passed, so this function takes over the layout of the native event of the
	// same name. The body finds its argument and result through that layout: 4 * 1.5 gives the 6.0
	// expected below.
	Script->SetScriptFunction("AskScript", [](UObject* Self, void* Parms)
	                          {
		                          UFunction* F = Self->FindFunction("AskScript");
		                          const int32 In = *F->GetParameters()[0]->ContainerPtrToValuePtr<int32>(Parms);
		                          *F->GetReturnProperty()->ContainerPtrToValuePtr<float>(Parms) = In * 1.5f;
	                          });
	// Writes the result by its raw position: the int32 argument fills the first four bytes, so the
	// result starts at byte 4.
	Script->SetScriptFunction("Describe", [](UObject*, void* Parms) { *static_cast<int32*>(static_cast<void*>(static_cast<uint8*>(Parms) + 4)) = -1; });
	UTestObject* FromScript = NewObject<UTestObject>(nullptr, Script);
	EXPECT_EQ(FromScript->GetClass(), Script);
	EXPECT_TRUE(FromScript->IsA<UTestObject>());
	EXPECT_EQ(FromScript->AskScript(4), 6.0f);
	EXPECT_EQ(FromScript->Describe(5), -1);
	// The script class leaves this event alone, so it still answers false.
	EXPECT_FALSE(FromScript->CheckScript());
	// The native class is untouched.
	EXPECT_EQ(Plain->AskScript(4), 0.0f);
	EXPECT_EQ(StaticLoadClass(UTestObject::StaticClass(), nullptr, TEXT("/Game/Tests/BP_Test.BP_Test_C")), Script);
	EXPECT_EQ(StaticLoadClass(UTestObject::StaticClass(), nullptr, TEXT("/Game/Tests/Missing.Missing_C")), nullptr);
	Plain->ConditionalBeginDestroy();
	FromScript->ConditionalBeginDestroy();
}

TEST(Reflection, ScriptFunctionWithItsOwnSignature)
{
	UClass* Script = UClass::CreateScriptClass("/Game/Tests/BP_Query.BP_Query_C", UTestObject::StaticClass());
	// The native parent has no function of this name, so the signature is built by hand. Its
	// parameters are added before it is handed to SetScriptFunction.
	UFunction* Sig = TvReflect::NewFunctionObject(Script, TEXT("IsWanted"), FUNC_Public | FUNC_BlueprintEvent);
	TvReflect::AddSignatureParams<bool(FString)>(Sig, {TEXT("Name")});
	Script->SetScriptFunction("IsWanted", [Sig](UObject*, void* Parms)
	                          {
		                          const FString& Name = *Sig->GetParameters()[0]->ContainerPtrToValuePtr<FString>(Parms);
		                          *Sig->GetReturnProperty()->ContainerPtrToValuePtr<bool>(Parms) = Name == "yes";
	                          },
	                          Sig);
	UTestObject* O = NewObject<UTestObject>(nullptr, Script);
	UFunction* F = O->FindFunction("IsWanted");
	ASSERT_NE(F, nullptr);
	FParamBlock Block(F);
	// Reads false before the call, because the block starts value-initialised.
	EXPECT_FALSE(Block.ReturnValue<bool>());
	// Upper case on purpose: the body compares with "yes", and string comparison ignores case.
	Block.Param<FString>(0) = "YES";
	O->ProcessEvent(F, Block.GetData());
	EXPECT_TRUE(Block.ReturnValue<bool>());
	O->ConditionalBeginDestroy();
}

// A kept look-up answers the function of the object's own class, and looks again when the
// class differs, when a class gains the function or when a class goes.
TEST(Reflection, FunctionLookupByNameFollowsClassesAndTheirFunctions)
{
	FScriptFunctionLookup Lookup(TEXT("IsChecked"));
	UClass* Parent = UClass::CreateScriptClass("/Game/Tests/BP_LookupParent.BP_LookupParent_C", UTestObject::StaticClass());
	UClass* Child = UClass::CreateScriptClass("/Game/Tests/BP_LookupChild.BP_LookupChild_C", Parent);
	UFunction* Sig = TvReflect::NewFunctionObject(Parent, TEXT("IsChecked"), FUNC_Public | FUNC_BlueprintEvent);
	TvReflect::AddSignatureParams<bool()>(Sig, {});
	// The returned function is what the look-up is expected to answer, so it is kept for
	// comparison.
	UFunction* ParentBody = Parent->SetScriptFunction("IsChecked", [](UObject*, void*) {}, Sig);
	UTestObject* OfChild = NewObject<UTestObject>(nullptr, Child);
	UTestObject* OfParent = NewObject<UTestObject>(nullptr, Parent);

	// Despite the name, this does not say whether the function exists. It is true when the call
	// searched afresh and false when the kept answer was used; a search without result also sets
	// it, as the look-up of NoSuchFunction shows below.
	bool bFound = false;
	EXPECT_EQ(Lookup.Find(nullptr, bFound), nullptr);
	// The child has no body of its own yet, so the search ends at the parent's function.
	EXPECT_EQ(Lookup.Find(OfChild, bFound), ParentBody);
	EXPECT_TRUE(bFound);
	EXPECT_EQ(Lookup.Find(OfChild, bFound), ParentBody);
	EXPECT_FALSE(bFound) << "the second call keeps what the first found";
	EXPECT_EQ(Lookup.Find(OfParent, bFound), ParentBody);
	EXPECT_TRUE(bFound) << "another class looks again";

	// The child gets a body of its own: the kept answer is not used any more.
	UFunction* ChildBody = Child->SetScriptFunction("IsChecked", [](UObject*, void*) {}, Sig);
	ASSERT_NE(ChildBody, ParentBody);
	// The object and its class are the same as before; only the function added to the class makes
	// the look-up search again.
	EXPECT_EQ(Lookup.Find(OfChild, bFound), ChildBody);
	EXPECT_TRUE(bFound);

	FScriptFunctionLookup Missing(TEXT("NoSuchFunction"));
	EXPECT_EQ(Missing.Find(OfChild, bFound), nullptr);
	EXPECT_TRUE(bFound);

	// A function that goes makes every kept answer stale, so none can point at it.
	const uint64 Before = GetFunctionLookupSerial();
	TvReflect::NewFunctionObject(Parent, TEXT("Loose"), FUNC_Public)->ConditionalBeginDestroy();
	OfChild->ConditionalBeginDestroy();
	OfParent->ConditionalBeginDestroy();
	CollectGarbage();
	// Only a change of the serial is asked for, not a certain step.
	EXPECT_NE(GetFunctionLookupSerial(), Before);
}

// Blocks of a few parameters live inside the block; larger ones are allocated. Both start
// value-initialised and destroy what they hold.
TEST(Reflection, ParameterBlocksOfEverySizeStartEmpty)
{
	UClass* Script = UClass::CreateScriptClass("/Game/Tests/BP_Blocks.BP_Blocks_C", UTestObject::StaticClass());
	UFunction* Small = TvReflect::NewFunctionObject(Script, TEXT("Small"), FUNC_Public | FUNC_BlueprintEvent);
	TvReflect::AddSignatureParams<bool(FString)>(Small, {TEXT("Name")});
	UFunction* Large = TvReflect::NewFunctionObject(Script, TEXT("Large"), FUNC_Public | FUNC_BlueprintEvent);
	TvReflect::AddSignatureParams<int32(FString, FString, FString, FString)>(Large, {TEXT("A"), TEXT("B"), TEXT("C"), TEXT("D")});
	// Keeps the two signatures on either side of 64 bytes, so that the loop really covers both
	// kinds of storage.
	ASSERT_LT(Small->ParmsSize, 64);
	ASSERT_GT(Large->ParmsSize, 64);
	for (UFunction* F : {Small, Large})
	{
		FParamBlock Block(F);
		EXPECT_TRUE(Block.Param<FString>(0).IsEmpty());
		// The text is long enough for the string to own separate memory, which the block's
		// destructor has to release at the end of the pass.
		Block.Param<FString>(0) = TEXT("a name long enough to live outside the string itself");
		// Parameters are used in place, so the block must meet the strictest alignment among them,
		// wherever its memory comes from.
		EXPECT_EQ(reinterpret_cast<uintptr_t>(Block.GetData()) % static_cast<uintptr_t>(F->GetMinAlignment()), 0u);
	}
}

TEST(Reflection, DynamicDelegateBindsUniquelyAndBroadcastsCopies)
{
	UTestObject* Owner = NewObject<UTestObject>();
	UTestObject* A = NewObject<UTestObject>();
	UTestObject* B = NewObject<UTestObject>();
	Owner->OnChanged.AddUniqueDynamic(A, &UTestObject::HandleChanged);
	// Adding the same object and function again has no effect, so the count stays at one.
	Owner->OnChanged.AddUniqueDynamic(A, &UTestObject::HandleChanged);
	EXPECT_EQ(Owner->OnChanged.Num(), 1);
	EXPECT_TRUE(Owner->OnChanged.IsAlreadyBound(A, &UTestObject::HandleChanged));
	Owner->OnChanged.AddDynamic(B, &UTestObject::HandleChanged);

	FTestRecord Sent;
	Sent.FieldOfView = 90.0f;
	Sent.Numbers = {1};
	Owner->OnChanged.Broadcast(Sent);
	EXPECT_EQ(A->HandledCount, 1);
	EXPECT_EQ(B->HandledCount, 1);
	EXPECT_FLOAT_EQ(A->LastHandled.FieldOfView, 90.0f);
	EXPECT_FLOAT_EQ(Sent.FieldOfView, 90.0f); // the handler's edit stayed with its copy

	// A handler that removes another binding does not change the running broadcast.
	A->OnHandled = [&] { Owner->OnChanged.RemoveDynamic(B, &UTestObject::HandleChanged); };
	Owner->OnChanged.Broadcast(Sent);
	EXPECT_EQ(B->HandledCount, 2);
	Owner->OnChanged.Broadcast(Sent);
	EXPECT_EQ(B->HandledCount, 2);

	// A dead object's binding is skipped.
	A->OnHandled = nullptr;
	// With B removed, A held the last binding, so once A is destroyed the delegate counts as
	// unbound even though nobody removed the entry.
	A->ConditionalBeginDestroy();
	Owner->OnChanged.Broadcast(Sent);
	EXPECT_FALSE(Owner->OnChanged.IsBound());

	Owner->OnPing.AddDynamic(B, &UTestObject::HandlePing);
	Owner->OnPing.Broadcast();
	// HandlePing raises the same counter, from 2 to 3, through a delegate without parameters.
	EXPECT_EQ(B->HandledCount, 3);
	Owner->ConditionalBeginDestroy();
	B->ConditionalBeginDestroy();
}
