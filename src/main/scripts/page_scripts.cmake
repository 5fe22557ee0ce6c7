# The two page scripts as the program injects them, written into the build tree:
#   ORVAK_DESKTOP_BRIDGE_JS  the desktop bridge, with the maker's domain of this build filled in
#   ORVAK_SCOPE_GUARD_JS     the scope guard, without its final line feed, so that bridge text
#                            followed by guard text is the injected text exactly
# Included by the program's build (to embed them) and by the tests that run them in Node.
if(NOT ORVAK_MAKER_DOMAIN MATCHES "^[a-z0-9]([a-z0-9.-]*[a-z0-9])?$")
  # The bridge compares it with host names as the URL parser gives them: lower case, no quotes.
  message(FATAL_ERROR "ORVAK_MAKER_DOMAIN must be a lower-case host name, not '${ORVAK_MAKER_DOMAIN}'")
endif()

set(_orvak_scripts_src ${CMAKE_CURRENT_LIST_DIR})
set(_orvak_scripts_out ${ORVAK_GENERATED_DIR}/page_scripts)

configure_file(${_orvak_scripts_src}/desktop_bridge.js ${_orvak_scripts_out}/desktop_bridge.js @ONLY)

file(READ ${_orvak_scripts_src}/scope_guard.js _orvak_guard_text)
string(REGEX REPLACE "\n+$" "" _orvak_guard_text "${_orvak_guard_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_orvak_scripts_src}/scope_guard.js)
set(_orvak_old_guard_text "")
if(EXISTS ${_orvak_scripts_out}/scope_guard.js)
  file(READ ${_orvak_scripts_out}/scope_guard.js _orvak_old_guard_text)
endif()
if(NOT _orvak_old_guard_text STREQUAL _orvak_guard_text)  # unchanged text keeps its timestamp
  file(WRITE ${_orvak_scripts_out}/scope_guard.js "${_orvak_guard_text}")
endif()

set(ORVAK_DESKTOP_BRIDGE_JS ${_orvak_scripts_out}/desktop_bridge.js)
set(ORVAK_SCOPE_GUARD_JS ${_orvak_scripts_out}/scope_guard.js)
