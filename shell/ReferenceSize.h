#pragma once
// The size, in reference pixels, that every screen's layout is designed for (portrait phone).
// The canvas scaler fits it to the real screen; the window opens at it unless told otherwise.
#include "engine/core/Math.h"

namespace Vorlicket {

inline constexpr int kReferenceWidth = 540;   // reference pixels
inline constexpr int kReferenceHeight = 960;  // reference pixels
inline constexpr engine::Vec2 kReferenceSize{float(kReferenceWidth), float(kReferenceHeight)};

}  // namespace Vorlicket
