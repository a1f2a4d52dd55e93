# addon_role_table(JSON HEADER): writes HEADER, the C++ table of the entity roles that JSON
# (standin/script/roles.json) lists, when its content changes; configuring runs again when
# JSON changes. A role is Role::Name in C++ (its name with a capital), so a role renamed or
# dropped in the list fails to compile wherever the stand-in names it.
function(addon_role_table json header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json})
  file(READ ${json} text)
  string(JSON count LENGTH "${text}" roles)
  math(EXPR last "${count} - 1")
  set(enumerators "")
  set(rows "")
  foreach(index RANGE ${last})
    string(JSON name GET "${text}" roles ${index} role)
    if(NOT name MATCHES "^[a-z]+$")
      message(FATAL_ERROR "${json}: role ${index}: \"${name}\" is not one lower-case word")
    endif()
    string(SUBSTRING ${name} 0 1 first)
    string(SUBSTRING ${name} 1 -1 others)
    string(TOUPPER ${first} first)
    set(enumerator "${first}${others}")
    string(JSON colour GET "${text}" roles ${index} picture)
    set(keys "")
    string(JSON key_count ERROR_VARIABLE no_keys LENGTH "${text}" roles ${index} offsetKeys)
    if(NOT no_keys AND key_count GREATER 0)
      if(key_count GREATER 3)
        message(FATAL_ERROR "${json}: role ${name}: at most 3 offsetKeys words")
      endif()
      math(EXPR last_key "${key_count} - 1")
      foreach(key_index RANGE ${last_key})
        string(JSON key GET "${text}" roles ${index} offsetKeys ${key_index})
        string(APPEND keys "\"${key}\", ")
      endforeach()
    endif()
    # The 3D viewer's shape for the role, its size numbers and the axis it turns about or lies
    # along, which the vehicle pictures draw parts at.
    string(JSON shape GET "${text}" roles ${index} viewer shape)
    string(JSON size_count LENGTH "${text}" roles ${index} viewer size)
    if(size_count LESS 1 OR size_count GREATER 3)
      message(FATAL_ERROR "${json}: role ${name}: the viewer's size has 1 to 3 numbers")
    endif()
    math(EXPR last_size "${size_count} - 1")
    set(size "")
    foreach(size_index RANGE ${last_size})
      string(JSON number GET "${text}" roles ${index} viewer size ${size_index})
      string(APPEND size "${number}, ")
    endforeach()
    string(JSON axis ERROR_VARIABLE no_spin GET "${text}" roles ${index} viewer spin)
    if(no_spin)
      string(JSON axis ERROR_VARIABLE no_axis GET "${text}" roles ${index} viewer axis)
      if(no_axis)
        set(axis z)
      endif()
    endif()
    string(APPEND enumerators "    ${enumerator},\n")
    string(APPEND rows "    {Role::${enumerator}, \"${name}\", \"${colour}\", {${keys}nullptr}, \"${shape}\", {${size}}, '${axis}'},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${header} CONTENT [==[
// Written by CMake from standin/script/roles.json (cmake/RoleTable.cmake): edit that list.
#pragma once

namespace standin {

enum class Role {
@enumerators@};

struct RoleRow {
    Role role;
    const char* name;
    const char* pictureColour;  // in the vehicle pictures
    // The words of an entry's offsets keys that place parts of this role, null-ended.
    const char* offsetKeys[4];
    // As the 3D viewer draws it: its shape ("box", "wheel", "blades", ...), the shape's size
    // numbers (the rest 0), and the axis a wheel or blades turn about or a cylinder lies along.
    const char* viewerShape;
    double viewerSize[3];
    char viewerAxis;
};

// In the list's order.
inline constexpr RoleRow kRoleTable[] = {
@rows@};

}  // namespace standin
]==] @ONLY)
endfunction()
