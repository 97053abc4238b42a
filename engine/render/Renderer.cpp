#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Camera.h"
#include "engine/render/Button.h"
#include "engine/render/Graphic.h"
#include "engine/render/Image.h"
#include "engine/render/LookHash.h"
#include "engine/render/UiLayout.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

namespace {
// The live world renderers in scene order, from the engine's list (no walk of the tree).
void CollectWorld(const Engine& engine, std::vector<WorldRenderer*>& out) {
    const auto& live = engine.LiveComponentsOf<WorldRenderer>();
    out.assign(live.begin(), live.end());
}

// Whole pixels, so the clip is a plain rectangle rather than a soft-edged mask.
Rect PixelAligned(Rect r) {
    float x0 = std::floor(r.x), y0 = std::floor(r.y);
    return {x0, y0, std::ceil(r.x + r.w) - x0, std::ceil(r.y + r.h) - y0};
}

// Neither turned nor skewed: rectangles stay rectangles along the pixel grid.
bool Upright(const Affine& m) {
    return m.b == 0 && m.c == 0;
}

bool Meets(Rect a, PixelBox b) {
    return a.w > 0 && a.h > 0 && a.x < float(b.x + b.w) && float(b.x) < a.x + a.w &&
           a.y < float(b.y + b.h) && float(b.y) < a.y + a.h;
}

// Boxes that overlap or touch.
bool Near(PixelBox a, PixelBox b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

PixelBox Union(PixelBox a, PixelBox b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// More boxes than this are merged, nearest first: each box walks the list.
constexpr std::size_t kMaxBoxes = 8;

std::int64_t Area(PixelBox b) {
    return std::int64_t(b.w) * b.h;
}

// Adds box to boxes, merging it with every box it meets.
void AddBox(std::vector<PixelBox>& boxes, PixelBox box) {
    if (box.w <= 0 || box.h <= 0) return;
    for (std::size_t i = 0; i < boxes.size();) {
        if (Near(boxes[i], box)) {
            box = Union(box, boxes[i]);
            boxes.erase(boxes.begin() + std::ptrdiff_t(i));
            i = 0;
        } else {
            ++i;
        }
    }
    boxes.push_back(box);
}

// Merges the two boxes whose box around them adds the least area, until at most kMaxBoxes are
// left: a few changes far apart (confetti over the picture) stay small boxes rather than one
// box over the whole screen.
void MergeNearest(std::vector<PixelBox>& boxes) {
    while (boxes.size() > kMaxBoxes) {
        std::size_t first = 0, second = 1;
        std::int64_t least = -1;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                std::int64_t added =
                    Area(Union(boxes[i], boxes[j])) - Area(boxes[i]) - Area(boxes[j]);
                if (least < 0 || added < least) least = added, first = i, second = j;
            }
        PixelBox merged = Union(boxes[first], boxes[second]);
        boxes.erase(boxes.begin() + std::ptrdiff_t(second));
        boxes.erase(boxes.begin() + std::ptrdiff_t(first));
        AddBox(boxes, merged);
    }
}

void ClipTo(cairo_t* cr, Rect r) {
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
}
}  // namespace

FrameChange Renderer::Render(const Engine& engine, Surface& target, Redraw redraw) {
    // A surface is at least 1 x 1 (Surface says so once); comparing against that keeps an empty
    // screen from resizing, and warning, every frame.
    int width = std::max(1, engine.screenWidth), height = std::max(1, engine.screenHeight);
    if (target.width() != width || target.height() != height)
        target.Resize(engine.screenWidth, engine.screenHeight);
    cairo_t* cr = target.context();
    Vec2 screen = ScreenSize(engine);
    Camera* camera = Camera::Main(engine);
    Color background = camera ? camera->background : Color{1, 1, 1, 1};

    items_.clear();
    if (camera) ListWorld(engine, *camera);
    FitCanvases(engine, canvases_);
    for (Canvas* canvas : canvases_) ListCanvas(*canvas, screen);

    PixelBox all{0, 0, target.width(), target.height()};
    FrameChange change;
    bool whole = redraw == Redraw::Everything || !haveLast_ || lastTarget_ != target.serial() ||
                 !(lastBackground_ == background);
    if (!whole) change.boxes = Damage(cr, screen);
    if (whole || (change.boxes.size() == 1 && change.boxes.front() == all)) change.boxes = {all};
    change.changed = !change.boxes.empty();
    change.whole = change.changed && change.boxes.front() == all;

    cairo_save(cr);
    for (PixelBox box : change.boxes) DrawBox(cr, box, background);
    cairo_restore(cr);
    cairo_surface_flush(cairo_get_target(cr));

    // Everything is drawn without keeping a record: the next call redraws the whole picture,
    // so a full redraw never disturbs what a renderer of changes remembers.
    haveLast_ = redraw == Redraw::Changes;
    lastTarget_ = target.serial();
    lastBackground_ = background;
    if (haveLast_) {
        for (Item& item : items_)
            if (item.bounds.w < 0) Measure(item, cr, screen);
        std::swap(items_, last_);
    } else {
        last_.clear();
    }
    return change;
}

void Renderer::ListWorld(const Engine& engine, const Camera& camera) {
    CollectWorld(engine, world_);
    std::stable_sort(world_.begin(), world_.end(),
                     [](const WorldRenderer* a, const WorldRenderer* b) {
                         return a->sortingOrder < b->sortingOrder;
                     });
    worldToPixels_ = WorldToPixels(camera);
    for (const WorldRenderer* r : world_) {
        Item item;
        item.who = r;
        item.world = r;
        item.key = r->LookKey(worldToPixels_);
        item.pastes = r->PastesPixels();
        item.bounds.w = -1;  // not measured
        items_.push_back(item);
    }
}

void Renderer::ListCanvas(Canvas& canvas, Vec2 screen) {
    WalkCanvas(canvas, screen, [&](UiNode& node) {
        Object& o = *node.object;
        Button* button = o.GetComponent<Button>();
        if (button && !button->IsActiveAndEnabled()) button = nullptr;
        Rect local = o.LocalRect();
        if (button && button->IsPressed())
            node.toPixels =
                node.toPixels * draw::ScaleAbout({local.x + local.w / 2, local.y + local.h / 2},
                                                 button->pressedScale);
        // Graphics wholly outside their visible box are skipped; their children may still show.
        // A rectangle without size (a label that overflows its point) is always drawn.
        bool sized = local.w > 0 && local.h > 0;
        Rect seen = draw::Intersect(draw::TransformedBounds(node.toPixels, local), node.clip);
        if (sized && (seen.w <= 0 || seen.h <= 0)) return true;

        Rect clip = PixelAligned(node.clip);
        const Image* target = button ? o.GetComponent<Image>() : nullptr;
        for (const auto& c : o.components()) {
            auto* g = dynamic_cast<const Graphic*>(c.get());
            if (!g || !g->IsActiveAndEnabled()) continue;
            Item item;
            item.who = g;
            item.graphic = g;
            item.toPixels = node.toPixels;
            item.clip = clip;
            item.tint = g == target ? button->CurrentTint() : Color{1, 1, 1, 1};
            item.pastes = g->PastesPixels() && Upright(item.toPixels);
            LookHash key;
            key.Add(item.toPixels).Add(item.clip).Add(item.tint).Add(local);
            g->AddLook(key);
            item.key = key.value();
            item.bounds.w = -1;  // not measured
            items_.push_back(item);
        }
        return true;
    });
}

void Renderer::Measure(Item& item, cairo_t* cr, Vec2 screen) const {
    Rect box = item.world
                   ? item.world->PixelBounds(cr, worldToPixels_)
                   : draw::Intersect(draw::TransformedBounds(item.toPixels, item.graphic->InkBox()),
                                     item.clip);
    if (box.w <= 0 || box.h <= 0 || !std::isfinite(box.x + box.y + box.w + box.h)) {
        item.bounds = {};
        return;
    }
    box = PixelAligned({box.x - 1, box.y - 1, box.w + 2, box.h + 2});
    item.bounds = draw::Intersect(box, {0, 0, screen.x, screen.y});
}

std::vector<PixelBox> Renderer::Damage(cairo_t* cr, Vec2 screen) {
    std::vector<PixelBox> boxes;
    auto add = [&](Rect r) {
        if (r.w <= 0 || r.h <= 0) return;
        Rect a = draw::Intersect(PixelAligned(r), {0, 0, screen.x, screen.y});
        if (a.w > 0 && a.h > 0) AddBox(boxes, {int(a.x), int(a.y), int(a.w), int(a.h)});
    };
    lastIndex_.clear();
    for (std::size_t j = 0; j < last_.size(); ++j) lastIndex_.emplace(last_[j].who, j);
    lastSeen_.assign(last_.size(), 0);
    std::size_t highest = 0;
    bool anyMatched = false;
    for (Item& item : items_) {
        auto found = lastIndex_.find(item.who);
        if (found == lastIndex_.end()) {
            Measure(item, cr, screen);
            add(item.bounds);
            continue;
        }
        std::size_t j = found->second;
        const Item& was = last_[j];
        lastSeen_[j] = 1;
        // Drawn before something it used to follow: where the two meet, the order changed.
        bool moved = anyMatched && j < highest;
        highest = std::max(highest, j);
        anyMatched = true;
        if (!moved && was.key == item.key) {
            item.bounds = was.bounds;
            continue;
        }
        Measure(item, cr, screen);
        if (!moved && item.world) {
            if (auto grown = item.world->ChangedPixels(was.key, worldToPixels_)) {
                add(draw::Intersect({grown->x - 1, grown->y - 1, grown->w + 2, grown->h + 2},
                                    item.bounds));
                continue;
            }
        }
        add(was.bounds);
        add(item.bounds);
    }
    for (std::size_t j = 0; j < last_.size(); ++j)
        if (!lastSeen_[j]) add(last_[j].bounds);
    TakeInWhole(boxes);
    // A merged box reaches where neither of its two did, and may cut through an item; taking
    // that in may add boxes again. Boxes only grow, within the screen, so this ends.
    while (boxes.size() > kMaxBoxes) {
        MergeNearest(boxes);
        TakeInWhole(boxes);
    }
    return boxes;
}

void Renderer::TakeInWhole(std::vector<PixelBox>& boxes) const {
    for (bool grew = true; grew;) {
        grew = false;
        for (const Item& item : items_) {
            const Rect& b = item.bounds;
            if (item.pastes || b.w <= 0 || b.h <= 0) continue;
            PixelBox whole{int(b.x), int(b.y), int(b.w), int(b.h)};
            for (PixelBox box : boxes)
                if (Meets(b, box) && !(Union(box, whole) == box)) {
                    AddBox(boxes, whole);
                    grew = true;
                    break;
                }
        }
    }
}

void Renderer::DrawBox(cairo_t* cr, PixelBox box, Color background) const {
    Rect area{float(box.x), float(box.y), float(box.w), float(box.h)};
    ClipTo(cr, area);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    draw::SetSource(cr, background);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    Rect clip = area;
    for (const Item& item : items_) {
        // Unmeasured items are drawn (a whole redraw measures nothing).
        if (item.bounds.w >= 0 && !Meets(item.bounds, box)) continue;
        if (item.world) {
            if (clip != area) {
                ClipTo(cr, area);
                clip = area;
            }
            cairo_save(cr);
            item.world->Draw(cr, worldToPixels_);
            cairo_restore(cr);
            continue;
        }
        Rect wanted = draw::Intersect(item.clip, area);
        if (wanted.w <= 0 || wanted.h <= 0) continue;
        if (wanted != clip) {
            ClipTo(cr, wanted);
            clip = wanted;
        }
        cairo_save(cr);
        draw::SetMatrix(cr, item.toPixels);
        item.graphic->DrawUi(cr, item.tint);
        cairo_restore(cr);
    }
    cairo_reset_clip(cr);
}

}  // namespace engine
