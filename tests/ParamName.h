#pragma once

#include <cctype>
#include <string>
#include <string_view>

// GoogleTest names of parameterised cases hold only letters, digits and '_'. These turn a case's
// own text into such a name, so the list and the failures read like the table of cases.
namespace orbalune::testing {

inline bool IsNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// "missing column" -> "MissingColumn", "colour 7" -> "Colour7": every word capitalised, the
// characters between words dropped.
inline std::string CamelName(std::string_view words) {
    std::string name;
    bool wordStart = true;
    for (const char c : words) {
        if (!IsNameCharacter(c)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name.empty() ? "Empty" : name;
}

// "O-1-13x" -> "O_1_13x": letters and digits kept as they are (case matters in a code), each run
// of other characters one '_', none at either end.
inline std::string CodeName(std::string_view code) {
    std::string name;
    bool gap = false;
    for (const char c : code) {
        if (!IsNameCharacter(c)) {
            gap = true;
            continue;
        }
        if (gap && !name.empty()) {
            name += '_';
        }
        name += c;
        gap = false;
    }
    return name.empty() ? "Empty" : name;
}

}  // namespace orbalune::testing
