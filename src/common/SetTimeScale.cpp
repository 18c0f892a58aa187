/*
 * Writes a fixed time scale into the shared engine::Time on enable and, if asked, another on
 * disable; the scale that was set before is not remembered.
 */
#include "common/SetTimeScale.h"

#include <array>
#include <charconv>
#include <string>

#include "engine/Time.h"

namespace orbalune {
namespace {

// The shortest text that reads back as the same float: "1", "0.5", "0".
std::string ShortFloat(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // to_chars writes no terminating zero, so the string is built from the pointer range.
    return {buffer.data(), result.ptr};
}

}  // namespace

SetTimeScale::SetTimeScale(engine::Time& time, std::function<void()> closeAllPopup)
    : time_(time), closeAllPopup_(std::move(closeAllPopup)) {}

void SetTimeScale::OnEnable() {
    if (setOnEnable) {
        time_.timeScale = timeScaleOnEnable;
    }
    // The hook may be empty, and calling an empty std::function throws.
    if (closeAllPopup_) {
        closeAllPopup_();
    }
}

void SetTimeScale::OnDisable() {
    if (!setOnDisable) {
        return;
    }
    time_.timeScale = timeScaleOnDisable;
    ORB_LOG(ShortFloat(time_.timeScale));
}

}  // namespace orbalune
