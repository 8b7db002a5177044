/*
 * Turns JSON values into field values and back, refusing or correcting what does not fit. Readers
 * check the JSON kind first and throw ContentError saying what was expected; the number readers
 * given a ValueContext clamp an out-of-range number and leave a warning there instead. ReadRecord
 * applies the registered fields to a whole object, and nested records come back to it through
 * ValueTraits, so errors and warnings gather a path of names on their way out. CopyRecord involves
 * no JSON and goes from one record's memory to another's.
 */
#include "engine/core/ValueTraits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine::detail {

namespace {
const char* KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

// Does not return, so readers can use it as a guard and go on below it without an else.
[[noreturn]] void WrongType(const char* expected, const Json& value) {
    throw ContentError(std::string("expected ") + expected + ", got " + KindOf(value));
}

// Gives -1 for anything but a hex digit, so the result has to be tested before it counts as a
// value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Going through decimal text keeps binary rounding out of the file: 0.1f becomes the double 0.1,
// not 0.10000000149. Infinity and NaN have no JSON number and become null.
Json FloatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    // to_chars writes no terminator, which strtod needs. The shortest text of a float is well
    // under 32 characters, so there is room for one.
    const auto result = std::to_chars(text, text + sizeof(text), value);
    *result.ptr = '\0';
    // Integral floats stay floats in the file, so a reader knows the field's kind.
    return Json(std::strtod(text, nullptr));
}

float ReadFloat(const Json& value) {
    if (!value.is_number()) WrongType("a number", value);
    const double number = value.get<double>();
    if (std::fabs(number) > std::numeric_limits<float>::max())
        throw ContentError(value.dump() + " is out of the range of a float");
    return static_cast<float>(number);
}

// Clamping keeps the sign: -1e39 becomes the lowest float, about -3.4028235e38, and the warning
// shows both numbers. A value that is no number at all still throws.
float ReadFloat(const Json& value, ValueContext& context) {
    if (!value.is_number()) WrongType("a number", value);
    const double number = value.get<double>();
    constexpr double LARGEST = std::numeric_limits<float>::max();
    if (std::fabs(number) <= LARGEST) return static_cast<float>(number);
    const float clamped = static_cast<float>(std::copysign(LARGEST, number));
    context.Warn(value.dump() + " is out of the range of a float; " + FloatToJson(clamped).dump() +
                 " is used");
    return clamped;
}

// For a range of 0..255, 300 gives 255 and -5 gives 0, each with a warning, and 7.0 is read as 7.
// A fraction such as 2.5 throws, as there is no whole number to fall back on.
long long ReadInteger(const Json& value, long long minimum, long long maximum, ValueContext& context) {
    // The comparisons run in the JSON value's own kind, so that no conversion can overflow.
    long long result = 0;
    bool clamped = false;
    // This test has to come first, since is_number_integer is true for unsigned values as well.
    // The callers here pass a minimum of zero or less, so an unsigned number can only be too high.
    if (value.is_number_unsigned()) {
        const auto number = value.get<unsigned long long>();
        clamped = number > static_cast<unsigned long long>(maximum);
        result = clamped ? maximum : static_cast<long long>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<long long>();
        clamped = number < minimum || number > maximum;
        result = number < minimum ? minimum : std::min(number, maximum);
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::floor(number) != number) throw ContentError("expected a whole number, got " + value.dump());
        // maximum + 1 is exact as a double where maximum itself may round up past the range.
        const bool low = number < static_cast<double>(minimum);
        const bool high = number >= static_cast<double>(maximum) + 1.0;
        clamped = low || high;
        result = low ? minimum : high ? maximum : static_cast<long long>(number);
    } else {
        WrongType("a whole number", value);
    }
    if (clamped) {
        context.Warn(value.dump() + " is out of the range " + std::to_string(minimum) + ".." +
                     std::to_string(maximum) + "; " + std::to_string(result) + " is used");
    }
    return result;
}

// Runs the clamping reader over the full range of long long and turns its warning into an error,
// so no altered number gets out. The resolvers only fill in the abstract class; reading an integer
// does not call them.
long long ReadInteger(const Json& value) {
    class Refusing final : public ValueContext {
    public:
        Object* ResolveReference(const Json&) override { return nullptr; }
        Object* ResolveTemplate(std::string_view) override { return nullptr; }
        std::shared_ptr<const Asset> ResolveAsset(std::string_view) override { return nullptr; }
    } context;
    const long long result = ReadInteger(value, std::numeric_limits<long long>::min(),
                                         std::numeric_limits<long long>::max(), context);
    if (context.WarningCount() > 0) throw ContentError(value.dump() + " is too large for a whole number");
    return result;
}

bool ReadBool(const Json& value) {
    if (!value.is_boolean()) WrongType("true or false", value);
    return value.get<bool>();
}

const std::string& ReadString(const Json& value) {
    if (!value.is_string()) WrongType("text", value);
    return value.get_ref<const std::string&>();
}

Json VectorToJson(const float* values, int count) {
    Json out = Json::array();
    for (int i = 0; i < count; ++i) out.push_back(FloatToJson(values[i]));
    return out;
}

// A list may stop short of count as long as it has minimum entries; the entries of out beyond it
// keep what the caller put there, which is how callers supply defaults.
void ReadVector(const Json& value, float* out, int count, int minimum) {
    if (!value.is_array() || static_cast<int>(value.size()) < minimum ||
        static_cast<int>(value.size()) > count) {
        throw ContentError("expected a list of " + std::to_string(count) + " numbers, got " + value.dump());
    }
    for (size_t i = 0; i < value.size(); ++i) out[i] = ReadFloat(value[i]);
}

