// The driver seat: the player sits out of sight in the hidden base vehicle, so a copy of
// the player's character, playing a driving loop, rides on the body instead. And the
// player's last mount, carried along hidden while the player drives.
#include <cstdint>

#include "behaviour/Steps.h"
#include "content/Settings.h"
#include "platform/Host.h"
#include "runtime/Routines.h"
#include "runtime/Wrappers.h"
#include "vehicle/Assembly.h"
#include "vehicle/VehicleState.h"

namespace {

constexpr const char kDriverAnimDictionary[] = "script_re@check_point@small_cart";
constexpr Hash kWarpControl = 0xCEFD9220;
constexpr int kDriverSeat = -1;

// Squared, as the warp compares squared distances. A car or bike with the horse along is
// only entered from right beside it, so that the player can still reach the horse.
constexpr float kWarpLimitGroundWithHorse = 2.0f * 2.0f;
constexpr float kWarpLimitGround = 5.0f * 5.0f;
constexpr float kWarpLimitOther = 7.0f * 7.0f;

// The seatbelt as the game's knock-off state: 1 with the seatbelt on, 2 with it off. The
// driver figure always gets 1, whatever the setting.
constexpr int kSeatbeltOn = 1;
constexpr int kSeatbeltOff = 2;

// A global of the game's scripts, given 2 each time the driver sits.
constexpr std::int32_t kSeatedGlobal = 1415412;
constexpr std::uint64_t kSeatedGlobalValue = 2;

constexpr int kRagdollBlockingFlags = 0x8040;
constexpr float kHorseSetDownDistance = 5.0f;  // behind the player, along negative y

// Set while the seat keeps the player hidden. A removal clears `driverSeated` itself, and
// when it does so while this routine waits in another step (an asset, the engine sound),
// no frame of ours sees the player get out: this is how the player is shown again then.
bool playerHidden = false;

void SetVisible(Entity entity, bool visible) {
    CallNative<Native::SET_ENTITY_VISIBLE>(entity, visible ? 1 : 0);
}

bool IsGroundType(const std::string& type) {
    return EqualsCString(type, "car") || EqualsCString(type, "bike");
}

void SeatDriver(Entity player) {
    ActiveVehicleRecord& v = ActiveVehicle;
    v.driverSeated = true;
    Hide(player);
    playerHidden = true;
    // The heading cut to whole degrees goes in the clone native's second slot, which the
    // game reads as a flag: set for any heading of a degree or more.
    const int heading = static_cast<int>(CallNative<Native::GET_ENTITY_HEADING>(player));
    const Entity clone = CallNative<Native::CLONE_PED>(player, heading, 1, 1);
    v.driverClone = clone;
    const Entity vehicle = v.vehicle;

    // No time limit: the dictionary is part of the game and always arrives.
    CallNative<Native::REQUEST_ANIM_DICT>(kDriverAnimDictionary);
    while (!CallNative<Native::HAS_ANIM_DICT_LOADED>(kDriverAnimDictionary)) {
        StepWait(0);
    }
    // The menu runs while we wait: a removal then deleted the clone and reset the record,
    // and the figure must not be dressed and seated on whatever body came after.
    if (v.vehicle != vehicle || v.driverClone != clone) {
        return;
    }

    PlayDriverAnimation(clone);
    CallNative<Native::SET_DECISION_MAKER>(clone, HashName("EMPTY"));
    AttachEntity(clone, v.bodyObject, v.cloneOffset.x, v.cloneOffset.y, v.cloneOffset.z,
                 v.cloneRotation.x, v.cloneRotation.y, v.cloneRotation.z);
    CallNative<Native::SET_PED_CAN_BE_KNOCKED_OFF_VEHICLE>(player,
                                                           seatbelt ? kSeatbeltOn : kSeatbeltOff);
    // The figure is scenery: nothing may knock it over, scare it off or hurt it.
    CallNative<Native::SET_RAGDOLL_BLOCKING_FLAGS>(clone, kRagdollBlockingFlags);
    CallNative<Native::SET_BLOCKING_OF_NON_TEMPORARY_EVENTS>(clone, 1);
    CallNative<Native::SET_PED_CAN_BE_KNOCKED_OFF_VEHICLE>(clone, kSeatbeltOn);
    CallNative<Native::SET_PED_CAN_RAGDOLL>(clone, 0);
    CallNative<Native::SET_ENTITY_COLLISION>(clone, 0, 0);
    CallNative<Native::SET_ENTITY_INVINCIBLE>(clone, 1);
    if (std::uint64_t* global = host::getGlobalPtr(kSeatedGlobal)) {
        *global = kSeatedGlobalValue;
    }
}

void UnseatDriver(Entity player) {
    ActiveVehicleRecord& v = ActiveVehicle;
    v.driverSeated = false;
    SetVisible(player, true);
    playerHidden = false;
    CallNative<Native::DELETE_PED>(&v.driverClone);
    // The game clears the handle it deletes; one it no longer knew is cleared too, so that
    // no later step acts on a handle the game may hand out again.
    v.driverClone = 0;
}

float WarpLimit() {
    if (IsGroundType(ActiveVehicle.type)) {
        return attachHorse ? kWarpLimitGroundWithHorse : kWarpLimitGround;
    }
    return kWarpLimitOther;
}

void HandleWarpKey(Entity player) {
    if (!CallNative<Native::IS_CONTROL_JUST_PRESSED>(0, kWarpControl)) {
        return;
    }
    const Vector3 at = GetEntityPosition(player, 1);
    const Vector3 to = GetEntityPosition(ActiveVehicle.vehicle, 1);
    const float dx = at.x - to.x;
    const float dy = at.y - to.y;
    const float dz = at.z - to.z;
    if (dx * dx + dy * dy + dz * dz > WarpLimit()) {
        return;
    }
    CallNative<Native::CLEAR_PED_TASKS>(player, 1, 1);
    Hide(player);
    // The next frame finds the player in the seat and seats the driver figure.
    CallNative<Native::TASK_WARP_PED_INTO_VEHICLE>(player, ActiveVehicle.vehicle, kDriverSeat);
}

}  // namespace

