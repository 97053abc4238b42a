#pragma once
// What makes a missing part fair to a player: its place and shape follow from the picture, its
// solve hides nothing that was on screen, a shaky finger still solves it, and a part that looks
// nearly straight is solved by the straight line a player would try first.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/LevelDef.h"

namespace leveltool {

inline constexpr float kAttachDistance = 0.15f;   // world units from other ink
inline constexpr float kAttachedShare = 0.15f;    // of the part's length near other ink
inline constexpr float kEnclosedShare = 0.9f;     // of the part's length inside the figure
inline constexpr float kStraightShare = 0.4f;     // largest offset from the chord, over its length
inline constexpr float kStraightOffset = 0.4f;    // and in world units
inline constexpr float kWobbleAmplitude = 0.06f;  // world units to either side
inline constexpr float kWobbleStep = 0.1f;        // world units along the line between swings
// Outline ink a solve may cover, in square world units: where the part meets the lines it
// attaches to, its own outline lies over theirs but a pixel or two off.
inline constexpr float kHiddenInkAllowed = 0.01f;
inline constexpr float kShownShare = 0.5f;  // of the part's line that its solve must change

// How a part's line sits in the rest of its picture.
struct Attachment {
    bool firstEnd = false, lastEnd = false;  // within kAttachDistance of other ink
    float nearShare = 0;                     // of the length within kAttachDistance of other ink
    float enclosedShare = 0;                 // of the length on the figure or inside its outline
    bool closed = false;                     // the line ends where it starts
    bool Attached() const;
};

// What a level's picture shows of its missing part, from the unfinished and the finished
// picture, each drawn once.
struct PictureReport {
    // Pixels of the unfinished picture's ink that the finished picture no longer shows as ink,
    // in square world units (0 when the solve hides nothing).
    float hiddenInk = 0;
    // The share of the part's line where the finished picture differs from the unfinished one.
    float shownShare = 0;
    // Where the missing line (the level's solution) lies against the unfinished picture.
    Attachment attachment;
    // The problems, one line each: hidden ink and a floating part.
    std::vector<std::string> Problems() const;
};
PictureReport ExaminePicture(const Vorlicket::LevelDef& def);

// Close enough to a straight line that a player's first guess is the line between its ends:
// ends at least 0.5 apart and no point further from that chord than kStraightShare of it, nor
// than kStraightOffset (a deeper bend is a shape of its own: a hull, a U).
bool NearlyStraight(const std::vector<engine::Vec2>& line);
// The largest distance of the line from the chord between its ends.
float ChordOffset(const std::vector<engine::Vec2>& line);

// The line drawn with a steady zigzag: kWobbleAmplitude to either side every kWobbleStep along
// it, starting and ending on the line (about 1.5 times the line's length).
std::vector<engine::Vec2> Wobbly(const std::vector<engine::Vec2>& line);

}  // namespace leveltool
