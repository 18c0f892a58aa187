#pragma once

#include <cstdint>

#include "common/CodeManager.h"
#include "engine/scene/Component.h"

namespace orbalune {

class LanguageManager;

// A mark on a node that mirrors it while a right-to-left language (Arabic) is chosen, and puts
// it back for any other: its place in its parent (side, anchors and pivot turned over, so a
// row reads from the right), its picture (an arrow, a switch's knob) and its text's alignment.
// Follows the language as it changes; every mirror is its own undoing.
class RightToLeftMirror : public engine::Component {
public:
    ORB_LOG_CLASS(RightToLeftMirror);

    enum Mark : std::uint8_t {
        kPlace = 1U << 0U,
        kFlip = 1U << 1U,
        kAlign = 1U << 2U,
    };

    std::uint8_t marks = kPlace;

    // Adds the mark (or more marks to one already there), following that language manager (or,
    // without one, the one named "LanguageManager" in the scenes).
    static RightToLeftMirror& Add(engine::Node& node, std::uint8_t marks,
                                  LanguageManager* languages = nullptr);

    // Mirrored now or not.
    void Apply(bool rightToLeft);
    [[nodiscard]] bool mirrored() const { return mirrored_; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Bind();
    void Listen();
    void Turn(std::uint8_t which);

    LanguageManager* languageManager_ = nullptr;
    bool mirrored_ = false;
};

}  // namespace orbalune
