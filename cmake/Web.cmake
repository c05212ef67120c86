# The WebAssembly build (configured with emcmake). Only the engine, the game,
# its content and scenes and the web front end build; tests, benchmarks and
# the desktop programs stay native.
if(NOT EMSCRIPTEN)
  return()
endif()

set(QUIZ_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(QUIZ_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(QUIZ_BUILD_WINDOW OFF CACHE BOOL "" FORCE)
set(QUIZ_BUILD_FUZZ OFF CACHE BOOL "" FORCE)

# The header-only libraries (RapidJSON, fast_float, {fmt}) come from
# Debian packages in the host's include folder, which must not be searched
# for a WebAssembly build (its C library headers would shadow the
# toolchain's). Stage just their headers, each described by a package config
# of our own with the target name the native build's package gives.
set(QUIZ_HOST_INCLUDE "/usr/include" CACHE PATH "Folder holding the header-only libraries")
set(staged ${CMAKE_BINARY_DIR}/staged)
file(MAKE_DIRECTORY ${staged}/include)
function(quiz_stage_headers package target folder)
  if(NOT EXISTS ${staged}/include/${folder})
    file(COPY ${QUIZ_HOST_INCLUDE}/${folder} DESTINATION ${staged}/include)
  endif()
  file(WRITE ${staged}/${package}/${package}Config.cmake
       "if(NOT TARGET ${target})\n"
       "  add_library(${target} INTERFACE IMPORTED)\n"
       "  set_target_properties(${target} PROPERTIES\n"
       "    INTERFACE_INCLUDE_DIRECTORIES ${staged}/include\n"
       "    INTERFACE_COMPILE_DEFINITIONS \"${ARGN}\")\n"
       "endif()\n")
  file(WRITE ${staged}/${package}/${package}ConfigVersion.cmake
       "set(PACKAGE_VERSION 99)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
  set(${package}_DIR ${staged}/${package} CACHE PATH "" FORCE)
endfunction()
quiz_stage_headers(RapidJSON RapidJSON::RapidJSON rapidjson RAPIDJSON_HAS_STDSTRING=1)
quiz_stage_headers(FastFloat FastFloat::fast_float fast_float)
quiz_stage_headers(fmt fmt::fmt-header-only fmt FMT_HEADER_ONLY=1)

# The game catches errors (content files, the save file) as exceptions;
# WebAssembly's own exception handling keeps that cheap.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The toolchain's libc++ has its coroutine support in std::experimental,
# which its clang marks deprecated; that is the only form it has.
add_compile_options(-Wno-deprecated-experimental-coroutine)
