/*
 * Plain value types that carry 2D positions with a separate z, plus the arithmetic on them. Affine
 * ties them together: Trs builds a map from position, angle and scale, operator* chains maps,
 * Inverse undoes one, and Apply sends points through the result. Only x and y are ever rotated or
 * scaled; z just adds up along a chain. Nothing here holds shared state.
 */
#pragma once
// Small value types for positions, sizes and colours. World units unless a name says otherwise.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    // Multiplies component by component, as for a scale; this is not a dot product.
    friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
    float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
    float SqrLength() const { return x * x + y * y + z * z; }
};

// Takes Vec2, so depth never counts: a Vec3 has to be passed through xy() first.
inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}
inline float Clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}
// t is clamped, so values outside 0 to 1 give an end point rather than overshooting.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// A 2D affine map: [a c tx; b d ty]. z is carried beside it as a plain offset.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    float tz = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty: directions and sizes turn and scale but do not move.
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The right-hand map applies first. A move by 10 in x times a scale of 2 sends x = 1 to 12,
    // not 22.
    Affine operator*(const Affine& r) const {
        return {a * r.a + c * r.b, b * r.a + d * r.b,        a * r.c + c * r.d,
                b * r.c + d * r.d, a * r.tx + c * r.ty + tx, b * r.tx + d * r.ty + ty,
                tz + r.tz};
    }
    Affine Inverse() const {
        float det = a * d - b * c;
        // A map flattened by a zero scale has no inverse; the identity comes back, with tz 0 too.
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), -tz};
    }
    // Rotation in degrees, counter-clockwise, then scale: T * R * S.
    static Affine Trs(Vec3 t, float degrees, Vec2 s) {
        float r = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, t.z};
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend constexpr bool operator==(Color, Color) = default;
    // Red is in bits 16 to 23, blue in the lowest eight; higher bits are ignored, so alpha comes
    // only from its own argument.
    static constexpr Color Rgb(std::uint32_t hex, float alpha = 1) {
        return {float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f,
                float(hex & 0xff) / 255.0f, alpha};
    }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: the lower-left corner
    // All four edges count as inside, so two touching rectangles both contain a point on their
    // shared edge.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    friend constexpr bool operator==(Rect, Rect) = default;
};

}  // namespace engine
