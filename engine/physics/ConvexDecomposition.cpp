/*
 * Turns an outline into convex, counter-clockwise pieces. DecomposeOutline derives its tolerances
 * from the size of the finite points, cleans and orients the outline, cuts it into triangles by
 * ear clipping, then merges triangles back across their shared cuts. While cutting and merging, a
 * piece is a list of indices into the cleaned outline, so two pieces sharing a cut hold the same
 * edge in opposite directions. The order matters: ear clipping relies on welded points and
 * counter-clockwise winding.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {

// Angles whose sine is below this count as straight: the vertex between adds nothing.
constexpr float kStraightSine = 1e-5f;

// Equals |a||b| times the sine of the angle from a to b: positive when b points to the left of a.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Scaling the limit by both lengths makes this a test of the sine alone, whatever the size. A
// spike that doubles back also has sine 0 and counts as straight, as does a zero-length side.
bool IsStraight(Vec2 prev, Vec2 cur, Vec2 next) {
    Vec2 a = cur - prev, b = next - cur;
    return std::abs(Cross(a, b)) <= kStraightSine * a.Length() * b.Length();
}

// A left turn (or straight on) at `cur`, for a counter-clockwise outline.
bool TurnsLeftOrStraight(Vec2 prev, Vec2 cur, Vec2 next) {
    Vec2 a = cur - prev, b = next - cur;
    return Cross(a, b) >= -kStraightSine * a.Length() * b.Length();
}

bool TurnsStrictlyLeft(Vec2 prev, Vec2 cur, Vec2 next) {
    Vec2 a = cur - prev, b = next - cur;
    return Cross(a, b) > kStraightSine * a.Length() * b.Length();
}

// Shoelace sum, positive for counter-clockwise. The unit square gives 0 + 1 + 1 + 0 = 2, halved to
// 1.
float SignedArea(const std::vector<Vec2>& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) twice += Cross(p[i], p[(i + 1) % p.size()]);
    return twice / 2;
}

float PointSegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.SqrLength();
    // Clamping keeps the nearest point on the segment, not on its infinite line; a zero-length
    // segment falls back to the distance from a.
    float t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Distance(p, a + ab * t);
}

// True only when each segment has its ends strictly on opposite sides of the other. Contact at an
// end gives a zero here and is left to the distances in SegmentsMeet.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Cross(d - c, a - c), d2 = Cross(d - c, b - c);
    float d3 = Cross(b - a, c - a), d4 = Cross(b - a, d - a);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float tolerance) {
    if (SegmentsCross(a, b, c, d)) return true;
    return std::min({PointSegmentDistance(a, c, d), PointSegmentDistance(b, c, d),
                     PointSegmentDistance(c, a, b), PointSegmentDistance(d, a, b)}) <= tolerance;
}

// Drops points that repeat their neighbour and points on a straight run, until none is left.
std::vector<Vec2> CleanOutline(std::span<const Vec2> outline, float weld) {
    std::vector<Vec2> p;
    for (Vec2 v : outline)
        if (std::isfinite(v.x) && std::isfinite(v.y)) p.push_back(v);
    bool changed = true;
    while (changed && p.size() >= 2) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 2;) {
            size_t n = p.size();
            Vec2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
            bool repeated = Distance(cur, next) <= weld;
            bool straight = n >= 3 && IsStraight(prev, cur, next);
            // After an erase, i stays put so the point that moved into the slot is tested next.
            // Points already passed may have gained a new neighbour, so the outer loop repeats
            // until a pass removes nothing.
            if (repeated || straight) {
                p.erase(p.begin() + std::ptrdiff_t(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
    return p;
}

bool TouchesItself(const std::vector<Vec2>& p, float tolerance) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours share a corner
            if (SegmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n], tolerance)) return true;
        }
    return false;
}

// Needs a, b, c counter-clockwise, which ClipEars ensures by testing TurnsStrictlyLeft first.
// Boundary points count as inside, so an ear whose cut would run through another vertex is
// refused.
bool InsideOrOnTriangle(Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(b - a, q - a) >= 0 && Cross(c - b, q - b) >= 0 && Cross(a - c, q - c) >= 0;
}

using Piece = std::vector<int>;  // indices into the cleaned outline, counter-clockwise

// Cuts off one ear at a time. Stops early (returning false) when no ear is left, which only
// happens for outlines that cross themselves.
bool ClipEars(const std::vector<Vec2>& p, float weld, std::vector<Piece>& triangles) {
    std::vector<int> ring(p.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = int(i);
    auto at = [&](int index) { return p[size_t(index)]; };
    while (ring.size() > 3) {
        size_t n = ring.size();
        bool clipped = false;
        for (size_t k = 0; k < n && !clipped; ++k) {
            int i0 = ring[(k + n - 1) % n], i1 = ring[k], i2 = ring[(k + 1) % n];
            Vec2 a = at(i0), b = at(i1), c = at(i2);
            if (!TurnsStrictlyLeft(a, b, c)) continue;
            bool blocked = false;
            for (int j : ring) {
                if (j == i0 || j == i1 || j == i2) continue;
                Vec2 q = at(j);
                // A vertex welded to one of the ear's corners could count as on the triangle and
                // block it, so it is ignored.
                if (Distance(q, a) <= weld || Distance(q, b) <= weld || Distance(q, c) <= weld)
                    continue;
                if (InsideOrOnTriangle(q, a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            triangles.push_back({i0, i1, i2});
            ring.erase(ring.begin() + std::ptrdiff_t(k));
            clipped = true;
        }
        // The triangles cut so far stay in the output, so the caller can still use them.
        if (!clipped) return false;
    }
    if (TurnsStrictlyLeft(at(ring[0]), at(ring[1]), at(ring[2])))
        triangles.push_back({ring[0], ring[1], ring[2]});
    return true;
}

Piece Rotated(const Piece& piece, int first) {
    auto it = std::find(piece.begin(), piece.end(), first);
    Piece out(it, piece.end());
    out.insert(out.end(), piece.begin(), it);
    return out;
}

// Joins the piece holding edge u->v with the piece holding v->u across that edge.
Piece Joined(const Piece& withUv, const Piece& withVu, int u, int v) {
    // With withUv {3,0,1}, withVu {1,2,3}, u = 1 and v = 3, out is {3,0,1}, other is {1,2,3}, and
    // inserting only its middle {2} gives {3,0,1,2}. The shared ends are already in out, so the
    // joined size is the sum minus 2.
    Piece out = Rotated(withUv, v);    // v ... u
    Piece other = Rotated(withVu, u);  // u ... v
    out.insert(out.end(), other.begin() + 1, other.end() - 1);
    return out;
}

bool IsConvex(const std::vector<Vec2>& p, const Piece& piece) {
    size_t n = piece.size();
    for (size_t i = 0; i < n; ++i)
        if (!TurnsLeftOrStraight(p[size_t(piece[(i + n - 1) % n])], p[size_t(piece[i])],
                                 p[size_t(piece[(i + 1) % n])]))
            return false;
    return true;
}

// Removes every cut between two pieces whose union stays convex and small enough (the
// Hertel-Mehlhorn pass: at most four times the fewest pieces possible).
std::vector<Piece> MergePieces(const std::vector<Vec2>& p, std::vector<Piece> pieces) {
    std::map<std::pair<int, int>, size_t> owner;  // directed edge -> piece holding it
    for (size_t k = 0; k < pieces.size(); ++k)
        for (size_t i = 0; i < pieces[k].size(); ++i)
            owner[{pieces[k][i], pieces[k][(i + 1) % pieces[k].size()]}] = k;
    std::vector<std::pair<int, int>> cuts;
    // A side of the outline has no reverse edge here, so only cuts qualify, and first < second
    // lists each once. They are copied out because the merge loop erases from owner.
    for (auto& [edge, k] : owner)
        if (edge.first < edge.second && owner.count({edge.second, edge.first}))
            cuts.push_back(edge);

    for (auto [u, v] : cuts) {
        size_t a = owner.at({u, v}), b = owner.at({v, u});
        if (a == b) continue;
        Piece joined = Joined(pieces[a], pieces[b], u, v);
        if (joined.size() > size_t(kMaxPieceVertices) || !IsConvex(p, joined)) continue;
        // Edges of b now belong to a, so later cuts find the merged piece. Piece b is emptied, not
        // erased, until the end because owner stores indices into pieces.
        for (size_t i = 0; i < pieces[b].size(); ++i)
            owner[{pieces[b][i], pieces[b][(i + 1) % pieces[b].size()]}] = a;
        owner.erase({u, v});
        owner.erase({v, u});
        pieces[a] = std::move(joined);
        pieces[b].clear();
    }
    std::erase_if(pieces, [](const Piece& piece) { return piece.empty(); });
    return pieces;
}

std::vector<Vec2> WithoutStraightCorners(const std::vector<Vec2>& p, const Piece& piece) {
    std::vector<Vec2> out;
    size_t n = piece.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = p[size_t(piece[(i + n - 1) % n])], cur = p[size_t(piece[i])],
             next = p[size_t(piece[(i + 1) % n])];
        // A reflex vertex of the outline can be straight within a piece whose cut continues one of
        // its sides, so cleaning the outline alone does not remove these.
        if (!IsStraight(prev, cur, next)) out.push_back(cur);
    }
    return out;
}

}  // namespace

ConvexPieces DecomposeOutline(std::span<const Vec2> outline) {
    ConvexPieces result;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    for (Vec2 v : outline) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
        minX = any ? std::min(minX, v.x) : v.x;
        maxX = any ? std::max(maxX, v.x) : v.x;
        minY = any ? std::min(minY, v.y) : v.y;
        maxY = any ? std::max(maxY, v.y) : v.y;
        any = true;
    }
    float extent = std::max(maxX - minX, maxY - minY);
    // Welding is relative to the outline's size, so tiny and huge outlines are treated alike.
    float weld = std::max(extent * 1e-5f, 1e-12f);

    std::vector<Vec2> p = CleanOutline(outline, weld);
    if (p.size() < 3) {
        result.problem = "it has fewer than 3 distinct corners";
        return result;
    }
    float area = SignedArea(p);
    // The limit grows with the square of the size: an extent of 100 gives 1e-5 here and a weld of
    // 1e-3.
    if (std::abs(area) <= extent * extent * 1e-9f) {
        result.problem = "it encloses no area";
        return result;
    }
    if (area < 0) std::reverse(p.begin(), p.end());
    // Cutting continues after this, and the text set here takes precedence over a failure of
    // ClipEars.
    if (TouchesItself(p, weld)) result.problem = "its outline crosses or touches itself";

    std::vector<Piece> triangles;
    if (!ClipEars(p, weld, triangles) && result.problem.empty())
        result.problem = "it could not be cut into convex pieces completely";

    for (const Piece& piece : MergePieces(p, std::move(triangles))) {
        auto corners = WithoutStraightCorners(p, piece);
        if (corners.size() >= 3) result.pieces.push_back(std::move(corners));
    }
    return result;
}

}  // namespace engine
