# orvak_add_test(NAME <name> LABEL <unit|integration|e2e> COMMAND <cmd...> [TIMEOUT <s>]
#                [ENVIRONMENT <k=v>...] [STARTS_GTK])
# Every test is its own CTest entry with a label (the layer) and a timeout.
# STARTS_GTK: the test starts GTK or WebKit (a test run on tests/support/shell/with-display
# always does). Their libraries keep allocations to the end of the process that LeakSanitizer
# would report as leaks, so leaks are not checked in such a test; everywhere else they are.
function(orvak_add_test)
  cmake_parse_arguments(T "STARTS_GTK" "NAME;LABEL;TIMEOUT" "COMMAND;ENVIRONMENT" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_COMMAND})
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT})
  if(T_ENVIRONMENT)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  list(GET T_COMMAND 0 program)
  if(T_STARTS_GTK OR program STREQUAL "${PROJECT_SOURCE_DIR}/tests/support/shell/with-display")
    # The last value of a sanitizer option wins.
    set_tests_properties(${T_NAME} PROPERTIES
      ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
  endif()
endfunction()

# orvak_add_fuzzer(<name> SOURCES <files...> LIBS <targets...>): a libFuzzer target, built only with ORVAK_FUZZ.
function(orvak_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ORVAK_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  add_dependencies(fuzzers ${name})
endfunction()
