/*
 * Turns a controller's sound entry into a hook that plays one fixed clip. Create checks the
 * settings and obtains the clip up front, so a bad entry throws ContentError there and not when
 * the state is entered.
 */
#include "engine/audio/PlaySoundHook.h"

#include <stdexcept>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"

namespace engine {

std::shared_ptr<const StateHook> PlaySoundHook::Create(const Json& settings, const AssetResolver& assets) {
    if (!settings.contains("clip") || !settings["clip"].is_string())
        throw ContentError("PlaySound needs a \"clip\"");
    const std::string id = settings["clip"].get<std::string>();
    // The cast gives null for an asset of another type, so that case and a null asset share the
    // error below.
    std::shared_ptr<const AudioClip> clip =
        assets ? std::dynamic_pointer_cast<const AudioClip>(assets(id)) : AudioClip::Synthesize(id);
    if (!clip) throw ContentError("'" + id + "' is not a sound clip");
    return std::make_shared<PlaySoundHook>(std::move(clip));
}

void PlaySoundHook::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) const {
    // Looked up on each entry, so the hook keeps no pointer to any one object and can serve
    // several animators.
    AudioSource* source = animator.GetComponent<AudioSource>();
    if (!source) throw std::runtime_error("no AudioSource on '" + animator.GetName() + "'");
    source->Clip = _clip;
    source->Play();
}

}  // namespace engine
