// This file is compiled as a shipping build would compile a caller of UE_LOG: the macro
// must expand to nothing that runs.
#undef TESSARVANE_SHIPPING
#define TESSARVANE_SHIPPING 1
#include "Logging/LogMacros.h"

#include <gtest/gtest.h>

TEST(ShippingLogTest, UELogEmitsNothingAndEvaluatesNoArgument)
{
	FLogCapture::Get().SetEchoToTerminal(false);
	FLogCapture::Get().Clear();
	int32 Evaluated = 0;
	auto Count = [&Evaluated]() { return ++Evaluated; };
	UE_LOG(LogTemp, Error, TEXT("value %d"), Count());
	UE_LOG(LogTemp, Fatal, TEXT("no arguments"));
	EXPECT_EQ(Evaluated, 0);
	EXPECT_EQ(FLogCapture::Get().Num(), 0);
	FLogCapture::Get().SetEchoToTerminal(true);
}
