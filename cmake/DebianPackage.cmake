# The Debian package (cpack -G DEB from a release build): the programs, the cleaner, the desktop
# entry and icon, manual pages made from the programs' --help, the copyright and changelog files,
# and dependencies computed from the binaries plus what the window loads at run time.

find_program(QUENVALE_HELP2MAN help2man)
find_program(QUENVALE_GZIP gzip REQUIRED)
find_program(QUENVALE_DPKG dpkg)

set(man_dir ${PROJECT_BINARY_DIR}/man)
# The pages' date: the configure time, or SOURCE_DATE_EPOCH when the environment sets one.
string(TIMESTAMP man_epoch "%s" UTC)
set(man_pages)
if(QUENVALE_HELP2MAN)
  foreach(program quenvale quenvale-cli)
    if(program STREQUAL "quenvale")
      set(summary "free disk space safely: clean, uninstall")
    else()
      set(summary "preview and clean caches, logs and the Trash, list and uninstall apps")
    endif()
    # The date fixed at configure time and none in the archive, so the same build gives the same
    # package.
    add_custom_command(
      OUTPUT ${man_dir}/${program}.1.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${man_epoch} QT_QPA_PLATFORM=offscreen
              ${QUENVALE_HELP2MAN} --no-info --section=1 --name=${summary}
              --output=${man_dir}/${program}.1 $<TARGET_FILE:${program}>
      COMMAND ${QUENVALE_GZIP} -9nf ${man_dir}/${program}.1
      DEPENDS ${program}
      COMMENT "Manual page for ${program}"
      VERBATIM)
    list(APPEND man_pages ${man_dir}/${program}.1.gz)
  endforeach()
  add_custom_target(quenvale_man_pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT package)
endif()

# The changelog Debian tools expect beside the copyright file (a native package: changelog.gz).
set(changelog ${PROJECT_BINARY_DIR}/debian/changelog)
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${changelog}
  "quenvale (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${PROJECT_VERSION}.\n\n"
  " -- Quenvale <support@quenvale.example>  ${changelog_date}\n")
add_custom_command(
  OUTPUT ${changelog}.gz
  COMMAND ${QUENVALE_GZIP} -9nkf ${changelog}
  DEPENDS ${changelog}
  VERBATIM)
add_custom_target(quenvale_debian_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz resources/debian/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quenvale COMPONENT package)

if(QUENVALE_DPKG)
  execute_process(COMMAND ${QUENVALE_DPKG} --print-architecture
    OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
  set(deb_arch amd64)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quenvale <support@quenvale.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "disk-space cleaner for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
  "Quenvale frees disk space safely. Its Clean tool previews what a clean\n"
  "would remove (caches, old logs, the Trash, developer and browser caches)\n"
  "and then removes exactly what was chosen; its Uninstall tool lists the\n"
  "installed applications (AppImages, Flatpak and Snap) with their associated\n"
  "files and moves them to the Trash. quenvale-cli does the same work from a\n"
  "terminal.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "quenvale_${PROJECT_VERSION}_${deb_arch}.deb")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_arch})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quenvale.example")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the window loads by name at run time, which dpkg-shlibdeps cannot see, and the tools the
# cleaner runs that are not essential (bash, coreutils and findutils always are).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, "
  "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, "
  "qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-shapes, "
  "qml6-module-qt5compat-graphicaleffects, qml6-module-qtcore, qt6-qpa-plugins, libqt6svg6, "
  "fonts-noto-color-emoji, procps, mawk | gawk")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, flatpak")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
