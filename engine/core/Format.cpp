/*
 * Expands composite format strings such as "{0,8:F2}" into text. FormatArguments scans the string
 * once, copies literal text, and hands each item's argument to FormatValue, which parses the
 * specifier and dispatches on the stored type. Numbers pass through one common form, Digits, built
 * by FromInteger or FromReal, then optionally cut by Round and printed by Render or
 * RenderShortest. Working on decimal digits rather than on binary values makes rounding follow the
 * number as it is printed. Errors leave through Fail as std::invalid_argument, so a caller gets
 * either the complete text or an exception.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace engine {

namespace {

// Generous bounds that still keep a typo such as "{0,99999999}" from allocating gigabytes.
constexpr int MAX_WIDTH = 10000;
// Bounds the number after D, F or N as well as the zeros on either side of the point in a digit
// pattern.
constexpr int MAX_PRECISION = 99;

// Quotes the whole format string ahead of the reason, so the message identifies the faulty call
// even when the error lies in one item.
[[noreturn]] void Fail(std::string_view format, std::string_view reason) {
    std::string message = "bad format \"";
    message += format;
    message += "\": ";
    message += reason;
    throw std::invalid_argument(message);
}

enum class SpecKind { None, Pattern, Decimal, Fixed, Number };

// The defaults suit N and F as well: one digit before the point, so 0.5 keeps its leading zero.
struct Spec {
    SpecKind Kind = SpecKind::None;
    int IntegerDigits = 1;  // minimum digits before the point, zero-padded
    int Decimals = 0;
};

// True for empty text too, which is why ParseCount tests for emptiness itself.
bool AllDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Parses a run of decimal digits no larger than limit; -1 when empty, not digits or too large.
int ParseCount(std::string_view text, int limit) {
    // Nine digits reach at most 999999999, which fits an int, so from_chars cannot overflow below.
    // The length test counts leading zeros as well.
    if (text.empty() || !AllDigits(text) || text.size() > 9) return -1;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value <= limit ? value : -1;
}

Spec ParseSpec(std::string_view text, std::string_view format) {
    Spec spec;
    if (text.empty()) return spec;
    // Clearing bit 0x20 maps 'd' to 'D', so both cases are accepted. A '0' becomes 0x10 and
    // matches no letter, which leaves patterns to the code further down.
    char letter = static_cast<char>(text[0] & ~0x20);  // upper case
    if (letter == 'D' || letter == 'F' || letter == 'N') {
        std::string_view digits = text.substr(1);
        // A precision of -1 with empty digits means none was given; with digits present it means
        // they were invalid. Only the second case is an error.
        int precision = digits.empty() ? -1 : ParseCount(digits, MAX_PRECISION);
        if (!digits.empty() && precision < 0) Fail(format, "bad precision in specifier");
        if (letter == 'D') {
            spec.Kind = SpecKind::Decimal;
            // D without a number, and D0, still print at least one digit. D3 turns 7 into "007".
            spec.IntegerDigits = std::max(precision, 1);
        } else {
            spec.Kind = letter == 'F' ? SpecKind::Fixed : SpecKind::Number;
            spec.Decimals = precision < 0 ? 2 : precision;
        }
        return spec;
    }
    // Digit patterns such as "00" or "0.00": one zero per digit always printed.
    size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    // Without a point, whole is the entire text and fraction is empty. A second point stays inside
    // fraction and fails the zeros test, so "0.0.0" is rejected, as are ".0" and "0.".
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto zeros = [](std::string_view part) { return part.find_first_not_of('0') == std::string_view::npos; };
    bool valid = !whole.empty() && zeros(whole) && zeros(fraction) &&
                 (point == std::string_view::npos || !fraction.empty());
    if (!valid || whole.size() > MAX_PRECISION || fraction.size() > MAX_PRECISION) {
        Fail(format, "unknown specifier \"" + std::string(text) + "\"");
    }
    spec.Kind = SpecKind::Pattern;
    spec.IntegerDigits = static_cast<int>(whole.size());
    spec.Decimals = static_cast<int>(fraction.size());
    return spec;
}

// A number as decimal digits: value = 0.digits * 10^point, e.g. 12.5 is {"125", 2}.
struct Digits {
    bool Negative = false;
    std::string Digits;
    int Point = 0;
};

// Point equals the digit count because an integer has nothing after the point: 120 becomes {"120",
// 3}. Trailing zeros are kept.
template <typename Integer>
Digits FromInteger(Integer value) {
    Digits result;
    result.Negative = value < 0;
    // Through the unsigned type so that the most negative value has a magnitude.
    auto magnitude = static_cast<std::make_unsigned_t<Integer>>(value);
    // Unsigned subtraction wraps, so the pattern of -5 yields 5 and the lowest int64_t yields
    // 9223372036854775808, which no int64_t can hold.
    if (result.Negative) magnitude = 0 - magnitude;
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof(buffer), magnitude).ptr;
    result.Digits.assign(buffer, end);
    result.Point = static_cast<int>(result.Digits.size());
    return result;
}

// The shortest digits that read back as the same value of the argument's own type.
template <typename Real>
Digits FromReal(Real value) {
    char buffer[64];
    // Scientific form gives one digit, an optional fraction and an exponent: 12.5 arrives as
    // "1.25e+01". The value must be finite, which FormatValue ensures before calling.
    auto end = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific).ptr;
    std::string_view text(buffer, static_cast<size_t>(end - buffer));
    Digits result;
    if (!text.empty() && text[0] == '-') {
        result.Negative = true;
        text.remove_prefix(1);
    }
    size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') result.Digits += c;
    std::string_view exponent = text.substr(e + 1);
    // from_chars accepts a minus sign but not a plus, so the plus has to go first.
    if (!exponent.empty() && exponent[0] == '+') exponent.remove_prefix(1);
    int power = 0;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), power);
    // Scientific form has one digit before its point while Digits has none, hence the extra one:
    // "1.25e+01" has power 1 and becomes {"125", 2}.
    result.Point = power + 1;
    return result;
}

// Rounds to the given number of decimals, halves away from zero.
void Round(Digits& number, int decimals) {
    // The count of leading digits that survive. For 2.675 at two decimals, {"2675", 1} gives 3;
    // the digit at index 3 is '5', so "267" is raised to "268".
    int keep = number.Point + decimals;
    if (keep >= static_cast<int>(number.Digits.size())) return;
    // The first digit lies beyond the place that decides rounding, so the value is below half a
    // unit: 0.04 at zero decimals is {"4", -1}, keep is -1, and the result is zero.
    if (keep < 0) {
        number.Digits = "0";
        number.Point = 1;
        return;
    }
    bool up = number.Digits[static_cast<size_t>(keep)] >= '5';
    number.Digits.resize(static_cast<size_t>(keep));
    if (!up) return;
    // Carries through trailing nines. 9.99 at one decimal keeps "99", which turns into "00" and
    // leaves i at -1.
    int i = keep - 1;
    while (i >= 0 && number.Digits[static_cast<size_t>(i)] == '9')
        number.Digits[static_cast<size_t>(i--)] = '0';
    // The carry ran off the front, so a new leading digit shifts the point: "00" becomes "100"
    // with Point 2, that is 10.0. It also covers keep 0, where 0.5 rounds to 1.
    if (i < 0) {
        number.Digits.insert(number.Digits.begin(), '1');
        ++number.Point;
    } else {
        ++number.Digits[static_cast<size_t>(i)];
    }
}

// Prints exactly the requested decimals without rounding, so callers run Round first when digits
// could be lost.
std::string Render(const Digits& number, int integerDigits, int decimals, bool grouping) {
    // Positions outside the stored digits read as zero. This fills both 1500 held as {"15", 4} and
    // 0.05 held as {"5", -1}.
    auto digitAt = [&](int i) {
        return i >= 0 && i < static_cast<int>(number.Digits.size()) ? number.Digits[static_cast<size_t>(i)]
                                                                    : '0';
    };
    std::string whole;
    for (int i = 0; i < number.Point; ++i) whole += digitAt(i);
    // Leading zeros are removed before padding, so a zero value ends up with exactly integerDigits
    // zeros.
    size_t firstSignificant = whole.find_first_not_of('0');
    whole.erase(0, firstSignificant == std::string::npos ? whole.size() : firstSignificant);
    if (static_cast<int>(whole.size()) < integerDigits) {
        whole.insert(0, static_cast<size_t>(integerDigits) - whole.size(), '0');
    }
    std::string fraction;
    for (int i = 0; i < decimals; ++i) fraction += digitAt(number.Point + i);

    // No "-0.00": a value that rounds to zero prints without a sign.
    bool isZero = whole.find_first_not_of('0') == std::string::npos &&
                  fraction.find_first_not_of('0') == std::string::npos;
    std::string result = number.Negative && !isZero ? "-" : "";
    if (grouping) {
        for (size_t i = 0; i < whole.size(); ++i) {
            // A comma goes wherever the digits still to come form whole groups of three: 1234567
            // gets one before the '2' and one before the '5'.
            if (i > 0 && (whole.size() - i) % 3 == 0) result += ',';
            result += whole[i];
        }
    } else {
        result += whole;
    }
    if (decimals > 0) result += '.' + fraction;
    return result;
}

// Takes its own copy because it trims trailing zeros. An all-zero number returns early as "0", so
// negative zero loses its sign here too.
std::string RenderShortest(Digits number) {
    size_t last = number.Digits.find_last_not_of('0');
    if (last == std::string::npos) return "0";
    number.Digits.resize(last + 1);
    int exponent = number.Point - 1;
    // The exponent is that of the first digit. 0.00001 has -5 and still prints in full, while
    // 1000000000000000 has 15 and prints as "1E+15".
    if (exponent >= -5 && exponent < 15) {
        int decimals = std::max(0, static_cast<int>(number.Digits.size()) - number.Point);
        return Render(number, 1, decimals, false);
    }
    // Very large or small magnitudes read better in scientific form: 1.5E+20.
    std::string result = number.Negative ? "-" : "";
    result += number.Digits[0];
    if (number.Digits.size() > 1) result += '.' + number.Digits.substr(1);
    result += exponent < 0 ? "E-" : "E+";
    std::string power = std::to_string(std::abs(exponent));
    // The exponent has at least two digits, so 5 becomes "05".
    if (power.size() < 2) power.insert(0, "0");
    return result + power;
}

std::string FormatNumber(const Digits& number, const Spec& spec) {
    switch (spec.Kind) {
        case SpecKind::None:
            return RenderShortest(number);
        case SpecKind::Decimal:
            return Render(number, spec.IntegerDigits, 0, false);
        case SpecKind::Pattern:
        case SpecKind::Fixed:
        case SpecKind::Number: {
            // Round edits in place, and the caller's number is const. For integers it changes
            // nothing, since Point already equals the digit count.
            Digits rounded = number;
            Round(rounded, spec.Decimals);
            return Render(rounded, spec.IntegerDigits, spec.Decimals, spec.Kind == SpecKind::Number);
        }
    }
    return {};
}

std::string FormatValue(const FormatArgument::Value& value, std::string_view specText,
                        std::string_view format) {
    // Parsed before the type is looked at, so a malformed specifier is an error for text arguments
    // as well.
    Spec spec = ParseSpec(specText, format);
    return std::visit(
        [&](auto v) -> std::string {
            using T = decltype(v);
            if constexpr (std::is_same_v<T, std::string_view> || std::is_same_v<T, bool> ||
                          std::is_same_v<T, char>) {
                if (spec.Kind != SpecKind::None) {
                    Fail(format, "specifier \"" + std::string(specText) + "\" needs a number");
                }
                if constexpr (std::is_same_v<T, bool>)
                    return v ? "True" : "False";
                else if constexpr (std::is_same_v<T, char>)
                    return std::string(1, v);
                else
                    return std::string(v);
            } else if constexpr (std::is_floating_point_v<T>) {
                // The test precedes the NaN and infinity cases, so D is refused for those too; any
                // other valid specifier is accepted and ignored for them.
                if (spec.Kind == SpecKind::Decimal) {
                    Fail(format, "specifier \"" + std::string(specText) + "\" needs an integer");
                }
                if (std::isnan(v)) return "NaN";
                if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
                return FormatNumber(FromReal(v), spec);
            } else {
                Digits number = FromInteger(v);
                // Plain integers bypass RenderShortest, which would switch to scientific form from
                // 1000000000000000 upwards.
                return spec.Kind == SpecKind::None ? Render(number, 1, 0, false) : FormatNumber(number, spec);
            }
        },
        value);
}

// Characters as a reader counts them, so names with accents line up in columns.
size_t DisplayLength(std::string_view text) {
    size_t length = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++length;
    return length;
}

}  // namespace

// Each pass of the loop consumes a literal character, a doubled brace or a whole item, and must
// advance i past it.
std::string FormatArguments(std::string_view format, std::initializer_list<FormatArgument> arguments) {
    std::string result;
    result.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                result += '}';
                i += 2;
                continue;
            }
            Fail(format, "'}' without '{' (write \"}}\" for a brace)");
        }
        if (c != '{') {
            result += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            result += '{';
            i += 2;
            continue;
        }
        // The first '}' ends the item, so "{0}}}" prints the argument followed by one brace.
        size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) Fail(format, "'{' is never closed");
        std::string_view item = format.substr(i + 1, close - i - 1);
        i = close + 1;

        // index[,width][:specifier]
        size_t colon = item.find(':');
        std::string_view specText =
            colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
        std::string_view head = item.substr(0, colon);
        size_t comma = head.find(',');
        std::string_view indexText = head.substr(0, comma);
        if (specText.find('{') != std::string_view::npos) Fail(format, "'{' inside a format item");
        int index = ParseCount(indexText, 1 << 20);
        // Empty, signed or spaced indexes all come back as -1. Checking this first also keeps the
        // index below from being negative.
        if (index < 0) Fail(format, "format item \"{" + std::string(item) + "}\" needs an argument number");
        if (index >= static_cast<int>(arguments.size())) {
            Fail(format, "no argument " + std::to_string(index) + " (" + std::to_string(arguments.size()) +
                             " given)");
        }
        int width = 0;
        if (comma != std::string_view::npos) {
            std::string_view widthText = head.substr(comma + 1);
            bool left = !widthText.empty() && widthText[0] == '-';
            if (left) widthText.remove_prefix(1);
            width = ParseCount(widthText, MAX_WIDTH);
            if (width < 0) Fail(format, "bad width in \"{" + std::string(item) + "}\"");
            if (left) width = -width;
        }

        std::string text = FormatValue(arguments.begin()[index].Get(), specText, format);
        size_t length = DisplayLength(text);
        size_t target = static_cast<size_t>(std::abs(width));
        // Width is a minimum: longer text is never cut, and a width of zero always ends here.
        if (length >= target) {
            result += text;
        } else if (width > 0) {
            result.append(target - length, ' ');
            result += text;
        } else {
            result += text;
            result.append(target - length, ' ');
        }
    }
    return result;
}

}  // namespace engine
