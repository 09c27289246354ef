# Layer check, run as a CTest entry:
#   cmake -DSOURCE_DIR=<tree> -DORDER=runtime,platform,... -DQT_INCLUDE_DIRS=<dirs>
#         [-DFILES=<files to check instead of src/>] -P cmake/LayerCheck.cmake
# Fails when a file of src/ includes a Qt Widgets, Gui or PrintSupport header outside the
# places allowed to, or a folder that comes later in ORDER (the top-level QZ_FOLDERS).

# Windows: Qt Widgets (and Gui, PrintSupport). Paths relative to src/, as regular expressions.
set(widgets_allowed
    "^screens/" "^backup/" "^submission/" "^progress/" "^printservices/" "^main/"
    "^printmodule/" "^platform/dialogs/"
    "^common/(Controles|VistaPreviaTeclado|clsMiniGesObj|clsManejadorControles|B_Utilidades_ComunVentanas|KOV_BAS_Controles|AjusteTextos)\\.(h|cpp)$")
# Printers and images: Qt Gui and PrintSupport, no widgets.
set(gui_allowed "^platform/print/" "^platform/pdf417/" "^printing/")
# Edges against the order that are known and still to be removed: "from -> to".
set(pending_edges)

if(NOT SOURCE_DIR OR NOT ORDER)
    message(FATAL_ERROR "LayerCheck: SOURCE_DIR and ORDER are needed")
endif()
# Lists may come comma-separated from a test's command line.
string(REPLACE "," ";" ORDER "${ORDER}")
string(REPLACE "," ";" QT_INCLUDE_DIRS "${QT_INCLUDE_DIRS}")
set(qt_found FALSE)
foreach(dir IN LISTS QT_INCLUDE_DIRS)
    if(EXISTS "${dir}/QtWidgets/QWidget")
        set(qt_found TRUE)
    endif()
endforeach()
if(NOT qt_found)
    message(FATAL_ERROR "LayerCheck: no Qt headers under '${QT_INCLUDE_DIRS}'")
endif()

function(matches_any out path)
    set(${out} FALSE PARENT_SCOPE)
    foreach(re IN LISTS ARGN)
        if(path MATCHES "${re}")
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

# The Qt module of a header name, or "".
function(qt_module out header)
    set(${out} "" PARENT_SCOPE)
    if(header MATCHES "^(QtWidgets|QtGui|QtPrintSupport)/")
        set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
        return()
    endif()
    foreach(dir IN LISTS QT_INCLUDE_DIRS)
        foreach(module QtWidgets QtGui QtPrintSupport)
            if(EXISTS "${dir}/${module}/${header}")
                set(${out} ${module} PARENT_SCOPE)
                return()
            endif()
        endforeach()
    endforeach()
endfunction()

if(NOT FILES)
    file(GLOB_RECURSE FILES "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
endif()
set(failures)
foreach(file IN LISTS FILES)
    file(RELATIVE_PATH rel "${SOURCE_DIR}/src" "${file}")
    string(REGEX MATCH "^[^/]+" folder "${rel}")
    set(unit ${folder})
    if(rel MATCHES "^([^/]+/[^/]+)/")
        set(unit ${CMAKE_MATCH_1}) # a sub-library such as platform/db
    endif()
    list(FIND ORDER ${folder} from_index)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
        if(line MATCHES "include[ \t]*<([^>]+)>")
            qt_module(module "${CMAKE_MATCH_1}")
            if(module STREQUAL "QtWidgets")
                matches_any(ok "${rel}" ${widgets_allowed})
            elseif(module)
                matches_any(ok "${rel}" ${widgets_allowed} ${gui_allowed})
            else()
                set(ok TRUE)
            endif()
            if(NOT ok)
                list(APPEND failures "${rel}: ${module} header <${CMAKE_MATCH_1}>")
            endif()
        elseif(line MATCHES "include[ \t]*\"([a-z0-9_]+)/")
            set(to ${CMAKE_MATCH_1})
            list(FIND ORDER ${to} to_index)
            if(to_index GREATER from_index AND NOT to STREQUAL folder)
                list(FIND pending_edges "${unit} -> ${to}" pending)
                if(pending LESS 0)
                    list(APPEND failures "${rel}: includes ${to}/, a folder above ${folder}/")
                endif()
            endif()
        endif()
    endforeach()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "Layer check failed:\n  ${text}")
endif()
list(LENGTH FILES count)
message(STATUS "Layer check: ${count} files, no include across a layer")
