# Writes the page with its own scripts inside it: every
# <script src="NAME"></script> of index.html whose NAME is in SCRIPTS becomes
# a <script> holding NAME's text (from DIR), so the page starts without a
# request for each. Run as: cmake -DDIR=... -DOUT=... -DSCRIPTS=a.js,b.js -P
string(REPLACE "," ";" scripts "${SCRIPTS}")
file(READ "${DIR}/index.html" page)
foreach(name IN LISTS scripts)
  set(tag "<script src=\"${name}\"></script>")
  string(FIND "${page}" "${tag}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${DIR}/index.html: no ${tag} to put ${name} in")
  endif()
  file(READ "${DIR}/${name}" text)
  string(FIND "${text}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${DIR}/${name}: holds </script, which would end the page's script")
  endif()
  string(REPLACE "${tag}" "<script>/* ${name} */\n${text}</script>" page "${page}")
endforeach()
file(WRITE "${OUT}" "${page}")
