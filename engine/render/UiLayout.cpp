#include "engine/render/UiLayout.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/Graphic.h"

namespace engine {

namespace detail {
namespace {
// Where each child of one culling content lies along y, in the content's own space.
struct CullIndex {
    struct Span {
        float bottom = 0, top = 0;
        bool operator==(const Span&) const = default;
    };
    std::weak_ptr<const Object> content;  // expired once the content is gone
    std::uint64_t version = 0;
    Vec2 contentSize{}, contentPivot{};
    bool ordered = false;  // tops and bottoms never rise from one child to the next
    std::vector<Span> spans;
};

CullIndex::Span SpanOf(const Object& child) {
    Rect r = draw::TransformedBounds(child.LocalMatrix(), child.LocalRect());
    return {r.y, r.y + r.h};
}

bool Current(const CullIndex& index, const Object& content) {
    return index.content.lock().get() == &content &&
           index.version == content.engine()->structureVersion() &&
           index.spans.size() == content.children().size() &&
           index.contentSize == content.RectSize() && index.contentPivot == content.pivot;
}

void Rebuild(CullIndex& index, const Object& content) {
    index.content = content.weak_from_this();
    index.version = content.engine()->structureVersion();
    index.contentSize = content.RectSize();
    index.contentPivot = content.pivot;
    index.spans.clear();
    index.ordered = true;
    for (const auto& child : content.children()) {
        CullIndex::Span s = SpanOf(*child);
        if (!index.spans.empty() &&
            (s.top > index.spans.back().top || s.bottom > index.spans.back().bottom))
            index.ordered = false;
        index.spans.push_back(s);
    }
}

// The index of one content; a few are kept (one per culling view on screen).
CullIndex& IndexOf(const Object& content) {
    thread_local std::vector<CullIndex> indexes;
    for (auto& index : indexes)
        if (index.content.lock().get() == &content) return index;
    std::erase_if(indexes, [](const CullIndex& index) { return index.content.expired(); });
    return indexes.emplace_back();
}

ChildRange RangeIn(const CullIndex& index, float low, float high) {
    const auto& spans = index.spans;
    // Bottoms fall along the list: skip the children that lie wholly above the box, then take
    // them until one lies wholly below it.
    auto first = std::partition_point(spans.begin(), spans.end(),
                                      [&](const CullIndex::Span& s) { return s.bottom > high; });
    auto end = std::partition_point(first, spans.end(),
                                    [&](const CullIndex::Span& s) { return s.top >= low; });
    return {size_t(first - spans.begin()), size_t(end - spans.begin())};
}
}  // namespace

ChildRange CulledChildren(const Object& content, const Affine& contentToPixels, Rect clip) {
    const size_t all = content.children().size();
    if (!content.engine() || all == 0) return {0, all};
    CullIndex& index = IndexOf(content);
    if (!Current(index, content)) Rebuild(index, content);
    if (!index.ordered) return {0, all};
    // The visible box in the content's space, a little wider so that rounding never drops a
    // child the exact test would keep; that test still decides for each child in the range.
    Rect box = draw::TransformedBounds(contentToPixels.Inverse(), clip);
    const float slack = 1;
    ChildRange range = RangeIn(index, box.y - slack, box.y + box.h + slack);
    // The children in the range and beside it are looked at anyway: one that moved since the
    // index was made makes it anew.
    size_t from = range.first > 0 ? range.first - 1 : 0, to = std::min(all, range.end + 1);
    for (size_t i = from; i < to; ++i)
        if (!(SpanOf(*content.children()[i]) == index.spans[i])) {
            Rebuild(index, content);
            return index.ordered ? RangeIn(index, box.y - slack, box.y + box.h + slack)
                                 : ChildRange{0, all};
        }
    return range;
}
}  // namespace detail

Affine UiToPixels(const Object& o, Vec2 screen) {
    Canvas* canvas = CanvasOf(o);
    Affine m{};
    const Object* stop = canvas ? &canvas->object() : nullptr;
    for (const Object* p = &o; p && p != stop; p = p->parent()) m = p->LocalMatrix() * m;
    return canvas ? canvas->CanvasToPixels(screen) * m : m;
}

Rect ScreenRectOf(const Object& o) {
    Engine* e = o.engine();
    if (!e) return {};
    Vec2 screen = ScreenSize(*e);
    if (Canvas* canvas = CanvasOf(o)) canvas->Fit(screen);
    return draw::TransformedBounds(UiToPixels(o, screen), o.LocalRect());
}

Rect VisibleBoxOf(const Object& o, Vec2 screen) {
    Rect box{0, 0, screen.x, screen.y};
    for (const Object* p = o.parent(); p; p = p->parent())
        if (detail::ClipsChildren(*p))
            box = draw::Intersect(box,
                                  draw::TransformedBounds(UiToPixels(*p, screen), p->LocalRect()));
    return box;
}

bool IsRaycastTarget(const Object& o) {
    for (const auto& c : o.components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<const ScrollRect*>(c.get())) return true;
    }
    return false;
}

}  // namespace engine
