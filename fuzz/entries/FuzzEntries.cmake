# The fuzz entry points, shared by the libFuzzer targets (fuzz/) and the
# regression test that replays their saved inputs (tests/fuzzregress/).
set(WINZARV_FUZZ_ENTRY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FuzzEntries.h
  ${CMAKE_CURRENT_LIST_DIR}/FuzzCheck.h
  ${CMAKE_CURRENT_LIST_DIR}/FuzzCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FuzzTargets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WadEntries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicEntries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileEntries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PngEntries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextEntries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolEntries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelEntries.cpp
)
set(WINZARV_FUZZ_ENTRY_LIBRARIES
  winzarv_zarvon winzarv_wad winzarv_music winzarv_directive winzarv_texturedefs winzarv_services
  winzarv_platform Qt6::Core Qt6::Gui)
