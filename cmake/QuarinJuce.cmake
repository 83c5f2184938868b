# JUCE is compiled once, into quarin_juce; every library, test and the app link it
# and inherit its definitions and include folders without compiling JUCE again.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QUARIN_SYSLIBS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib freetype2 fontconfig sndfile)

add_library(quarin_juce STATIC)
target_link_libraries(quarin_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_audio_devices
        juce::juce_audio_basics
        juce::juce_gui_extra
        juce::juce_gui_basics
        juce::juce_graphics
        juce::juce_data_structures
        juce::juce_events
        juce::juce_core
        juce::juce_dsp
    PUBLIC
        PkgConfig::QUARIN_SYSLIBS)

target_compile_definitions(quarin_juce
    PUBLIC
        JUCE_USE_CURL=0
        JUCE_WEB_BROWSER=0
        JUCE_INCLUDE_ZLIB_CODE=0
        JUCE_INCLUDE_FLAC_CODE=0
        JUCE_INCLUDE_OGGVORBIS_CODE=0
        JUCE_INCLUDE_PNGLIB_CODE=0
        JUCE_INCLUDE_JPEGLIB_CODE=0
        JUCE_USE_MP3AUDIOFORMAT=1
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
    INTERFACE
        $<TARGET_PROPERTY:quarin_juce,COMPILE_DEFINITIONS>)
target_include_directories(quarin_juce
    INTERFACE $<TARGET_PROPERTY:quarin_juce,INCLUDE_DIRECTORIES>)
set_target_properties(quarin_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
find_package(Threads REQUIRED)
target_link_libraries(quarin_juce PUBLIC Threads::Threads ${CMAKE_DL_LIBS})

# Warnings for our own code; JUCE's headers stay quiet through -isystem-like use.
add_library(quarin_warnings INTERFACE)
target_compile_options(quarin_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

# A library of our own made from every source file in a folder.
function(quarin_add_library name)
    cmake_parse_arguments(Q "" "" "LINK" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${Q_LINK} PRIVATE quarin_warnings)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
