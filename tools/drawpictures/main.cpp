// SPDX-License-Identifier: GPL-3.0-or-later
// segmentor-drawpictures: draws every picture of the program anew and writes them into one folder
// (the program keeps them in res/ and compiles them in through the resource file made from res/segmentor.qrc.in).
//
//   segmentor-drawpictures OUTDIR [--overlay FILE]
//
// It writes
//   development.jpg    844 x 231  development scheme of a half-segment, under the section window's ordinate labels
//   halfsegment.jpg    282 x 233  half-segment scheme, under the side and width labels
//   cuttinglayout.jpg 1671 x 857  how one sheet is cut into two half-segments, in the cutting-layout window
//   logo.jpg            80 x 32   the small logo in the section window's corner
//   segmentor.png       32 x 32   the program icon, in the 16 classic colours
//   segmentor.ico                 the same icon for Windows, at 16, 32, 48 and 256 pixels
//   installer.bmp      164 x 314  the picture of the Windows installer's first and last pages
//   icons/*.png         16 x 16   the tool pictures of the main window's actions, one for each row of
//                                 ui/toolpictures.h
//
// The section window lays its number labels over the two schemes, so the marks of the schemes have to stand
// where those labels are. The geometry below is given in picture pixels; the comments tell which label each
// value serves. With --overlay the tool also draws the section window's group box with the pictures at their
// places and the labels (with typical values) laid over them, all placed from the section window's layout table
// (ui/layout.h), to check the fit by eye.
//
// Needs no display: run it with QT_QPA_PLATFORM=offscreen.

#include "pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int kJpegQuality = 90;

bool save(const QImage& image, const QString& path) {
    QImageWriter writer(path);
    if (path.endsWith(QLatin1String(".jpg"))) {
        writer.setFormat("jpeg");
        writer.setQuality(kJpegQuality);
        writer.setOptimizedWrite(false);
        writer.setProgressiveScanWrite(false);
    } else if (path.endsWith(QLatin1String(".bmp"))) {
        writer.setFormat("bmp");
    } else {
        writer.setFormat("png");
    }
    if (!writer.write(image)) {
        std::fprintf(stderr, "segmentor-drawpictures: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    using namespace drawpictures;
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QString overlay;
    const qsizetype at = args.indexOf(QLatin1String("--overlay"));
    if (at >= 0 && at + 1 < args.size()) {
        overlay = args[at + 1];
        args.remove(at, 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: segmentor-drawpictures OUTDIR [--overlay FILE]\n");
        return 2;
    }
    const QString folder = args[0];
    if (!QDir().mkpath(folder + QStringLiteral("/icons"))) {
        std::fprintf(stderr, "segmentor-drawpictures: cannot make %s/icons\n", qPrintable(folder));
        return 1;
    }

    struct Picture {
        const char* name;
        QImage (*draw)();
    };
    const Picture pictures[] = {
        {"development.jpg", drawDevelopment},     {"halfsegment.jpg", drawHalfSegment},
        {"cuttinglayout.jpg", drawCuttingLayout}, {"logo.jpg", drawLogo},
        {"segmentor.png", drawProgramIcon},       {"installer.bmp", drawInstallerPicture},
    };
    bool ok = true;
    for (const Picture& p : pictures)
        ok = save(p.draw(), folder + QLatin1Char('/') + QLatin1String(p.name)) && ok;
    ok = saveProgramIconFile(folder + QStringLiteral("/segmentor.ico")) && ok;
    for (const segmentor::ui::ToolPictureFile& file : segmentor::ui::kToolPictures) {
        const QString name = QString::fromLatin1(file.name.data(), qsizetype(file.name.size()));
        ok = save(drawToolPicture(file.picture), folder + QStringLiteral("/icons/") + name + QStringLiteral(".png")) &&
             ok;
    }
    if (ok && !overlay.isEmpty())
        ok = save(drawOverlay(folder), overlay);
    return ok ? 0 : 1;
}
