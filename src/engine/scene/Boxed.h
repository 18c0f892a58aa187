#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace orbalune::engine {

// An optional part kept on the heap: as std::optional to use, but a node without it pays one
// pointer. Most nodes have a picture and nothing else; a text or a rect inline would make
// every one of the board's thousands of nodes several times larger.
template <typename T>
class Boxed {
public:
    Boxed() = default;
    Boxed(std::nullopt_t /*none*/) {}  // NOLINT(google-explicit-constructor): as optional
    ~Boxed() = default;
    Boxed(const Boxed& other) : value_(other ? std::make_unique<T>(*other) : nullptr) {}
    Boxed& operator=(const Boxed& other) {
        if (this != &other) {
            value_ = other ? std::make_unique<T>(*other) : nullptr;
        }
        return *this;
    }
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(Boxed&&) noexcept = default;
    Boxed& operator=(std::nullopt_t /*none*/) {
        value_.reset();
        return *this;
    }
    Boxed& operator=(const T& value) {
        emplace(value);
        return *this;
    }

    template <typename... Args>
    T& emplace(Args&&... args) {
        value_ = std::make_unique<T>(std::forward<Args>(args)...);
        return *value_;
    }
    void reset() { value_.reset(); }

    [[nodiscard]] bool has_value() const { return value_ != nullptr; }
    explicit operator bool() const { return value_ != nullptr; }
    T* operator->() { return value_.get(); }
    const T* operator->() const { return value_.get(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T& value() { return *value_; }
    [[nodiscard]] const T& value() const { return *value_; }

private:
    std::unique_ptr<T> value_;
};

}  // namespace orbalune::engine
