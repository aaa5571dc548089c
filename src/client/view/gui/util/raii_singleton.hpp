#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace torvix {

// Builds one instance with the given constructor on the first call of instance() and returns
// that same instance afterwards; the instance lives as long as the holder. Used from the GUI
// thread only.
template <typename T>
class RaiiSingleton {
public:
    explicit RaiiSingleton(std::function<std::unique_ptr<T>()> constructor) : constructor_(std::move(constructor)) {}

    RaiiSingleton(const RaiiSingleton&) = delete;
    RaiiSingleton& operator=(const RaiiSingleton&) = delete;

    T& instance() {
        if (!instance_) instance_ = constructor_();
        return *instance_;
    }

    [[nodiscard]] bool is_built() const { return instance_ != nullptr; }

private:
    std::function<std::unique_ptr<T>()> constructor_;
    std::unique_ptr<T> instance_;
};

}  // namespace torvix