Json QuaternionToJson(const Quaternion& value) {
    const float values[4] = {value.x, value.y, value.z, value.w};
    return VectorToJson(values, 4);
}

// The length decides the meaning: [0, 90, 0] is Euler degrees, [0, 0, 0, 1] is a quaternion with w
// last.
Quaternion ReadQuaternion(const Json& value) {
    float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ReadVector(value, values, 4, 3);
    if (value.size() == 3) return Math::Euler(Vector3(values[0], values[1], values[2]));
    // The constructor takes w first, unlike the file's order. Normalising lets content give
    // rounded components, so [0, 0, 0, 2] reads as no rotation.
    return glm::normalize(Quaternion(values[3], values[0], values[1], values[2]));
}

Color ReadColor(const Json& value) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            bool valid = true;
            // Each step takes the two digits after position i, skipping the '#'. In "#ff8800" the
            // steps at 0, 2 and 4 give 255, 136 and 0, so 1.0, about 0.533 and 0.0; alpha keeps
            // its 1.0 unless a fourth pair follows.
            for (size_t i = 0; i + 1 < text.size(); i += 2) {
                const int high = HexDigit(text[i + 1]);
                const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
                valid = valid && high >= 0 && low >= 0;
                channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
            }
            if (valid) return Color(channels[0], channels[1], channels[2], channels[3]);
        }
        throw ContentError("expected a colour such as \"#ff8800\", got \"" + text + "\"");
    }
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ReadVector(value, channels, 4, 3);
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

// A number needs no entry among the names, only to fit an int, so values that EnumToJson wrote as
// numbers can be read again. Text must match a name exactly, case included.
int ReadEnum(const Json& value, const std::vector<std::pair<std::string, int>>& names,
             const std::string& type) {
    if (value.is_number()) {
        const long long number = ReadInteger(value);
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            throw ContentError(value.dump() + " is not a value of " + type);
        return static_cast<int>(number);
    }
    const std::string& name = ReadString(value);
    for (const auto& [known, number] : names) {
        if (known == name) return number;
    }
    throw ContentError("\"" + name + "\" is not a value of " + type);
}

// When several names share a value, the first in the list is written.
Json EnumToJson(int value, const std::vector<std::pair<std::string, int>>& names) {
    for (const auto& [name, number] : names) {
        if (number == value) return name;
    }
    return value;
}

// Given a component, the search covers the whole game object it sits on, so the result may be a
// sibling. With several matches the first in component order wins; null comes back when the object
// is neither kind or nothing matches.
Component* ComponentOn(Object* object, const ComponentType& type) {
    auto* gameObject = dynamic_cast<GameObject*>(object);
    if (auto* component = dynamic_cast<Component*>(object)) gameObject = component->GetGameObject();
    if (!gameObject) return nullptr;
    for (const auto& component : gameObject->Components()) {
        if (type.IsInstance(component.get())) return component.get();
    }
    return nullptr;
}

// Writes the name alone, without an id, so objects of the same name give equal JSON.
Json ObjectToJson(const Object* object) {
    if (!object) return nullptr;
    return Json{{"object", object->GetName()}};
}

// Walks the members of the JSON, not the fields of the type, so a field the JSON leaves out keeps
// the value the record already had.
void ReadRecord(const RecordType& type, void* record, const Json& value, ValueContext& context) {
    if (!value.is_object()) WrongType("an object", value);
    for (const auto& [name, member] : value.items()) {
        // Set anew for each member, because the lookup is given it and the read then goes through
        // it.
        void* self = record;
        const FieldInfo* field = type.FindField(name, self);
        if (!field) {
            if (context.Strict()) throw ContentError(type.Name() + " has no field \"" + name + "\"");
            continue;
        }
        // Remembering the count lets only the warnings of this member get its name. A clamped
        // third entry of a list "ammo" ends up as "ammo: [2]: 300 is out of the range 0..255; 255
        // is used".
        const size_t warnings = context.WarningCount();
        try {
            field->Read(self, member, context);
        } catch (const ContentError& error) {
            if (context.Strict()) throw ContentError(name + ": " + error.what());
            // A stored record keeps every member it can read; this one keeps its default.
            context.Warn(std::string(error.what()) + "; the default is kept");
        }
        context.PrefixWarnings(warnings, name + ": ");
    }
}

// The const_cast is there because the field walk takes a mutable pointer; the fields are only
// written out to JSON here.
Json WriteRecord(const RecordType& type, const void* record) {
    Json out = Json::object();
    type.ForEachField(const_cast<void*>(record),
                      [&out](const FieldInfo& field, void* self) { out[field.Name()] = field.Write(self); });
    return out;
}

// Copies field by field, not by assigning the whole record, so that each field can pass its object
// references through remap. Members that were never registered are left alone in the destination.
void CopyRecord(const RecordType& type, const void* source, void* destination, const ObjectRemap& remap) {
    const ReflectedType* level = &type;
    while (level) {
        for (const auto& field : level->OwnFields()) field->Copy(source, destination, remap);
        if (!level->Base()) break;
        // A base may lie at another address within the object, so both pointers move together with
        // the level. The casts belong to the derived level and must run before level itself moves
        // on.
        source = level->CastToBase(const_cast<void*>(source));
        destination = level->CastToBase(destination);
        level = level->Base();
    }
}

}  // namespace engine::detail
