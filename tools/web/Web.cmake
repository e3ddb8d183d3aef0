# The browser build of the kadiro program (included by CMakeLists.txt under Emscripten, from
# scripts/web). Output: build-web/ with index.html, kadiro.js/.wasm/.data, the manifest, the
# service worker and the icons.
set(KADIRO_WEB_OUT "${CMAKE_SOURCE_DIR}/build-web" CACHE PATH "Where the page is written")
set(web ${CMAKE_SOURCE_DIR}/tools/web)

# The assets are packed at /assets; the settings store lives under SDL's pref path (/libsdl),
# which the page keeps in IndexedDB.
target_compile_definitions(kadiro PRIVATE KADIRO_SOURCE_ASSETS="/assets")
set_target_properties(kadiro PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${KADIRO_WEB_OUT})
target_link_options(kadiro PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=128MB
  -sSTACK_SIZE=2MB
  -sEXIT_RUNTIME=0
  -sMIN_WEBGL_VERSION=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_kadiro_run,_kadiro_page_hidden,_kadiro_back,_kadiro_type,_kadiro_erase,_kadiro_keyboard_wanted,_kadiro_frames"
  # (SDL's audio calls the last two helpers of the runtime by name.)
  "-sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ccall,cwrap,addRunDependency,removeRunDependency,autoResumeAudioContext,dynCall"
  --pre-js ${web}/pre.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  # The art tools' overview sheet is for people, not for the game.
  "SHELL:--exclude-file *contact_sheet.png")
# A changed picture or sound packs the assets again.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET kadiro APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${web_assets})

# The page around the program: copied, and the service worker stamped with what it caches.
add_custom_command(TARGET kadiro POST_BUILD
  COMMAND python3 ${web}/package.py ${web} ${KADIRO_WEB_OUT} ${CMAKE_SOURCE_DIR}/assets
  VERBATIM)

# Names in stack traces and the runtime's own checks, for looking into a fault in the browser.
option(KADIRO_WEB_DEBUG "Browser build with function names and runtime checks" OFF)
if(KADIRO_WEB_DEBUG)
  target_link_options(kadiro PRIVATE -sASSERTIONS=1 --profiling-funcs)
endif()
