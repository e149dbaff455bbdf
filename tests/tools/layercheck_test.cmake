# The layer check on small source trees, each with one include: a tree that
# keeps the layers passes, each kind of wrong include fails and is named.
#   cmake -DCHECK=<layercheck.cmake> -DWORK=<scratch folder> -P layercheck_test.cmake

# Each case: the file, the include line in it, and "pass" or the text the
# failure must show.
set(cases_table
  "store/records.cpp|#include \"store/heap.h\"|pass"
  "layout/arrange.cpp|#include \"render/boxtext.h\"|pass"
  "platform/window.cpp|#include <QWidget>|pass"
  "install/driver.cpp|#include \"resources/install/installids.h\"|pass"
  "store/tree.cpp|#include \"layout/arrange.h\"|store/tree.cpp: \"layout/arrange.h\" is of layout/, a layer above store/"
  "render/linedraw.cpp|#  include \"layout/lines.h\"|a layer above render/"
  "layout/updatepass.cpp|#include \"doc/viewmode.h\"|a layer above layout/"
  "edit/rulers.cpp|#include \"print/pages.h\"|is of print/, a peer of edit/"
  "layout/sizing.cpp|#include <QFont>|<QFont> is Qt, which stays inside platform/"
  "install/app.cpp|#include \"store/heap.h\"|belongs to the editor, not the installer"
  "shell/startup.cpp|#include \"resources/install/installids.h\"|belongs to the installer, not the editor")

include(${CMAKE_CURRENT_LIST_DIR}/checkcase.cmake)

foreach(c ${cases_table})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 include)
  list(GET parts 2 want)
  set(tree ${WORK}/layercheck_case_${cases})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${file} "${include}\n")
  # Every tree also holds a file that keeps the layers.
  file(WRITE ${tree}/doc/document.cpp "#include \"doc/document.h\"\n#include \"store/records.h\"\n")
  check_case(${CHECK} ${tree} "${want}")
  file(REMOVE_RECURSE ${tree})
endforeach()
check_cases_done("layer check")
