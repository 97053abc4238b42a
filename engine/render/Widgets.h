#pragma once
// Everything a scene needs to build a user interface.
#include "engine/render/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/InputField.h"
#include "engine/render/ScrollRect.h"
#include "engine/render/Slider.h"
#include "engine/render/Text.h"
#include "engine/render/UiLayout.h"
