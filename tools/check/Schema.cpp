// The JSON Schema and the authors' key table, both made from the key table.
#include <algorithm>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Checker.h"
#include "config/KeyTable.h"

namespace {

using nlohmann::ordered_json;

ordered_json KindSchema(const KeyRow& row) {
    const ordered_json number = {{"$ref", "#/$defs/number"}};
    switch (row.kind) {
        case KeyKind::Text:
            return {{"type", "string"}};
        case KeyKind::Model:
            return {{"$ref", "#/$defs/model"}};
        case KeyKind::Number:
            return number;
        case KeyKind::NumberRow:
            return {{"type", "array"},
                    {"prefixItems", ordered_json::array()},
                    {"minItems", row.rowLength}};
        case KeyKind::Point:
            return {{"$ref", "#/$defs/point"}};
        case KeyKind::Pose:
            return {{"$ref", "#/$defs/pose"}};
        case KeyKind::PointList:
            return {{"type", "array"}, {"items", {{"$ref", "#/$defs/point"}}}};
        case KeyKind::PoseList:
            return {{"type", "array"}, {"items", {{"$ref", "#/$defs/pose"}}}};
        case KeyKind::NumberList:
            return {{"type", "array"}, {"items", number}};
        case KeyKind::Boolean:
            return {{"type", "boolean"}};
    }
    return {};
}

ordered_json KeySchema(const KeyRow& row) {
    ordered_json schema = KindSchema(row);
    if (row.kind == KeyKind::NumberRow) {
        for (std::size_t i = 0; i < row.rowLength; ++i) {
            schema["prefixItems"].push_back({{"$ref", "#/$defs/number"}});
        }
    }
    std::string description = row.meaning;
    description += ". Unit: ";
    description += row.unit;
    description += row.required ? ". Required." : ". Optional.";
    schema["description"] = description;
    return schema;
}

ordered_json Offset(std::initializer_list<const char*> members, const char* description) {
    ordered_json schema = {{"type", "object"}, {"description", description}};
    schema["required"] = ordered_json::array();
    for (const char* member : members) {
        schema["required"].push_back(member);
        schema["properties"][member] = {{"$ref", "#/$defs/number"}};
    }
    return schema;
}

}  // namespace

std::string VehicleConfigSchema() {
    ordered_json schema;
    schema["$schema"] = "https://json-schema.org/draft/2020-12/schema";
    schema["$id"] = "vehicleconfig.schema.json";
    schema["title"] = "vehicleconfig.json";
    schema["description"] =
        "The add-on vehicles: \"Config\" -> \"Vehicles\" -> name -> entry. Made by "
        "addon-check --schema from the checker's key table; do not edit by hand.";
    schema["type"] = "object";
    schema["required"] = ordered_json::array({"Config"});

    ordered_json& defs = schema["$defs"];
    defs["number"] = {
        {"description", "A number, read as a 32-bit float; true and false read as 1 and 0."},
        {"anyOf",
         {{{"type", "number"},
           {"minimum", std::numeric_limits<float>::lowest()},
           {"maximum", std::numeric_limits<float>::max()}},
          {{"type", "boolean"}}}}};
    defs["model"] = {{"type", "string"}, {"description", "A game model name."}};
    defs["point"] = Offset({"x", "y", "z"}, "An offset point in metres.");
    defs["pose"] = Offset({"x", "y", "z", "rx", "ry", "rz"},
                          "An offset pose: x, y, z in metres, rx, ry, rz in degrees.");

    ordered_json types = ordered_json::array();
    std::vector<std::string> ground;
    for (const TypeKeys& type : VehicleKeyTable()) {
        types.push_back(type.type);
    }
    ordered_json& vehicle = defs["vehicle"];
    vehicle = {{"type", "object"}, {"required", ordered_json::array({"type"})}};
    vehicle["properties"]["type"] = {{"enum", types}};
    vehicle["allOf"] = ordered_json::array();
    for (const TypeKeys& type : VehicleKeyTable()) {
        ordered_json then = {{"required", ordered_json::array()}};
        then["properties"] = ordered_json::object();
        for (const KeyRow& row : type.keys) {
            if (row.inConfig) {
                if (std::find(ground.begin(), ground.end(), type.type) == ground.end()) {
                    ground.push_back(type.type);
                }
                continue;
            }
            if (row.required) {
                then["required"].push_back(row.name);
            }
            then["properties"][row.name] = KeySchema(row);
        }
        vehicle["allOf"].push_back({{"if",
                                     {{"properties", {{"type", {{"const", type.type}}}}},
                                      {"required", ordered_json::array({"type"})}}},
                                    {"then", then}});
    }

    ordered_json& config = schema["properties"]["Config"];
    config = {{"type", "object"}, {"properties", ordered_json::object()}};
    for (const TypeKeys& type : VehicleKeyTable()) {
        for (const KeyRow& row : type.keys) {
            if (row.inConfig) {
                config["properties"][row.name] = KeySchema(row);
            }
        }
    }
    config["properties"]["Vehicles"] = {
        {"type", "object"},
        {"description", "One member per vehicle: its name (as the menu shows it) and its entry."},
        {"additionalProperties", {{"$ref", "#/$defs/vehicle"}}}};
    // As soon as one vehicle drives on the ground, "AltHandling" is read.
    // "Some vehicle is a ground type" is "not every vehicle is something else".
    ordered_json groundVehicle = {{"required", ordered_json::array({"type"})}};
    groundVehicle["properties"]["type"]["enum"] = ground;
    ordered_json drivesOnGround = {{"required", ordered_json::array({"Vehicles"})}};
    drivesOnGround["properties"]["Vehicles"]["not"]["additionalProperties"]["not"] = groundVehicle;
    config["if"] = drivesOnGround;
    ordered_json required = ordered_json::array();
    for (const TypeKeys& type : VehicleKeyTable()) {
        for (const KeyRow& row : type.keys) {
            if (row.inConfig &&
                std::find(required.begin(), required.end(), row.name) == required.end()) {
                required.push_back(row.name);
            }
        }
    }
    config["then"] = {{"required", required}};
    return schema.dump(2) + "\n";
}

std::string KeysMarkdown() {
    std::ostringstream out;
    for (const TypeKeys& type : VehicleKeyTable()) {
        out << "### " << type.type << "\n\n";
        out << "| Key | Kind | Unit | Required | Meaning |\n";
        out << "|---|---|---|---|---|\n";
        for (const KeyRow& row : type.keys) {
            std::string kind = KindName(row.kind);
            if (row.kind == KeyKind::NumberRow) {
                kind += " of " + std::to_string(row.rowLength);
            }
            std::string name = std::string("`") + row.name + "`";
            if (row.inConfig) {
                name = "`Config` → " + name;
            }
            out << "| " << name << " | " << kind << " | " << row.unit << " | "
                << (row.required ? "yes" : "no") << " | " << row.meaning << " |\n";
        }
        out << "\n";
    }
    return out.str();
}
