# How the browser build's program is linked: pimbrook.js and pimbrook.wasm, with the data
# folder and fonts (PIMBROOK_WEB_FILES, laid out by scripts/web.sh) packed into pimbrook.data.
# The message loop sleeps between timers as on the desktop; Asyncify turns each sleep into a
# return to the browser, which runs its frame and calls back when the next timer is due.
set(PIMBROOK_WEB_FILES "" CACHE PATH "The files the page carries: data/ and fonts/")
target_link_options(pimbrook PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=131072
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=1 -sINVOKE_RUN=0 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','ENV','IDBFS']"
  # SDL's page code calls these helpers of Emscripten's (resuming audio once the player acts).
  # (Listed in a file: a dollar sign would not survive the build tool.)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/WebLibraryFunctions.json
  -lidbfs.js
  # The data package is LZ4-compressed (the pictures are plain bitmaps) and unpacked as read.
  -sLZ4=1 --preload-file ${PIMBROOK_WEB_FILES}@/)
# Linked again when the carried files or one of the libraries change.
file(GLOB _web_libraries ${PIMBROOK_WEB_PREFIX}/lib/*.a)
list(JOIN _web_libraries ";" _web_libraries)
set_target_properties(pimbrook PROPERTIES SUFFIX ".js"
                      LINK_DEPENDS "${PIMBROOK_WEB_FILES}/.stamp;${_web_libraries}")
