/*
 * Ties the names used in content files to the framework's C++ types and members.
 * RegisterFrameworkComponents is the entry point: it registers the state names, then the records,
 * then the components, and last the data kinds with their "data:" prefix. The strings are the
 * contract with content, so a C++ member can be renamed freely while changing its string cuts off
 * the files that use it.
 */
#include "framework/FrameworkRegistration.h"

#include "engine/core/Registry.h"
#include "framework/Bootstrap.h"
#include "framework/CameraInstaller.h"
#include "framework/CollisionListener.h"
#include "framework/DataAssets.h"
#include "framework/DatasDrawer.h"
#include "framework/GameBalance.h"
#include "framework/GameStateComponent.h"
#include "framework/GameStateInstaller.h"
#include "framework/InjectionsInstaller.h"
#include "framework/PlayerData.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/Screenshoter.h"
#include "framework/UIManager.h"
#include "framework/UIScreen.h"

namespace Veltrum {

// Kept outside the unnamed namespace so that the item records can be registered without the rest
// of the framework.
void RegisterItemRecords(engine::Registry& registry) {
    using Halvex::Scripts::Components::UnlockableItemData;
    using Halvex::Scripts::Components::UpgradableItemData;
    registry.Record<UnlockableItemData>("UnlockableItemData")
        .Field("Id", &UnlockableItemData::Id)
        .Field("RewardsCount", &UnlockableItemData::RewardsCount)
        .Field("IsUnlocked", &UnlockableItemData::IsUnlocked);
    registry.Record<UpgradableItemData>("UpgradableItemData")
        .Field("Id", &UpgradableItemData::Id)
        .Field("UpgradeLevel", &UpgradableItemData::UpgradeLevel);
}

namespace {

// A member added to one of these classes needs a line here too, because content reaches fields by
// their registered names.
void RegisterRecords(engine::Registry& registry) {
    RegisterItemRecords(registry);
    registry.Record<PlayerData>("PlayerData")
        .Field("ResourcesCounts", &PlayerData::ResourcesCounts)
        .Field("UnlockableItemsData", &PlayerData::UnlockableItemsData)
        .Field("UpgradableItemsData", &PlayerData::UpgradableItemsData)
        .Field("HighestStreak", &PlayerData::HighestStreak)
        .Field("MatchId", &PlayerData::MatchId)
        .Field("Volume", &PlayerData::Volume)
        .Field("Vibration", &PlayerData::Vibration)
        .Field("Sensitivity", &PlayerData::Sensitivity)
        .Field("RenderScale", &PlayerData::RenderScale);
    // Registered without fields, yet still needed: GameConfig is also a data kind, and such a kind
    // must have a record.
    registry.Record<GameConfig>("GameConfig");
    // Loading and live updates of the balance table work from this description and an untyped
    // pointer, so a tuning value left out here is out of their reach.
    registry.Record<GameBalance>("GameBalance")
        .Field("MatchTime", &GameBalance::MatchTime)
        .Field("PlayerMoveSpeed", &GameBalance::PlayerMoveSpeed)
        .Field("PlayerRunSpeed", &GameBalance::PlayerRunSpeed)
        .Field("MachineGunIdleSprint", &GameBalance::MachineGunIdleSprint)
        .Field("MachineGunRunSprint", &GameBalance::MachineGunRunSprint)
        .Field("HandGunIdleSprint", &GameBalance::HandGunIdleSprint)
        .Field("HandGunRunSprint", &GameBalance::HandGunRunSprint)
        .Field("CommandosMachineGunSprint", &GameBalance::CommandosMachineGunSprint)
        .Field("EnemyMachineGunSprintForPlayer", &GameBalance::EnemyMachineGunSprintForPlayer)
        .Field("EnemyMachineGunSprintForCommandos", &GameBalance::EnemyMachineGunSprintForCommandos)
        .Field("AutomaticGunVibro", &GameBalance::AutomaticGunVibro)
        .Field("HandgunVibro", &GameBalance::HandgunVibro)
        .Field("UiClickVibro", &GameBalance::UiClickVibro)
        .Field("MapLoadingVibro", &GameBalance::MapLoadingVibro);
}

void RegisterComponents(engine::Registry& registry) {
    // Only config is set from content. The itemsToInject list that DatasDrawer reads from the
    // bootstrap is not registered here.
    registry.Component<Bootstrap>("Bootstrap").Field("config", &Bootstrap::config);
    // Content has to match these names letter for letter, additionalStatesInTheBegining included.
    registry.Component<GameStateComponent>("GameStateComponent")
        .Field("id", &GameStateComponent::id)
        .Field("useAdditionalStates", &GameStateComponent::useAdditionalStates)
        .Field("additionalStatesInTheBegining", &GameStateComponent::additionalStatesInTheBegining)
        .Field("additionalStatesInTheEnd", &GameStateComponent::additionalStatesInTheEnd);
    registry.Component<GameStateInstaller>("GameStateInstaller")
        .Field("useArray", &GameStateInstaller::useArray)
        .Field("firstGameState", &GameStateInstaller::firstGameState)
        .Field("gameStatesOrder", &GameStateInstaller::gameStatesOrder);
    registry.Component<InjectionsInstaller>("InjectionsInstaller")
        .Field("additionalInjections", &InjectionsInstaller::additionalInjections);
    // Open and Close are registered by name beside the fields, so they can be looked up like them;
    // no other component here registers methods.
    registry.Component<UIScreen>("UIScreen")
        .Field("shouldOpenWithState", &UIScreen::shouldOpenWithState)
        .Field("getScreenFromChild", &UIScreen::getScreenFromChild)
        .Field("screen", &UIScreen::screen)
        .Field("statesToOpenWith", &UIScreen::statesToOpenWith)
        .Field("hideElementsOnOpen", &UIScreen::hideElementsOnOpen)
        .Field("showElementsOnHide", &UIScreen::showElementsOnHide)
        .Field("elementsToHideOnOpen", &UIScreen::elementsToHideOnOpen)
        .Field("elementsToShowOnHide", &UIScreen::elementsToShowOnHide)
        .Method("Open", &UIScreen::Open)
        .Method("Close", &UIScreen::Close);
    // Has no fields to set, but takes its execution order from the constant in its class, so the
    // order is changed there and not here.
    registry.Component<UIManager>("UIManager").ExecutionOrder(UIManager::EXECUTION_ORDER);
    registry.Component<PlayerDataInstaller>("PlayerDataInstaller")
        .Field("isTesting", &PlayerDataInstaller::isTesting)
        .Field("testData", &PlayerDataInstaller::testData);
    // With scaleFOV left at its default of false the installer does nothing. Turning it on also
    // calls for a targetResolution, since the default 0x0 makes Resize warn and leave the cameras
    // alone. The recorded starting values are not registered, as Process rebuilds them.
    registry.Component<CameraInstaller>("CameraInstaller")
        .Field("scaleFOV", &CameraInstaller::scaleFOV)
        .Field("allCameras", &CameraInstaller::allCameras)
        .Field("clampAspectRatio", &CameraInstaller::clampAspectRatio)
        .Field("cameras", &CameraInstaller::cameras)
        .Field("targetResolution", &CameraInstaller::targetResolution)
        .Field("screenRatioClamp", &CameraInstaller::screenRatioClamp);
    // This component and DatasDrawer have no settings; registering them makes their names known to
    // content.
    registry.Component<CollisionListener>("CollisionListener");
    registry.Component<DatasDrawer>("DatasDrawer");
    registry.Component<Screenshoter>("Screenshoter")
        .Field("screenshotKey", &Screenshoter::screenshotKey)
        .Field("path", &Screenshoter::path);
}
}  // namespace

void RegisterFrameworkComponents(engine::Registry& registry) {
    // Names and values are paired one by one, so a new state has to be added to this list before
    // content can refer to it by name.
    registry.Enum<GameStateID>({{"Menu", GameStateID::Menu},
                                {"Game", GameStateID::Game},
                                {"Died", GameStateID::Died},
                                {"Lost", GameStateID::Lost},
                                {"Win", GameStateID::Win},
                                {"Draw", GameStateID::Draw}});
    RegisterRecords(registry);
    RegisterComponents(registry);
    // These names are what a data file gives as its "type", and they live in a table separate from
    // the registry's records. A file with "type": "GameBalance" is read into a new GameBalance; a
    // kind missing here is refused by DataAssets::Load.
    DataAssets::Register<GameConfig>("GameConfig");
    DataAssets::Register<GameBalance>("GameBalance");
    // From here on the asset registry can resolve ids such as data:Balance. The kinds are added
    // first, so they are known by the time an id is loaded.
    DataAssets::RegisterGenerator();
}

}  // namespace Veltrum
