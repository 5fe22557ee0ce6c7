# orvak_soname(<out-var> <library file>): the SONAME the library file declares, for code that opens
# a library at its first use (dlopen) rather than linking it.
function(orvak_soname out library)
  get_filename_component(real ${library} REALPATH)
  execute_process(COMMAND objdump -p ${real} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
  string(REGEX MATCH "SONAME +([^\n ]+)" found "${headers}")
  if(failed OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "cannot read the SONAME of ${real}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
