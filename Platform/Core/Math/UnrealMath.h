#pragma once
// All of the maths: scalar helpers, vectors, rotations, colours and boxes.

#include "Math/UnrealMathUtility.h"
#include "Math/Rand.h"
#include "Math/Axis.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Vector4.h"
#include "Math/IntPoint.h"
#include "Math/Box.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"
#include "Math/Matrix.h"
#include "Math/RotationMatrix.h"
#include "Math/Transform.h"
#include "Math/Color.h"
