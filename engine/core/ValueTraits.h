/*
 * Chooses at compile time how a C++ type is named, written to JSON, read from it and copied, with
 * one specialisation for each family of types. The templates hold little logic: they call the
 * detail functions for the JSON work and call each other for the elements of a list. Reading takes
 * a ValueContext, which resolves references and assets and collects warnings, while copying takes
 * an ObjectRemap, so that references can be redirected. A type that matches no specialisation is
 * treated as a registered record.
 */
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/ComponentType.h"
#include "engine/core/ContentError.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"
#include "engine/core/ObjectRemap.h"
#include "engine/core/RecordType.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/core/ValueContext.h"
#include "engine/core/Vector.h"

namespace engine {

// A declaration is enough: the Ref reader needs the full class only for a T derived from it, and
// such a T brings the definition along.
class Component;

namespace detail {
// The shortest decimal text that reads back as the same float, as a JSON number.
Json FloatToJson(float value);
// Numbers outside a float's range, or a whole number's, are refused: converting them is undefined.
float ReadFloat(const Json& value);
// Accepts 3.0 as 3, but refuses 3.5.
long long ReadInteger(const Json& value);
// As above, but a number outside [minimum, maximum] (or a float's range) is clamped into it
// with a warning through the context.
float ReadFloat(const Json& value, ValueContext& context);
// The range is inclusive at both ends. Only the size of a number is forgiven; a wrong kind or a
// fraction throws.
long long ReadInteger(const Json& value, long long minimum, long long maximum, ValueContext& context);
bool ReadBool(const Json& value);
// The reference points into the JSON value, so it must not be kept longer than that value.
const std::string& ReadString(const Json& value);
Json VectorToJson(const float* values, int count);
// Reads between minimum and count numbers into out, which must have room for count. A number
// beyond a float's range throws here and is not clamped.
void ReadVector(const Json& value, float* out, int count, int minimum);
Json QuaternionToJson(const Quaternion& value);
Quaternion ReadQuaternion(const Json& value);
Color ReadColor(const Json& value);
int ReadEnum(const Json& value, const std::vector<std::pair<std::string, int>>& names,
             const std::string& type);
// Falls back to the plain number when no name has the value.
Json EnumToJson(int value, const std::vector<std::pair<std::string, int>>& names);
// A component of the given type on the object (itself, or on the game object it is).
Component* ComponentOn(Object* object, const ComponentType& type);
Json ObjectToJson(const Object* object);
// Record members: strict readers reject names the record does not have.
void ReadRecord(const RecordType& type, void* record, const Json& value, ValueContext& context);
Json WriteRecord(const RecordType& type, const void* record);
// Both pointers must address a complete object of exactly the given type, since the offsets to its
// fields and bases are worked out from there.
void CopyRecord(const RecordType& type, const void* source, void* destination, const ObjectRemap& remap);
}  // namespace detail

// How one C++ value type is read from content, written, and copied into a template's copy.
// Class types without a specialisation are records and must be registered as such.
template <class V, class = void>
struct ValueTraits {
    static std::string Name() { return RecordType::Of<V>().Name(); }
    static Json Write(const V& value) { return detail::WriteRecord(RecordType::Of<V>(), &value); }
    // Works on the value in place, so members absent from the JSON stay as they were.
    static void Read(V& value, const Json& json, ValueContext& context) {
        detail::ReadRecord(RecordType::Of<V>(), &value, json, context);
    }
    static void Copy(const V& source, V& destination, const ObjectRemap& remap) {
        detail::CopyRecord(RecordType::Of<V>(), &source, &destination, remap);
    }
};

// Base for types whose copy is a plain assignment. It ignores the remap, so a type that holds
// references to scene objects must supply its own Copy.
template <class V>
struct PlainValueTraits {
    static void Copy(const V& source, V& destination, const ObjectRemap&) { destination = source; }
};

template <>
struct ValueTraits<bool> : PlainValueTraits<bool> {
    static std::string Name() { return "bool"; }
    static Json Write(bool value) { return value; }
    static void Read(bool& value, const Json& json, ValueContext&) { value = detail::ReadBool(json); }
};

template <class V>
struct ValueTraits<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>>
    : PlainValueTraits<V> {
    static std::string Name() { return "int"; }
    static Json Write(V value) { return value; }
    static void Read(V& value, const Json& json, ValueContext& context) {
        // The reader works in long long, so the upper limit of a 64-bit unsigned type is cut to
        // 9223372036854775807. Narrower types keep their own: for uint8_t the range is 0..255, and
        // 300 is stored as 255 with a warning.
        constexpr long long MAXIMUM = std::numeric_limits<V>::max() > std::numeric_limits<long long>::max()
                                          ? std::numeric_limits<long long>::max()
                                          : static_cast<long long>(std::numeric_limits<V>::max());
        value = static_cast<V>(detail::ReadInteger(
            json, static_cast<long long>(std::numeric_limits<V>::min()), MAXIMUM, context));
    }
};

// A double member also passes through float in both directions, so JSON keeps only a float's
// precision; Copy keeps the full value.
template <class V>
struct ValueTraits<V, std::enable_if_t<std::is_floating_point_v<V>>> : PlainValueTraits<V> {
    static std::string Name() { return "float"; }
    static Json Write(V value) { return detail::FloatToJson(static_cast<float>(value)); }
    static void Read(V& value, const Json& json, ValueContext& context) {
        value = detail::ReadFloat(json, context);
    }
};

// Values travel as int, so an enumerator has to fit one. The names come from EnumNames, and the
// type's own name appears only in messages.
template <class V>
struct ValueTraits<V, std::enable_if_t<std::is_enum_v<V>>> : PlainValueTraits<V> {
    static std::string Name() { return DemangledName(typeid(V)); }
    static Json Write(V value) { return detail::EnumToJson(static_cast<int>(value), EnumNames<V>::Get()); }
    static void Read(V& value, const Json& json, ValueContext&) {
        value = static_cast<V>(detail::ReadEnum(json, EnumNames<V>::Get(), Name()));
    }
};

template <>
struct ValueTraits<std::string> : PlainValueTraits<std::string> {
    static std::string Name() { return "string"; }
    static Json Write(const std::string& value) { return value; }
    static void Read(std::string& value, const Json& json, ValueContext&) {
        value = detail::ReadString(json);
    }
};

template <>
struct ValueTraits<Vector2> : PlainValueTraits<Vector2> {
    static std::string Name() { return "Vector2"; }
    // Passing the address of x relies on the components lying side by side in memory in x, y
    // order; the other vector types do the same.
    static Json Write(const Vector2& value) { return detail::VectorToJson(&value.x, 2); }
    static void Read(Vector2& value, const Json& json, ValueContext&) {
        detail::ReadVector(json, &value.x, 2, 2);
    }
};

template <>
struct ValueTraits<Vector3> : PlainValueTraits<Vector3> {
    static std::string Name() { return "Vector3"; }
    static Json Write(const Vector3& value) { return detail::VectorToJson(&value.x, 3); }
    // The minimum equals the count, so a list with a missing component is refused and not filled
    // up.
    static void Read(Vector3& value, const Json& json, ValueContext&) {
        detail::ReadVector(json, &value.x, 3, 3);
    }
};

// Vector4 doubles as Color: three channels mean an opaque colour, and "#rrggbb[aa]" is read too.
template <>
struct ValueTraits<Vector4> : PlainValueTraits<Vector4> {
    static std::string Name() { return "Vector4"; }
    static Json Write(const Vector4& value) { return detail::VectorToJson(&value.x, 4); }
    static void Read(Vector4& value, const Json& json, ValueContext&) { value = detail::ReadColor(json); }
};

// Quaternions are written as [x, y, z, w]; content may give Euler degrees [x, y, z].
template <>
struct ValueTraits<Quaternion> : PlainValueTraits<Quaternion> {
    static std::string Name() { return "Quaternion"; }
    static Json Write(const Quaternion& value) { return detail::QuaternionToJson(value); }
    static void Read(Quaternion& value, const Json& json, ValueContext&) {
        value = detail::ReadQuaternion(json);
    }
};

// Holds a reference to another object, which cannot be built from the JSON alone: the context has
// to find it. Copy is its own too, because a copied reference may have to lead to a different
// object.
template <class T>
struct ValueTraits<Ref<T>> {
    static std::string Name() { return "Ref<" + DemangledName(typeid(T)) + ">"; }
    static Json Write(const Ref<T>& value) { return detail::ObjectToJson(value.Get()); }
    static void Read(Ref<T>& value, const Json& json, ValueContext& context) {
        if (json.is_null()) {
            value = nullptr;
            return;
        }
        // An object with a "template" member names a template by path; everything else goes to the
        // reference resolver, which judges its shape.
        Object* found = json.is_object() && json.contains("template")
                            ? context.ResolveTemplate(detail::ReadString(json["template"]))
                            : context.ResolveReference(json);
        T* target = dynamic_cast<T*>(found);
        // Lets content refer to a game object where a component is wanted: for a Ref to some
        // component type, the first such component on the found object is taken. The compile-time
        // test keeps ComponentType::Of from being instantiated for other types.
        if constexpr (std::is_base_of_v<Component, T>) {
            if (!target && found)
                target = dynamic_cast<T*>(detail::ComponentOn(found, ComponentType::Of<T>()));
        }
        // Also reached when the resolver returned null. The throw comes before the assignment, so
        // the old reference is still in place.
        if (!target) throw ContentError("the referenced object is not a " + DemangledName(typeid(T)));
        value = target;
    }
    // The target goes through the remap instead of being assigned directly, so a reference can
    // follow the objects being copied. The static_cast does no check and relies on the map
    // returning an object that is a T.
    static void Copy(const Ref<T>& source, Ref<T>& destination, const ObjectRemap& remap) {
        T* target = source.Get();
        destination = target ? static_cast<T*>(remap.Map(target)) : nullptr;
    }
};

// Assets are shared, not duplicated: the inherited Copy makes both members point at the same const
// asset. In JSON an asset is just its id, or null for none.
template <class A>
struct ValueTraits<std::shared_ptr<const A>, std::enable_if_t<std::is_base_of_v<Asset, A>>>
    : PlainValueTraits<std::shared_ptr<const A>> {
    static std::string Name() { return "asset " + DemangledName(typeid(A)); }
    static Json Write(const std::shared_ptr<const A>& value) {
        return value ? Json(value->Id()) : Json(nullptr);
    }
    static void Read(std::shared_ptr<const A>& value, const Json& json, ValueContext& context) {
        if (json.is_null()) {
            value = nullptr;
            return;
        }
        const std::shared_ptr<const Asset> asset = context.ResolveAsset(detail::ReadString(json));
        // The cast gives null both for an asset of another class and for a null result, so both
        // end in the same error.
        value = std::dynamic_pointer_cast<const A>(asset);
        if (!value)
            throw ContentError("asset " + json.get<std::string>() + " is not a " + DemangledName(typeid(A)));
    }
};

template <class V>
struct ValueTraits<std::vector<V>> {
    static std::string Name() { return "list of " + ValueTraits<V>::Name(); }
    static Json Write(const std::vector<V>& value) {
        Json out = Json::array();
        for (const V& item : value) out.push_back(ValueTraits<V>::Write(item));
        return out;
    }
    static void Read(std::vector<V>& value, const Json& json, ValueContext& context) {
        if (!json.is_array()) throw ContentError("expected a list");
        // The entries are built aside and moved in at the end, so an error that leaves this
        // function does not touch the old list. The new list replaces the old one whole, and each
        // entry starts from a default value.
        std::vector<V> items(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            // An error in the third entry starts with "[2]: ", and whatever reads the list puts
            // its own name before that.
            const std::string index = "[" + std::to_string(i) + "]: ";
            const size_t warnings = context.WarningCount();
            try {
                ValueTraits<V>::Read(items[i], json[i], context);
            } catch (const ContentError& error) {
                if (context.Strict()) throw ContentError(index + error.what());
                // One bad entry of a stored list keeps its place, so later entries keep theirs.
                items[i] = V{};
                context.Warn(std::string(error.what()) + "; the default is kept");
            }
            context.PrefixWarnings(warnings, index);
        }
        value = std::move(items);
    }
    // Entries are copied one by one because an entry may hold references that need the remap;
    // assigning the vector would leave them pointing at the source's objects. Resizing first gives
    // each entry a place to be copied into, and drops surplus ones.
    static void Copy(const std::vector<V>& source, std::vector<V>& destination, const ObjectRemap& remap) {
        destination.resize(source.size());
        for (size_t i = 0; i < source.size(); ++i) ValueTraits<V>::Copy(source[i], destination[i], remap);
    }
};

}  // namespace engine
