#pragma once
// The player's progress as the game leaves it in its store, read without touching the file, and
// the rules a store must keep after the game was killed at any moment of an in-order play.
#include <optional>
#include <string>

namespace reliability {

// The progress keys as stored; an absent key is empty.
struct Progress {
    std::optional<int> curReachedlevel;  // the level the next start opens
    std::optional<int> reachedlevel;     // the level after the best one solved
    std::optional<int> SaveLlMax;        // the best level solved
    std::optional<int> lvMaxMainSceen;   // the best level solved, the main screen's copy
    bool isRate = false;                 // "isRate" 1: the player has answered the rating prompt
    bool isshowrate = false;             // "isshowrate" 1: the rating prompt has come once

    // The level the next start opens (the game's default is 1).
    int LevelToOpen() const { return curReachedlevel.value_or(1); }
    // The best level solved as "reachedlevel" tells it, 0 when nothing is solved.
    int BestSolved() const { return reachedlevel.value_or(1) - 1; }
};

struct StoreRead {
    bool usable = false;  // SQLite opened the file read-only and its integrity check passed
    std::string problem;  // why not, when !usable
    Progress progress;    // all absent when there is no file yet
};

// Reads the store file at `path` read-only (it is never created, written or moved). A missing
// file is a fresh install: usable, with nothing stored.
StoreRead ReadStore(const std::string& path);

// Why `p` is not a state that solving levels 1, 2, 3... in order leaves after each completed
// step (a solve, or the next-level button), or "" when it is one.
std::string Inconsistency(const Progress& p);

// Why `now` falls behind what is known to be committed (`before`, read earlier in the same play,
// and `solved`, the highest level whose solve the game reported done), or "".
std::string LostProgress(const Progress& before, int solved, const Progress& now);

// Why `now` is ahead of a play whose last stroke was drawn on level `lastPlayed`, or "".
std::string AheadOfPlay(const Progress& now, int lastPlayed);

// The four keys on one line, for reports: "curReachedlevel 5, reachedlevel 5, ...".
std::string Describe(const Progress& p);

}  // namespace reliability
