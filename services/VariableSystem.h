#pragma once
// Counters kept in the store, read on every get and written on every set, so they survive
// restarts: solved levels towards the next interstitial (counter mode) and towards the next
// cross-promotion popup. Without a running engine or store a get reads 0 and a set is dropped
// with a warning.
namespace Vorlicket {

class VariableSystem {
public:
    static int MatchPlayNumber();  // "MatchPlayNumber", 0 when missing
    static void MatchPlayNumber(int value);
    static int CountMatchShowPush();  // "CountMatchShowPush", 0 when missing
    static void CountMatchShowPush(int value);
};

}  // namespace Vorlicket
