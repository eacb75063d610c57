#pragma once
// Sampler states shared by the whole process, one per combination.
//
//   PassParameters->LogoSampler = TStaticSamplerState<SF_Bilinear>::GetRHI();

#include "RHIResources.h"

template <ESamplerFilter Filter = SF_Point, ESamplerAddressMode AddressU = AM_Clamp,
          ESamplerAddressMode AddressV = AM_Clamp, ESamplerAddressMode AddressW = AM_Clamp>
class TStaticSamplerState
{
public:
	static FRHISamplerState* GetRHI()
	{
		static FRHISamplerState* State = [] {
			FSamplerStateInitializerRHI Init;
			Init.Filter = Filter;
			Init.AddressU = AddressU;
			Init.AddressV = AddressV;
			Init.AddressW = AddressW;
			FRHISamplerState* S = new FRHISamplerState(Init);
			S->AddRef(); // shared until exit
			return S;
		}();
		return State;
	}
};
