#pragma once

#include <string>

#include "engine/scene/Color.h"

namespace orbalune {

// The editor's one-line message: shown in a colour, cleared 3 s later unless it is a progress
// line that stays.
class PrintLog {
public:
    static constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr double kClearAfter = 3.0;

    std::string text;
    engine::Color color = kWhite;
    // Every message, in order, for a caller that reports them (the edit command); not cut.
    int serial = 0;

    // Shows the text and cancels a pending clear; unless isLoading it goes `kClearAfter` later.
    void DebugLog(std::string message, engine::Color messageColor, bool isLoading, double now);
    // Clears the text once its time has come.
    void Update(double now);

    // "red", "yellow", "green" or "white": the name of one of the four colours (nearest).
    static const char* ColorName(engine::Color c);

private:
    double clearAt_ = -1.0;
};

}  // namespace orbalune
