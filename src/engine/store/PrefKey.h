#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orbalune::engine {

// The five kinds of value a preference can hold. The order matches PrefValue's alternatives.
enum class PrefType { Int, Long, Float, String, Flag };

std::string_view ToString(PrefType type);

// What a key of value type T stores, how its default is spelled in a constant and how a value is
// passed in. Strings keep their defaults as views so key constants stay constexpr.
template <typename T>
struct PrefTraits;

template <>
struct PrefTraits<std::int32_t> {
    using Default = std::int32_t;
    using Arg = std::int32_t;
    static constexpr PrefType kType = PrefType::Int;
};

template <>
struct PrefTraits<std::int64_t> {
    using Default = std::int64_t;
    using Arg = std::int64_t;
    static constexpr PrefType kType = PrefType::Long;
};

template <>
struct PrefTraits<float> {
    using Default = float;
    using Arg = float;
    static constexpr PrefType kType = PrefType::Float;
};

template <>
struct PrefTraits<std::string> {
    using Default = std::string_view;
    using Arg = std::string_view;
    static constexpr PrefType kType = PrefType::String;
};

template <>
struct PrefTraits<bool> {
    using Default = bool;
    using Arg = bool;
    static constexpr PrefType kType = PrefType::Flag;
};

// A key with a fixed name, its value type and the default every read of it uses.
template <typename T>
struct PrefKey {
    using ValueType = T;
    std::string_view name;
    typename PrefTraits<T>::Default defaultValue;
};

// A key built from a prefix and a number ("CLEAR_STAR_COUNT_7"); owns its name.
template <typename T>
struct NumberedPrefKey {
    using ValueType = T;
    std::string name;
    typename PrefTraits<T>::Default defaultValue{};  // arrays of keys are filled in later
};

// A family of numbered keys sharing a prefix, type and default. The number is written in plain
// decimal without leading zeros, so level 7 is "..._7", never "..._07".
template <typename T>
struct PrefKeyFamily {
    using ValueType = T;
    std::string_view prefix;
    typename PrefTraits<T>::Default defaultValue;

    [[nodiscard]] NumberedPrefKey<T> operator()(std::int64_t number) const {
        std::string name(prefix);
        name += std::to_string(number);
        return {std::move(name), defaultValue};
    }
};

using IntKey = PrefKey<std::int32_t>;
using LongKey = PrefKey<std::int64_t>;
using FloatKey = PrefKey<float>;
using StringKey = PrefKey<std::string>;
using FlagKey = PrefKey<bool>;

using IntKeyFamily = PrefKeyFamily<std::int32_t>;
using LongKeyFamily = PrefKeyFamily<std::int64_t>;
using FloatKeyFamily = PrefKeyFamily<float>;
using StringKeyFamily = PrefKeyFamily<std::string>;
using FlagKeyFamily = PrefKeyFamily<bool>;

}  // namespace orbalune::engine
