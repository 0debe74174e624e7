# The libraries of the browser build, built for WebAssembly by scripts/web.sh from Debian's
# source packages into PIMBROOK_WEB_PREFIX. They stand under the names the desktop build gets
# from pkg-config, so the layers link the same way.
set(PIMBROOK_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed the WebAssembly libraries")
if(NOT PIMBROOK_WEB_PREFIX)
  message(FATAL_ERROR "the browser build is made by scripts/web.sh (PIMBROOK_WEB_PREFIX is not set)")
endif()
set(_web_inc ${PIMBROOK_WEB_PREFIX}/include)
set(_web_lib ${PIMBROOK_WEB_PREFIX}/lib)
function(pimbrook_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_web_inc};${_web_inc}/SDL2"
                                           INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
pimbrook_web_library(PkgConfig::SDL2 ${_web_lib}/libSDL2.a)
pimbrook_web_library(PkgConfig::SDL2_MIXER ${_web_lib}/libSDL2_mixer.a ${_web_lib}/libSDL2.a)
pimbrook_web_library(PkgConfig::SDL2_TTF ${_web_lib}/libSDL2_ttf.a ${_web_lib}/libfreetype.a ${_web_lib}/libSDL2.a)
pimbrook_web_library(ZLIB::ZLIB ${_web_lib}/libz.a)
pimbrook_web_library(PkgConfig::LIBARCHIVE ${_web_lib}/libarchive.a ${_web_lib}/libz.a)
# C++ exceptions carry the game's platform errors up to their one handler, as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
