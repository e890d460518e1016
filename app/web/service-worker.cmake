# Writes the site's service worker from its template (cmake -P): the cache is named after the
# content of every file the worker keeps, so any change to any of them makes a new cache.
#   SITE      the site folder        FILES     the files to keep, relative to SITE, separated by ','
#   TEMPLATE  service-worker.js.in   OUTPUT    the worker to write
#   FOLDERS   (optional) folders of SITE, separated by ',', whose files are all kept as well (but
#             their hidden files, such as the build's stamp)
string(REPLACE "," ";" files "${FILES}")
string(REPLACE "," ";" folders "${FOLDERS}")
foreach(folder IN LISTS folders)
  file(GLOB held RELATIVE "${SITE}" "${SITE}/${folder}/[!.]*")
  list(SORT held)
  list(APPEND files ${held})
endforeach()
set(listing "")
set(quoted "'./'")
foreach(file IN LISTS files)
  if(NOT EXISTS "${SITE}/${file}")
    message(FATAL_ERROR "the service worker would keep ${file}, which the site (${SITE}) does not hold")
  endif()
  file(SHA256 "${SITE}/${file}" digest)
  string(APPEND listing "${file} ${digest}\n")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 content "${listing}")
string(SUBSTRING "${content}" 0 16 QUARTET_SITE_HASH)
set(QUARTET_SITE_FILES "${quoted}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
