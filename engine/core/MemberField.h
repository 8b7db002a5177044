/*
 * Lets callers that know only FieldInfo and a void pointer work on one typed data member: the
 * template casts the pointer back to Owner and goes through the stored member pointer. Copying,
 * writing and reading are passed on to ValueTraits<V>, which settles how each type behaves.
 * KeepRoom works as a pair of calls that share _room.
 */
#pragma once

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/FieldInfo.h"
#include "engine/core/ValueTraits.h"

namespace engine {

namespace detail {
template <class V>
struct HasRoom : std::false_type {};
template <class T, class A>
struct HasRoom<std::vector<T, A>> : std::true_type {};
template <>
struct HasRoom<std::string> : std::true_type {};
}  // namespace detail

// A reflected data member `V Owner::*`.
template <class Owner, class V>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, V Owner::*member)
        : FieldInfo(std::move(name), ValueTraits<V>::Name()), _member(member) {}

    const std::type_info& ValueType() const override { return typeid(V); }
    void Copy(const void* source, void* destination, const ObjectRemap& remap) const override {
        ValueTraits<V>::Copy(Of(source), Of(destination), remap);
    }
    Json Write(const void* owner) const override { return ValueTraits<V>::Write(Of(owner)); }
    void Read(void* owner, const Json& value, ValueContext& context) const override {
        ValueTraits<V>::Read(Of(owner), value, context);
    }
    void* Address(void* owner) const override { return &Of(owner); }
    // Call with out true, then with out false: the first moves the buffer into _room, the second
    // swaps it back and empties it. A vector with capacity 64 thus returns with no elements but
    // the same capacity. Other types are left alone.
    void KeepRoom(void* owner, bool out) const override {
        if constexpr (detail::HasRoom<V>::value) {
            V& value = Of(owner);
            if (out) {
                _room = std::move(value);
            } else {
                value.swap(_room);
                value.clear();
                // After the swap _room holds what the owner had in between, so it is reset here.
                _room = V{};
            }
        }
    }
    bool HasRoom() const override { return detail::HasRoom<V>::value; }
    const std::vector<std::pair<std::string, int>>* EnumChoices() const override {
        if constexpr (std::is_enum_v<V>) {
            return &EnumNames<V>::Get();
        } else {
            return nullptr;
        }
    }

private:
    // The pointer must address the Owner itself, since a cast from void makes no base-class
    // adjustment.
    V& Of(void* owner) const { return static_cast<Owner*>(owner)->*_member; }
    const V& Of(const void* owner) const { return static_cast<const Owner*>(owner)->*_member; }

    V Owner::*_member;
    // A renewal takes one component's value aside at a time.
    mutable std::conditional_t<detail::HasRoom<V>::value, V, std::monostate> _room{};
};

}  // namespace engine
