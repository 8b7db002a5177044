#pragma once

#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Tessivar {

// The on-screen number of one currency.
class ResourceCounter : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Image> _image;
    std::shared_ptr<const engine::Asset> _icon;
    // The count shown, never below 0.
    int _value = 0;

    void Start() override;
    void SetValue(int value);

private:
    void CheckSetUp() const;
};

}  // namespace Tessivar
