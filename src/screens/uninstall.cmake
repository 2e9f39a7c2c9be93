# The Uninstall tab: its view-model, the row list, the file icons, the Full Disk Access guide.
target_sources(quenvale_core PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/uninstall/uninstallviewmodel.h
  ${CMAKE_CURRENT_SOURCE_DIR}/uninstall/uninstallviewmodel.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/uninstall/applistmodel.h
  ${CMAKE_CURRENT_SOURCE_DIR}/uninstall/applistmodel.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/uninstall/fileicons.h
  ${CMAKE_CURRENT_SOURCE_DIR}/uninstall/fileicons.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/uninstall/fileiconprovider.h
  ${CMAKE_CURRENT_SOURCE_DIR}/uninstall/fileiconprovider.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/uninstall/settingsopener.h
  ${CMAKE_CURRENT_SOURCE_DIR}/uninstall/settingsopener.cpp
)
# The generated QML registration file includes these headers by bare name.
target_include_directories(quenvale_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/uninstall)

quenvale_add_qml(
  uninstall/UninstallView.qml
  uninstall/UninstallHeader.qml
  uninstall/UninstallSearchBox.qml
  uninstall/FullDiskAccessBanner.qml
  uninstall/UninstallBottomBar.qml
  uninstall/UninstallMessageRow.qml
  uninstall/UninstallButton.qml
  uninstall/UninstallConfirmation.qml
  uninstall/AppRowView.qml
  uninstall/AppIcon.qml
  uninstall/PermissionsView.qml
  uninstall/PermissionStep.qml
)
