#include "display/capture.h"

#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

#include "display/customize_choosers.h"
#include "display/image_buffer.h"
#include "ui/dialog.h"
#include "ui/dialog_template.h"
#include "ui/menu.h"
#include "ui/message_box.h"

namespace {

constexpr char kJapaneseNotSaved[] = "画像を保存できませんでした。\r\n%1";
constexpr char kEnglishNotSaved[] = "The picture could not be saved.\r\n%1";
constexpr char kJapaneseReplace[] = "%1 は既に存在します。\r\n上書きしますか?";
constexpr char kEnglishReplace[] = "%1 already exists.\r\nDo you want to replace it?";

void ReportNotSaved(QWidget* owner, const QString& path, Language language)
{
    const char* text = language == Language::Japanese ? kJapaneseNotSaved : kEnglishNotSaved;
    ui::messageBox(owner, QString::fromUtf8(text).arg(QDir::toNativeSeparators(path)),
                   QStringLiteral("Kestrix"), ui::MessageButtons::Ok, ui::MessageIcon::Warning);
}

}  // namespace

namespace {

// A window fitted to a small screen scrolls its client area. Its picture is what it
// would show on a screen large enough: the menu bar laid out at the client's width
// above the whole client area.
QPixmap WholeScrolledWindow(ui::Dialog& window, QWidget& client)
{
    QMenuBar* bar = window.menu() ? window.menu()->bar() : nullptr;
    const int width = client.width();
    int barHeight = 0;
    if (bar) {
        barHeight = bar->heightForWidth(width);
        if (barHeight <= 0) barHeight = bar->sizeHint().height();
    }
    const qreal ratio = window.devicePixelRatioF();
    QPixmap picture((QSizeF(width, barHeight + client.height()) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(window.palette().color(QPalette::Window));
    QPainter painter(&picture);
    if (bar) {
        const QRect placed = bar->geometry();
        bar->resize(width, barHeight);
        bar->render(&painter, QPoint(0, 0));
        bar->setGeometry(placed);
    }
    client.render(&painter, QPoint(0, barHeight));
    return picture;
}

}  // namespace

QPixmap CaptureWindow(QWidget* widget)
{
    if (!widget) return QPixmap();
    QWidget* window = widget->window();
    // The window draws itself into the picture, menu bar included: what covers it on the
    // screen, and the part of it beyond the screen's edge, play no part.
    if (QLayout* layout = window->layout()) layout->activate();
    auto* dialog = qobject_cast<ui::Dialog*>(window);
    QWidget* client = dialog ? dialog->client() : nullptr;
    if (client && client->parentWidget() != window) return WholeScrolledWindow(*dialog, *client);
    return window->grab();
}

namespace {

bool HasExtension(const QString& path, QLatin1StringView extension)
{
    return QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString ImageFilePath(const QString& chosen)
{
    if (HasExtension(chosen, QLatin1StringView("png")) ||
        HasExtension(chosen, QLatin1StringView("bmp"))) {
        return chosen;
    }
    return chosen + QLatin1StringView(chosen.endsWith(QLatin1Char('.')) ? "png" : ".png");
}

SaveImageResult SaveWindowImage(QWidget* widget, const QString& path)
{
    const bool png = !HasExtension(path, QLatin1StringView("bmp"));
    const QPixmap capture = CaptureWindow(widget);
    CImageBuffer image;
    if (capture.isNull() || !image.Create(capture.width(), capture.height(), 24) ||
        !image.CopyFromDC(capture)) {
        return SaveImageResult::CaptureFailed;
    }
    const bool written = png ? image.SavePng(path) : image.SaveBmp(path);
    return written ? SaveImageResult::Written : SaveImageResult::WriteFailed;
}

bool SaveImage(QWidget* widget, int mode, const QString& tempDir, Language language)
{
    if (!widget) return false;
    QString path;
    if (mode == kSaveImageChoose) {
        // The chooser has no owner, as the platform's save dialog had none.
        path = ChooseFile(
            nullptr, FileRequest{true, QtNameFilters(kSaveImageFilter), QStringLiteral("png")});
        if (path.isEmpty()) return false;
        const QString chosen = path;
        path = ImageFilePath(chosen);
        // The file dialog asked about the chosen name only.
        if (path != chosen && QFileInfo::exists(path)) {
            const char* text = language == Language::Japanese ? kJapaneseReplace : kEnglishReplace;
            const int answer = ui::messageBox(
                widget->window(), QString::fromUtf8(text).arg(QDir::toNativeSeparators(path)),
                QStringLiteral("Kestrix"), ui::MessageButtons::YesNo, ui::MessageIcon::Question);
            if (answer != ui::kIdYes) return false;
        }
    } else if (mode == kSaveImageQuick) {
        // No folder of the user's own: never the current folder.
        if (!tempDir.isEmpty()) path = QDir(tempDir).filePath(QLatin1String(kQuickSaveFileName));
    } else {
        return false;
    }
    const SaveImageResult result = SaveWindowImage(widget, path);
    if (result == SaveImageResult::Written) return true;
    ReportNotSaved(widget->window(), path, language);
    return false;
}