void UpdateDriverSeat() {
    ActiveVehicleRecord& v = ActiveVehicle;
    // Asked for only when needed: with no vehicle and no driver, the step makes no call.
    Entity player = 0;
    if (v.vehicle != 0) {
        player = PlayerPed();
        const Entity in = CallNative<Native::GET_VEHICLE_PED_IS_IN>(player, 0);
        if (in == v.vehicle && !v.driverSeated) {
            SeatDriver(player);
        } else if (in != v.vehicle && v.driverSeated) {
            // Into another vehicle counts as out of ours.
            UnseatDriver(player);
        }
        if (v.vehicle != 0) {
            HandleWarpKey(player);
        }
    }
    // The game shows the player again whenever it sees fit (on entering, after a cut), so
    // the hiding is renewed every seated frame.
    if (v.driverSeated) {
        Hide(player != 0 ? player : PlayerPed());
    } else if (playerHidden) {
        SetVisible(player != 0 ? player : PlayerPed(), true);
        playerHidden = false;
    }
}

void UpdateHorseAttach() {
    ActiveVehicleRecord& v = ActiveVehicle;
    const Entity player = PlayerPed();
    const Entity horse = CallNative<Native::GET_LAST_MOUNT>(player);
    if (!CallNative<Native::DOES_ENTITY_EXIST>(horse)) {
        return;
    }
    if (v.driverSeated && !v.horseAttached) {
        Hide(horse);
        AttachEntity(horse, v.vehicle, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        v.horseAttached = true;
    } else if (!v.driverSeated && v.horseAttached) {
        CallNative<Native::DETACH_ENTITY>(horse, 1, 1);
        const Vector3 at = GetEntityPosition(player, 1);
        SetEntityPosition(horse, at.x, at.y - kHorseSetDownDistance, at.z);
        SetVisible(horse, true);
        v.horseAttached = false;
    }
}
