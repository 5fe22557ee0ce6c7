# Run by cpack after the install into the staging folder: the program built for the Debian
# package takes the place of the plain program.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/orvak-dictionary")
if(NOT EXISTS "${staged}")
  message(FATAL_ERROR "deb-program: no ${staged} to replace")
endif()
if(NOT EXISTS "${CPACK_ORVAK_DEB_PROGRAM}")
  message(FATAL_ERROR "deb-program: ${CPACK_ORVAK_DEB_PROGRAM} is not built")
endif()
file(COPY_FILE "${CPACK_ORVAK_DEB_PROGRAM}" "${staged}")
if(CPACK_STRIP_FILES AND CPACK_ORVAK_STRIP)
  execute_process(COMMAND "${CPACK_ORVAK_STRIP}" "${staged}" COMMAND_ERROR_IS_FATAL ANY)
endif()
