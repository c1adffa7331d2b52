#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

/// One case of an enumeration: its stored raw value and, where it has one, its display title.
template<typename Enum, typename Raw = QStringView>
struct EnumCase
{
    Enum value;
    Raw rawValue;
    QStringView title = {};
};

/// The cases of an enumeration in their list order, with the raw-value and title lookups every
/// stored enumeration needs. Build one with `enumCases<E>({...})`; a value missing from the
/// table has an empty raw value and title.
template<typename Enum, typename Raw, std::size_t N>
class EnumCases final
{
public:
    constexpr explicit EnumCases(const std::array<EnumCase<Enum, Raw>, N> &cases) : m_cases(cases) {}

    constexpr Raw rawValue(Enum value) const
    {
        for (const EnumCase<Enum, Raw> &c : m_cases) {
            if (c.value == value)
                return c.rawValue;
        }
        return Raw{};
    }

    /// Exact, case-sensitive match of a raw value.
    template<typename Text>
    std::optional<Enum> fromRawValue(const Text &raw) const
    {
        for (const EnumCase<Enum, Raw> &c : m_cases) {
            if (c.rawValue == raw)
                return c.value;
        }
        return std::nullopt;
    }

    QString title(Enum value) const
    {
        for (const EnumCase<Enum, Raw> &c : m_cases) {
            if (c.value == value)
                return c.title.toString();
        }
        return {};
    }

    QList<Enum> allCases() const
    {
        QList<Enum> values;
        values.reserve(qsizetype(N));
        for (const EnumCase<Enum, Raw> &c : m_cases)
            values.append(c.value);
        return values;
    }

private:
    std::array<EnumCase<Enum, Raw>, N> m_cases;
};

template<typename Enum, typename Raw = QStringView, std::size_t N>
constexpr EnumCases<Enum, Raw, N> enumCases(const EnumCase<Enum, Raw> (&cases)[N])
{
    std::array<EnumCase<Enum, Raw>, N> table{};
    for (std::size_t i = 0; i < N; ++i)
        table[i] = cases[i];
    return EnumCases<Enum, Raw, N>(table);
}
