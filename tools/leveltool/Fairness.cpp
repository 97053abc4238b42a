/*
 * Measures how fair a missing part is by drawing its level unfinished and finished and comparing
 * the two pictures pixel by pixel. ExaminePicture draws both, samples the solution line evenly and
 * fills a report with the ink lost, the share of the line that changes and how the line sits in
 * the figure. PictureReport then turns some of those numbers into messages. The functions at the
 * end need no picture: they work on the line alone, testing how straight it is or making a shaky
 * copy of it.
 */
#include "tools/leveltool/Fairness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/render/Surface.h"
#include "tools/leveltool/Figure.h"
#include "tools/leveltool/Thumbnails.h"

namespace leveltool {

using engine::Vec2;

namespace {

// The picture area drawn at this many pixels a world unit, enough to tell 0.15 units apart.
constexpr float kPixelsPerUnit = 60;
constexpr float kHalfView = 2.75f;  // world units from the view's centre to its edges
constexpr float kViewCentreY = 0.3f;
// 2 * 2.75 * 60 gives a square of 330 pixels a side, covering x from -2.75 to 2.75 and y from
// -2.45 to 3.05.
constexpr int kViewPixels = int(2 * kHalfView * kPixelsPerUnit);
constexpr float kOutlineBand = 0.1f;  // world units either side of a part's line

// The level's picture as the player sees it, without the faint dots that mark the gap.
class Picture {
public:
    // Both pictures of a level use the same view, so a pixel position means the same world point
    // in each and they can be compared directly.
    Picture(const Vorlicket::LevelDef& def, bool finished) : pixels_(kViewPixels, kViewPixels) {
        LevelView view;
        view.finished = finished;
        view.gapMarks = false;
        view.centreY = kViewCentreY;
        view.halfView = kHalfView;
        DrawLevel(def, view, pixels_);
    }

    int size() const { return kViewPixels; }
    // The pixel a world point falls on (may lie outside the picture).
    static int Column(Vec2 p) { return int(std::floor((p.x + kHalfView) * kPixelsPerUnit)); }
    // World y grows upwards and rows grow downwards, hence the subtraction: y = 0.04 gives 3.01 *
    // 60 = 180.6, row 180. The floor matters just outside the view, where a plain cast would round
    // -0.5 to pixel 0 instead of -1.
    static int Row(Vec2 p) {
        return int(std::floor((kViewCentreY + kHalfView - p.y) * kPixelsPerUnit));
    }
    // The way back from Column and Row; the half pixel gives the middle of the pixel rather than
    // its corner.
    static Vec2 Centre(int x, int y) {
        return {(float(x) + 0.5f) / kPixelsPerUnit - kHalfView,
                kViewCentreY + kHalfView - (float(y) + 0.5f) / kPixelsPerUnit};
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < size() && y < size(); }

    // Outline ink: the palette's ink colour, antialiased edges left out.
    bool Ink(int x, int y) const { return Differs(x, y, 0x2b, 0x3a, 0x55) < 60; }
    // Anything drawn over the paper.
    bool Drawn(int x, int y) const { return Differs(x, y, 0xfd, 0xf6, 0xe3) > 30; }

    int Differs(int x, int y, const Picture& other) const {
        const std::uint8_t* px = other.At(x, y);
        return Differs(x, y, px[2], px[1], px[0]);
    }

private:
    // No bounds check here, so callers test Inside first or loop within size().
    const std::uint8_t* At(int x, int y) const {
        return pixels_.data() + y * pixels_.stride() + x * 4;  // B G R A
    }
    // The sum of the three channel differences, from 0 to 765, with alpha ignored. A pixel 20 off
    // in each channel scores 60 and just fails as Ink.
    int Differs(int x, int y, int r, int g, int b) const {
        const std::uint8_t* px = At(x, y);
        return std::abs(px[2] - r) + std::abs(px[1] - g) + std::abs(px[0] - b);
    }

