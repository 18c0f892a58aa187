#pragma once

namespace orbalune {

// What the editor hands the game scene for test play, and the game hands back: static for the
// whole run of the program, so the two scenes share nothing else.
struct EditorStatic {
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): shared by the editor and
    // the game scene it loads for test play; both run on the main thread.
    static inline int testLevel = 1;
    static inline int gridX = 11;
    static inline int gridY = 90;
    static inline bool isGame = false;
    static inline bool editorTutorialOn = false;
    static inline bool landscapeMode = false;
    static inline float deviceRatio = 1.7777778f;
    static inline float deviceHeight = 1920.0f;
    static inline float cameraRatio = 1.125f;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

}  // namespace orbalune
