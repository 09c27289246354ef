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

# The tests run in the users' locale; the folders whose code converts numbers, dates and
# texts run also in the others listed here.
set(QZ_TEST_LOCALE es_ES.UTF-8)
set(QZ_TEST_OTHER_LOCALES eu_ES.UTF-8 C.UTF-8)
# What the test main prints when a class skipped and nothing failed: CTest shows it skipped.
set(QZ_TEST_SKIPPED "qztest: [0-9]+ skipped, none failed")

# qz_add_tests(<folder> [GUI] [DESKTOP] LIBRARIES <libs...> SOURCES <tst_X.cpp...>
#              [OTHER_LOCALES <locales...> [OTHER_LOCALES_FOR <tst_X...>]])
# One executable per library folder; each test file holds one test class named as the
# file, registered with QZ_REGISTER_TEST, and becomes one CTest entry. GUI gives the
# test a QApplication and the modal-window driver (DialogDriver.h); without it the
# tests run under a QCoreApplication. DESKTOP runs each test on its own X server with a
# window manager (tests/support/desktop-run) instead of the offscreen platform.
# Every entry runs under QZ_TEST_LOCALE; OTHER_LOCALES adds one entry per locale,
# <folder>/<tst_X>@<locale without .UTF-8>, for each class or for those named in
# OTHER_LOCALES_FOR.
function(qz_add_tests folder)
    cmake_parse_arguments(ARG "GUI;DESKTOP" ""
        "LIBRARIES;SOURCES;EXTRA_SOURCES;OTHER_LOCALES;OTHER_LOCALES_FOR" ${ARGN})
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
    set(names)
    foreach(src IN LISTS ARG_SOURCES)
        get_filename_component(name ${src} NAME_WE)
        list(APPEND names ${name})
    endforeach()
    foreach(name IN LISTS ARG_OTHER_LOCALES_FOR)
        if(NOT name IN_LIST names)
            message(FATAL_ERROR "qz_add_tests(${folder}): no test class ${name}")
        endif()
    endforeach()
    foreach(name IN LISTS names)
        set(locales ${QZ_TEST_LOCALE})
        if(NOT ARG_OTHER_LOCALES_FOR OR name IN_LIST ARG_OTHER_LOCALES_FOR)
            list(APPEND locales ${ARG_OTHER_LOCALES})
        endif()
        foreach(locale IN LISTS locales)
            if(locale STREQUAL QZ_TEST_LOCALE)
                set(entry ${folder}/${name})
            else()
                string(REGEX REPLACE "\\.UTF-8$" "" tag ${locale})
                set(entry ${folder}/${name}@${tag})
            endif()
            if(ARG_DESKTOP)
                add_test(NAME ${entry}
                    COMMAND ${CMAKE_SOURCE_DIR}/tests/support/desktop-run $<TARGET_FILE:${target}> ${name})
            else()
                add_test(NAME ${entry} COMMAND ${target} ${name})
            endif()
            # An empty LANGUAGE: a caller's would choose the system's message language
            # over LC_ALL.
            set_tests_properties(${entry} PROPERTIES
                ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=${locale};LANGUAGE="
                SKIP_REGULAR_EXPRESSION "${QZ_TEST_SKIPPED}"
                TIMEOUT 300)
        endforeach()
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
