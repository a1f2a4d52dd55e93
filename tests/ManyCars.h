// A configuration of `count` cars named "Car 01", "Car 02", ... (sorted as numbered) with
// nothing but their type: a vehicle page's rows. Shared by the tests and the benchmarks.
#pragma once

#include <cstdio>
#include <string>

namespace test {

inline std::string ManyCars(int count) {
    std::string vehicles;
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Car %02d", i);
        vehicles += std::string(i > 1 ? "," : "") + "\"" + name + "\": {\"type\": \"car\"}";
    }
    return "{\"Config\": {\"AltHandling\": false, \"Vehicles\": {" + vehicles + "}}}";
}

}  // namespace test
