# The Clean tab: its view-model, the result's section builder and symbol chooser, and its views.
target_sources(quenvale_core PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/clean/cleanresultpresentation.h
  ${CMAKE_CURRENT_SOURCE_DIR}/clean/cleanresultpresentation.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/clean/cleanviewmodel.h
  ${CMAKE_CURRENT_SOURCE_DIR}/clean/cleanviewmodel.cpp
)
# The generated QML registration file includes the view-model's header by bare name.
target_include_directories(quenvale_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/clean)

set(clean_qml
  clean/CleanView.qml
  clean/CleanHeader.qml
  clean/CleanActionButton.qml
  clean/CleanReveal.qml
  clean/CleanProgressCard.qml
  clean/CleanSpinner.qml
  clean/CleanResultCard.qml
  clean/CleanDetailsRow.qml
  clean/CleanDetailsList.qml
  clean/CleanErrorCard.qml
)
quenvale_add_qml(${clean_qml})

