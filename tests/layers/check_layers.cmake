# Fails when an include runs the wrong way between the layers. The layers' targets
# already refuse most of these; this also catches a relative path ("../"), a header of a
# window module reached through Qt's common include folder (<QtWidgets/QWidget> compiles
# wherever Qt Core is used), and the rules inside a target whose folders share it.
#
# The program (catalog/):
# - only mainwindow/ includes anything of mainwindow/: the main window's class and its
#   modules are its own (the others reach its MDI area, status bar and end through
#   common/mainframe);
# - only mainwindow/ (which opens the overview and sends it the record commands) and the
#   overview itself include overview/: the record, setup and output windows reach the
#   overview's state through data/currentoverview, never its window;
# - startup/ is on top and may include every layer.
# The platform (platform/), the shared routines (shared/) and the control (editor/): each
# uses only those below it, dao/ < services/ (its part without a window first) < grid/ and
# printer/ < shared/ < editor/, and none of them anything of the program.
# Without a window: the data layer, the part of common/ and of services/ without a window,
# and dao/ include no header of Qt's window modules (WINDOW_QT_DIRS: their include
# folders, separated by commas) nor the platform's or the control's window headers; and
# the data layer links neither Qt's widgets nor the control library (DATA_LINKS: every
# library it links, directly or not, separated by commas).
# cmake -DSOURCE_DIR=... -DDATA_LINKS=... -DWINDOW_QT_DIRS=... -P check_layers.cmake
cmake_policy(VERSION 3.25)
set(faults "")

function(sources out)
  set(files "")
  foreach(pattern IN LISTS ARGN)
    file(GLOB_RECURSE found "${SOURCE_DIR}/${pattern}")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Every quoted include of `files` that matches `forbidden` (a regular expression of what
# follows the quote) is a fault.
function(refuse_quoted files forbidden)
  set(found "")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      if(line MATCHES "\"(\\.\\./|(${forbidden}))")
        list(APPEND found "${f}: ${line}")
      endif()
    endforeach()
  endforeach()
  set(faults ${faults} ${found} PARENT_SCOPE)
endfunction()

# The program's layers.
set(windows "mainwindow|overview|records|setup|output")
set(windowheaders "(msgbox|system|process|dialogs|net|registration|waitcursor|grid|gridmodel|printer|printchooser|pageview|printerchoice|screenfit|VarnexEditUni|libroutines)\\.h")
set(rules
  "common|(data|${windows}|startup)/"
  "data|(${windows}|startup)/|${windowheaders}"
  "mainwindow|startup/"
  "overview|(startup|mainwindow)/"
  "records|(startup|mainwindow|overview)/"
  "setup|(startup|mainwindow|overview)/"
  "output|(startup|mainwindow|overview)/")
foreach(rule IN LISTS rules)
  string(FIND "${rule}" "|" bar)
  string(SUBSTRING "${rule}" 0 ${bar} folder)
  math(EXPR start "${bar} + 1")
  string(SUBSTRING "${rule}" ${start} -1 forbidden)
  sources(files "catalog/${folder}/*.h" "catalog/${folder}/*.cpp")
  refuse_quoted("${files}" "${forbidden}")
endforeach()
sources(common_core "catalog/common/globals.*" "catalog/common/messages.*")
refuse_quoted("${common_core}" "${windowheaders}")

# The platform, the shared routines and the control, by their headers' bare names.
set(services_core_files settings fso messagelist)
set(parts dao services_core services grid printer shared editor)
set(allowed_dao dao)
set(allowed_services_core dao services_core)
set(allowed_services dao services_core services)
set(allowed_grid dao services_core services grid)
set(allowed_printer dao services_core services printer)
set(allowed_shared dao services_core services grid printer shared)
set(allowed_editor dao services_core services grid printer shared editor)
foreach(part IN LISTS parts)
  set(files_${part} "")
endforeach()
foreach(folder IN ITEMS dao services grid printer)
  sources(files "platform/${folder}/*.h" "platform/${folder}/*.cpp")
  foreach(f IN LISTS files)
    get_filename_component(stem "${f}" NAME_WE)
    set(part ${folder})
    if(folder STREQUAL "services" AND stem IN_LIST services_core_files)
      set(part services_core)
    endif()
    list(APPEND files_${part} "${f}")
  endforeach()
endforeach()
sources(files_shared "shared/*.h" "shared/*.cpp")
sources(files_editor "editor/*.h" "editor/*.cpp")
foreach(part IN LISTS parts)
  foreach(f IN LISTS files_${part})
    if(f MATCHES "\\.h$")
      get_filename_component(name "${f}" NAME)
      set(part_of_${name} ${part})
    endif()
  endforeach()
endforeach()
foreach(part IN LISTS parts)
  foreach(f IN LISTS files_${part})
    file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "\"([^\"]*)\"")
        continue()
      endif()
      set(header "${CMAKE_MATCH_1}")
      if(header MATCHES "/")
        # A folder-qualified name is the program's (common/..., data/...) or a way around.
        list(APPEND faults "${f}: ${line}")
      elseif(DEFINED part_of_${header} AND NOT part_of_${header} IN_LIST allowed_${part})
        list(APPEND faults "${f}: ${line} (${part} may not use ${part_of_${header}})")
      endif()
    endforeach()
  endforeach()
endforeach()

# No header of Qt's window modules where no window may be.
if(NOT WINDOW_QT_DIRS)
  list(APPEND faults "WINDOW_QT_DIRS: the include folders of Qt's window modules are not given")
endif()
string(REPLACE "," ";" window_qt_dirs "${WINDOW_QT_DIRS}")
set(window_qt_modules "")
set(window_qt_headers "")
foreach(dir IN LISTS window_qt_dirs)
  get_filename_component(module "${dir}" NAME)
  list(APPEND window_qt_modules ${module})
  file(GLOB names RELATIVE "${dir}" "${dir}/*")
  list(APPEND window_qt_headers ${names})
endforeach()
sources(data "catalog/data/*.h" "catalog/data/*.cpp")
set(windowless ${data} ${common_core} ${files_dao} ${files_services_core})
foreach(f IN LISTS windowless)
  file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "[<\"]([^>\"]*)[>\"]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    if(header MATCHES "^([^/]+)/")
      if(CMAKE_MATCH_1 IN_LIST window_qt_modules)
        list(APPEND faults "${f}: ${line} (a window module of Qt)")
      endif()
    elseif(line MATCHES "<" AND header IN_LIST window_qt_headers)
      list(APPEND faults "${f}: ${line} (a window module of Qt)")
    endif()
  endforeach()
endforeach()

if(NOT DATA_LINKS)
  list(APPEND faults "DATA_LINKS: the data layer's libraries are not given")
endif()
string(REPLACE "," ";" data_links "${DATA_LINKS}")
foreach(library IN ITEMS Qt6::Widgets Qt6::Gui Qt6::PrintSupport Tabulix)
  if(library IN_LIST data_links)
    list(APPEND faults "oskal_catalog_data links ${library}")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Against the layers:\n${text}")
endif()
