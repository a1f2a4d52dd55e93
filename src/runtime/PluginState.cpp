#include "runtime/PluginState.h"

#include "config/VehicleConfig.h"
#include "menu/MenuController.h"
#include "runtime/Routines.h"

PluginState::PluginState() = default;
PluginState::~PluginState() = default;
PluginState& PluginState::operator=(PluginState&&) noexcept = default;

namespace {

// Made as the library loads, before any routine runs. The names below are bound to its members
// before that (binding needs only its address), and no initialiser of the plug-in reads them.
PluginState state;

}  // namespace

PluginState& Plugin() {
    return state;
}

void ResetPluginState() {
    // Assigned, not rebuilt: every name below (and every pointer a test kept) goes on naming
    // the same member, now as a fresh load has it.
    state = PluginState();
}

// The names the code uses, each bound once to its member.
nlohmann::json& VehicleConfig = state.config;
bool& spawnInVehicle = state.settings.spawnInVehicle;
bool& seatbelt = state.settings.seatbelt;
bool& attachHorse = state.settings.attachHorse;
bool& playSounds = state.settings.playSounds;
bool& displayUI = state.settings.displayUI;
bool& hoverCar = state.settings.hoverCar;
std::unique_ptr<MenuController>& menuController = state.menu;
ActiveVehicleRecord& ActiveVehicle = state.vehicle;
VehicleManager& vehicleManager = state.manager;
float& turretYaw = state.steps.turretYaw;
bool& cannonLatch = state.steps.cannonLatch;
bool& weaponLatch = state.steps.weaponLatch;
float& propellerAngle = state.steps.propellerAngle;
float& wheelSpin = state.steps.wheelSpin;
float& steerAngle = state.steps.steerAngle;
bool& playerHidden = state.steps.playerHidden;
EngineSoundState& EngineSound = state.sound;
float& revOffset = state.sound.revOffset;
float& screenWidth = state.screen.width;
float& screenHeight = state.screen.height;
float& rowHeight = state.screen.rowHeight;
std::int32_t& gameWindowWidth = state.screen.gameWindowWidth;
std::array<KeyRecord, kKeyCount>& KeyboardState = state.keyboard;
