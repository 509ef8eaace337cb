#include "resources/icon_128.h"

#include <QString>

#include <array>

namespace {

constexpr std::array kSizes{16, 24, 32, 48, 64, 128, 256};

}  // namespace

// Outside any namespace, as the resource initialiser is declared globally. A
// resource file in a static library needs its initialiser pulled in by hand.
static void loadIconResources()
{
    Q_INIT_RESOURCE(icon_128);
}

QIcon programIcon()
{
    loadIconResources();
    QIcon icon;
    for (int size : kSizes) {
        icon.addFile(QStringLiteral(":/kestrix/icons/kestrix-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}
