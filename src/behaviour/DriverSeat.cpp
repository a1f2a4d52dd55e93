// The driver seat: the player sits out of sight in the hidden base vehicle, so a copy of
// the player's character, playing a driving loop, rides on the body instead. And the
// player's last mount, carried along hidden while the player drives.
#include <cstdint>
#include <iostream>
#include <string>

#include "behaviour/Steps.h"
#include "content/Settings.h"
#include "platform/Host.h"
#include "runtime/Log.h"
#include "runtime/Routines.h"
#include "runtime/Wrappers.h"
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

// The warp key hides the player at once, and the game seats them at its next update, or
// refuses to (the player is dead or mounted, the seat taken). A player not seated within
// this much game time is shown again: the game takes a warp up within a frame or two.
constexpr std::int32_t kWarpGraceMs = 500;

void Report(const std::string& line) {
    LogLine(std::cerr, "AddonVehicles: " + line);
}

// Without its figure (a copy the game would not make, a dictionary that never came) the
// vehicle is driven with the player shown in the seat: odd to look at, but never a player
// left invisible.
void SeatWithoutFigure(const std::string& why) {
    ActiveVehicleRecord& v = ActiveVehicle;
    Report(why + "; \"" + v.name + "\" is driven without its driver figure");
    DeleteIfOurs(v, v.driverClone, true);
    v.driverFigureFailed = true;
    SetEntityVisible(PlayerPed(), true);
    playerHidden = false;
}

void SeatDriver(Entity player) {
    ActiveVehicleRecord& v = ActiveVehicle;
    v.driverSeated = true;
    v.warpPending = false;
    if (v.driverFigureFailed) {
        return;
    }
    Hide(player);
    playerHidden = true;
    // The heading cut to whole degrees goes in the clone native's second slot, which the
    // game reads as a flag: set for any heading of a degree or more.
    const int heading = static_cast<int>(CallNative<Native::GET_ENTITY_HEADING>(player));
    const Hash model = CallNative<Native::GET_ENTITY_MODEL>(player);
    const Entity clone = CallNative<Native::CLONE_PED>(player, heading, 1, 1);
    v.driverClone = clone;
    if (clone == 0) {
        SeatWithoutFigure("the game made no copy of the player");
        return;
    }
    RecordCreated(v, clone, model);
    const std::uint32_t generation = v.generation;

    CallNative<Native::REQUEST_ANIM_DICT>(kDriverAnimDictionary);
    const AssetWait loaded =
        WaitForAsset([] { return CallNative<Native::HAS_ANIM_DICT_LOADED>(kDriverAnimDictionary); },
                     [generation] { return VehicleStillStands(generation); });
    // The world moves on while we wait. The vehicle went (the menu routine removes it, the
    // copy with the rest): the figure must not be dressed and seated on whatever came after.
    if (loaded == AssetWait::NoLongerWanted) {
        return;
    }
    // Or the game took the copy away meanwhile (the look at the world forgot it): the next
    // frame makes another.
    if (v.driverClone != clone) {
        return;
    }
    if (loaded == AssetWait::TimedOut) {
        SeatWithoutFigure(std::string("animation dictionary \"") + kDriverAnimDictionary +
                          "\" did not load within " + std::to_string(kAssetWaitLimitMs) + " ms");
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
    SetEntityVisible(player, true);
    playerHidden = false;
    DeleteIfOurs(v, v.driverClone, true);
}

float WarpLimit() {
    if (KindRow(ActiveVehicle.kind).warpReach == WarpReach::Wheeled) {
        return attachHorse ? kWarpLimitGroundWithHorse : kWarpLimitGround;
    }
    return kWarpLimitOther;
}

void HandleWarpKey(Entity player) {
    ActiveVehicleRecord& v = ActiveVehicle;
    if (!CallNative<Native::IS_CONTROL_JUST_PRESSED>(0, kWarpControl)) {
        return;
    }
    const Vector3 at = GetEntityPosition(player, 1);
    const Vector3 to = GetEntityPosition(v.vehicle, 1);
    const float dx = at.x - to.x;
    const float dy = at.y - to.y;
    const float dz = at.z - to.z;
    if (dx * dx + dy * dy + dz * dz > WarpLimit()) {
        return;
    }
    CallNative<Native::CLEAR_PED_TASKS>(player, 1, 1);
    Hide(player);
    playerHidden = true;
    v.warpPending = true;
    v.warpGivenAt = GameTime();
    // The next frame finds the player in the seat and seats the driver figure.
    CallNative<Native::TASK_WARP_PED_INTO_VEHICLE>(player, v.vehicle, kDriverSeat);
}

}  // namespace

