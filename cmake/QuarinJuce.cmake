find_package(PkgConfig REQUIRED)
pkg_check_modules(QUARIN_SYSLIBS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib freetype2 fontconfig sndfile)

# JUCE is compiled once, in two libraries: quarin_juce_core holds the modules that know no
# GUI (the model, the engine and their tests link it alone), quarin_juce the graphics, GUI,
# plug-in and device modules on top of it. Every library, test and the app link one of them
# and inherit its definitions and include folders without compiling JUCE again.
add_library(quarin_juce_core STATIC)
target_link_libraries(quarin_juce_core
    PRIVATE
        juce::juce_audio_formats
        juce::juce_audio_basics
        juce::juce_data_structures
        juce::juce_events
        juce::juce_core
        juce::juce_dsp
    PUBLIC
        PkgConfig::QUARIN_SYSLIBS)

# The settings every JUCE compiled here is built with: Debian's codecs instead of JUCE's copies.
set(quarin_juce_settings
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
    JUCE_STRICT_REFCOUNTEDPOINTER=1)
target_compile_definitions(quarin_juce_core
    PUBLIC ${quarin_juce_settings}
    INTERFACE
        $<TARGET_PROPERTY:quarin_juce_core,COMPILE_DEFINITIONS>)
target_include_directories(quarin_juce_core
    INTERFACE $<TARGET_PROPERTY:quarin_juce_core,INCLUDE_DIRECTORIES>)
set_target_properties(quarin_juce_core PROPERTIES POSITION_INDEPENDENT_CODE ON)
find_package(Threads REQUIRED)
target_link_libraries(quarin_juce_core PUBLIC Threads::Threads ${CMAKE_DL_LIBS})

# JUCE's module targets bring the modules they build on with their sources: linking them
# would compile quarin_juce_core's modules a second time. So each module here gives its own
# sources, definitions and outside libraries, and quarin_juce_core the modules below.
set(quarin_juce_core_modules juce_core juce_events juce_data_structures juce_audio_basics
    juce_audio_formats juce_dsp)
set(quarin_juce_gui_modules juce_graphics juce_gui_basics juce_gui_extra juce_audio_processors
    juce_audio_devices juce_audio_utils)
add_library(quarin_juce STATIC)
foreach(module IN LISTS quarin_juce_gui_modules)
    get_target_property(module_sources juce::${module} INTERFACE_SOURCES)
    get_target_property(module_definitions juce::${module} INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(module_links juce::${module} INTERFACE_LINK_LIBRARIES)
    get_target_property(module_features juce::${module} INTERFACE_COMPILE_FEATURES)
    foreach(other IN LISTS quarin_juce_core_modules quarin_juce_gui_modules)
        list(REMOVE_ITEM module_links ${other} juce::${other})
    endforeach()
    target_sources(quarin_juce PRIVATE ${module_sources})
    target_compile_definitions(quarin_juce PUBLIC ${module_definitions})
    target_link_libraries(quarin_juce PUBLIC ${module_links})
    target_compile_features(quarin_juce PUBLIC ${module_features})
endforeach()
target_link_libraries(quarin_juce PUBLIC quarin_juce_core)
set_target_properties(quarin_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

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
