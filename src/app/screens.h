// Pictures of the window for looking at it without a display: every page
// after a search of a demo tree, with some rows checked, the help page also
// at its links and the About page also in a larger window.
#pragma once

#include <QString>

namespace qx {

class TForm1;

// Runs the search on `demoFolder`, checks a few rows and writes one PNG per
// page (and one of the busy status area) into `outDir`. Returns 0 on success.
int RenderScreens(TForm1& form, const QString& outDir, const QString& demoFolder);

}  // namespace qx
