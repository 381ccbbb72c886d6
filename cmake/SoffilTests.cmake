include(GoogleTest)

# What the program keeps for the user's session the tests keep in a session
# folder of their own, made as a login makes it (the user's alone, 0700) by
# the test soffil_session before any test that needs it, never in the real
# user's: a test that needs it has the properties
# SOFFIL_TEST_SESSION_PROPERTIES. (The settings saves' turns, which the
# program takes from the user's account whatever XDG_RUNTIME_DIR names, lie
# in a folder of each test process's own: soffil_test_turns.)
set(SOFFIL_TEST_SESSION "${CMAKE_BINARY_DIR}/test-tmp/session")
set(SOFFIL_TEST_SESSION_PROPERTIES
  ENVIRONMENT_MODIFICATION "XDG_RUNTIME_DIR=set:${SOFFIL_TEST_SESSION}" FIXTURES_REQUIRED soffil_session)

# Whether what the libraries named link, one through another, takes in the
# program's core (soffil_core): a test that links it saves settings.
function(soffil_links_core out)
  set(found FALSE)
  set(seen "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib STREQUAL "soffil_core")
      set(found TRUE)
      break()
    endif()
    if(NOT TARGET "${lib}" OR lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(libs ${lib} INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND todo ${libs})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# soffil_test_turns(<target>): the saves of a test program that links the
# core take their turns in a folder of the process's own under test-tmp, not
# in the account of whoever runs the tests (tests/support/PostoDeiTurni.cpp).
function(soffil_test_turns name)
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/PostoDeiTurni.cpp)
endfunction()

# soffil_gtest(<name> [WIDGETS] SOURCES ... LIBS ... [DEPENDS ...]): one
# GoogleTest executable whose cases CTest lists one by one; WIDGETS labels them
# "widgets": they run in the plain build only, so the sanitizer builds leave
# them out. DEPENDS names what must be built before it runs (the library, the
# program). Tests know where the built program folder (with the demo archive)
# and the library lie.
#
# The executable is also one test of its own, <name>, that runs every case in
# one process, as a developer runs it: a case that leaves its process in a
# state another case trips over fails there. It has the label "whole" and
# runs only with `ctest -C Whole` (it shares its cases' files, so it must not
# run beside them): `ctest -C Whole -L whole`.
function(soffil_gtest name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  if(ARG_WIDGETS AND SANITIZE)
    return()
  endif()
  set(labels plain)
  if(ARG_WIDGETS)
    set(labels widgets)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  soffil_links_core(core ${ARG_LIBS})
  if(core)
    soffil_test_turns(${name})
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support ${PROJECT_SOURCE_DIR}/library/include)
  target_compile_definitions(${name} PRIVATE
    SOFFIL_BIN_DIR="${SOFFIL_BIN_DIR}"
    SOFFIL_TEST_TMP="${CMAKE_BINARY_DIR}/test-tmp")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(SANITIZE AND NOT SANITIZE STREQUAL "thread")
    # The assertion macros bind references to fields of the packed records;
    # alignment stays checked in the code under test.
    target_compile_options(${name} PRIVATE -fno-sanitize=alignment)
  endif()
  add_dependencies(${name} demo_archive ${ARG_DEPENDS})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${SOFFIL_TEST_SESSION_PROPERTIES} LABELS ${labels} TIMEOUT 300
    DISCOVERY_TIMEOUT 60)
  add_test(NAME ${name} COMMAND ${name} CONFIGURATIONS Whole WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${SOFFIL_TEST_SESSION_PROPERTIES} LABELS "whole;${labels}" TIMEOUT 300)
endfunction()
