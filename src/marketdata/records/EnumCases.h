#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <type_traits>

/// One case of an enumeration: its stored raw value and, where it has one, its display title.
template<typename Enum, typename Raw = QStringView>
struct EnumCase
{
    Enum value;
    Raw rawValue;
    QStringView title = {};
};

/// The cases of an enumeration in their list order. Each enumeration specialises it with
/// `static constexpr EnumCase<Enum, Raw> cases[] = {...};`.
template<typename Enum>
struct EnumCaseTable;

/// The raw-value, title and all-cases lookups of an enumeration, read from its EnumCaseTable.
/// Text raw values come back as QString, integer ones as they are (and at compile time).
/// A header names it after the enumeration: `using stockmarket = RawValueEnum<StockMarket>;`.
template<typename Enum>
class RawValueEnum
{
    static constexpr const auto &cases = EnumCaseTable<Enum>::cases;
    using Raw = decltype(std::remove_cvref_t<decltype(cases[0])>::rawValue);
    static constexpr bool isText = std::is_same_v<Raw, QStringView>;

    static constexpr const auto *find(Enum value)
    {
        for (const auto &c : cases) {
            if (c.value == value)
                return &c;
        }
        return static_cast<decltype(&cases[0])>(nullptr);
    }

public:
    /// The stored text of the case; empty for a value outside the enumeration.
    static QString rawValue(Enum value) requires isText
    {
        const auto *c = find(value);
        return c ? c->rawValue.toString() : QString();
    }

    /// The stored number of the case; 0 for a value outside the enumeration.
    static constexpr Raw rawValue(Enum value) requires(!isText)
    {
        const auto *c = find(value);
        return c ? c->rawValue : Raw{};
    }

    /// Exact, case-sensitive match of a raw value.
    template<typename Value>
    static std::optional<Enum> fromRawValue(const Value &raw)
    {
        for (const auto &c : cases) {
            if (c.rawValue == raw)
                return c.value;
        }
        return std::nullopt;
    }

    /// The display name of the case.
    static QString title(Enum value)
    {
        const auto *c = find(value);
        return c ? c->title.toString() : QString();
    }

    static QList<Enum> allCases()
    {
        QList<Enum> values;
        values.reserve(qsizetype(std::size(cases)));
        for (const auto &c : cases)
            values.append(c.value);
        return values;
    }
};
