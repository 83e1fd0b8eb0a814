// A value, or the PlatformError that prevented it.
#pragma once

#include "Platform/Errors/PlatformError.h"

#include <utility>
#include <variant>

// Both constructors are implicit, so a function can return a T or a PlatformError directly. Check
// ok() first: value() and error() throw std::bad_variant_access when the other one is held.
template <typename T>
class FileResult {
public:
    FileResult(T value) : m_state(std::move(value)) {}
    FileResult(PlatformError error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<T>(m_state); }
    T& value() { return std::get<T>(m_state); }
    const PlatformError& error() const { return std::get<PlatformError>(m_state); }

private:
    std::variant<T, PlatformError> m_state;
};
