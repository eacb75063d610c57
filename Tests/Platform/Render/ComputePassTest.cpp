/*
 * Runs small compute passes through the render graph and checks both the texels they leave on the
 * device and what FRenderPassLog recorded about them. EnqueueAddConstant builds one graph with one
 * pass inside a render command; tests that need several passes, an in-place pass or an unexecuted
 * graph enqueue their own. Results come back through ReadTexturePixels, and targets start with a
 * known colour so that untouched texels can be told from written ones. The log is shared state, so
 * tests that count entries exactly clear or resize it first.
 */
#include "RenderTestSupport.h"

namespace
{
class ComputePass : public FRenderTest
{
protected:
	void SetUp() override
	{
		FRenderTest::SetUp();
		RequireDevice();
	}
};

// Constants for one AddConstant pass. The results expected below follow output = input * Scale +
// Bias, plus Offset.X on red, Offset.Y on green and Width on blue. With these defaults the pass
// copies its input unchanged.
struct FAddConstantValues
{
	float Scale = 1.0f;
	FVector2f Offset = FVector2f(0.0f, 0.0f);
	int32 Width = 0;
	FVector4f Bias = FVector4f(0.0f, 0.0f, 0.0f, 0.0f);
};

// One graph with one AddConstant pass from Input to Output, run as a render command.
void EnqueueAddConstant(FRHITexture* Input, FRHITexture* Output, const FAddConstantValues& V, FIntVector Groups,
                        const TCHAR* InputName = TEXT("InputTex"), const TCHAR* OutputName = TEXT("OutputTex"))
{
	// The command may run after this function has returned, so it holds counted references to both
	// textures. The two names are captured as bare pointers and must outlive the command, as
	// string literals do.
	ENQUEUE_RENDER_COMMAND(AddConstantCommand)(
		[In = FTextureRHIRef(Input), Out = FTextureRHIRef(Output), V, Groups, InputName,
	     OutputName](FRHICommandListImmediate& RHICmdList) {
			FRDGBuilder GraphBuilder(RHICmdList, RDG_EVENT_NAME("AddConstantGraph"));
			FRDGTextureRef InTex = GraphBuilder.RegisterExternalTexture(CreateRenderTarget(In, InputName));
			FRDGTextureRef OutTex = GraphBuilder.RegisterExternalTexture(CreateRenderTarget(Out, OutputName));
			{
				// The scopes nest and close at the end of this block, before the graph is
				// executed. A pass added inside is logged with the scope path Outer/Inner2, the %d
				// being filled in with 2.
				RDG_EVENT_SCOPE(GraphBuilder, "Outer");
				RDG_EVENT_SCOPE(GraphBuilder, "Inner%d", 2);
				auto* Parameters = GraphBuilder.AllocParameters<FTvTestAddConstantCS::FParameters>();
				Parameters->Input = GraphBuilder.CreateSRV(FRDGTextureSRVDesc::Create(InTex));
				Parameters->Output = GraphBuilder.CreateUAV(OutTex);
				Parameters->Scale = V.Scale;
				Parameters->Offset = V.Offset;
				Parameters->Width = V.Width;
				Parameters->Bias = V.Bias;
				TShaderMapRef<FTvTestAddConstantCS> Shader(GetGlobalShaderMap(GMaxRHIFeatureLevel));
				FComputeShaderUtils::AddPass(GraphBuilder, RDG_EVENT_NAME("AddConstantPass"),
				                             ERDGPassFlags::Compute | ERDGPassFlags::NeverCull, Shader, Parameters, Groups);
			}
			// Adding a pass only describes it; the work happens here.
			GraphBuilder.Execute();
		});
}

// Makes a test image in row order, so texel (X, Y) lies at X + SizeX * Y. Texel (3, 2) is (3, 2,
// 1.25, -7). Red and green name the position, which exposes swapped or shifted texels, and the
// values outside 0 to 1 would expose a clamp.
TArray<FLinearColor> Ramp(int32 SizeX, int32 SizeY)
{
	TArray<FLinearColor> Texels;
	for (int32 Y = 0; Y < SizeY; ++Y)
		for (int32 X = 0; X < SizeX; ++X)
			Texels.Add(FLinearColor(static_cast<float>(X), static_cast<float>(Y), 0.25f * static_cast<float>(X + Y),
			                        -1.0f - static_cast<float>(X * Y)));
	return Texels;
}

TEST_F(ComputePass, ComputesOnTheDevice)
{
	constexpr int32 N = 16;
	const TArray<FLinearColor> In = Ramp(N, N);
	UTexture2D* Input = MakeFloatTexture(N, N, In);
	// An unwritten texel would keep alpha 9, which no result can match: the ramp's alpha is at
	// most -1, so the expected alpha is at most -2.5 + 4 = 1.5.
	UTextureRenderTarget2D* Output = MakeFloatTarget(N, N, FLinearColor(9.0f, 9.0f, 9.0f, 9.0f));
	ASSERT_NE(RHIOf(Input), nullptr);
	ASSERT_NE(RHIOf(Output), nullptr);
	FAddConstantValues V;
	V.Scale = 2.5f;
	V.Offset = FVector2f(0.125f, -3.0f);
	V.Width = 7;
	V.Bias = FVector4f(1.0f, 2.0f, 3.0f, 4.0f);
	// A group covers 8 x 8 texels, so 16 / 8 = 2 groups each way fill the target exactly.
	EnqueueAddConstant(RHIOf(Input), RHIOf(Output), V, FIntVector(N / 8, N / 8, 1));

	const TArray<FLinearColor> Out = TvRenderTesting::ReadTexturePixels(Output);
	ASSERT_EQ(Out.Num(), N * N);
	for (int32 i = 0; i < N * N; ++i)
	{
		// Texel (1, 1) is (1, 1, 0.5, -2) in the ramp. It becomes 2.5 + 1.125 = 3.625 in red, 2.5
		// - 1 = 1.5 in green, 1.25 + 10 = 11.25 in blue and -5 + 4 = -1 in alpha.
		const FLinearColor E(In[i].R * 2.5f + 1.0f + 0.125f, In[i].G * 2.5f + 2.0f - 3.0f, In[i].B * 2.5f + 3.0f + 7.0f,
		                     In[i].A * 2.5f + 4.0f);
		ExpectColorNear(Out[i], E);
	}
}

TEST_F(ComputePass, GroupCountCoversOnlyItsTexels)
{
	// One group of 8 x 8 over a 16 x 8 target: the right half keeps its clear colour.
	UTexture2D* Input = MakeFloatTexture(16, 8, Ramp(16, 8));
	// The ramp's red is never negative, so a copied texel cannot be mistaken for the clear colour.
	UTextureRenderTarget2D* Output = MakeFloatTarget(16, 8, FLinearColor(-5.0f, -5.0f, -5.0f, -5.0f));
	EnqueueAddConstant(RHIOf(Input), RHIOf(Output), FAddConstantValues(), FIntVector(1, 1, 1));
	const TArray<FLinearColor> Out = TvRenderTesting::ReadTexturePixels(Output);
	ASSERT_EQ(Out.Num(), 16 * 8);
	for (int32 Y = 0; Y < 8; ++Y)
		for (int32 X = 0; X < 16; ++X)
		{
			const FLinearColor& C = Out[X + 16 * Y];
			if (X < 8) ExpectColorNear(C, FLinearColor(static_cast<float>(X), static_cast<float>(Y), 0.25f * (X + Y), -1.0f - X * Y));
			else ExpectColorNear(C, FLinearColor(-5.0f, -5.0f, -5.0f, -5.0f));
		}
}

TEST_F(ComputePass, ZeroGroupsDispatchNothing)
{
	// One count of zero or less on any axis is enough to make the dispatch empty, even where the
	// other two are positive.
	const FIntVector Counts[] = {FIntVector(0, 0, 1), FIntVector(0, 4, 1), FIntVector(4, 0, 1), FIntVector(1, 1, 0),
	                             FIntVector(-1, 1, 1)};
	UTexture2D* Input = MakeFloatTexture(8, 8, Ramp(8, 8));
	UTextureRenderTarget2D* Output = MakeFloatTarget(8, 8, FLinearColor(0.5f, 0.25f, 0.125f, 1.0f));
	for (const FIntVector& Groups : Counts)
	{
		// Cleared in each round so that the single entry expected below belongs to this round's
		// counts.
		FRenderPassLog::Get().Clear();
		FAddConstantValues V;
		// A dispatch that did run would raise the texels it reached by a hundred, far beyond any
		// tolerance.
		V.Bias = FVector4f(100.0f, 100.0f, 100.0f, 100.0f);
		EnqueueAddConstant(RHIOf(Input), RHIOf(Output), V, Groups);
		const TArray<FRenderLogEntry> Passes = FRenderPassLog::Get().GetEntries(ERenderLogKind::ComputePass);
		ASSERT_EQ(Passes.Num(), 1) << Groups.X << " " << Groups.Y << " " << Groups.Z;
		// An empty pass is still logged, with the counts it was given; only this flag tells it
		// from one that ran.
		EXPECT_FALSE(Passes[0].bDispatched);
		EXPECT_EQ(Passes[0].GroupCount, Groups);
		for (const FLinearColor& C : TvRenderTesting::ReadTexturePixels(Output))
			ExpectColorNear(C, FLinearColor(0.5f, 0.25f, 0.125f, 1.0f));
	}
}

TEST_F(ComputePass, OneTextureAsSRVAndUAVInOnePassIsRejected)
{
	UTextureRenderTarget2D* Target = MakeFloatTarget(8, 8, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	FAddConstantValues V;
	V.Bias = FVector4f(1.0f, 1.0f, 1.0f, 1.0f);
	// Both arguments are the same texture, registered under one name, so the message has to tell
	// the two bindings apart by their parameter names.
	EnqueueAddConstant(RHIOf(Target), RHIOf(Target), V, FIntVector(1, 1, 1), TEXT("Same"), TEXT("Same"));
	const TArray<FRenderLogEntry> Rejected = FRenderPassLog::Get().GetEntries(ERenderLogKind::PassRejected);
	ASSERT_EQ(Rejected.Num(), 1);
	EXPECT_EQ(Rejected[0].Name, TEXT("AddConstantPass"));
	EXPECT_TRUE(Rejected[0].Message.Contains(TEXT("\"Same\" is bound both as SRV (Input) and as UAV (Output)")))
		<< Rejected[0].Message;
	// A rejected pass leaves a PassRejected entry in place of a ComputePass entry. The texels must
	// stay at 1; had the pass run, they would be 2.
	EXPECT_TRUE(FRenderPassLog::Get().GetEntries(ERenderLogKind::ComputePass).IsEmpty());
	for (const FLinearColor& C : TvRenderTesting::ReadTexturePixels(Target)) ExpectColorNear(C, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));

	// Through its unordered-access view alone, a pass may read and write one texture.
	FRenderPassLog::Get().Clear();
	ENQUEUE_RENDER_COMMAND(InPlace)([T = FTextureRHIRef(RHIOf(Target))](FRHICommandListImmediate& RHICmdList) {
		FRDGBuilder GraphBuilder(RHICmdList);
		FRDGTextureRef Tex = GraphBuilder.RegisterExternalTexture(CreateRenderTarget(T, TEXT("Same")));
		auto* Parameters = GraphBuilder.AllocParameters<FTvTestAddInPlaceCS::FParameters>();
		Parameters->Output = GraphBuilder.CreateUAV(Tex);
		Parameters->Bias = FVector4f(0.5f, -1.0f, 2.0f, 0.0f);
		TShaderMapRef<FTvTestAddInPlaceCS> Shader(GetGlobalShaderMap(GMaxRHIFeatureLevel));
		FComputeShaderUtils::AddPass(GraphBuilder, RDG_EVENT_NAME("InPlace"), Shader, Parameters, FIntVector(1, 1, 1));
		GraphBuilder.Execute();
	});
	EXPECT_TRUE(FRenderPassLog::Get().GetEntries(ERenderLogKind::PassRejected).IsEmpty());
	// Each channel started at 1, so the bias gives 1 + 0.5, 1 - 1, 1 + 2 and 1 + 0.
	for (const FLinearColor& C : TvRenderTesting::ReadTexturePixels(Target)) ExpectColorNear(C, FLinearColor(1.5f, 0.0f, 3.0f, 1.0f));
}

TEST_F(ComputePass, PassLogRecordsWhatRan)
{
	UTexture2D* Input = MakeFloatTexture(16, 16, Ramp(16, 16));
	UTextureRenderTarget2D* Output = MakeFloatTarget(16, 16, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
	// Commands still waiting from the texture set-up must finish before the log is cleared, or
	// their entries could appear among the two counted below.
	FlushRenderingCommands();
	FRenderPassLog::Get().Clear();
	FAddConstantValues V;
	V.Scale = 0.5f;
	V.Offset = FVector2f(1.5f, -2.0f);
	V.Width = 256;
	V.Bias = FVector4f(1.0f, 2.0f, 3.0f, 4.0f);
	EnqueueAddConstant(RHIOf(Input), RHIOf(Output), V, FIntVector(2, 2, 1), TEXT("PingPongSourceRT"),
	                   TEXT("PingPongDestinationRT"));

	const TArray<FRenderLogEntry> All = FRenderPassLog::Get().GetEntries();
	// One entry for the render command, followed by one for its pass: a command is logged ahead of
	// the passes it runs.
	ASSERT_EQ(All.Num(), 2);
	EXPECT_EQ(All[0].Kind, ERenderLogKind::Command);
	EXPECT_EQ(All[0].Name, TEXT("AddConstantCommand"));
	const FRenderLogEntry& P = All[1];
	EXPECT_EQ(P.Kind, ERenderLogKind::ComputePass);
	EXPECT_EQ(P.Name, TEXT("AddConstantPass"));
	EXPECT_EQ(P.Command, TEXT("AddConstantCommand"));
	EXPECT_EQ(P.Graph, TEXT("AddConstantGraph"));
	EXPECT_EQ(P.Scope, TEXT("Outer/Inner2"));
	EXPECT_EQ(P.ShaderType, TEXT("FTvTestAddConstantCS"));
	EXPECT_EQ(P.GroupCount, FIntVector(2, 2, 1));
	EXPECT_TRUE(P.bDispatched);
	ASSERT_EQ(P.Textures.Num(), 2);
	// Textures are listed under the parameter's name, with the view it was bound through and the
	// name given at registration.
	EXPECT_EQ(P.Textures[0].Member, TEXT("Input"));
	EXPECT_EQ(P.Textures[0].View, TEXT("SRV"));
	EXPECT_EQ(P.Textures[0].Texture, TEXT("PingPongSourceRT"));
	EXPECT_EQ(P.Textures[1].Member, TEXT("Output"));
	EXPECT_EQ(P.Textures[1].View, TEXT("UAV"));
	EXPECT_EQ(P.Textures[1].Texture, TEXT("PingPongDestinationRT"));
	ASSERT_NE(P.FindTexture(TEXT("Output")), nullptr);
	EXPECT_EQ(P.FindTexture(TEXT("Nope")), nullptr);

	ASSERT_EQ(P.Scalars.Num(), 4);
	// The order here matters, because the loop compares entry by entry with the log. Vectors are
	// flattened to one number per component, and each value chosen is exact as a float, so it
	// equals its double without a tolerance.
	const struct
	{
		const TCHAR* Member;
		const TCHAR* Type;
		TArray<double> Values;
	} Expected[] = {{TEXT("Scale"), TEXT("float"), {0.5}},
	                {TEXT("Offset"), TEXT("FVector2f"), {1.5, -2.0}},
	                {TEXT("Width"), TEXT("int32"), {256.0}},
	                {TEXT("Bias"), TEXT("FVector4f"), {1.0, 2.0, 3.0, 4.0}}};
	for (int32 i = 0; i < 4; ++i)
	{
		EXPECT_EQ(P.Scalars[i].Member, Expected[i].Member);
		EXPECT_EQ(P.Scalars[i].Type, Expected[i].Type);
		EXPECT_EQ(P.Scalars[i].Values, Expected[i].Values) << Expected[i].Member;
	}
	EXPECT_EQ(P.FindScalar(TEXT("Width"))->Values[0], 256.0);
}

TEST_F(ComputePass, PassesOfOneGraphSeeEachOthersResults)
{
	// A -> B -> A -> B with +1 each: four passes in one graph, in order.
	UTextureRenderTarget2D* A = MakeFloatTarget(8, 8, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
	UTextureRenderTarget2D* B = MakeFloatTarget(8, 8, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
	ENQUEUE_RENDER_COMMAND(Chain)([TA = FTextureRHIRef(RHIOf(A)), TB = FTextureRHIRef(RHIOf(B))](FRHICommandListImmediate& RHICmdList) {
		FRDGBuilder GraphBuilder(RHICmdList);
		FRDGTextureRef Tex[2] = {GraphBuilder.RegisterExternalTexture(CreateRenderTarget(TA, TEXT("A"))),
		                         GraphBuilder.RegisterExternalTexture(CreateRenderTarget(TB, TEXT("B")))};
		TShaderMapRef<FTvTestAddConstantCS> Shader(GetGlobalShaderMap(GMaxRHIFeatureLevel));
		for (int32 Stage = 0; Stage < 4; ++Stage)
		{
			auto* Parameters = GraphBuilder.AllocParameters<FTvTestAddConstantCS::FParameters>();
			// Even stages read A and write B, odd stages read B and write A. Each stage's input is
			// the output of the one before, so the result is right only if writes are finished
			// before the next pass reads.
			Parameters->Input = GraphBuilder.CreateSRV(Tex[Stage % 2]);
			Parameters->Output = GraphBuilder.CreateUAV(Tex[(Stage + 1) % 2]);
			Parameters->Scale = 1.0f;
			Parameters->Bias = FVector4f(1.0f, 10.0f, 0.0f, 0.0f);
			FComputeShaderUtils::AddPass(GraphBuilder, RDG_EVENT_NAME("Stage%d", Stage), Shader, Parameters,
			                             FIntVector(1, 1, 1));
		}
		GraphBuilder.Execute();
	});
	// Red goes 1 in B, 2 in A, 3 in B, 4 in A, and green goes up by ten at a time. Passes that all
	// read the starting zeros would leave 1 in both textures.
	for (const FLinearColor& C : TvRenderTesting::ReadTexturePixels(A)) ExpectColorNear(C, FLinearColor(4.0f, 40.0f, 0.0f, 0.0f));
	for (const FLinearColor& C : TvRenderTesting::ReadTexturePixels(B)) ExpectColorNear(C, FLinearColor(3.0f, 30.0f, 0.0f, 0.0f));
	const TArray<FRenderLogEntry> Passes = FRenderPassLog::Get().GetEntries(ERenderLogKind::ComputePass);
	ASSERT_EQ(Passes.Num(), 4);
	for (int32 Stage = 0; Stage < 4; ++Stage)
	{
		EXPECT_EQ(Passes[Stage].Name, FString::Printf(TEXT("Stage%d"), Stage));
		// The remainder is 1 for stages 1 and 3, the ones that write A.
		EXPECT_EQ(Passes[Stage].FindTexture(TEXT("Output"))->Texture, Stage % 2 ? TEXT("A") : TEXT("B"));
	}
}

TEST_F(ComputePass, AGraphNotExecutedRunsNothing)
{
	// The graph in this command goes out of scope without Execute, so its pass must leave neither
	// a log entry nor a change. Had it run, the texels would read 3.
	UTextureRenderTarget2D* Target = MakeFloatTarget(8, 8, FLinearColor(2.0f, 2.0f, 2.0f, 2.0f));
	ENQUEUE_RENDER_COMMAND(Forgotten)([T = FTextureRHIRef(RHIOf(Target))](FRHICommandListImmediate& RHICmdList) {
		FRDGBuilder GraphBuilder(RHICmdList);
		FRDGTextureRef Tex = GraphBuilder.RegisterExternalTexture(CreateRenderTarget(T, TEXT("T")));
		auto* Parameters = GraphBuilder.AllocParameters<FTvTestAddInPlaceCS::FParameters>();
		Parameters->Output = GraphBuilder.CreateUAV(Tex);
		Parameters->Bias = FVector4f(1.0f, 1.0f, 1.0f, 1.0f);
		TShaderMapRef<FTvTestAddInPlaceCS> Shader(GetGlobalShaderMap(GMaxRHIFeatureLevel));
		FComputeShaderUtils::AddPass(GraphBuilder, RDG_EVENT_NAME("NeverRuns"), Shader, Parameters, FIntVector(1, 1, 1));
	});
	EXPECT_TRUE(FRenderPassLog::Get().GetEntries(ERenderLogKind::ComputePass).IsEmpty());
	for (const FLinearColor& C : TvRenderTesting::ReadTexturePixels(Target)) ExpectColorNear(C, FLinearColor(2.0f, 2.0f, 2.0f, 2.0f));
}

TEST_F(ComputePass, PassLogRecordsOnlyWhenAskedAndKeepsTheLatestEntries)
{
	UTexture2D* Input = MakeFloatTexture(8, 8, Ramp(8, 8));
	UTextureRenderTarget2D* Output = MakeFloatTarget(8, 8, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
	// Set-up commands finish before recording is switched off, so none of them can reach the log
	// later.
	FlushRenderingCommands();
	FRenderPassLog::Get().SetRecording(false);
	EnqueueAddConstant(RHIOf(Input), RHIOf(Output), FAddConstantValues(), FIntVector(1, 1, 1));
	EXPECT_FALSE(FRenderPassLog::IsRecording());
	EXPECT_EQ(FRenderPassLog::Get().Num(), 0);

	// Two entries a command: a ring of three keeps the last pass and the two entries before it.
	FRenderPassLog::Get().SetRecording(true, 3);
	EXPECT_EQ(FRenderPassLog::Get().GetCapacity(), 3);
	const TCHAR* const Names[] = {TEXT("First"), TEXT("Second"), TEXT("Third")};
	for (const TCHAR* Name : Names)
		EnqueueAddConstant(RHIOf(Input), RHIOf(Output), FAddConstantValues(), FIntVector(1, 1, 1), Name);
	const TArray<FRenderLogEntry> Kept = FRenderPassLog::Get().GetEntries();
	ASSERT_EQ(Kept.Num(), 3);
	// The three commands log C1 P1 C2 P2 C3 P3, a command and its pass each time. The last three
	// are P2 C3 P3, so the oldest entry kept is the pass that read "Second", without its command.
	EXPECT_EQ(Kept[0].Kind, ERenderLogKind::ComputePass);
	EXPECT_EQ(Kept[0].FindTexture(TEXT("Input"))->Texture, TEXT("Second"));
	EXPECT_EQ(Kept[1].Kind, ERenderLogKind::Command);
	EXPECT_EQ(Kept[2].FindTexture(TEXT("Input"))->Texture, TEXT("Third"));
	// The log outlives this test, so recording is switched on again without the size of three.
	FRenderPassLog::Get().SetRecording(true);
}

// The same pass on the same textures, frame after frame, with other constants each time: the
// set of views is kept between dispatches, the constants are not.
TEST_F(ComputePass, ConstantsOfEveryDispatchArriveThoughItsViewsAreKept)
{
	UTexture2D* Input = MakeFloatTexture(8, 8, Ramp(8, 8));
	UTextureRenderTarget2D* Output = MakeFloatTarget(8, 8, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
	// All three rounds use the same textures and group counts, so only Scale can account for a
	// different result.
	for (const float Scale : {1.0f, 3.0f, -2.0f})
	{
		FAddConstantValues V;
		V.Scale = Scale;
		EnqueueAddConstant(RHIOf(Input), RHIOf(Output), V, FIntVector(1, 1, 1));
		const TArray<FLinearColor> Out = TvRenderTesting::ReadTexturePixels(Output);
		// Index 9 is 1 + 8 * 1, where the ramp holds red 1 and alpha -2. For Scale 3 this gives 3
		// and -6; constants left over from the first round would give 1 and -2 again.
		EXPECT_NEAR(Out[9].R, 1.0f * Scale, 1e-6f) << Scale; // texel (1, 1) of the ramp
		EXPECT_NEAR(Out[9].A, -2.0f * Scale, 1e-6f) << Scale;
	}
}

// A texture that goes takes the kept views with it: a new one in its place, perhaps at the
// same address, gets the pass's results.
TEST_F(ComputePass, ATextureMadeWhereAnotherWentReceivesThePass)
{
	UTexture2D* Input = MakeFloatTexture(8, 8, Ramp(8, 8));
	for (int32 Round = 0; Round < 3; ++Round)
	{
		// The value differs in each round (5, 6, 7), so a result left from an earlier texture
		// cannot pass for the current one.
		const float Fill = 5.0f + static_cast<float>(Round);
		UTextureRenderTarget2D* Output = MakeFloatTarget(8, 8, FLinearColor(Fill, Fill, Fill, Fill));
		FAddConstantValues V;
		V.Bias = FVector4f(Fill, 0.0f, 0.0f, 0.0f);
		EnqueueAddConstant(RHIOf(Input), RHIOf(Output), V, FIntVector(1, 1, 1));
		const TArray<FLinearColor> Out = TvRenderTesting::ReadTexturePixels(Output);
		EXPECT_NEAR(Out[0].R, Fill, 1e-6f) << "round " << Round;
		// The flush carries out any queued release before the next round creates its texture of
		// the same size, which gives the new one a chance to take the old one's place.
		Output->ReleaseResource();
		FlushRenderingCommands();
	}
}
}
