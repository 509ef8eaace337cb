// Icon resource 128, the program icon: a processor chip.
#pragma once

#include <QIcon>

// Every size the icon ships in (16 to 256 pixels); the drawing itself is the
// scalable ":/kestrix/icons/kestrix.svg", which the PNG files are rendered from.
QIcon programIcon();
