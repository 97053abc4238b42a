#pragma once
// Small Cairo helpers shared by the renderers and widgets of this layer.
#include <cairo.h>

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/VectorPath.h"

namespace engine::draw {

// Owns one Cairo surface: it is destroyed with the handle, or when the handle is reset.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfaceHandle = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

inline cairo_matrix_t ToCairo(const Affine& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

inline void SetMatrix(cairo_t* cr, const Affine& m) {
    cairo_matrix_t c = ToCairo(m);
    cairo_set_matrix(cr, &c);
}

inline void SetSource(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

inline Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Exactly the same map in the plane (z is not compared).
inline bool SameAffine(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

// Scale by s about the point p.
inline Affine ScaleAbout(Vec2 p, float s) {
    return {s, 0, 0, s, p.x * (1 - s), p.y * (1 - s)};
}

// Adds the path to the context's current path, through the context's matrix.
void AppendPath(cairo_t* cr, const VectorPath& path);
void AppendRoundedRect(cairo_t* cr, Rect r, float radius);  // radius 0 gives a plain rectangle
// The pixel-space box that holds the four corners of r under m.
Rect TransformedBounds(const Affine& m, Rect r);
// Intersection of two boxes; a box of zero size when they do not meet.
Rect Intersect(Rect a, Rect b);

}  // namespace engine::draw
