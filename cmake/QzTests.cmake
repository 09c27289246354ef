# Every listed source and test file must exist: a missing one stops the configure step
# instead of leaving a library or a test out quietly.
macro(qz_existing var)
    foreach(_qz_f IN LISTS ${var})
        if(IS_ABSOLUTE ${_qz_f})
            set(_qz_p ${_qz_f})
        else()
            set(_qz_p ${CMAKE_CURRENT_SOURCE_DIR}/${_qz_f})
        endif()
        if(NOT EXISTS ${_qz_p})
            message(FATAL_ERROR "listed file missing: ${_qz_p}")
        endif()
    endforeach()
endmacro()

# The tests' outside oracles are required, so that their tests cannot drop out: zxing-cpp
# decodes the barcodes, StormLib (target "storm") is the reference DCL codec.
# (zxing-cpp's package file defines its target in each folder that asks for it, so the
# folders find_package it themselves; here only its presence is required.)
find_path(QZ_ZXING_INCLUDE_DIR ZXing/ReadBarcode.h REQUIRED)
find_library(QZ_STORM_LIBRARY storm REQUIRED)
find_path(QZ_STORM_INCLUDE_DIR StormLib.h PATH_SUFFIXES StormLib REQUIRED)
if(NOT TARGET storm)
    add_library(storm UNKNOWN IMPORTED)
    set_target_properties(storm PROPERTIES IMPORTED_LOCATION ${QZ_STORM_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${QZ_STORM_INCLUDE_DIR})
endif()

# qz_add_tests(<folder> [GUI] [DESKTOP] LIBRARIES <libs...> SOURCES <tst_X.cpp...>)
# One executable per library folder; each test file holds one test class named as the
# file, registered with QZ_REGISTER_TEST, and becomes one CTest entry. GUI gives the
# test a QApplication and the modal-window driver (DialogDriver.h); without it the
# tests run under a QCoreApplication. DESKTOP runs each test on its own X server with a
# window manager (tests/support/desktop-run) instead of the offscreen platform.
function(qz_add_tests folder)
    cmake_parse_arguments(ARG "GUI;DESKTOP" "" "LIBRARIES;SOURCES;EXTRA_SOURCES" ${ARGN})
    set(target test_${folder})
    qz_existing(ARG_SOURCES)
    qz_existing(ARG_EXTRA_SOURCES)
    add_executable(${target} ${ARG_SOURCES} ${ARG_EXTRA_SOURCES})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(ARG_GUI)
        set(support qz_testsupport_gui)
    else()
        set(support qz_testsupport)
    endif()
    target_link_libraries(${target} PRIVATE ${support} ${ARG_LIBRARIES} Qt6::Test)
    target_compile_definitions(${target} PRIVATE
        QZ_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
        QZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        QZ_BINARY_DIR="${CMAKE_BINARY_DIR}"
        QZ_BUILT_PROGRAM_DIR="${QZ_PROGRAM_DIR}"
        QZ_SHIPPED_DIR="${QZ_SHIPPED_DIR}")
    foreach(src IN LISTS ARG_SOURCES)
        get_filename_component(name ${src} NAME_WE)
        if(ARG_DESKTOP)
            add_test(NAME ${folder}/${name}
                COMMAND ${CMAKE_SOURCE_DIR}/tests/support/desktop-run $<TARGET_FILE:${target}> ${name})
        else()
            add_test(NAME ${folder}/${name} COMMAND ${target} ${name})
        endif()
        set_tests_properties(${folder}/${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
            TIMEOUT 300)
    endforeach()
endfunction()

# qz_library(<name> SOURCES <files...> [PUBLIC_LIBRARIES <libs...>] [LIBRARIES <libs...>])
function(qz_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;PUBLIC_LIBRARIES" ${ARGN})
    qz_existing(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBRARIES} PRIVATE ${ARG_LIBRARIES})
endfunction()
