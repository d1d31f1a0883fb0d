# The Windows resources of a program: the icon (drawn from the program's SVG), the manifest and
# a version resource naming the changelog's version.
function(quorvane_windows_resources target description)
  set(icon "${CMAKE_CURRENT_BINARY_DIR}/quorvane.ico")
  add_custom_command(OUTPUT "${icon}"
    COMMAND quorvane-iconrender
            "${PROJECT_SOURCE_DIR}/data/desktop/org.quorvane.Quorvane.svg" "${icon}"
            16 24 32 48 64 256
    DEPENDS "${PROJECT_SOURCE_DIR}/data/desktop/org.quorvane.Quorvane.svg"
    COMMENT "Drawing ${target}'s icon")
  set(QUORVANE_RC_ICON "${icon}")
  set(QUORVANE_RC_MANIFEST "${PROJECT_SOURCE_DIR}/packaging/windows/quorvane.manifest")
  set(QUORVANE_RC_NAME "${target}")
  set(QUORVANE_RC_DESCRIPTION "${description}")
  string(SUBSTRING "${QUORVANE_RELEASE_DATE}" 0 4 QUORVANE_RC_YEAR)
  set(patch 0)
  if(PROJECT_VERSION_PATCH)
    set(patch ${PROJECT_VERSION_PATCH})
  endif()
  set(QUORVANE_RC_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${patch},0")
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in" "${rc}" @ONLY)
  # windres reads the icon and the manifest while compiling the .rc.
  set_source_files_properties("${rc}" PROPERTIES
    OBJECT_DEPENDS "${icon};${QUORVANE_RC_MANIFEST}")
  target_sources(${target} PRIVATE "${rc}")
endfunction()
