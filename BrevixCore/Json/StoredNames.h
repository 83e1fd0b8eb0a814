#pragma once

// Every enumeration of the settings is stored, in JSON and in preferences, as a fixed string, and
// has a fixed order of cases that the interface lists. One table per enumeration gives both:
//
//   template<> struct StoredNames<EncoderEffort> {
//       static constexpr std::array table{ std::pair{EncoderEffort::fast, std::string_view("fast")}, ... };
//   };
//
// Parsing is exact and case-sensitive: any string outside the table gives no case.

#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

template<typename E>
struct StoredNames; // specialised next to each enumeration

template<typename E>
concept StoredEnum = requires { StoredNames<E>::table; };

template<StoredEnum E>
constexpr std::string_view storedName(E value)
{
    for (const auto& [item, name] : StoredNames<E>::table) {
        if (item == value)
            return name;
    }
    return {};
}

template<StoredEnum E>
QString storedNameText(E value)
{
    const std::string_view name = storedName(value);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

template<StoredEnum E>
constexpr std::optional<E> fromStoredName(std::string_view text)
{
    for (const auto& [item, name] : StoredNames<E>::table) {
        if (name == text)
            return item;
    }
    return std::nullopt;
}

template<StoredEnum E>
std::optional<E> fromStoredName(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return fromStoredName<E>(std::string_view(utf8.constData(), size_t(utf8.size())));
}

// The cases in the order the interface lists them.
template<StoredEnum E>
constexpr auto allCases()
{
    constexpr auto& table = StoredNames<E>::table;
    std::array<E, table.size()> cases{};
    for (size_t i = 0; i < table.size(); ++i)
        cases[i] = table[i].first;
    return cases;
}
