#pragma once

// The texts of the tutorials: per box its name and its line (string rows and their English
// fallbacks), the booster tutorials and the level tutorial boxes.
namespace orbalune::TutorialText {

inline constexpr int kTitleRow = 84;
inline constexpr int kBoostersRow = 42;
inline constexpr int kFreeRow = 49;
inline constexpr int kConfirmRow = 172;
inline constexpr int kBoosterPopupRow = 347;

struct Box {
    int nameRow = -1;
    const char* name = "";
    int lineRow = -1;
    const char* line = "";
};

// A bubble tutorial box: list 0 (base specials 0 to 4, boss 5, treasure 6, attack 7) or 1
// (overlay specials); an empty box for a number without one.
[[nodiscard]] Box Of(int list, int num);
// Booster n (0 bomb, 1 rainbow, 2 lightning, 3 laser).
[[nodiscard]] Box OfBooster(int num);
// The level tutorial box of level n + 1 (n = 0 to 2); only its line is used.
[[nodiscard]] Box OfLevel(int n);

}  // namespace orbalune::TutorialText
