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

# nlohmann-json is header-only, but its Debian package sits in the host's
# include folder, which must not be searched for a WebAssembly build (its C
# library headers would shadow the toolchain's). Stage just its headers and
# describe them with a package config of our own.
set(QUIZ_JSON_INCLUDE "/usr/include" CACHE PATH "Folder holding nlohmann/json.hpp")
set(staged ${CMAKE_BINARY_DIR}/staged)
file(MAKE_DIRECTORY ${staged}/include)
if(NOT EXISTS ${staged}/include/nlohmann)
  file(COPY ${QUIZ_JSON_INCLUDE}/nlohmann DESTINATION ${staged}/include)
endif()
file(WRITE ${staged}/nlohmann_jsonConfig.cmake
     "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
     "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
     "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
     "    INTERFACE_INCLUDE_DIRECTORIES ${staged}/include)\n"
     "endif()\n")
file(WRITE ${staged}/nlohmann_jsonConfigVersion.cmake
     "set(PACKAGE_VERSION 3)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
set(nlohmann_json_DIR ${staged} CACHE PATH "" FORCE)

# The game catches errors (content files, the save file) as exceptions;
# WebAssembly's own exception handling keeps that cheap.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The toolchain's libc++ has its coroutine support in std::experimental,
# which its clang marks deprecated; that is the only form it has.
add_compile_options(-Wno-deprecated-experimental-coroutine)
