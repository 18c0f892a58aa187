/*
 * Turns the typed getters and setters into two templates, Read and Write, that work on one variant
 * per key. Storage stays behind the virtual Find and Store, so type checks, warnings and defaults
 * are handled here and not in a derived store. A read looks the key up, checks that the stored
 * alternative is the one asked for, and otherwise answers with the caller's default. A write
 * compares types only to warn, then hands the new value to Store.
 */
#include "engine/store/PreferenceStore.h"

#include <string>

#include "engine/Log.h"

namespace orbalune::engine {

std::string_view ToString(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Long:
            return "long";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
        case PrefType::Flag:
            return "flag";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "int";
}

PrefType TypeOf(const PrefValue& value) {
    // Works only while PrefType lists its kinds in the order of PrefValue's alternatives: index 3
    // is std::string and must be PrefType::String. Reordering one without the other mislabels
    // values.
    return static_cast<PrefType>(value.index());
}

template <typename T>
T PreferenceStore::Read(std::string_view key, typename PrefTraits<T>::Default defaultValue) const {
    const PrefValue* stored = Find(key);
    if (stored == nullptr) {
        // T(...) also turns the std::string_view default of a string key into an owned
        // std::string.
        return T(defaultValue);
    }
    // Nothing is converted between kinds, not even by widening: after SetInt(key, 5), GetLong(key,
    // 0) logs the warning and returns 0.
    if (const T* value = std::get_if<T>(stored)) {
        return *value;
    }
    std::string line = "[PreferenceStore.Get] key \"";
    line += key;
    line += "\" is stored as ";
    line += ToString(TypeOf(*stored));
    line += " but read as ";
    line += ToString(PrefTraits<T>::kType);
    line += "; using the default";
    Log::Warning(line);
    return T(defaultValue);
}

template <typename T>
void PreferenceStore::Write(std::string_view key, typename PrefTraits<T>::Arg value) {
    const PrefValue* stored = Find(key);
    if (stored != nullptr && TypeOf(*stored) != PrefTraits<T>::kType) {
        // The write wins, but a key changing type is a slip somewhere worth seeing.
        std::string line = "[PreferenceStore.Set] key \"";
        line += key;
        line += "\" was stored as ";
        line += ToString(TypeOf(*stored));
        line += " and is now written as ";
        line += ToString(PrefTraits<T>::kType);
        Log::Warning(line);
    }
    // Naming the alternative keeps the kind exact and lets a std::string be built from the
    // std::string_view argument, which has no implicit conversion.
    Store(key, PrefValue(std::in_place_type<T>, value));
}

// Read and Write are defined here, but the header's Get and Set templates call them from other
// source files. A new value type needs its pair of instantiations in this list, or its typed keys
// fail to link.
template std::int32_t PreferenceStore::Read<std::int32_t>(std::string_view, std::int32_t) const;
template std::int64_t PreferenceStore::Read<std::int64_t>(std::string_view, std::int64_t) const;
template float PreferenceStore::Read<float>(std::string_view, float) const;
template std::string PreferenceStore::Read<std::string>(std::string_view, std::string_view) const;
template bool PreferenceStore::Read<bool>(std::string_view, bool) const;
template void PreferenceStore::Write<std::int32_t>(std::string_view, std::int32_t);
template void PreferenceStore::Write<std::int64_t>(std::string_view, std::int64_t);
template void PreferenceStore::Write<float>(std::string_view, float);
template void PreferenceStore::Write<std::string>(std::string_view, std::string_view);
template void PreferenceStore::Write<bool>(std::string_view, bool);

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return Read<std::int32_t>(key, defaultValue);
}
std::int64_t PreferenceStore::GetLong(std::string_view key, std::int64_t defaultValue) const {
    return Read<std::int64_t>(key, defaultValue);
}
float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return Read<float>(key, defaultValue);
}
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Read<std::string>(key, defaultValue);
}
bool PreferenceStore::GetFlag(std::string_view key, bool defaultValue) const {
    return Read<bool>(key, defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Write<std::int32_t>(key, value);
}
void PreferenceStore::SetLong(std::string_view key, std::int64_t value) {
    Write<std::int64_t>(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Write<float>(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write<std::string>(key, value);
}
void PreferenceStore::SetFlag(std::string_view key, bool value) {
    Write<bool>(key, value);
}

std::optional<PrefType> PreferenceStore::StoredType(std::string_view key) const {
    const PrefValue* stored = Find(key);
    if (stored == nullptr) {
        return std::nullopt;
    }
    return TypeOf(*stored);
}

}  // namespace orbalune::engine
