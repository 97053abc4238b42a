/*
 * Checks LayOutText and its cache without drawing anything. Each test lays out a string with a
 * style in a box, then inspects the glyphs, line count, extent or chosen font size. Glyph
 * positions are measured from the box's top left with y growing downwards, and y is the baseline.
 * Exact widths depend on the font, so the tests compare layouts with each other or accept a range.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/TextLayout.h"

using namespace engine;

namespace {
// Sets only the size. The tests rely on the remaining defaults: regular weight, centred text,
// wrapping on and no shrinking.
TextStyle Style(float size) {
    TextStyle s;
    s.fontSize = size;
    return s;
}

// The glyphs' baselines, one per line, top to bottom.
std::vector<double> Baselines(const TextLayout& layout) {
    // Each glyph is compared only with the last baseline found, and exactly, so glyphs must come
    // line by line and share one y within a line. A line without glyphs adds no entry.
    std::vector<double> lines;
    for (const auto& g : layout.glyphs)
        if (lines.empty() || g.y != lines.back()) lines.push_back(g.y);
    return lines;
}
}  // namespace

TEST(TextLayout, PlacesOneGlyphPerVisibleCharacterOnOneLine) {
    TextLayout layout = LayOutText("Hi there", Style(20), {400, 100});
    EXPECT_EQ(layout.lineCount, 1);
    EXPECT_EQ(layout.glyphs.size(), 7u) << "spaces take room but no glyph";
    EXPECT_GT(layout.extent.x, 40);
    EXPECT_LT(layout.extent.x, 160);
    // One line is about 1.16 times the font size high, here 23.2.
    EXPECT_NEAR(layout.extent.y, 20 * 1.16, 1.5);
    for (const auto& g : layout.glyphs) EXPECT_NE(g.index, 0u) << "the font has every letter";
    // Centred: as much room left of the text as right of it.
    double left = layout.glyphs.front().x;
    EXPECT_NEAR(left, (400 - layout.extent.x) / 2, 0.5);
}

TEST(TextLayout, WrapsAtSpacesAndInsideWordsTooLongForALine) {
    TextStyle style = Style(20);
    TextLayout wide = LayOutText("one two three four five", style, {1000, 200});
    TextLayout narrow = LayOutText("one two three four five", style, {120, 200});
    EXPECT_EQ(wide.lineCount, 1);
    EXPECT_GE(narrow.lineCount, 3);
    EXPECT_LE(narrow.extent.x, 120);
    EXPECT_EQ(narrow.glyphs.size(), wide.glyphs.size()) << "wrapping drops only spaces";
    EXPECT_EQ(Baselines(narrow).size(), std::size_t(narrow.lineCount));

    TextLayout word = LayOutText("abcdefghijklmnopqrstuvwxyz", style, {100, 200});
    EXPECT_GE(word.lineCount, 3);
    EXPECT_LE(word.extent.x, 100);

    style.wrap = false;
    EXPECT_EQ(LayOutText("one two three four five", style, {120, 200}).lineCount, 1);
    // Wrapping is still off here. The trailing newline opens an empty third line, which counts
    // although it has no glyphs.
    EXPECT_EQ(LayOutText("one\ntwo\n", style, {120, 200}).lineCount, 3) << "newlines always break";
}

TEST(TextLayout, ShrinksUntilItFitsButNotBelowTheMinimum) {
    TextStyle style = Style(40);
    style.shrinkToFit = true;
    Vec2 box{200, 60};
    TextLayout shrunk = LayOutText("A sentence much too long for the box", style, box);
    EXPECT_LT(shrunk.fontSize, 40);
    EXPECT_LE(shrunk.extent.x, box.x + 0.01f);
    EXPECT_LE(shrunk.extent.y, box.y + 0.01f);

    EXPECT_EQ(LayOutText("Fits", style, box).fontSize, 40) << "text that fits keeps its size";

    // The style still asks for size 40 with shrinking on. The minimum wins over fitting the box,
    // so the size stops at exactly 30.
    style.minFontSize = 30;
    EXPECT_EQ(LayOutText("A sentence much too long for the box", style, box).fontSize, 30);

    // A word wider than the box makes the text smaller rather than breaking inside the word.
    style = Style(35);
    style.bold = true;
    style.shrinkToFit = true;
    TextLayout tile = LayOutText("Coming Soon", style, {92, 92});
    EXPECT_LT(tile.fontSize, 35);
    EXPECT_EQ(tile.lineCount, 2) << "one whole word a line";
    EXPECT_LE(tile.extent.x, 92.01f);
}

TEST(TextLayout, AlignsLinesInTheBox) {
    TextStyle style = Style(20);
    style.horizontal = HorizontalAlign::Left;
    style.vertical = VerticalAlign::Top;
    TextLayout topLeft = LayOutText("Hello", style, {300, 200});
    style.horizontal = HorizontalAlign::Right;
    style.vertical = VerticalAlign::Bottom;
    TextLayout bottomRight = LayOutText("Hello", style, {300, 200});
    EXPECT_NEAR(topLeft.glyphs.front().x, 0, 1e-6);
    EXPECT_LT(topLeft.glyphs.front().y, 20) << "the baseline sits one ascent below the top";
    EXPECT_NEAR(bottomRight.glyphs.front().x, 300 - bottomRight.extent.x, 1e-3);
    // The box is 200 high and the descent lies below the baseline, so the baseline falls in the
    // last 20 units.
    EXPECT_GT(bottomRight.glyphs.front().y, 180);
}

TEST(TextLayout, BoldIsWiderAndMalformedTextStillLaysOut) {
    TextStyle style = Style(20);
    float regular = LayOutText("Missing Line", style, {}).extent.x;
    style.bold = true;
    EXPECT_GT(LayOutText("Missing Line", style, {}).extent.x, regular);
    // The byte ff is never valid in UTF-8, and c3 needs a continuation byte, which "(" is not.
    // That makes two replacements plus "o", "k" and "(", five glyphs in all.
    TextLayout broken = LayOutText("ok\xff\xc3(", Style(20), {});
    EXPECT_EQ(broken.glyphs.size(), 5u) << "each bad byte reads as one replacement character";
    EXPECT_EQ(LayOutText("", Style(20), {}).glyphs.size(), 0u);
}

TEST(TextLayout, TheCacheFollowsChangesOfTextAndBox) {
    TextLayoutCache cache;
    const TextLayout* first = &cache.Get("abc", Style(20), {100, 50});
    // The position is copied out at once, because a later Get may change the layout that first
    // points to.
    double x = first->glyphs.front().x;
    EXPECT_EQ(cache.Get("abc", Style(20), {100, 50}).glyphs.front().x, x);
    // The text is centred, so a box 100 units wider moves its first glyph 50 to the right.
    EXPECT_NE(cache.Get("abc", Style(20), {200, 50}).glyphs.front().x, x);
    EXPECT_EQ(cache.Get("abcd", Style(20), {200, 50}).glyphs.size(), 4u);
}

TEST(TextLayout, BalancedLinesLeaveNoWordAloneAndKeepTheLineCount) {
    // A box in which the greedy break leaves only the last word on the second line.
    const std::string text = "More levels are on the way. Check back soon!";
    TextStyle style = Style(30);
    // The box is 20 units narrower than the whole text on one line, just enough to push the last
    // word down.
    float width = LayOutText(text, style, {2000, 100}).extent.x - 20;
    TextLayout greedy = LayOutText(text, style, {width, 200});
    ASSERT_EQ(greedy.lineCount, 2);
    auto lastLineGlyphs = [](const TextLayout& l) {
        double last = Baselines(l).back();
        return std::count_if(l.glyphs.begin(), l.glyphs.end(),
                             [&](const cairo_glyph_t& g) { return g.y == last; });
    };
    // This must hold before balancing is tried, or the comparisons below would prove nothing.
    ASSERT_EQ(lastLineGlyphs(greedy), 5) << "\"soon!\" alone";

    style.balanceLines = true;
    TextLayout balanced = LayOutText(text, style, {width, 200});
    EXPECT_EQ(balanced.lineCount, 2);
    EXPECT_EQ(balanced.glyphs.size(), greedy.glyphs.size());
    // "back soon!" has only 9 glyphs and "Check back soon!" has 14, so more than 12 means at least
    // three words have moved to the last line.
    EXPECT_GT(lastLineGlyphs(balanced), 12) << "the lines share the words";
    EXPECT_LT(balanced.extent.x, greedy.extent.x);
    EXPECT_EQ(LayOutText("one line", style, {width, 200}).lineCount, 1) << "a short text stays";
}
