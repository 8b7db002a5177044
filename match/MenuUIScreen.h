#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/UIScreen.h"

namespace engine {
class Asset;
class Button;
class GameObject;
class Image;
class Registry;
}  // namespace engine
namespace Tessivar {
class ProgressBar;
}

// The menu: three map buttons on the map chooser, and the loading panel with the chosen map's
// preview and a bar that fills in random steps until the match begins.
class MenuUIScreen : public Veltrum::UIScreen {
public:
    static constexpr int FIRST_MAP = 2;
    static constexpr int LAST_MAP = 4;
    static constexpr float FIRST_WAIT = 0.5f;
    static constexpr float STEP_WAIT = 0.8f;
    // A loading step adds a whole number from MIN_STEP to MAX_STEP, both included.
    static constexpr int MIN_STEP = 30;
    static constexpr int MAX_STEP = 59;

    void Open() override;
    void Subscribe() override;

    void OnLoadFirstMap();
    void OnLoadSecondMap();
    void OnLoadThirdMap();
    // Loads the map of the game data's CurrentSceneId and starts its match once the bar is full.
    // Ignored until the screen opens again once a load has begun.
    void OnLoadMap();

    bool IsLoading() const { return _used; }
    engine::Button* MapButton(int sceneId) const;

private:
    friend void RegisterMatchComponents(engine::Registry& registry);

    engine::Routine Loading();
    void BeginMatch();
    void ReturnToMenu(const std::string& problem);

    engine::Ref<engine::Button> _firstMap;
    engine::Ref<engine::Button> _secondMap;
    engine::Ref<engine::Button> _thirdMap;
    engine::Ref<engine::GameObject> _chooseTheMap;
    engine::Ref<engine::GameObject> _loading;
    engine::Ref<Tessivar::ProgressBar> _progressBar;
    engine::Ref<engine::Image> _mapPreview;
    std::vector<std::shared_ptr<const engine::Asset>> _mapsPreviews;
    bool _used = false;
};
