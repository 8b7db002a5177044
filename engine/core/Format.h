#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One argument of Format, held without copying text. Only valid during the Format call it is
// built for. Pointers other than C strings are rejected rather than printed as bools.
class FormatArgument {
public:
    using Value = std::variant<int64_t, uint64_t, float, double, bool, char, std::string_view>;

    FormatArgument(int value) : _value(int64_t{value}) {}
    FormatArgument(long value) : _value(int64_t{value}) {}
    FormatArgument(long long value) : _value(int64_t{value}) {}
    FormatArgument(unsigned value) : _value(uint64_t{value}) {}
    FormatArgument(unsigned long value) : _value(uint64_t{value}) {}
    FormatArgument(unsigned long long value) : _value(uint64_t{value}) {}
    FormatArgument(float value) : _value(value) {}
    FormatArgument(double value) : _value(value) {}
    template <std::same_as<bool> T>
    FormatArgument(T value) : _value(value) {}
    FormatArgument(char value) : _value(value) {}
    FormatArgument(const char* value) : _value(value ? std::string_view(value) : std::string_view()) {}
    FormatArgument(const std::string& value) : _value(std::string_view(value)) {}
    FormatArgument(std::string_view value) : _value(value) {}

    const Value& Get() const { return _value; }

private:
    Value _value;
};

// Composite formatting for UI and log text: "{index[,width][:specifier]}".
//   width: right-aligned when positive, left-aligned when negative, padded with spaces.
//   specifier: 0, 00, 000... (zero-padded whole number), 0.0, 00.00... (fixed decimals),
//              Dn (integers only), Fn (fixed), Nn (fixed with thousands separators).
// "{{" and "}}" print braces; everything else, including rich-text tags, is copied as is.
// Rounding is half away from zero on the number as it would print in full ("2.675" -> "2.68").
// Floats without a specifier print in the shortest form that reads back to the same value.
// Throws std::invalid_argument for a missing argument, an unclosed or stray brace, or a specifier
// that does not apply to the argument.
std::string FormatArguments(std::string_view format, std::initializer_list<FormatArgument> arguments);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatArguments(format, {FormatArgument(args)...});
}

}  // namespace engine
