/*
 * Chooses a table entry by the screen's width / height and hands its match weight to the canvas
 * scaler. Awake, or an earlier call of CurrentFactor, runs Init, which fits at once when there is
 * a table. Update then compares pixel sizes each frame and fits again on a change. Without a table
 * the scaler is left alone and its own weight is recorded in defaultFactor.
 */
#include "shell/FixResolutionCanvas.h"

#include "engine/input/Camera.h"

namespace Vorlicket {

int ChooseFactor(const std::vector<ResolutionFactor>& factors, float r) {
    for (size_t i = 0; i < factors.size(); ++i) {
        float ratio = factors[i].ScreenRatio();
        if (r == ratio) return int(i);
        // The first ratio above r ends the search, which is why the table must ascend. With 0.46
        // and 0.56, r = 0.50 is 0.04 from the lower and 0.06 from the upper, so the lower index is
        // returned.
        if (r < ratio) {
            if (i == 0) return 0;
            return r - factors[i - 1].ScreenRatio() < ratio - r ? int(i - 1) : int(i);
        }
    }
    // An empty table would give -1 here, which is no index, so the caller tests for that first.
    return int(factors.size()) - 1;
}

engine::CanvasScaler* FixResolutionCanvas::ThisCanvasScaler() {
    if (!thisCanvasScaler) thisCanvasScaler = GetComponent<engine::CanvasScaler>();
    return thisCanvasScaler.Get();
}

void FixResolutionCanvas::Awake() {
    instance = this;
    Init();
}

void FixResolutionCanvas::Init() {
    // Set before the work, so CurrentFactor does not start Init again.
    isInit = true;
    if (!factors.empty()) {
        SetWindowAspectRatio();
        return;
    }
    indexFactor = -1;
    auto [w, h] = ScreenSize();
    engine::CanvasScaler* scaler = ThisCanvasScaler();
    defaultFactor = ResolutionFactor(_default_resolution_factor_name, h > 0 ? w / h : 0,
                                     scaler ? scaler->matchWidthOrHeight : 0);
}

void FixResolutionCanvas::Update() {
    if (factors.empty()) return;
    auto size = ScreenSize();
    if (size != currentScreenSize) SetWindowAspectRatio();
}

const ResolutionFactor& FixResolutionCanvas::CurrentFactor() {
    if (!isInit) Init();
    if (indexFactor >= 0 && size_t(indexFactor) < factors.size())
        return factors[size_t(indexFactor)];
    return defaultFactor;
}

void FixResolutionCanvas::SetWindowAspectRatio() {
    auto [w, h] = ScreenSize();
    // Stored even when the height is still 0, so Update waits for a different size instead of
    // trying again each frame.
    currentScreenSize = {w, h};
    indexFactor = -1;
    if (factors.empty() || h <= 0) return;  // nothing to choose from, or no screen yet
    indexFactor = ChooseFactor(factors, w / h);
    if (engine::CanvasScaler* scaler = ThisCanvasScaler())
        scaler->matchWidthOrHeight = factors[size_t(indexFactor)].Match();
}

// The main camera's pixel size goes first; the engine's screen size stands in while there is no
// main camera.
std::pair<float, float> FixResolutionCanvas::ScreenSize() const {
    if (engine::Camera* camera = engine::Camera::Main(engine()))
        return {float(camera->pixelWidth()), float(camera->pixelHeight())};
    return {float(engine().screenWidth), float(engine().screenHeight)};
}

}  // namespace Vorlicket
