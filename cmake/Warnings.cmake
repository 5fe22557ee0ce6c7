# Warnings are errors for our own code only; third-party headers come in as system includes.
function(orvak_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
  if(ORVAK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
