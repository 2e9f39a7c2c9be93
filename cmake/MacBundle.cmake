# The macOS application bundle: Info.plist with the version, the icon, and the cleaner inside
# Contents/Resources where the program looks for it.
function(quenvale_make_mac_bundle target)
  set(icon_name quenvale.icns)
  set_target_properties(${target} PROPERTIES
    MACOSX_BUNDLE TRUE
    OUTPUT_NAME Quenvale
    MACOSX_BUNDLE_INFO_PLIST ${PROJECT_SOURCE_DIR}/resources/macos/Info.plist.in
    MACOSX_BUNDLE_BUNDLE_NAME Quenvale
    MACOSX_BUNDLE_GUI_IDENTIFIER app.quenvale.Quenvale
    MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION}
    MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION}
    MACOSX_BUNDLE_ICON_FILE ${icon_name})

  # The cleaner travels inside the bundle with its run bit; a copy step keeps the mode.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_BUNDLE_CONTENT_DIR:${target}>/Resources/mole/bin
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/mole/bin/clean.sh
            $<TARGET_BUNDLE_CONTENT_DIR:${target}>/Resources/mole/bin/clean.sh
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quenvale-cleaner>
            $<TARGET_BUNDLE_CONTENT_DIR:${target}>/Resources/mole/bin/quenvale-cleaner
    VERBATIM)
  add_dependencies(${target} quenvale-cleaner)

  # The icon: the vector original drawn at every size an iconset wants, then packed by iconutil
  # (part of Xcode's command line tools). rsvg-convert comes from librsvg (Homebrew).
  find_program(QUENVALE_RSVG_CONVERT rsvg-convert)
  find_program(QUENVALE_ICONUTIL iconutil)
  if(NOT QUENVALE_RSVG_CONVERT OR NOT QUENVALE_ICONUTIL)
    message(WARNING "rsvg-convert or iconutil not found: the bundle is built without its icon")
    return()
  endif()
  set(iconset ${CMAKE_CURRENT_BINARY_DIR}/quenvale.iconset)
  set(icns ${CMAKE_CURRENT_BINARY_DIR}/${icon_name})
  set(draw_commands)
  foreach(size 16 32 128 256 512)
    math(EXPR double "${size} * 2")
    list(APPEND draw_commands
      COMMAND ${QUENVALE_RSVG_CONVERT} -w ${size} -h ${size} -o ${iconset}/icon_${size}x${size}.png ${PROJECT_SOURCE_DIR}/resources/icons/quenvale.svg
      COMMAND ${QUENVALE_RSVG_CONVERT} -w ${double} -h ${double} -o ${iconset}/icon_${size}x${size}@2x.png ${PROJECT_SOURCE_DIR}/resources/icons/quenvale.svg)
  endforeach()
  add_custom_command(OUTPUT ${icns}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${iconset}
    ${draw_commands}
    COMMAND ${QUENVALE_ICONUTIL} -c icns -o ${icns} ${iconset}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/icons/quenvale.svg
    VERBATIM)
  target_sources(${target} PRIVATE ${icns})
  set_source_files_properties(${icns} PROPERTIES MACOSX_PACKAGE_LOCATION Resources)
endfunction()