void UpdateDriverSeat() {
    ActiveVehicleRecord& v = ActiveVehicle;
    // Asked for only when needed: with no vehicle and no driver, the step makes no call.
    Entity player = 0;
    if (v.vehicle != 0) {
        player = PlayerPed();
        const Entity in = CallNative<Native::GET_VEHICLE_PED_IS_IN>(player, 0);
        // Seated without a figure the game took away: another is made.
        const bool figureLost = v.driverSeated && v.driverClone == 0 && !v.driverFigureFailed;
        if (in == v.vehicle && (!v.driverSeated || figureLost)) {
            SeatDriver(player);
        } else if (in != v.vehicle && v.driverSeated) {
            // Into another vehicle counts as out of ours.
            UnseatDriver(player);
        }
        // The warp key is the game's enter control, on the key that also gets a seated player
        // out: for a player already in the vehicle it is the game's exit, left to run.
        if (v.vehicle != 0 && in != v.vehicle) {
            HandleWarpKey(player);
        }
    }
    // A warp the game has not taken up yet keeps the player hidden for a moment; one it
    // refused shows them again.
    if (v.warpPending && !v.driverSeated) {
        if (v.vehicle != 0 &&
            GameTimeSince(v.warpGivenAt) < static_cast<std::uint32_t>(kWarpGraceMs)) {
            return;
        }
        v.warpPending = false;
        if (v.vehicle != 0) {
            Report("the game did not seat the player in \"" + v.name + "\"");
        }
    }
    // The game shows the player again whenever it sees fit (on entering, after a cut), so
    // the hiding is renewed every seated frame.
    if (v.driverSeated && !v.driverFigureFailed) {
        Hide(player != 0 ? player : PlayerPed());
    } else if (playerHidden) {
        SetEntityVisible(player != 0 ? player : PlayerPed(), true);
        playerHidden = false;
    }
}

void UpdateHorseAttach() {
    ActiveVehicleRecord& v = ActiveVehicle;
    const Entity player = PlayerPed();
    if (v.driverSeated && !v.horseAttached) {
        const Entity horse = CallNative<Native::GET_LAST_MOUNT>(player);
        if (!CallNative<Native::DOES_ENTITY_EXIST>(horse)) {
            return;
        }
        Hide(horse);
        AttachEntity(horse, v.vehicle, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        v.horseAttached = true;
        v.attachedHorse = horse;
    } else if (!v.driverSeated && v.horseAttached) {
        // The horse carried along, not whatever the player rode last since: a horse the game
        // handed them meanwhile is not ours to move, and the carried one must not stay
        // hidden on the vehicle.
        const Entity horse = v.attachedHorse;
        v.horseAttached = false;
        v.attachedHorse = 0;
        if (!CallNative<Native::DOES_ENTITY_EXIST>(horse)) {
            return;
        }
        CallNative<Native::DETACH_ENTITY>(horse, 1, 1);
        const Vector3 at = GetEntityPosition(player, 1);
        SetEntityPosition(horse, at.x, at.y - kHorseSetDownDistance, at.z);
        SetEntityVisible(horse, true);
    }
}
