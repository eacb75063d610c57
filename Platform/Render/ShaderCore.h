#pragma once
// What a shader type may change in its compilation.

#include "CoreMinimal.h"

class FShaderCompilerEnvironment
{
public:
	// Preprocessor definitions passed to the compiler, "#define Name Value".
	void SetDefine(const TCHAR* Name, const TCHAR* Value) { Definitions.Add(FString(Name), FString(Value)); }
	void SetDefine(const TCHAR* Name, const FString& Value) { Definitions.Add(FString(Name), Value); }
	void SetDefine(const TCHAR* Name, int32 Value) { SetDefine(Name, FString::FromInt(Value)); }
	void SetDefine(const TCHAR* Name, uint32 Value) { SetDefine(Name, FString::Printf(TEXT("%uu"), Value)); }
	void SetDefine(const TCHAR* Name, bool Value) { SetDefine(Name, Value ? TEXT("1") : TEXT("0")); }
	void SetDefine(const TCHAR* Name, float Value) { SetDefine(Name, FString::Printf(TEXT("%.9e"), static_cast<double>(Value))); }

	const TMap<FString, FString>& GetDefinitions() const { return Definitions; }

private:
	TMap<FString, FString> Definitions;
};
