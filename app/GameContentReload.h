#pragma once

#include "app/ViewKeeper.h"

namespace engine {
class SceneManager;
}

// What a content change means in the running game (skirmish --watch):
// - a changed balance record is rewritten in place by the watch: speeds, spreads and vibrations
//   apply from the next frame; the match length from the next match, the running clock keeps on;
// - a changed map scene, or a template or animator it was built from, plays the map again from
//   its loading screen on the new files, as the result screen's play-again does but without the
//   advert: the match in progress is dropped without result events and its number is not used up,
//   and the player is put back where it stood, looking where it looked;
// - any other loaded scene (the menu) is loaded again with the camera kept;
// - files used only by the framework scene, which stays loaded for the whole run, take effect at
//   the next start.
class GameContentReload {
public:
    explicit GameContentReload(engine::SceneManager& scenes);

private:
    void Reload(const std::string& path, int buildIndex);
    bool PlayMapAgain(int buildIndex);

    engine::SceneManager& _scenes;
    ViewKeeper _view;
};
