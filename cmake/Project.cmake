# Shared helpers: every folder of engine/ and game/ is one library target, every
# folder of tests/ one test program.

function(quiz_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                           -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
                                           -Woverloaded-virtual)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 at -O3 reports std::string appends inside libstdc++ as
    # overlapping copies (GCC bug 105329): a false positive, not our code.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(QUIZ_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# quiz_library(<name> DIR <folder> [DEPS <targets...>])
# Globs the folder's sources so that adding a file needs no CMake change.
function(quiz_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    quiz_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# quiz_test(<name> DIR <folder> DEPS <targets...>)
function(quiz_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  quiz_warnings(${name})
  # Each test is labelled with its program, so `ctest -L test_audio` (and the
  # tsan preset) can pick whole programs.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QUIZ_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS ${name})
endfunction()
