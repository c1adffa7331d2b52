#pragma once

#include <QStringView>

#include <optional>

/// Reads a number field of a service reply. The whole text must be one floating-point number
/// in the C library's C-locale form (sign, digits, ".", exponent, hexadecimal forms), with no
/// white space around it. Empty text, anything left over, and non-finite values (nan, inf,
/// overflow to infinity) give no number.
std::optional<double> parseServiceNumber(QStringView text);