    engine::Surface pixels_;
};

std::string Fixed(float v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, double(v));
    return buf;
}

}  // namespace

// An open line with both ends on ink is attached whatever its shares. The ends of a closed line
// are nearly one point and prove little, so it must pass by a share: a ring inside a face may
// touch nothing, yet passes with enclosedShare 1.
bool Attachment::Attached() const {
    if (!closed && firstEnd && lastEnd) return true;
    return nearShare >= kAttachedShare || enclosedShare >= kEnclosedShare;
}

namespace {

float HiddenInk(const Vorlicket::LevelDef& def, const Picture& before, const Picture& after) {
    // Where the part's own outline runs, a line it meets is drawn over, not hidden.
    auto onOutline = [&](Vec2 p) {
        for (size_t i = 1; i < def.solution.size(); ++i)
            if (DistanceToSegment(p, def.solution[i - 1], def.solution[i]) <= kOutlineBand)
                return true;
        return false;
    };
    // The outline test comes last in the condition because it walks the whole solution; few pixels
    // get that far.
    int lost = 0;
    for (int y = 0; y < before.size(); ++y)
        for (int x = 0; x < before.size(); ++x)
            if (before.Ink(x, y) && !after.Ink(x, y) && !onOutline(Picture::Centre(x, y))) ++lost;
    // Pixels to square units: 3600 pixels make one, so the allowed 0.01 is 36 pixels.
    return float(lost) / (kPixelsPerUnit * kPixelsPerUnit);
}

// Samples are evenly spaced, so counting them approximates a share of length. One outside the
// picture counts as not shown but stays in the total. The list must not be empty.
float ShownShare(const std::vector<Vec2>& samples, const Picture& before, const Picture& after) {
    int shown = 0;
    for (Vec2 p : samples) {
        int x = Picture::Column(p), y = Picture::Row(p);
        shown += before.Inside(x, y) && before.Differs(x, y, after) > 30;
    }
    return float(shown) / float(samples.size());
}

Attachment AttachmentOf(const Vorlicket::LevelDef& def, const std::vector<Vec2>& samples,
                        const Picture& picture) {
    Attachment a;
    const int n = picture.size();
    // What the paper reaches from the picture's edge; the rest is on or inside the figure.
    std::vector<char> outside(size_t(n * n), 0);
    // A flood fill with its own stack, since recursion could go as deep as the 108900 pixels. A
    // pixel is marked before it is pushed, so it enters the stack once.
    std::vector<int> stack;
    auto reach = [&](int x, int y) {
        if (!picture.Inside(x, y) || outside[size_t(y * n + x)] || picture.Drawn(x, y)) return;
        outside[size_t(y * n + x)] = 1;
        stack.push_back(y * n + x);
    };
    // Seeding from all four edges lets paper be reached even where the figure cuts the picture in
    // two.
    for (int i = 0; i < n; ++i) reach(i, 0), reach(i, n - 1), reach(0, i), reach(n - 1, i);
    while (!stack.empty()) {
        int at = stack.back();
        stack.pop_back();
        int x = at % n, y = at / n;
        // Only the four direct neighbours are tried, so the fill cannot slip diagonally through an
        // outline whose pixels touch at corners.
        reach(x + 1, y), reach(x - 1, y), reach(x, y + 1), reach(x, y - 1);
    }
    // 0.15 units at 60 pixels a unit is a radius of 9 pixels.
    const int r = int(std::ceil(kAttachDistance * kPixelsPerUnit));
    auto nearInk = [&](Vec2 p) {
        int cx = Picture::Column(p), cy = Picture::Row(p);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= r * r && picture.Inside(cx + dx, cy + dy) &&
                    picture.Drawn(cx + dx, cy + dy))
                    return true;
        return false;
    };
    auto enclosed = [&](Vec2 p) {
        int x = Picture::Column(p), y = Picture::Row(p);
        // Ink pixels are never marked outside, so a sample on the figure's own lines counts as
        // enclosed too.
        return picture.Inside(x, y) && !outside[size_t(y * n + x)];
    };
    int near = 0, inside = 0;
    for (Vec2 p : samples) near += nearInk(p), inside += enclosed(p);
    a.nearShare = float(near) / float(samples.size());
    a.enclosedShare = float(inside) / float(samples.size());
    a.firstEnd = nearInk(def.solution.front());
    a.lastEnd = nearInk(def.solution.back());
    a.closed = engine::Distance(def.solution.front(), def.solution.back()) < 0.1f;
    return a;
}

}  // namespace

