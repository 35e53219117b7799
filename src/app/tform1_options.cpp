// Options page handlers: folder and mask list editing, option reactions.
#include "app/tform1.h"

namespace qx {

// Adds a folder to the folder list through the folder dialog.
void TForm1::ButtonAddFoClick()
{
}

}  // namespace qx
