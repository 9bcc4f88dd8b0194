# Adds every sub-folder of DIR that has a CMakeLists.txt, in name order.
function(lq_add_children dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# A program of the program folder (build/app).
function(lq_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LQ_APP_DIR})
endfunction()

# What every test of the sanitizer build runs with (programs a test starts inherit it): every
# report is fatal, and only leaks that lie outside our code are suppressed (tests/sanitize/).
set(LQ_SANITIZE_ENV)
if(LQ_SANITIZE)
  set(supp ${PROJECT_SOURCE_DIR}/tests/sanitize)
  set(LQ_SANITIZE_ENV
    "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${supp}/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

# lq_add_qtest(NAME <ctest name> SOURCES ... [LIBS ...] [XVFB] [PULSE] [ENV k=v ...] [TIMEOUT s])
# One QtTest executable registered in ctest. Tests run on the offscreen platform with the null
# audio sink at 50x real time unless they say otherwise; XVFB runs them under a private X server
# on the xcb platform; PULSE gives them the private PulseAudio server of the test set-up.
function(lq_add_qtest)
  cmake_parse_arguments(A "XVFB;PULSE" "NAME;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE Qt6::Test ${A_LIBS})
  target_compile_definitions(${A_NAME} PRIVATE
    LQ_SOURCE_DIR="${PROJECT_SOURCE_DIR}" LQ_APP_DIR="${LQ_APP_DIR}")
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LQ_TEST_BIN_DIR})
  if(A_XVFB)
    add_test(NAME ${A_NAME} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh
             env QT_QPA_PLATFORM=xcb $<TARGET_FILE:${A_NAME}>)
    set(env "LOQUAVERSE_AUDIO=null:50")
  else()
    add_test(NAME ${A_NAME} COMMAND ${A_NAME})
    set(env "QT_QPA_PLATFORM=offscreen" "LOQUAVERSE_AUDIO=null:50")
  endif()
  list(APPEND env ${A_ENV} ${LQ_SANITIZE_ENV})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  if(LQ_SANITIZE)
    # A hang guard, not a speed target: sanitized programs run several times slower, and the
    # real-window suites start many of them side by side on a loaded machine.
    math(EXPR A_TIMEOUT "${A_TIMEOUT} * 3")
  endif()
  set_tests_properties(${A_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${A_TIMEOUT})
  if(LQ_SANITIZE)
    # Also a report of a program the test started whose status the test does not look at.
    set_tests_properties(${A_NAME} PROPERTIES FAIL_REGULAR_EXPRESSION
      "SUMMARY: [A-Za-z]+Sanitizer;:[0-9]+:[0-9]+: runtime error: ")
  endif()
  if(A_PULSE)
    lq_pulse_fixture()
    set_property(TEST ${A_NAME} APPEND PROPERTY ENVIRONMENT
      "PULSE_SERVER=unix:${LQ_PULSE_RUNTIME}/pulse/native" "XDG_RUNTIME_DIR=${LQ_PULSE_RUNTIME}")
    set_property(TEST ${A_NAME} APPEND PROPERTY FIXTURES_REQUIRED pulse)
    set_property(TEST ${A_NAME} APPEND PROPERTY RESOURCE_LOCK pulse)
  endif()
endfunction()

# The private PulseAudio server with a null output that PULSE tests play to.
set(LQ_PULSE_RUNTIME ${CMAKE_BINARY_DIR}/pulse-runtime)
function(lq_pulse_fixture)
  get_property(done GLOBAL PROPERTY LQ_PULSE_FIXTURE_DONE)
  if(done)
    return()
  endif()
  set_property(GLOBAL PROPERTY LQ_PULSE_FIXTURE_DONE TRUE)
  add_test(NAME pulse_start COMMAND ${PROJECT_SOURCE_DIR}/scripts/pulse-null.sh start ${LQ_PULSE_RUNTIME})
  add_test(NAME pulse_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/pulse-null.sh stop ${LQ_PULSE_RUNTIME})
  set_tests_properties(pulse_start PROPERTIES FIXTURES_SETUP pulse)
  set_tests_properties(pulse_stop PROPERTIES FIXTURES_CLEANUP pulse)
endfunction()
