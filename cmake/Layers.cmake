# One static library per layer, its sources found under src/<layer>/.
function(qel_add_layer name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  if(srcs)
    add_library(qel_${name} STATIC ${srcs})
    set(scope PUBLIC)
  else()
    # A layer without code yet still carries its dependencies.
    add_library(qel_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  set_property(GLOBAL PROPERTY qel_${name}_scope ${scope})
  target_include_directories(qel_${name} ${scope} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(qel_${name} ${scope} ${ARG_LIBS})
endfunction()

# Adds link libraries, include directories or definitions to a layer whatever its kind.
function(qel_layer_link name)
  cmake_parse_arguments(ARG "" "" "LIBS;SYSTEM_INCLUDES;DEFINITIONS" ${ARGN})
  get_property(scope GLOBAL PROPERTY qel_${name}_scope)
  if(ARG_LIBS)
    target_link_libraries(qel_${name} ${scope} ${ARG_LIBS})
  endif()
  if(ARG_SYSTEM_INCLUDES)
    target_include_directories(qel_${name} SYSTEM ${scope} ${ARG_SYSTEM_INCLUDES})
  endif()
  if(ARG_DEFINITIONS)
    target_compile_definitions(qel_${name} ${scope} ${ARG_DEFINITIONS})
  endif()
endfunction()

# One GoogleTest binary per layer, its sources under tests/<layer>/; where the tree only
# compiles the tests (QEL_COMPILE_TESTS), an object library of the same name instead.
function(qel_add_layer_tests name)
  cmake_parse_arguments(ARG "" "" "LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  if(QEL_BUILD_TESTS)
    add_executable(${name}_tests ${srcs})
  else()
    add_library(${name}_tests OBJECT ${srcs})
  endif()
  target_link_libraries(${name}_tests PRIVATE qel_${name} qel_testsupport GTest::gtest GTest::gmock)
  # Tests find shipped data (data/) in the source tree.
  target_compile_definitions(${name}_tests PRIVATE QEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(NOT QEL_BUILD_TESTS)
    set_property(GLOBAL APPEND PROPERTY qel_test_objects ${name}_tests)
    return()
  endif()
  set(labels ${name} ${ARG_LABELS})
  gtest_discover_tests(${name}_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" TIMEOUT 600)
endfunction()
