#pragma once

#include "engine/core/Behaviour.h"

namespace Veltrum {

// Holds a reference to a shared record so that the inspector overlay can show it.
template <class T>
class DataDrawer : public engine::Behaviour {
public:
    void SetData(T* value) { data = value; }
    T* Data() const { return data; }

private:
    T* data = nullptr;
};

}  // namespace Veltrum
