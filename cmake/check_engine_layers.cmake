# Checks that engine/ keeps to the layer order written in engine/README.md.
# Run as a script: cmake -DENGINE_DIR=<engine folder> -P check_engine_layers.cmake
#
# A layer is a line "N. `folder/` - ..." in the README; the exceptions are
# lines "- `file` includes `header`". Every include "engine/<folder>/..." in
# a file of folder A must name A or a folder listed before A, or be one of
# the exceptions. Every folder of engine/ must be listed.
if(NOT ENGINE_DIR)
  message(FATAL_ERROR "set ENGINE_DIR to the engine folder")
endif()

file(STRINGS "${ENGINE_DIR}/README.md" readme)
set(layers "")
set(allowed "")
foreach(line IN LISTS readme)
  if(line MATCHES "^[0-9]+\\. `([a-z0-9_]+)/`")
    list(APPEND layers "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^- `([^`]+)` includes `([^`]+)`")
    list(APPEND allowed "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
  endif()
endforeach()
list(LENGTH layers layer_count)
if(layer_count EQUAL 0)
  message(FATAL_ERROR "${ENGINE_DIR}/README.md lists no layers (lines \"1. `folder/` - ...\")")
endif()

set(problems "")
file(GLOB folders LIST_DIRECTORIES true RELATIVE "${ENGINE_DIR}" "${ENGINE_DIR}/*")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${ENGINE_DIR}/${folder}")
    list(FIND layers "${folder}" rank)
    if(rank EQUAL -1)
      string(APPEND problems "\n  engine/${folder}/ is not in the layer list of engine/README.md")
    endif()
  endif()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${ENGINE_DIR}" "${ENGINE_DIR}/*.h" "${ENGINE_DIR}/*.hpp"
     "${ENGINE_DIR}/*.cpp" "${ENGINE_DIR}/*.cc" "${ENGINE_DIR}/*.mm")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" from "${source}")
  list(FIND layers "${from}" from_rank)
  if(from_rank EQUAL -1)
    continue()  # reported above
  endif()
  file(STRINGS "${ENGINE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"engine/")
  foreach(include IN LISTS includes)
    if(NOT include MATCHES "\"(engine/([^/\"]+)/[^\"]*)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    set(to "${CMAKE_MATCH_2}")
    list(FIND layers "${to}" to_rank)
    if(to_rank GREATER from_rank)
      list(FIND allowed "${source}|${header}" exception)
      if(exception EQUAL -1)
        math(EXPR from_number "${from_rank} + 1")
        math(EXPR to_number "${to_rank} + 1")
        string(APPEND problems "\n  engine/${source} includes ${header}: ${from}/ is layer "
               "${from_number}, ${to}/ is layer ${to_number}, higher up")
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "engine layers (order in engine/README.md):${problems}\n"
                      "Move the code to the lower layer, or pass what it needs down (as SceneHost does).")
endif()
message(STATUS "engine layers: ${layer_count} layers, every include points down")
