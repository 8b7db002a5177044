/*
 * Tells the engine's registry about the kit's enums, records and components, pairing text names
 * with C++ types, enumerators and member pointers so that content can refer to them by name.
 * RegisterKitComponents is the entry point and passes one registry through the helpers in a fixed
 * order: enums, records, then components. A type named in Base is registered earlier, in the same
 * helper or in one called before it. Chained calls add their entries to the type just opened. No
 * state is kept here between calls.
 */
#include "kit/KitRegistration.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkRegistration.h"
#include "framework/GameSystemRegistration.h"
#include "kit/Backpack.h"
#include "kit/Bootstrap.h"
#include "kit/ButtonAnimations.h"
#include "kit/ButtonBuy.h"
#include "kit/ButtonLink.h"
#include "kit/BuyableItem.h"
#include "kit/ClosablePanel.h"
#include "kit/Example/BackpackItemsAdder.h"
#include "kit/Example/BackpackPreview.h"
#include "kit/Example/Debuger.h"
#include "kit/Example/ProgressBarPreview.h"
#include "kit/Example/ProgressBarWithItemsPreview.h"
#include "kit/Example/UnlockableBox.h"
#include "kit/FollowCamera.h"
#include "kit/PanelOpener.h"
#include "kit/Placement.h"
#include "kit/PlayerAnimations.h"
#include "kit/PlayerCamera.h"
#include "kit/PlayerData.h"
#include "kit/PlayerMovement.h"
#include "kit/PointerArrow.h"
#include "kit/ProgressBar.h"
#include "kit/ProgressBarWithItems.h"
#include "kit/ResourceCounter.h"
#include "kit/ResourcesSystem.h"
#include "kit/SaveSystem.h"
#include "kit/Settings.h"
#include "kit/SettingsPanel.h"
#include "kit/ShopPanel.h"
#include "kit/SimpleGame/Fruit.h"
#include "kit/SimpleGame/Garden.h"
#include "kit/SimpleGame/Market.h"
#include "kit/SimpleGame/MaterialChanger.h"
#include "kit/SimpleGame/PlayerPicker.h"
#include "kit/SimpleGame/PriceItem.h"
#include "kit/SimpleGame/Tree.h"
#include "kit/SpecialBackpack.h"
#include "kit/Trigger.h"
#include "kit/UIElement.h"
#include "kit/UnlockableItem.h"
#include "kit/UpgradableItem.h"
#include "kit/UpgradesPanel.h"

