# Today's engine, frozen: the engine and model sources at a pinned commit, extracted from git into
# the build folder and built as a library of their own, so the reference renders and the benchmarks
# can hold the current engine against the output and speed it had at that commit. Its namespace is
# renamed (oruk becomes oruk_pinned), so a benchmark can link it beside today's engine.
#
# A checkout without that commit in its history (a shallow clone, a source archive) builds no
# pinned library; QUARIN_PINNED_MISSING then says why and the tests that need it skip.
set(QUARIN_PINNED_COMMIT 87d1d23434f4c5c254df9f8bb3b68aa1869a905d CACHE STRING
    "Commit whose engine the reference renders and the benchmarks compare against")

set(QUARIN_PINNED_MISSING "")
set(pinned_root ${PROJECT_BINARY_DIR}/pinned/${QUARIN_PINNED_COMMIT})
find_package(Git QUIET)
if(NOT GIT_FOUND)
    set(QUARIN_PINNED_MISSING "git is not installed")
elseif(NOT EXISTS ${pinned_root}/.extracted)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} cat-file -e ${QUARIN_PINNED_COMMIT}^{commit}
                    RESULT_VARIABLE has_commit OUTPUT_QUIET ERROR_QUIET)
    if(NOT has_commit EQUAL 0)
        set(QUARIN_PINNED_MISSING "commit ${QUARIN_PINNED_COMMIT} is not in this checkout's history (shallow clone or archive)")
    else()
        file(REMOVE_RECURSE ${pinned_root})
        file(MAKE_DIRECTORY ${pinned_root})
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=tar
                                -o ${pinned_root}/sources.tar ${QUARIN_PINNED_COMMIT} engine model
                        RESULT_VARIABLE archived)
        if(archived EQUAL 0)
            file(ARCHIVE_EXTRACT INPUT ${pinned_root}/sources.tar DESTINATION ${pinned_root})
            file(REMOVE ${pinned_root}/sources.tar)
            file(TOUCH ${pinned_root}/.extracted)
        else()
            set(QUARIN_PINNED_MISSING "git archive of ${QUARIN_PINNED_COMMIT} failed")
        endif()
    endif()
endif()

# Sources that include the pinned engine's headers: only the pinned tree and JUCE, so none of today's
# headers take the pinned ones' place, and the renamed namespace. Linking quarin_pinned_engine
# passes neither on, so a program can link both engines.
function(quarin_compile_as_pinned target)
    target_include_directories(${target} PRIVATE ${pinned_root})
    target_compile_definitions(${target} PRIVATE oruk=oruk_pinned)
endfunction()

if(QUARIN_PINNED_MISSING STREQUAL "")
    file(GLOB pinned_sources ${pinned_root}/engine/*.cpp ${pinned_root}/model/*.cpp)
    add_library(quarin_pinned_engine STATIC ${pinned_sources})
    quarin_compile_as_pinned(quarin_pinned_engine)
    target_link_libraries(quarin_pinned_engine PUBLIC quarin_juce_core)
    target_compile_options(quarin_pinned_engine PRIVATE -w)
    set_target_properties(quarin_pinned_engine PROPERTIES POSITION_INDEPENDENT_CODE ON)
else()
    message(STATUS "No pinned engine: ${QUARIN_PINNED_MISSING}; the comparisons with it are skipped")
endif()
