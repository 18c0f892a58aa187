/*
 * Holds one message and a deadline that is polled, so both methods need times from the same clock.
 */
#include "editor/PrintLog.h"

#include <array>

namespace orbalune {

void PrintLog::DebugLog(std::string message, engine::Color messageColor, bool isLoading,
                        double now) {
    text = std::move(message);
    color = messageColor;
    ++serial;
    // Negative means no clear is pending, so a loading line stays until another message replaces
    // it; a normal one shown at 10.0 goes at 13.0.
    clearAt_ = isLoading ? -1.0 : now + kClearAfter;
}

void PrintLog::Update(double now) {
    if (clearAt_ >= 0.0 && now >= clearAt_) {
        text.clear();
        clearAt_ = -1.0;
    }
}

const char* PrintLog::ColorName(engine::Color c) {
    struct Named {
        engine::Color color;
        const char* name = nullptr;
    };
    static constexpr std::array<Named, 4> kNames = {
        {{kRed, "red"}, {kYellow, "yellow"}, {kGreen, "green"}, {kWhite, "white"}}};
    const char* best = "white";
    float bestDistance = 1e9f;
    for (const Named& n : kNames) {
        const float dr = n.color.r - c.r;
        const float dg = n.color.g - c.g;
        const float db = n.color.b - c.b;
        const float d = dr * dr + dg * dg + db * db;
        // Alpha plays no part, and the strict comparison keeps the earlier entry on a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = n.name;
        }
    }
    return best;
}

}  // namespace orbalune
