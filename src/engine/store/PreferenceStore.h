#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/PrefKey.h"

namespace orbalune::engine {

// One stored value; the alternative's index is its PrefType.
using PrefValue = std::variant<std::int32_t, std::int64_t, float, std::string, bool>;

PrefType TypeOf(const PrefValue& value);

// How a store holds up: whether writes reach storage, and what went wrong if anything did. The
// app shows a warning when this is not clean; the game goes on either way.
struct PreferenceStoreStatus {
    bool persistent = false;  // false: values live for this run only
    std::string path;         // the store file, empty for a memory store
    std::string movedAside;   // where a damaged store file was moved at open, if one was
    std::string problem;      // the last problem in plain words, empty when there is none
    bool readOnly = false;    // the stored values were read, but nothing is written back

    [[nodiscard]] bool clean() const { return persistent && movedAside.empty() && problem.empty(); }
};

// The persistent key-value store of the game. Every read names its default, which it returns for
// a key never written. Keys are case-sensitive and never deleted. Reading a key stored with
// another type logs a warning naming the key and both types and returns the default.
// Not thread-safe: the game uses it from the main thread only.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    PreferenceStore(PreferenceStore&&) = delete;
    PreferenceStore& operator=(PreferenceStore&&) = delete;

    [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    [[nodiscard]] std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0F) const;
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue = {}) const;
    [[nodiscard]] bool GetFlag(std::string_view key, bool defaultValue = false) const;

    // Each write is in storage before the call returns (for a persistent store).
    void SetInt(std::string_view key, std::int32_t value);
    void SetLong(std::string_view key, std::int64_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void SetFlag(std::string_view key, bool value);

    [[nodiscard]] bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
    // The type a key is stored with, if it is stored.
    [[nodiscard]] std::optional<PrefType> StoredType(std::string_view key) const;

    // Typed keys (see PrefKey.h): store.Get(kCoin), store.Set(ClearStarCount(7), 3).
    template <typename Key>
    [[nodiscard]] typename Key::ValueType Get(const Key& key) const {
        return Read<typename Key::ValueType>(key.name, key.defaultValue);
    }
    template <typename Key>
    void Set(const Key& key, typename PrefTraits<typename Key::ValueType>::Arg value) {
        Write<typename Key::ValueType>(key.name, value);
    }

    [[nodiscard]] virtual PreferenceStoreStatus Status() const = 0;

    // Writes made between these two reach storage together or not at all (a prize and the
    // mark that it was taken, so a kill between them cannot pay twice). Nested batches join
    // the outermost one. Reads see the new values at once. Use PreferenceBatch.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch() {
        if (batchDepth_ > 0 && --batchDepth_ == 0) {
            CommitBatch();
        }
    }
    [[nodiscard]] bool InBatch() const { return batchDepth_ > 0; }

protected:
    // The outermost batch ended: put what it wrote into storage in one go.
    virtual void CommitBatch() {}

    // The stored value of a key, or null when the key was never written.
    [[nodiscard]] virtual const PrefValue* Find(std::string_view key) const = 0;
    // Stores a value; a persistent store has it in storage when this returns.
    virtual void Store(std::string_view key, PrefValue value) = 0;

private:
    template <typename T>
    [[nodiscard]] T Read(std::string_view key, typename PrefTraits<T>::Default defaultValue) const;
    template <typename T>
    void Write(std::string_view key, typename PrefTraits<T>::Arg value);

    int batchDepth_ = 0;
};

// Holds a store's batch open for its lifetime.
class PreferenceBatch {
public:
    explicit PreferenceBatch(PreferenceStore& store) : store_(store) { store_.BeginBatch(); }
    ~PreferenceBatch() { store_.EndBatch(); }
    PreferenceBatch(const PreferenceBatch&) = delete;
    PreferenceBatch& operator=(const PreferenceBatch&) = delete;
    PreferenceBatch(PreferenceBatch&&) = delete;
    PreferenceBatch& operator=(PreferenceBatch&&) = delete;

private:
    PreferenceStore& store_;
};

}  // namespace orbalune::engine
