# Installs a build into a fresh prefix and plays the installed game for two frames: every
# part a desktop needs is where it looks, and the game finds the installed assets.
# Called by ctest with -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE "${PREFIX}")
# Installed as the README says, stripped of the debugging symbols.
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                        --strip
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(rc)
    message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
foreach(part bin/quillory bin/quillory-admin share/quillory/assets/strings/General.json
             share/quillory/assets/tables/ItemData.json share/quillory/assets/config/sdk.json
             share/applications/quillory.desktop share/metainfo/org.quillory.Quillory.metainfo.xml
             share/icons/hicolor/scalable/apps/quillory.svg
             share/icons/hicolor/256x256/apps/quillory.png share/quillory/assets/Img/quillory.png)
    if(NOT EXISTS "${PREFIX}/${part}")
        message(FATAL_ERROR "cmake --install left out ${part}")
    endif()
endforeach()
file(SIZE "${BUILD_DIR}/app/quillory" built)
file(SIZE "${PREFIX}/bin/quillory" installed)
if(NOT installed LESS built)
    message(FATAL_ERROR "the installed game (${installed} bytes) is not stripped (${built})")
endif()
execute_process(COMMAND "${PREFIX}/bin/quillory" --headless --frames 2 --data-dir "${PREFIX}/data"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc)
    message(FATAL_ERROR "the installed game exited with ${rc}: ${out}${err}")
endif()
string(FIND "${out}${err}" "assets ${PREFIX}/share/quillory/assets," at)
if(at EQUAL -1)
    message(FATAL_ERROR "the installed game did not use its installed assets: ${out}${err}")
endif()
execute_process(COMMAND "${PREFIX}/bin/quillory-admin" --help RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
    message(FATAL_ERROR "the installed quillory-admin does not start")
endif()
file(REMOVE_RECURSE "${PREFIX}")
