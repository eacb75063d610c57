/*
 * Checks the metadata that the parameter structure macros produce, and the constant buffer packed
 * from it. The first two tests compare names, registers and byte offsets with hand-written tables,
 * the third packs an instance and reads the bytes back at those same offsets, and the last checks
 * what the graph builder hands out. The tables follow declaration order, so a member added to a
 * structure needs a row at the same place.
 */
#include "RenderTestSupport.h"

namespace
{
// Laid out as the ocean's inverse-FFT stage and spectrum update are.
BEGIN_SHADER_PARAMETER_STRUCT(FStageLikeParameters, )
	SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, ButterflyTexture)
	SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, PingPongSourceBuffer)
	SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, PingPongDestinationBuffer)
	SHADER_PARAMETER(int32, stage)
END_SHADER_PARAMETER_STRUCT()

BEGIN_SHADER_PARAMETER_STRUCT(FMixedParameters, )
	SHADER_PARAMETER(float, First)
	SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, OutA)
	SHADER_PARAMETER_RDG_TEXTURE_SRV(Texture2D<FVector4f>, InA)
	SHADER_PARAMETER(FVector3f, Second)
	SHADER_PARAMETER_SAMPLER(SamplerState, SamplerA)
	SHADER_PARAMETER(FVector2f, Third)
	SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, OutB)
	SHADER_PARAMETER_TEXTURE(Texture2D, PlainTexture)
	SHADER_PARAMETER(FVector2f, Fourth)
	SHADER_PARAMETER(int32, Fifth)
	SHADER_PARAMETER(FVector4f, Sixth)
	SHADER_PARAMETER_SAMPLER(SamplerState, SamplerB)
	RENDER_TARGET_BINDING_SLOTS()
END_SHADER_PARAMETER_STRUCT()

BEGIN_SHADER_PARAMETER_STRUCT(FResourcesOnly, )
	SHADER_PARAMETER_RDG_TEXTURE_UAV(RWTexture2D<FVector4f>, Out)
END_SHADER_PARAMETER_STRUCT()

TEST(ShaderParameters, EachKindIsNumberedInDeclarationOrder)
{
	const FShaderParametersMetadata* M = FStageLikeParameters::FTypeInfo::GetStructMetadata();
	EXPECT_EQ(M->GetStructTypeName(), TEXT("FStageLikeParameters"));
	EXPECT_EQ(M->GetSize(), sizeof(FStageLikeParameters));
	ASSERT_EQ(M->GetMembers().Num(), 4);
	// Textures read (t) and written (u) are counted separately, so the first UAV is u0 although
	// two SRVs come before it. A constant has no number of its own and reports b0, the buffer it
	// lives in.
	const struct
	{
		const TCHAR* Name;
		const TCHAR* Register;
		const TCHAR* ShaderType;
	} Expected[] = {{TEXT("ButterflyTexture"), TEXT("t0"), TEXT("Texture2D<FVector4f>")},
	                {TEXT("PingPongSourceBuffer"), TEXT("t1"), TEXT("Texture2D<FVector4f>")},
	                {TEXT("PingPongDestinationBuffer"), TEXT("u0"), TEXT("RWTexture2D<FVector4f>")},
	                {TEXT("stage"), TEXT("b0"), TEXT("int32")}};
	for (int32 i = 0; i < 4; ++i)
	{
		const FShaderParameterMember& Member = M->GetMembers()[i];
		EXPECT_EQ(Member.Name, Expected[i].Name);
		EXPECT_EQ(FShaderParametersMetadata::GetRegisterName(Member), Expected[i].Register) << Expected[i].Name;
		EXPECT_EQ(Member.ShaderType, Expected[i].ShaderType);
	}
	EXPECT_EQ(M->GetMembers()[3].ConstantOffset, 0u);
	// The one int32 takes 4 bytes, and the size is rounded up to a whole 16-byte register.
	EXPECT_EQ(M->GetConstantBufferSize(), 16u);
	EXPECT_EQ(M->FindByRegister('t', 1)->Name, TEXT("PingPongSourceBuffer"));
	EXPECT_EQ(M->FindByRegister('u', 0)->Name, TEXT("PingPongDestinationBuffer"));
	// A register that no member uses gives null, both past the last UAV and for a kind the
	// structure lacks.
	EXPECT_EQ(M->FindByRegister('u', 1), nullptr);
	EXPECT_EQ(M->FindByRegister('s', 0), nullptr);
	// The same metadata object on every request.
	EXPECT_EQ(FStageLikeParameters::FTypeInfo::GetStructMetadata(), M);
}

