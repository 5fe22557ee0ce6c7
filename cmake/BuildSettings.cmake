# Build settings: fixed when the program is built, never read from a file at run time.
set(ORVAK_PLATFORM_HOST "app.orvak.io" CACHE STRING "host of the platform's application and sign-in service")
set(ORVAK_MAKER_DOMAIN "orvak.io" CACHE STRING "the maker's domain; its https subdomains are trusted")
set(ORVAK_SIBLING_HOST "tolo.orvak.io" CACHE STRING "host of the sibling platform granted by the access-control list")
set(ORVAK_VAULT_SERVICE "io.orvak.desktop.signin" CACHE STRING "secret-store service name of the shared sign-in record")
set(ORVAK_UPDATE_PUBLIC_KEY "" CACHE STRING "publisher's minisign public key (base64 line); empty means no update passes")
set(ORVAK_TEST_TRUSTED_CERT "" CACHE FILEPATH "test builds only: PEM certificate the webview trusts for the test hosts")

if(ORVAK_TEST_TRUSTED_CERT AND CMAKE_BUILD_TYPE STREQUAL "Release")
  message(FATAL_ERROR "ORVAK_TEST_TRUSTED_CERT must be empty in a Release build")
endif()
string(STRIP "${ORVAK_UPDATE_PUBLIC_KEY}" orvak_update_key_text)
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND orvak_update_key_text STREQUAL "")
  message(WARNING "ORVAK_UPDATE_PUBLIC_KEY is empty: this build refuses every in-application "
                  "update (\"update signing key not configured\"). Set it to the base64 line of "
                  "the publisher's minisign public key.")
endif()

set(ORVAK_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.hpp.in
               ${ORVAK_GENERATED_DIR}/orvak/build_settings.hpp @ONLY)

add_library(orvak_build_settings INTERFACE)
target_include_directories(orvak_build_settings INTERFACE ${ORVAK_GENERATED_DIR})
if(ORVAK_TEST_TRUSTED_CERT)
  # Only test builds carry the code path that trusts an extra certificate.
  target_compile_definitions(orvak_build_settings INTERFACE ORVAK_HAS_TEST_TRUSTED_CERT=1)
endif()
