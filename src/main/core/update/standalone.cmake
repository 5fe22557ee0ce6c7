# Until the application's core library joins the build, the update logic builds as a library of
# its own so that its tests and fuzzer can link it. Included by those tests; does nothing once
# orvak_app_core exists.
if(NOT TARGET orvak_update_core)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ORVAK_SODIUM REQUIRED IMPORTED_TARGET libsodium)
  if(TARGET orvak_app_core)
    add_library(orvak_update_core INTERFACE)
    target_link_libraries(orvak_update_core INTERFACE orvak_app_core)
  else()
    file(GLOB orvak_update_core_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
    add_library(orvak_update_core STATIC ${orvak_update_core_sources})
    target_include_directories(orvak_update_core PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
    target_link_libraries(orvak_update_core PUBLIC orvak_build_settings PRIVATE PkgConfig::ORVAK_SODIUM)
    orvak_warnings(orvak_update_core)
  endif()
endif()
