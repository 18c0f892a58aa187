/*
 * Gives names to the numbers that say what lies in and over a bubble, and sorts them into families
 * with constexpr tests. Several tests compare ranges, so the order of the values matters: a number
 * inserted or moved can change families without any error. A combined overlay can belong to two
 * families at once.
 */
#pragma once

// The special numbers a bubble carries (entry 0 base, entry 1 overlay) and their families.
namespace orbalune::BoardSpecials {

// Base specials.
constexpr int kOrdinary = -1;
constexpr int kBlocker = 0;
constexpr int kHardBlocker = 1;
constexpr int kDuet = 2;
constexpr int kBlackHole = 3;
constexpr int kCloud = 4;
constexpr int kHitTarget = 5;
constexpr int kLastBase = 5;

// Overlay specials.
constexpr int kNone = -1;
constexpr int kChain = 0;
constexpr int kDoubleChain = 1;
constexpr int kGlue = 2;
constexpr int kWeb = 3;
constexpr int kIce = 4;
// The number shown is the overlay less 4, as BubblePictures draws it: 5 shows 1 and 13 shows 9.
constexpr int kCounterFirst = 5;
constexpr int kCounterLast = 13;
constexpr int kLightning = 14;
constexpr int kChainOnGlue = 15;
constexpr int kDoubleChainOnGlue = 16;
constexpr int kIceOnGlue = 17;
constexpr int kWebOnGlue = 18;
constexpr int kWebOnChain = 19;
constexpr int kWebOnDoubleChain = 20;
constexpr int kIceOnChain = 21;
constexpr int kIceOnDoubleChain = 22;
constexpr int kCurtain = 23;
constexpr int kMask = 24;
constexpr int kMorph = 25;
constexpr int kMorphBomb = 26;
constexpr int kGlueBomb = 27;
constexpr int kColorBomb = 28;
constexpr int kUfo = 29;
constexpr int kMystery = 30;
constexpr int kLastOverlay = 30;

// A mask worn out by its third hit.
constexpr int kMaskWornOut = 9;

constexpr bool IsCounter(int overlay) {
    return overlay >= kCounterFirst && overlay <= kCounterLast;
}
// The range covers 19 to 22, web or ice over either chain; 15 and 16 are tested by name because 17
// and 18 hold no chain.
constexpr bool IsChainFamily(int overlay) {
    return overlay == kChain || overlay == kDoubleChain || overlay == kChainOnGlue ||
           overlay == kDoubleChainOnGlue ||
           (overlay >= kWebOnChain && overlay <= kIceOnDoubleChain);
}
// Covers 15 to 18, so a chain on glue (15) is in both the chain and the glue family.
constexpr bool IsGlueFamily(int overlay) {
    return overlay == kGlue || (overlay >= kChainOnGlue && overlay <= kWebOnGlue);
}
constexpr bool IsWebFamily(int overlay) {
    return overlay == kWeb || overlay == kWebOnGlue || overlay == kWebOnChain ||
           overlay == kWebOnDoubleChain;
}
// Covers 26 to 29; kMorph (25) lies just below and is no bomb.
constexpr bool IsBombFamily(int overlay) {
    return overlay >= kMorphBomb && overlay <= kUfo;
}
// Only ordinary and duet bubbles have colours of their own.
constexpr bool HasOwnColor(int base) {
    return base == kOrdinary || base == kDuet;
}
constexpr bool IsKnownBase(int base) {
    return base >= kOrdinary && base <= kLastBase;
}
constexpr bool IsKnownOverlay(int overlay) {
    return overlay >= kNone && overlay <= kLastOverlay;
}

}  // namespace orbalune::BoardSpecials