namespace Tessivar {
namespace {

// Names are tied to enumerators and not to numbers, so reordering an enum leaves the names valid.
// An enumerator added to one of these types has no name until a pair is added here.
void RegisterEnums(engine::Registry& registry) {
    registry.Enum<ResourceType>({{"Banknotes", ResourceType::Banknotes}});
    registry.Enum<UpgradableItem::IncreaseType>(
        {{"Multiply", UpgradableItem::IncreaseType::Multiply}, {"Add", UpgradableItem::IncreaseType::Add}});
    // This ResourceType is nested in SpecialBackpack and is a different type from the kit-wide one
    // above, whose single registered name is Banknotes. Apple and Orange are not names of that
    // other type.
    registry.Enum<SpecialBackpack::ResourceType>({{"None", SpecialBackpack::ResourceType::None},
                                                  {"Apple", SpecialBackpack::ResourceType::Apple},
                                                  {"Orange", SpecialBackpack::ResourceType::Orange}});
    registry.Enum<PlayerMovement::MovementType>(
        {{"MoveAndRotate", PlayerMovement::MovementType::MoveAndRotate},
         {"RotateAndMove", PlayerMovement::MovementType::RotateAndMove}});
    registry.Enum<PointerArrow::ReachAction>(
        {{"Disable", PointerArrow::ReachAction::Disable}, {"Destroy", PointerArrow::ReachAction::Destroy}});
}

// The string is the name the data is known by, and the member pointer says where the value goes.
// Renaming a member stops the build until its pointer is updated, but the string can stay as it
// is, which keeps data written under the old name matching.
void RegisterRecords(engine::Registry& registry) {
    // ShowWarnings is the flag that set-up checks read through Settings::Load before they log a
    // missing reference.
    registry.Record<Settings>("Settings").Field("ShowWarnings", &Settings::ShowWarnings);
    // This name includes the namespace, unlike Settings above, so data that names the type has to
    // spell out both parts.
    registry.Record<PlayerData>("Tessivar.PlayerData")
        .Field("Sounds", &PlayerData::Sounds)
        .Field("Vibration", &PlayerData::Vibration)
        .Field("ResourcesCounts", &PlayerData::ResourcesCounts)
        .Field("UnlockableItemsData", &PlayerData::UnlockableItemsData)
        .Field("UpgradableItemsData", &PlayerData::UpgradableItemsData);
    // These entries come from the framework's own helper, so a change to the item records belongs
    // there and not in this function.
    Veltrum::RegisterItemRecords(registry);
    registry.Record<ResourcesSystem::ResourceSettings>("ResourceSettings")
        .Field("Type", &ResourcesSystem::ResourceSettings::Type)
        .Field("Counter", &ResourcesSystem::ResourceSettings::Counter);
    // Putting the outer type's name in the string keeps a word as general as Resource from
    // clashing with another record.
    registry.Record<SpecialBackpack::Resource>("SpecialBackpack.Resource")
        .Field("Type", &SpecialBackpack::Resource::Type)
        .Field("Template", &SpecialBackpack::Resource::Template);
    // The type sits in the SimpleGame namespace, but its registered name leaves that out.
    registry.Record<SimpleGame::MarketItemSettings>("MarketItemSettings")
        .Field("PriceLevel", &SimpleGame::MarketItemSettings::PriceLevel)
        .Field("_prices", &SimpleGame::MarketItemSettings::_prices);
}

// UIElement comes first because both bars name it as their Base, as do Placement and the panels in
// later helpers. Moving this helper behind RegisterGround or RegisterPanels would put derived
// types ahead of their base.
void RegisterBars(engine::Registry& registry) {
    // Registered as methods, ShowElement and HideElement can be called by name from scene events.
    // The types that derive from UIElement do not list them again.
    registry.Component<UIElement>("UIElement")
        .Field("_canvasGroup", &UIElement::_canvasGroup)
        .Method("ShowElement", &UIElement::ShowElement)
        .Method("HideElement", &UIElement::HideElement);
    // SetProgress is not offered by name for this bar. ProgressBarPreview calls it from code with
    // two values, the current one and the full one.
    registry.Component<ProgressBar>("ProgressBar")
        .Base<UIElement>()
        .Field("_setImageManually", &ProgressBar::_setImageManually)
        .Field("_image", &ProgressBar::_image)
        .Field("_useText", &ProgressBar::_useText)
        .Field("_text", &ProgressBar::_text)
        .Field("_isHealthBar", &ProgressBar::_isHealthBar)
        .Field("_textFormat", &ProgressBar::_textFormat)
        .Field("_maxValue", &ProgressBar::_maxValue)
        .Field("_value", &ProgressBar::_value)
        .Field("_width", &ProgressBar::_width)
        .Method("ResetValues", &ProgressBar::ResetValues);
    // Here SetProgress is registered, and takes one number: 3 lights three icons of the row.
    registry.Component<ProgressBarWithItems>("ProgressBarWithItems")
        .Base<UIElement>()
        .Field("_items", &ProgressBarWithItems::_items)
        .Field("_unlockedItemIcon", &ProgressBarWithItems::_unlockedItemIcon)
        .Field("_lockedItemIcon", &ProgressBarWithItems::_lockedItemIcon)
        .Field("_value", &ProgressBarWithItems::_value)
        .Method("SetProgress", &ProgressBarWithItems::SetProgress)
        .Method("ResetValues", &ProgressBarWithItems::ResetValues);
}

void RegisterPurchases(engine::Registry& registry) {
    // ResourcesSystem goes through the framework's RegisterGameSystem instead of Component, but
    // the result takes Field calls in the same way. BuyableItem reaches the object through
    // ResourcesSystem::Instance, so it has no field for it below.
    Veltrum::RegisterGameSystem<ResourcesSystem>(registry, "ResourcesSystem")
        .Field("_resources", &ResourcesSystem::_resources)
        .Field("_testMode", &ResourcesSystem::_testMode)
        .Field("_testResourcesCounts", &ResourcesSystem::_testResourcesCounts);
    registry.Component<ResourceCounter>("ResourceCounter")
        .Field("_text", &ResourceCounter::_text)
        .Field("_image", &ResourceCounter::_image)
        .Field("_icon", &ResourceCounter::_icon)
        .Field("_value", &ResourceCounter::_value);
    // Button is public but not listed, because Awake looks it up and would overwrite a value set
    // from content. SetText is not listed either; BuyableItem calls it from code.
    registry.Component<ButtonBuy>("ButtonBuy")
        .Field("_text", &ButtonBuy::_text)
        .Field("_resourceIcon", &ButtonBuy::_resourceIcon)
        .Method("HideIcon", &ButtonBuy::HideIcon);
    // OnBought is a scene event registered like a field, so content can attach listeners to it.
    // TryToBuyItem is a method, so another event can start a purchase without a click on the price
    // button.
    registry.Component<BuyableItem>("BuyableItem")
        .Field("_buttonBuy", &BuyableItem::_buttonBuy)
        .Field("_price", &BuyableItem::_price)
        .Field("_paymentResource", &BuyableItem::_paymentResource)
        .Field("OnBought", &BuyableItem::OnBought)
        .Method("TryToBuyItem", &BuyableItem::TryToBuyItem);
    // Initialize is pure virtual, so no object can be a plain Initializable. The entry serves as
    // the Base of SaveSystem, UpgradableItem and UnlockableItem, and it is the type that
    // Bootstrap's two lists refer to.
    registry.Component<Initializable>("Initializable");
    // The full name with namespaces is used here, while the kit's own components go by their bare
    // class names. The sequence within a list matters: a component that relies on another's loaded
    // state has to be listed after it.
    registry.Component<Halvex::Scripts::Systems::Bootstrap>("Halvex.Scripts.Systems.Bootstrap")
        .Field("_scriptsToInitializeOnAwake",
               &Halvex::Scripts::Systems::Bootstrap::_scriptsToInitializeOnAwake)
        .Field("_scriptsToInitializeOnStart",
               &Halvex::Scripts::Systems::Bootstrap::_scriptsToInitializeOnStart);
    registry.Component<SaveSystem>("SaveSystem").Base<Initializable>();
    // Deriving from Initializable does not load anything by itself. Bootstrap calls Initialize
    // only on what its lists hold, so this item, like SaveSystem and UnlockableItem, needs an
    // entry in one of them to be loaded that way.
    registry.Component<UpgradableItem>("UpgradableItem")
        .Base<Initializable>()
        .Field("_buttonBuy", &UpgradableItem::_buttonBuy)
        .Field("_usePriceText", &UpgradableItem::_usePriceText)
        .Field("_buttonTextAfterMaxUpgrade", &UpgradableItem::_buttonTextAfterMaxUpgrade)
        .Field("_useProgressBar", &UpgradableItem::_useProgressBar)
        .Field("_progressBar", &UpgradableItem::_progressBar)
        .Field("_id", &UpgradableItem::_id)
        .Field("_maxUpgradeLevel", &UpgradableItem::_maxUpgradeLevel)
        .Field("_price", &UpgradableItem::_price)
        .Field("_paymentResource", &UpgradableItem::_paymentResource)
        .Field("_increasePriceAfterUpgrade", &UpgradableItem::_increasePriceAfterUpgrade)
        .Field("_increaseType", &UpgradableItem::_increaseType)
        .Field("_increaseValue", &UpgradableItem::_increaseValue)
        .Field("OnUpgradeItem", &UpgradableItem::OnUpgradeItem)
        .Method("TryToUpgradeItem", &UpgradableItem::TryToUpgradeItem);
    // UnlockableBox listens to OnUnlockItem from code to swap its material; as a registered field
    // the event can take listeners from content too.
    registry.Component<UnlockableItem>("UnlockableItem")
        .Base<Initializable>()
        .Field("_buttonBuy", &UnlockableItem::_buttonBuy)
        .Field("_lock", &UnlockableItem::_lock)
        .Field("_id", &UnlockableItem::_id)
        .Field("_isUnlockedByDefault", &UnlockableItem::_isUnlockedByDefault)
        .Field("_rewardsToUnlock", &UnlockableItem::_rewardsToUnlock)
        .Field("OnUnlockItem", &UnlockableItem::OnUnlockItem)
        .Method("TryToUnlockItem", &UnlockableItem::TryToUnlockItem);
}

// Placement builds on UIElement, which RegisterBars has already registered. The other three types
// name no Base, so what content can reach on them is just what is listed here.
void RegisterGround(engine::Registry& registry) {
    // OnEnterTrigger hands the entering object to its listeners, as BackpackItemsAdder::OnEnter
    // shows.
    registry.Component<Trigger>("Trigger")
        .Field("_useTagsLimit", &Trigger::_useTagsLimit)
        .Field("_allowedTags", &Trigger::_allowedTags)
        .Field("OnEnterTrigger", &Trigger::OnEnterTrigger)
        .Field("OnExitTrigger", &Trigger::OnExitTrigger);
    registry.Component<Placement>("Placement")
        .Base<UIElement>()
        .Field("_useDelay", &Placement::_useDelay)
        .Field("_delayTime", &Placement::_delayTime)
        .Field("_useProgressBar", &Placement::_useProgressBar)
        .Field("_progressBar", &Placement::_progressBar)
        .Field("_resetOnExit", &Placement::_resetOnExit)
        .Field("OnEnterPlacement", &Placement::OnEnterPlacement)
        .Field("OnExitPlacement", &Placement::OnExitPlacement);
    // The current count is not registered: code reads it with ItemsCount and changes it with
    // SetItemsCount.
    registry.Component<Backpack>("Backpack")
        .Field("_itemTemplate", &Backpack::_itemTemplate)
        .Field("_itemsOffset", &Backpack::_itemsOffset)
        .Field("_columns", &Backpack::_columns)
        .Field("_maxItemsPerColumn", &Backpack::_maxItemsPerColumn)
        .Field("_defaultItemsCount", &Backpack::_defaultItemsCount);
    registry.Component<SpecialBackpack>("SpecialBackpack")
        .Field("_resources", &SpecialBackpack::_resources)
        .Field("_spawnPoints", &SpecialBackpack::_spawnPoints);
}

// These components name no Base and offer no methods, so content can set their fields but cannot
// call them by name.
void RegisterMovement(engine::Registry& registry) {
    registry.Component<PlayerMovement>("PlayerMovement")
        .Field("_joystick", &PlayerMovement::_joystick)
        .Field("_movementType", &PlayerMovement::_movementType)
        .Field("_movementSpeed", &PlayerMovement::_movementSpeed)
        .Field("_rotationSpeed", &PlayerMovement::_rotationSpeed);
    registry.Component<PlayerAnimations>("PlayerAnimations")
        .Field("_useAnotherAnimator", &PlayerAnimations::_useAnotherAnimator)
        .Field("_animator", &PlayerAnimations::_animator);
    // Nothing compares the string with the member beside it. A pointer to the wrong member of a
    // fitting type still compiles, so take care when copying one of the six similar _follow lines.
    registry.Component<PlayerCamera>("PlayerCamera")
        .Field("Target", &PlayerCamera::Target)
        .Field("Offset", &PlayerCamera::Offset)
        .Field("_pivot", &PlayerCamera::_pivot)
        .Field("_movementSpeed", &PlayerCamera::_movementSpeed)
        .Field("_followPositionX", &PlayerCamera::_followPositionX)
        .Field("_followPositionY", &PlayerCamera::_followPositionY)
        .Field("_followPositionZ", &PlayerCamera::_followPositionZ)
        .Field("_rotationSpeed", &PlayerCamera::_rotationSpeed)
        .Field("_followRotationX", &PlayerCamera::_followRotationX)
        .Field("_followRotationY", &PlayerCamera::_followRotationY)
        .Field("_followRotationZ", &PlayerCamera::_followRotationZ);
    // Names repeat the member's spelling, including the underscore: Target has none, _player has
    // one. Content has to use the same form.
    registry.Component<PointerArrow>("PointerArrow")
        .Field("_setTargetFromInspector", &PointerArrow::_setTargetFromInspector)
        .Field("Target", &PointerArrow::Target)
        .Field("_setPlayerManually", &PointerArrow::_setPlayerManually)
        .Field("_player", &PointerArrow::_player)
        .Field("_distanceToPlayer", &PointerArrow::_distanceToPlayer)
        .Field("_reachDistance", &PointerArrow::_reachDistance)
        .Field("_positionOffset", &PointerArrow::_positionOffset)
        .Field("_eulerAnglesOffset", &PointerArrow::_eulerAnglesOffset)
        .Field("_reachAction", &PointerArrow::_reachAction)
        .Field("OnReach", &PointerArrow::OnReach);
    // _camera is public but not listed, because Awake replaces it with the main camera's transform
    // whenever there is one, and Start looks again if it is still empty.
    registry.Component<FollowCamera>("FollowCamera");
}

// SettingsPanel derives from UIElement directly and lists its own _close, while the shop and
// upgrades panels get theirs through ClosablePanel.
void RegisterPanels(engine::Registry& registry) {
    registry.Component<SettingsPanel>("SettingsPanel")
        .Base<UIElement>()
        .Field("_close", &SettingsPanel::_close)
        .Field("_sounds", &SettingsPanel::_sounds)
        .Field("_vibration", &SettingsPanel::_vibration)
        .Field("_soundsOn", &SettingsPanel::_soundsOn)
        .Field("_soundsOff", &SettingsPanel::_soundsOff)
        .Field("_vibrationOn", &SettingsPanel::_vibrationOn)
        .Field("_vibrationOff", &SettingsPanel::_vibrationOff);
    // MissingCloseMessage is pure virtual, so this type cannot be created by itself. It is
    // registered ahead of ShopPanel and UpgradesPanel, which name it as their Base and add no
    // fields.
    registry.Component<ClosablePanel>("ClosablePanel")
        .Base<UIElement>()
        .Field("_close", &ClosablePanel::_close);
    registry.Component<ShopPanel>("ShopPanel").Base<ClosablePanel>();
    registry.Component<UpgradesPanel>("UpgradesPanel").Base<ClosablePanel>();
    // _hidePanelTriggerName may be left empty, and then closing the panel plays nothing. With
    // _useButtonAnimations off, neither trigger name is used.
    registry.Component<PanelOpener>("PanelOpener")
        .Field("_panel", &PanelOpener::_panel)
        .Field("_useButtonAnimations", &PanelOpener::_useButtonAnimations)
        .Field("_showPanelTriggerName", &PanelOpener::_showPanelTriggerName)
        .Field("_hidePanelTriggerName", &PanelOpener::_hidePanelTriggerName);
    registry.Component<ButtonAnimations>("ButtonAnimations")
        .Field("_triggerName", &ButtonAnimations::_triggerName);
    // Content sets the address alone; the opener is shared by all links and is replaced from code.
    registry.Component<ButtonLink>("ButtonLink").Field("_url", &ButtonLink::_url);
}

// The using directive ends with this function, so short names such as Tree and Market do not
// spread to the other helpers.
void RegisterOrchard(engine::Registry& registry) {
    using namespace SimpleGame;
    registry.Component<Fruit>("Fruit").Field("resourceType", &Fruit::resourceType);
    registry.Component<MaterialChanger>("MaterialChanger")
        .Field("_setMeshRendererManually", &MaterialChanger::_setMeshRendererManually)
        .Field("_meshRenderer", &MaterialChanger::_meshRenderer)
        .Field("_locked", &MaterialChanger::_locked)
        .Field("_unlocked", &MaterialChanger::_unlocked);
    registry.Component<Tree>("Tree")
        .Field("_materialChangers", &Tree::_materialChangers)
        .Field("_fruitSpawnPoints", &Tree::_fruitSpawnPoints)
        .Field("_progressBar", &Tree::_progressBar)
        .Field("_fruitTemplate", &Tree::_fruitTemplate)
        .Field("GrowTime", &Tree::GrowTime);
    registry.Component<Garden>("Garden")
        .Field("_trees", &Garden::_trees)
        .Field("_growTimeUpgradableItem", &Garden::_growTimeUpgradableItem)
        .Field("_growTime", &Garden::_growTime);
    registry.Component<PriceItem>("PriceItem").Field("_price", &PriceItem::_price);
    // Apple and orange have matching sets of three entries: a price, an upgradable item and
    // settings. Another kind handled the same way would need its own three.
    registry.Component<Market>("Market")
        .Field("_placement", &Market::_placement)
        .Field("_applePrice", &Market::_applePrice)
        .Field("_orangePrice", &Market::_orangePrice)
        .Field("_appleUpgradableItem", &Market::_appleUpgradableItem)
        .Field("_orangeUpgradableItem", &Market::_orangeUpgradableItem)
        .Field("AppleSettings", &Market::AppleSettings)
        .Field("OrangeSettings", &Market::OrangeSettings);
    // Nothing is listed besides the type, so content can add the component but has no values to
    // set on it.
    registry.Component<PlayerPicker>("PlayerPicker");
}

void RegisterPreviews(engine::Registry& registry) {
    using namespace Example;
    registry.Component<BackpackItemsAdder>("BackpackItemsAdder")
        .Field("_isAdder", &BackpackItemsAdder::_isAdder)
        .Field("_itemsCount", &BackpackItemsAdder::_itemsCount);
    // There is no field for the pace, since STEP is fixed at compile time. The same goes for STEP
    // and LAST of ProgressBarWithItemsPreview, while ProgressBarPreview lets content change _speed
    // but not its starting value of 20.
    registry.Component<BackpackPreview>("BackpackPreview");
    registry.Component<ProgressBarPreview>("ProgressBarPreview").Field("_speed", &ProgressBarPreview::_speed);
    registry.Component<ProgressBarWithItemsPreview>("ProgressBarWithItemsPreview");
    // The mesh renderer is a private member that Start looks up, so it has no entry here.
    registry.Component<UnlockableBox>("UnlockableBox")
        .Field("_locked", &UnlockableBox::_locked)
        .Field("_unlocked", &UnlockableBox::_unlocked)
        .Field("_unlockableItem", &UnlockableBox::_unlockableItem);
    // SendLog takes its text as an argument, so the event that calls it has to supply one.
    registry.Component<Debuger>("Debuger").Method("SendLog", &Debuger::SendLog);
}

}  // namespace

// Run this before reading content that uses these names. Leaving out a helper leaves all of its
// names unknown, and leaving out RegisterBars also takes away the base of Placement and the
// panels.
void RegisterKitComponents(engine::Registry& registry) {
    RegisterEnums(registry);
    RegisterRecords(registry);
    RegisterBars(registry);
    RegisterPurchases(registry);
    RegisterGround(registry);
    RegisterMovement(registry);
    RegisterPanels(registry);
    RegisterOrchard(registry);
    RegisterPreviews(registry);
}

}  // namespace Tessivar
