/*
 * Holds the tutorial texts in constant tables and looks them up by number. Each entry pairs string
 * rows with English fallbacks, and the callers resolve the two into the displayed text. Lookups
 * return a Box by value whose pointers refer to string literals, so a result stays valid
 * indefinitely. A number outside a table yields a default entry instead of an error.
 */
#include "ui/TutorialText.h"

#include <array>

namespace orbalune::TutorialText {

namespace {

// Indexed directly by number, so an entry's position is its key: inserting or reordering entries
// would give the later numbers the wrong text.
constexpr std::array<Box, 8> kBase = {{
    {106, "Blocker", 326, "Blockers never match. Pop the bubbles holding them to drop them."},
    {107, "Hard blocker", 327,
     "Hard blockers even stop boosters. Pop what holds them to drop them."},
    {108, "Duet bubble", 328, "A duet bubble has two colours and matches either one."},
    {109, "Black hole", 329, "A black hole swallows every shot that lands next to it."},
    {110, "Cloud", 330,
     "A cloud pops when a shot lands next to it, and it holds up the bubbles around it."},
    {53, "Boss", 331, "Pop groups that touch the boss to wear down its health. Win at zero!"},
    {54, "Treasure", 332, "Pop groups that touch the chest to break it open!"},
    {129, "The boss strikes back every few shots!", 333,
     "Every few shots the target strikes back and turns bubbles into mystery bubbles."},
}};

// Pairs a box with the number it is searched by, because the overlay numbers have gaps, such as
// the one from 5 to 14.
struct OverlayBox {
    int num;
    Box box;
};

// The last entry must stay last: Of returns it through back() for every number it cannot find, in
// either list. The first two entries share line row 334 and differ only in their names.
constexpr std::array<OverlayBox, 16> kOverlay = {{
    {0,
     {111, "Chain", 334,
      "A chain holds its bubble: pop it once to break the chain, again to pop the bubble."}},
    {1,
     {112, "Double chain", 334,
      "A chain holds its bubble: pop it once to break the chain, again to pop the bubble."}},
    {2,
     {113, "Glue", 335,
      "Glued bubbles of your colour alone will not pop: match a plain bubble with them."}},
    {3,
     {114, "Web", 336,
      "Webs spread when a shot pops nothing. Pop a webbed bubble to clear its web."}},
    {4, {115, "Ice", 337, "Pop an iced bubble to break its ice, but watch out: ice spreads!"}},
    {5,
     {116, "Counter", 338,
      "A counter ticks down with every shot. At 1 it turns into a hard blocker: pop it "
      "first!"}},
    {14, {117, "Lightning bubble", 339, "Pop a lightning bubble to blast the bubbles around it."}},
    {23,
     {118, "Curtain", 340,
      "Curtains open and close with every shot. Match the bubble while it is open."}},
    {24,
     {119, "Mask", 341, "A mask takes the hits for its bubble. After three hits it falls off."}},
    {25, {120, "Morph bubble", 342, "A morph bubble changes colour with every shot."}},
    {26, {121, "Morph bomb", 343, "Pop a morph bomb and it recolours the bubbles around it."}},
    {27, {122, "Glue bomb", 344, "Pop a glue bomb and it glues six bubbles."}},
    {28, {123, "Colour bomb", 345, "Pop a colour bomb and it paints six bubbles its colour."}},
    {29, {124, "UFO", 346, "Pop a UFO and it drops new bubbles onto the field."}},
    {30, {125, "Mystery bubble", 127, "Pop it to find out what it does."}},
    {-1, {126, "New bubble!", 127, "Pop it to find out what it does."}},
}};

// Position is the booster number. The line rows do not follow that order (90, 92, 93, 91), so each
// is written out and cannot be computed from the index.
constexpr std::array<Box, 4> kBooster = {{
    {43, "Bomb", 90, "The bomb blasts every bubble around the spot it hits."},
    {44, "Rainbow", 92, "The rainbow bubble matches any colour."},
    {45, "Lightning", 93, "Lightning clears a whole row."},
    {46, "Laser", 91, "The laser burns a straight line through the field."},
}};

// The name row of -1 and the empty name mark boxes that have only a line to show.
constexpr std::array<Box, 3> kLevel = {{
    {-1, "", 85, "Drag to aim, release to shoot."},
    {-1, "", 86, "Match 3 or more bubbles of the same colour to pop them."},
    {-1, "", 88, "Bounce shots off the walls to reach tricky spots."},
}};

}  // namespace

// List 0 is a bounds-checked index, and any other list value searches the overlay table. Of(1, 14)
// finds the lightning bubble, while Of(1, 6) and Of(0, 8) both end at the "New bubble!" box.
Box Of(int list, int num) {
    if (list == 0) {
        // The sign is tested before the cast, as a negative number would turn into a huge unsigned
        // index.
        return num >= 0 && num < static_cast<int>(kBase.size())
                   ? kBase[static_cast<std::size_t>(num)]
                   : kOverlay.back().box;
    }
    for (const OverlayBox& o : kOverlay) {
        if (o.num == num) {
            return o.box;
        }
    }
    return kOverlay.back().box;
}

// Out-of-range numbers fall back to the bomb, so OfBooster(-1) and OfBooster(4) both return entry
// 0.
Box OfBooster(int num) {
    return num >= 0 && num < static_cast<int>(kBooster.size())
               ? kBooster[static_cast<std::size_t>(num)]
               : kBooster[0];
}

// Takes a zero-based index: 2 gives the wall bounce line, while 3 or a negative number gives the
// first, about aiming.
Box OfLevel(int n) {
    return n >= 0 && n < static_cast<int>(kLevel.size()) ? kLevel[static_cast<std::size_t>(n)]
                                                         : kLevel[0];
}

}  // namespace orbalune::TutorialText
