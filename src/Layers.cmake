# The layers of src/, lowest first: a folder, its rank and its side. A folder
# may include from and link only its own folder and folders of a lower rank,
# and only on its own side or the common one:
#   common  the libraries both programs share (no widgets)
#   tool    the zarvon tool and the music converters
#   window  the window program: widgets, settings, launchers, editors
# The window and the tool meet only through files. A file belongs to the
# longest folder of the table that holds it. tests/layers checks the include
# lines and the target_link_libraries of src/ against this table.
set(WINZARV_LAYERS
  "platform          0 common"
  "wad               1 common"
  "music             1 common"
  "shared/directive  1 common"
  "shared/textures   2 common"
  "inplace           2 common"
  "zarvon            3 tool"
  "converters        3 tool"
  "platform/ui       1 window"
  "shared/services   1 window"
  "shared/ui         2 window"
  "editors           3 window"
  "editors/section   4 window"
  "editors/texture   4 window"
  "app               5 window"
)

# The libraries and programs that stand on Qt Core alone, so that zarvon and
# the converters start at once, without Qt Gui and the picture and sound
# libraries. Their files include only headers of each other and of Qt Core,
# and they link and borrow include directories of nothing else. A folder may
# hold such a part beside one on Qt Gui (src/wad: winzarv_wad_core beside
# winzarv_wad; src/zarvon: winzarv_zarvon_core and zarvon beside
# winzarv_zarvon and zarvon-full): a file is in the part whose add_library
# or add_executable lists it.
set(WINZARV_QT_CORE_ALONE
  winzarv_platform
  winzarv_wad_core
  winzarv_music
  winzarv_directive
  winzarv_inplace
  winzarv_zarvon_core
  zarvon
  zarvon.pif
  winzarv_converter_main
  mus2midi
  midi2mus
)
