# Names a browser build by a hash of its files and writes its list (build.json: the hash and each
# file's SHA-256, which the service worker checks), the service worker, the web app manifest and
# the icons beside it. Run after every link:
#   cmake -DSITE=<build-web> -DWEB_DIR=<src/platform/backend/web> -P stamp_build.cmake
set(files index.html index.js index.wasm index.data manifest.webmanifest
  icons/icon-192.png icons/icon-512.png icons/icon-maskable-512.png)
file(MAKE_DIRECTORY "${SITE}/icons")
file(COPY "${WEB_DIR}/manifest.webmanifest" "${WEB_DIR}/service_worker.js" DESTINATION "${SITE}")
file(COPY "${WEB_DIR}/icons/" DESTINATION "${SITE}/icons")
set(hashes "")
set(listed "")
foreach(f ${files})
  if(NOT EXISTS "${SITE}/${f}")
    message(FATAL_ERROR "stamp_build: ${SITE}/${f} is missing")
  endif()
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND hashes "${f} ${h}\n")
  string(APPEND listed "    {\"path\": \"${f}\", \"sha256\": \"${h}\"},\n")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 build)
string(REGEX REPLACE ",\n$" "\n" listed "${listed}")
file(WRITE "${SITE}/build.json" "{\n  \"build\": \"${build}\",\n  \"files\": [\n${listed}  ]\n}\n")
message(STATUS "Browser build ${build}")