PictureReport ExaminePicture(const Vorlicket::LevelDef& def) {
    PictureReport report;
    // Without two points there is no line to sample. The report keeps its defaults, and Problems()
    // then calls the part floating because nothing in them counts as attached.
    if (def.solution.size() < 2) return report;
    Picture before(def, false), after(def, true);
    std::vector<Vec2> samples = Resampled(def.solution, 0.05f);
    report.hiddenInk = HiddenInk(def, before, after);
    report.shownShare = ShownShare(samples, before, after);
    // Measured against the unfinished picture: in the finished one the part's own ink would lie
    // under every sample.
    report.attachment = AttachmentOf(def, samples, before);
    return report;
}

// shownShare is not judged here; a caller that cares compares it with kShownShare itself.
std::vector<std::string> PictureReport::Problems() const {
    std::vector<std::string> problems;
    if (hiddenInk > kHiddenInkAllowed)
        problems.push_back("its finished picture hides " + Fixed(hiddenInk, 3) +
                           " square units of the outlines shown before the solve");
    if (const Attachment& a = attachment; !a.Attached())
        problems.push_back("it floats free of the picture (" +
                           std::string(a.closed ? "a closed line"
                                                : std::string("ends ") +
                                                      (a.firstEnd ? "on" : "off") + " and " +
                                                      (a.lastEnd ? "on" : "off") + " the picture") +
                           ", " + Fixed(100 * a.nearShare, 0) + "% of it near other ink, " +
                           Fixed(100 * a.enclosedShare, 0) + "% inside the figure)");
    return problems;
}

// Checking the vertices is enough, since no point between two vertices is further from the chord
// than both of them. An empty line gives 0.
float ChordOffset(const std::vector<Vec2>& line) {
    float most = 0;
    for (Vec2 p : line) most = std::max(most, DistanceToSegment(p, line.front(), line.back()));
    return most;
}

bool NearlyStraight(const std::vector<Vec2>& line) {
    if (line.size() < 2) return false;
    float chord = engine::Distance(line.front(), line.back());
    float offset = ChordOffset(line);
    // The relative limit rules short chords and the absolute one long chords: a chord of 0.5
    // allows 0.2, a chord of 1 or more allows 0.4. The minimum chord also rules out closed lines.
    return chord >= 0.5f && offset <= kStraightShare * chord && offset <= kStraightOffset;
}

std::vector<Vec2> Wobbly(const std::vector<Vec2>& line) {
    std::vector<Vec2> along = Resampled(line, kWobbleStep);
    std::vector<Vec2> out;
    for (size_t i = 0; i < along.size(); ++i) {
        // The ends stay put, which also guarantees that each point below has a neighbour on both
        // sides.
        if (i == 0 || i + 1 == along.size()) {
            out.push_back(along[i]);
            continue;
        }
        Vec2 dir = along[i + 1] - along[i - 1];
        float len = dir.Length();
        // The normal is square to the line through both neighbours. Where the line doubles back
        // and they coincide there is no direction, so the point stays unmoved.
        Vec2 normal = len > 0 ? Vec2{-dir.y / len, dir.x / len} : Vec2{};
        // Odd points go left of the direction of travel, even ones right: along the x axis from 0,
        // the first inner points are (0.1, 0.06) and (0.2, -0.06).
        out.push_back(along[i] + normal * (i % 2 ? kWobbleAmplitude : -kWobbleAmplitude));
    }
    return out;
}

}  // namespace leveltool
