#pragma once

#include <QIcon>

namespace zep {

// The program's icon, for the tray and the windows: an eighth note on a dark panel, drawn here.
QIcon MakeAppIcon();

} // namespace zep
