#pragma once

namespace Tessivar {

// The kit's currencies; a type's value is its index in the stored counts.
enum class ResourceType { Banknotes = 0 };

}  // namespace Tessivar
