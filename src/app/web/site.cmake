# SPDX-License-Identifier: MIT
# Puts the static site together in SITE: the page, the program's module, the style, the icons
# and the manifest, and the service worker that lists them all, named by a hash of their
# contents.  cmake -DSITE=dir -DSOURCE=src/app/web -DFORMS=src/forms/web -DMODULE=build/nodnok
#   -DICON=mainicon.png -DCONVERT=/usr/bin/convert -DNODE=/usr/bin/node -DMINIFY=src/app/web/minify.js -P site.cmake
file(MAKE_DIRECTORY ${SITE})
file(COPY_FILE ${SOURCE}/manifest.webmanifest ${SITE}/manifest.webmanifest ONLY_IF_DIFFERENT)
# The script made small once for each link of it (minify.js).
if(NOT EXISTS ${SITE}/nodnok.js OR ${MODULE}.js IS_NEWER_THAN ${SITE}/nodnok.js OR ${MINIFY} IS_NEWER_THAN ${SITE}/nodnok.js)
  execute_process(COMMAND ${NODE} ${MINIFY} ${MODULE}.js ${SITE}/nodnok.js COMMAND_ERROR_IS_FATAL ANY)
endif()
# The engines read the compile hint only before the first line of code.
file(READ ${SITE}/nodnok.js head LIMIT 512)
if(NOT head MATCHES "^(//[^\n]*\n)*//# allFunctionsCalledOnLoad\n")
  message(FATAL_ERROR "${SITE}/nodnok.js does not open with the compile hint (hints.js)")
endif()
file(COPY_FILE ${MODULE}.wasm ${SITE}/nodnok.wasm ONLY_IF_DIFFERENT)
file(READ ${FORMS}/forms.css style)
file(WRITE ${SITE}/nodnok.css.tmp "${style}")
file(COPY_FILE ${SITE}/nodnok.css.tmp ${SITE}/nodnok.css ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/nodnok.css.tmp)
file(COPY_FILE ${ICON} ${SITE}/icon-32.png ONLY_IF_DIFFERENT)
# Whole-pixel enlargements of the 32 × 32 icon, for the installed app's launcher.
foreach(size 192 512)
  if(NOT EXISTS ${SITE}/icon-${size}.png OR ${ICON} IS_NEWER_THAN ${SITE}/icon-${size}.png)
    execute_process(COMMAND ${CONVERT} ${ICON} -filter point -resize ${size}x${size} -strip ${SITE}/icon-${size}.png
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

# The page asks for its style and script by addresses that change with their contents: a browser
# that keeps a file of the old build in a cache of its own (Firefox's style sheets, across a
# reload) cannot put it beside the new page.
file(READ ${SOURCE}/index.html page)
foreach(f nodnok.css nodnok.js)
  file(SHA256 ${SITE}/${f} sum)
  string(SUBSTRING "${sum}" 0 12 sum)
  set(versioned_${f} "${f}?${sum}")
  string(REPLACE "\"${f}\"" "\"${f}?${sum}\"" page "${page}")
endforeach()
file(WRITE ${SITE}/index.html.tmp "${page}")
file(COPY_FILE ${SITE}/index.html.tmp ${SITE}/index.html ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/index.html.tmp)

set(files index.html nodnok.js nodnok.wasm nodnok.css manifest.webmanifest icon-32.png icon-192.png icon-512.png)
set(all "")
set(list "'./'")
foreach(f IN LISTS files)
  file(SHA256 ${SITE}/${f} sum)
  string(APPEND all "${sum}")
  if(DEFINED versioned_${f})
    string(APPEND list ", '${versioned_${f}}'")
  else()
    string(APPEND list ", '${f}'")
  endif()
endforeach()
string(SHA256 hash "${all}")
string(SUBSTRING "${hash}" 0 16 SITE_HASH)
set(SITE_FILES "${list}")
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)