TEST(ShaderParameters, MixedKindsAndHlslPacking)
{
	const FShaderParametersMetadata* M = FMixedParameters::FTypeInfo::GetStructMetadata();
	// Offsets follow the HLSL rule that a value may not cross a 16-byte boundary. First ends at 4
	// and Second fills 4 to 16; Third takes 16 to 24 and Fourth 24 to 32; Fifth ends at 36, so
	// Sixth moves on to 48. Resources between them take no space in the buffer.
	const struct
	{
		const TCHAR* Name;
		const TCHAR* Register;
		uint32 ConstantOffset; // for constants
	} Expected[] = {
		{TEXT("First"), TEXT("b0"), 0},   {TEXT("OutA"), TEXT("u0"), 0},     {TEXT("InA"), TEXT("t0"), 0},
		{TEXT("Second"), TEXT("b0"), 4},  // float3 fits after a float: 4..16
		{TEXT("SamplerA"), TEXT("s0"), 0},
		{TEXT("Third"), TEXT("b0"), 16},  // would straddle 16, so starts the next register
		{TEXT("OutB"), TEXT("u1"), 0},    {TEXT("PlainTexture"), TEXT("t1"), 0},
		{TEXT("Fourth"), TEXT("b0"), 24}, {TEXT("Fifth"), TEXT("b0"), 32},
		{TEXT("Sixth"), TEXT("b0"), 48},  // a float4 never straddles: 36 -> 48
		{TEXT("SamplerB"), TEXT("s1"), 0},
		{TEXT("RenderTargets"), TEXT(""), 0},
	};
	// Has to stop the test on a mismatch, as the loop indexes the table by member.
	ASSERT_EQ(M->GetMembers().Num(), static_cast<int32>(std::size(Expected)));
	for (int32 i = 0; i < M->GetMembers().Num(); ++i)
	{
		const FShaderParameterMember& Member = M->GetMembers()[i];
		EXPECT_EQ(Member.Name, Expected[i].Name);
		EXPECT_EQ(FShaderParametersMetadata::GetRegisterName(Member), Expected[i].Register) << Expected[i].Name;
		// The table holds a placeholder 0 for resources, so their offsets are not compared.
		if (Member.Kind == EShaderParameterKind::Constant)
		{
			EXPECT_EQ(Member.ConstantOffset, Expected[i].ConstantOffset) << Expected[i].Name;
		}
	}
	// Sixth starts at 48 and takes 16 bytes, which ends exactly on a register.
	EXPECT_EQ(M->GetConstantBufferSize(), 64u);
	// Without constants there is no buffer at all, not an empty register of 16 bytes.
	EXPECT_EQ(FResourcesOnly::FTypeInfo::GetStructMetadata()->GetConstantBufferSize(), 0u);
}

TEST(ShaderParameters, ConstantsArePackedFromAnInstance)
{
	// Only the constants are set, since packing copies nothing else.
	FMixedParameters P;
	P.First = 1.5f;
	P.Second = FVector3f(2.0f, 3.0f, 4.0f);
	P.Third = FVector2f(5.0f, 6.0f);
	P.Fourth = FVector2f(7.0f, 8.0f);
	P.Fifth = -9;
	P.Sixth = FVector4f(10.0f, 11.0f, 12.0f, 13.0f);
	const FShaderParametersMetadata* M = FMixedParameters::FTypeInfo::GetStructMetadata();
	// Filled with a non-zero byte, so a zero read from the padding must have been written by
	// PackConstants and was not there already.
	std::vector<uint8> Buffer(M->GetConstantBufferSize(), 0xcd);
	M->PackConstants(&P, Buffer.data());
	// Copies the bytes out, as reading a float through a uint8 pointer would break the aliasing
	// rules.
	auto FloatAt = [&](uint32 Offset) {
		float F;
		std::memcpy(&F, Buffer.data() + Offset, 4);
		return F;
	};
	auto IntAt = [&](uint32 Offset) {
		int32 I;
		std::memcpy(&I, Buffer.data() + Offset, 4);
		return I;
	};
	EXPECT_EQ(FloatAt(0), 1.5f);
	EXPECT_EQ(FloatAt(4), 2.0f);
	// The z of Second: 4 + 2 * 4 = 12, the last float of the first register.
	EXPECT_EQ(FloatAt(12), 4.0f);
	EXPECT_EQ(FloatAt(16), 5.0f);
	EXPECT_EQ(FloatAt(20), 6.0f);
	EXPECT_EQ(FloatAt(24), 7.0f);
	EXPECT_EQ(FloatAt(28), 8.0f);
	EXPECT_EQ(IntAt(32), -9);
	// Lies in the gap from 36 to 48 between Fifth and Sixth.
	EXPECT_EQ(IntAt(36), 0); // padding is zeroed
	EXPECT_EQ(FloatAt(48), 10.0f);
	EXPECT_EQ(FloatAt(60), 13.0f);
}

TEST(ShaderParameters, AllocatedParametersStartEmpty)
{
	// The command then runs within the enqueue call, so its checks are done before the test
	// returns.
	SetRenderThreadMode(ERenderThreadMode::Inline);
	ENQUEUE_RENDER_COMMAND(Alloc)([](FRHICommandListImmediate& RHICmdList) {
		FRDGBuilder GraphBuilder(RHICmdList);
		FMixedParameters* P = GraphBuilder.AllocParameters<FMixedParameters>();
		// Members that no one has set read as null or zero, so a pass may leave some out.
		EXPECT_EQ(P->OutA, nullptr);
		EXPECT_EQ(P->SamplerA, nullptr);
		EXPECT_EQ(P->First, 0.0f);
		EXPECT_EQ(P->Fifth, 0);
		EXPECT_EQ(P->RenderTargets[0].GetTexture(), nullptr);
		// Two allocations from one builder are separate objects, so passes do not overwrite each
		// other's parameters.
		EXPECT_NE(GraphBuilder.AllocParameters<FMixedParameters>(), P);
		GraphBuilder.Execute();
	});
}
}
