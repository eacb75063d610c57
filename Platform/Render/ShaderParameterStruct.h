#pragma once
// Parameter structures of shaders; the macros and the binding convention are in
// ShaderParameterMacros.h.
#include "ShaderParameterMacros.h"
