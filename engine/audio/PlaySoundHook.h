#pragma once

#include <memory>

#include "engine/animation/StateHook.h"
#include "engine/animation/StateHooks.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// Entering the state sets the clip of the animator object's audio source and plays it.
// In a controller: {"type": "PlaySound", "clip": "clip:rifle_bolt"}.
class PlaySoundHook final : public StateHook {
public:
    explicit PlaySoundHook(std::shared_ptr<const AudioClip> clip) : _clip(std::move(clip)) {}

    // Reads the clip through the resolver when there is one, else synthesizes it by name.
    static std::shared_ptr<const StateHook> Create(const Json& settings, const AssetResolver& assets);
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) const override;
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }

private:
    std::shared_ptr<const AudioClip> _clip;
};

}  // namespace engine
