// A static member that stands for one field of the current game runtime.
#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace quiblo {

// Lets a façade keep the plain static-member syntax of the design
// (`Constants::TILEBASESCALE * 2`, `Common::isPaused = true`,
// `Common::Data->Bank`) while the value itself lives in the current
// GameRuntime. `Get` answers the façade's state in the current runtime;
// `Path` are the member pointers from it down to the field. The object holds
// nothing: every use reads the field anew. Copy a value out with its type
// (`double s = Constants::TILEBASESCALE;`), not with `auto`, which would copy
// this stand-in instead; template functions such as std::max want the value
// (`Constants::X.value()`).
template <auto Get, auto... Path>
class RuntimeField {
public:
    static auto& value() { return (Get().*....*Path); }
    using value_type = std::remove_reference_t<decltype(value())>;

    constexpr RuntimeField() = default;
    RuntimeField(const RuntimeField&) = delete;
    RuntimeField& operator=(const RuntimeField&) = delete;

    operator value_type&() const { return value(); }

    template <class U>
        requires std::is_assignable_v<value_type&, U&&>
    const RuntimeField& operator=(U&& v) const {
        value() = std::forward<U>(v);
        return *this;
    }
    template <class U>
        requires requires(value_type& t, U&& u) { t += std::forward<U>(u); }
    const RuntimeField& operator+=(U&& v) const {
        value() += std::forward<U>(v);
        return *this;
    }
    template <class U>
        requires requires(value_type& t, U&& u) { t -= std::forward<U>(u); }
    const RuntimeField& operator-=(U&& v) const {
        value() -= std::forward<U>(v);
        return *this;
    }
    template <class U>
        requires requires(value_type& t, U&& u) { t *= std::forward<U>(u); }
    const RuntimeField& operator*=(U&& v) const {
        value() *= std::forward<U>(v);
        return *this;
    }
    template <class U>
        requires requires(value_type& t, U&& u) { t /= std::forward<U>(u); }
    const RuntimeField& operator/=(U&& v) const {
        value() /= std::forward<U>(v);
        return *this;
    }

    // Members of a class field; a smart pointer's pointee for a pointer field.
    decltype(auto) operator->() const {
        if constexpr (requires(value_type& t) { t.operator->(); }) {
            return (value());
        } else {
            return &value();
        }
    }

    // The pointer-like fields (Common::Data) read as the pointer they hold.
    decltype(auto) operator*() const
        requires requires(value_type& t) { *t; }
    {
        return *value();
    }
    auto get() const
        requires requires(value_type& t) { t.get(); }
    {
        return value().get();
    }
    template <class... A>
        requires requires(value_type& t, A&&... a) { t.reset(std::forward<A>(a)...); }
    void reset(A&&... a) const {
        value().reset(std::forward<A>(a)...);
    }
    explicit operator bool() const
        requires(!std::is_arithmetic_v<value_type> && std::is_constructible_v<bool, value_type&>)
    {
        return static_cast<bool>(value());
    }
    friend bool operator==(const RuntimeField&, std::nullptr_t)
        requires requires(value_type& t) { t == nullptr; }
    {
        return value() == nullptr;
    }
};

}  // namespace quiblo
