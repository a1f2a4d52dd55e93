// The keys each vehicle type reads while it is spawned, driven and heard: the one list the
// checker walks, the JSON Schema and the authors' key table are made from. A session test
// removes each key in turn and watches the plug-in name it, so the list cannot drift from
// the readers.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "vehicle/VehicleKinds.h"

enum class KeyKind {
    Text,        // a string
    Model,       // a game model name (a string)
    Number,      // read as a 32-bit float (true and false read as 1 and 0)
    NumberRow,   // an array of numbers read by position: x, y, z, rx, ry, rz
    Point,       // {"x", "y", "z"}
    Pose,        // {"x", "y", "z", "rx", "ry", "rz"}
    PointList,   // an array of points
    PoseList,    // an array of poses
    NumberList,  // an array of numbers
    Boolean,     // true or false
};

struct KeyRow {
    const char* name;
    KeyKind kind;
    // Required: the read fails when the key is absent. Optional: absence is a choice.
    bool required;
    const char* unit;
    const char* meaning;
    // How many leading numbers a NumberRow must hold (the rest are never read).
    std::size_t rowLength = 0;
    // A member of "Config" rather than of the vehicle's entry.
    bool inConfig = false;
};

struct TypeKeys {
    const char* type;
    std::vector<KeyRow> keys;
};

inline const char* KindName(KeyKind kind) {
    switch (kind) {
        case KeyKind::Text:
            return "string";
        case KeyKind::Model:
            return "model name";
        case KeyKind::Number:
            return "number";
        case KeyKind::NumberRow:
            return "number row";
        case KeyKind::Point:
            return "offset point {x, y, z}";
        case KeyKind::Pose:
            return "offset pose {x, y, z, rx, ry, rz}";
        case KeyKind::PointList:
            return "array of offset points";
        case KeyKind::PoseList:
            return "array of offset poses";
        case KeyKind::NumberList:
            return "array of numbers";
        case KeyKind::Boolean:
            return "boolean";
    }
    return "";
}

