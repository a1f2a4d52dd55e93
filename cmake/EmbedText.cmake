# addon_embed_text(FILE HEADER NAME): writes HEADER, a C++ header holding FILE's text as the
# string NAME, when its content changes; configuring runs again when FILE changes. The stand-in
# reads its data files (the texture looks) from the build, so a program needs no file beside
# it, the browser's module included.
function(addon_embed_text file header name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} text)
  get_filename_component(shown ${file} NAME)
  file(CONFIGURE OUTPUT ${header} CONTENT [==[
// Written by CMake from @shown@ (cmake/EmbedText.cmake): edit that file.
#pragma once

namespace standin {

inline constexpr const char @name@[] = R"embedded(@text@)embedded";

}  // namespace standin
]==] @ONLY)
endfunction()
