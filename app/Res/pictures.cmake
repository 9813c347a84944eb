# Every picture of the bundle: vellora_picture(<svg> <folder> ...), see
# CMakeLists.txt. Colours given to RECOLOR are written without the "#".

# Title bar: normal (grey) and hover (accent; red for close) variants.
foreach(btn Min Max Restore Close Language About)
  vellora_picture(Title_${btn} Res/Title)
  if(btn STREQUAL "Close")
    vellora_picture(Title_${btn} Res/Title NAME Title_${btn}_Hover RECOLOR A9B1B9 FF5F57)
  else()
    vellora_picture(Title_${btn} Res/Title NAME Title_${btn}_Hover RECOLOR A9B1B9 28A4FF)
  endif()
endforeach()
vellora_picture(zeks Res/Title NAME Logo)
vellora_picture(AppIcon Res NAME Vellora)

# Tabs of the settings zone (light) and of the mode bar.
vellora_picture(TabBar_CamSet_W Res/UI)
vellora_picture(TabBar_ImageSet_W Res/UI)
vellora_picture(TabBar_Imagelist_W Res/UI)
vellora_picture(TabBar_Doc Res/UI)
vellora_picture(TabBar_IDCard Res/UI)
vellora_picture(TabBar_Sheet Res/UI)
vellora_picture(TabBar_Book Res/UI)

# Preview area and help line.
vellora_picture(NoDevice Res/UI)
vellora_picture(help Res/UI)
vellora_picture(help_on Res/UI)

# First-start guide: three 1100 x 700 pages shown over the main window.
foreach(page 1 2 3)
  vellora_picture(Help${page} Res/UI)
endforeach()

# Tile placeholders (80 x 100, the tile's picture size) and mode-bar pictures.
foreach(tile Orgin Cut Enhence Gray ID_Up ID_Down Sheet Book_Fore Book_Back)
  vellora_picture(Pre_${tile}_S Res/UI)
endforeach()
vellora_picture(face Res/UI)
vellora_picture(gallery Res/UI)
vellora_picture(BtnSave Res/UI)
# The round take-photo button's camera (white; grey while disabled).
vellora_picture(TakePhoto Res/UI)
vellora_picture(TakePhoto Res/UI NAME TakePhoto_Disabled RECOLOR FFFFFF 999999)

# Controls of the style sheets: list and spin-box arrows (grey, accent on
# hover) and the tick of a checked box.
foreach(arrow Down Up)
  vellora_picture(Arrow_${arrow} Res/UI)
  vellora_picture(Arrow_${arrow} Res/UI NAME Arrow_${arrow}_Hover RECOLOR 999999 28A4FF)
endforeach()
vellora_picture(Check Res/UI)

# Tool buttons of the export dialog (list editing and rotation).
foreach(tool Add Remove Up Down Clear Rotate)
  vellora_picture(Export_${tool} Res/Export NAME ${tool})
endforeach()

# Shown in the countdown label when a timed capture fires.
vellora_picture(Waitting ICO)

# Style sheets of the dark look (css/), see vellora_style_sheet in
# CMakeLists.txt.
foreach(sheet Common Title Center_Button Center_LabelTip Center_Common
              Right_QTabWidget Top_QTabWidget ViceWidget Dialog_PDF
              ImageList HelpLine LanguageMenu)
  vellora_style_sheet(Black_${sheet}.css)
endforeach()