namespace keytable {

constexpr const char kPlacement[] = "metres (x, y, z), degrees (rx, ry, rz)";
constexpr const char kMetres[] = "metres";
constexpr const char kNoUnit[] = "none";

// "which of the nine vehicle types this is: "car", ... or "tank"", from the kinds table.
inline const std::string& TypeMeaning() {
    static const std::string meaning = [] {
        constexpr const char* kCounts[] = {"no",   "one",    "two",   "three", "four",
                                           "five", "six",    "seven", "eight", "nine",
                                           "ten",  "eleven", "twelve"};
        const KnownKindRows kinds = KnownKinds();
        std::string text =
            std::string("which of the ") +
            (kinds.size() < std::size(kCounts) ? kCounts[kinds.size()]
                                               : std::to_string(kinds.size()).c_str()) +
            " vehicle types this is: ";
        for (const VehicleKindRow& row : kinds) {
            if (&row != kinds.begin()) {
                text += &row + 1 == kinds.end() ? " or " : ", ";
            }
            text += std::string("\"") + row.type + "\"";
        }
        return text;
    }();
    return meaning;
}

inline std::vector<KeyRow> EveryType() {
    return {
        {"type", KeyKind::Text, true, kNoUnit, TypeMeaning().c_str()},
        {"objectModel", KeyKind::Model, true, kNoUnit, "the body prop"},
        {"attachOffsets", KeyKind::NumberRow, true, kPlacement,
         "pose of the body on the base vehicle: x, y, z, rx, ry, rz", 6},
        {"cloneOffsets", KeyKind::Pose, true, kPlacement, "pose of the driver figure on the body"},
        {"soundType", KeyKind::Text, true, kNoUnit,
         "engine sound set, a type of the sound bank such as \"vintage\" or \"jet\"; any "
         "other plays the fallback clips"},
        {"weaponType", KeyKind::Text, false, kNoUnit,
         "weapon set: \"a10\", \"xwing\" or \"heli\" fire; absent or anything else: none"},
        {"ThirdPersonCamDistances", KeyKind::NumberList, false, kMetres,
         "third-person camera distances, stepped through in order by the camera key; absent or "
         "empty: the key leaves the distance as it is"},
    };
}

inline std::vector<KeyRow> GroundDriving() {
    return {
        {"AltHandling", KeyKind::Boolean, true, kNoUnit,
         "in \"Config\": the alternative base vehicle and handling for cars, bikes and tanks", 0,
         true},
        {"topSpeed", KeyKind::Number, true, "miles per hour",
         "speed the throttle stops pushing at"},
        {"accelMultiplier", KeyKind::Number, true, "factor",
         "how hard the throttle pushes each frame"},
    };
}

inline std::vector<KeyRow> WheelsAndSuspension() {
    return {
        {"frontWheelModel", KeyKind::Model, true, kNoUnit, "front wheel prop"},
        {"rearWheelModel", KeyKind::Model, true, kNoUnit, "rear wheel prop"},
        {"frontWheelOffsets", KeyKind::PointList, false, kMetres,
         "one front wheel per element, on the body; absent: no front wheels"},
        {"rearWheelOffsets", KeyKind::PointList, false, kMetres,
         "one rear wheel per element, on the body; absent: no rear wheels"},
        {"exhaustOffsets", KeyKind::PointList, false, kMetres,
         "one exhaust (smoke) marker per element, on the body; absent: none"},
        {"headlightOffsets", KeyKind::PoseList, false, kPlacement,
         "one headlight per element, on the body; absent: none"},
        {"brakelightOffsets", KeyKind::PoseList, false, kPlacement,
         "one brake light per element, on the body; absent: none"},
        {"frontDistanceToGrnd", KeyKind::Number, true, kMetres,
         "height the front wheels are kept at above the ground"},
        {"frontSuspensionLowerLimit", KeyKind::Number, true, kMetres,
         "lowest z offset of a front wheel on the body"},
        {"frontSuspensionUpperLimit", KeyKind::Number, true, kMetres,
         "highest z offset of a front wheel on the body"},
        {"rearDistanceToGrnd", KeyKind::Number, true, kMetres,
         "height the rear wheels are kept at above the ground"},
        {"rearSuspensionLowerLimit", KeyKind::Number, true, kMetres,
         "lowest z offset of a rear wheel on the body"},
        {"rearSuspensionUpperLimit", KeyKind::Number, true, kMetres,
         "highest z offset of a rear wheel on the body"},
    };
}

inline std::vector<KeyRow> Join(std::vector<KeyRow> rows, const std::vector<KeyRow>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// The keys of a type's own parts, beyond those its kind's handling and wheels read.
inline std::vector<KeyRow> PartKeys(VehicleKind kind) {
    switch (kind) {
        case VehicleKind::Plane:
            return {
                {"propellerModel", KeyKind::Model, true, kNoUnit, "propeller prop"},
                {"propellerOffsets", KeyKind::Pose, true, kPlacement,
                 "pose of the propeller on the base vehicle"},
            };
        case VehicleKind::Heli:
            return {
                {"topbladeModel", KeyKind::Model, true, kNoUnit, "main rotor prop"},
                {"topbladeOffsets", KeyKind::Pose, true, kPlacement,
                 "pose of the main rotor on the base vehicle"},
                {"rearbladeModel", KeyKind::Model, true, kNoUnit, "tail rotor prop"},
                {"rearbladeOffsets", KeyKind::Pose, true, kPlacement,
                 "pose of the tail rotor on the base vehicle"},
            };
        case VehicleKind::Cargobob:
            return {
                {"doorModel", KeyKind::Model, true, kNoUnit, "rear door (ramp) prop"},
                {"doorattachOffsets", KeyKind::NumberRow, true, kPlacement,
                 "pose of the door on the base vehicle: x, y, z, rx, ry, rz", 6},
                {"bladeModel", KeyKind::Model, true, kNoUnit, "rotor prop, used for both rotors"},
                {"frontbladeOffsets", KeyKind::Point, true, kMetres,
                 "position of the front rotor on the base vehicle"},
                {"rearbladeOffsets", KeyKind::Point, true, kMetres,
                 "position of the rear rotor on the base vehicle"},
            };
        case VehicleKind::Osprey:
            return {
                {"bladeModel", KeyKind::Model, true, kNoUnit, "rotor prop, used for both rotors"},
                {"doorModel", KeyKind::Model, true, kNoUnit, "rear ramp prop"},
                {"leftthrusterModel", KeyKind::Model, true, kNoUnit, "left thruster prop"},
                {"rightthrusterModel", KeyKind::Model, true, kNoUnit, "right thruster prop"},
                {"leftbladeOffsets", KeyKind::Point, true, kMetres,
                 "position of the left rotor on the left thruster"},
                {"rightbladeOffsets", KeyKind::Point, true, kMetres,
                 "position of the right rotor on the right thruster"},
                {"doorattachOffsets", KeyKind::NumberRow, true, kMetres,
                 "position of the ramp on the base vehicle: x, y, z", 3},
                {"leftthrusterattachOffsets", KeyKind::Point, true, kMetres,
                 "position of the left thruster on the base vehicle"},
                {"rightthrusterattachOffsets", KeyKind::Point, true, kMetres,
                 "position of the right thruster on the base vehicle"},
            };
        case VehicleKind::Tank:
            return {
                {"tanktopModel", KeyKind::Model, true, kNoUnit, "turret prop"},
                {"tanktopOffsets", KeyKind::Pose, true, kPlacement,
                 "pose of the turret on the base vehicle"},
            };
        default:
            return {};
    }
}

// A type reads the keys every type reads, then those of driving on the ground if its kind is
// driven so, of wheels if it has them, and of its own parts.
inline std::vector<TypeKeys> MakeTable() {
    std::vector<TypeKeys> table;
    for (const VehicleKindRow& row : KnownKinds()) {
        std::vector<KeyRow> keys = EveryType();
        if (row.handling == Handling::Ground) {
            keys = Join(keys, GroundDriving());
        }
        if (row.wheels) {
            keys = Join(keys, WheelsAndSuspension());
        }
        table.push_back({row.type, Join(keys, PartKeys(row.kind))});
    }
    return table;
}

}  // namespace keytable

// Every type with its keys, in the order of the kinds table (KnownKinds).
inline const std::vector<TypeKeys>& VehicleKeyTable() {
    static const std::vector<TypeKeys> table = keytable::MakeTable();
    return table;
}

// The keys of `type`, or null when it is none of the nine.
inline const TypeKeys* KeysOfType(const std::string& type) {
    for (const TypeKeys& entry : VehicleKeyTable()) {
        if (type == entry.type) {
            return &entry;
        }
    }
    return nullptr;
}
