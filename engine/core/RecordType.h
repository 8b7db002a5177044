#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/ReflectedType.h"

namespace engine {

// The reflection of a plain record (balance tables, stored player data, list entries).
class RecordType : public ReflectedType {
public:
    template <class T>
    static RecordType& Of() {
        static RecordType type(typeid(T));
        return type;
    }

private:
    using ReflectedType::ReflectedType;
};

}  // namespace engine
