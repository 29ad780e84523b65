// SPDX-License-Identifier: GPL-3.0-or-later
// segmentor-template: the PDF of an elbow's templates at true scale, written without a window or a display.

#include "template/options.h"

#include "calc/autosegments.h"
#include "calc/error.h"
#include "calc/utf8.h"
#include "output/file_error.h"
#include "output/layouts.h"
#include "print/document.h"
#include "print/elbow.h"
#include "print/writers.h"
#include "segmentor/version.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocale>

#include <cstdio>
#include <exception>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace segmentor;
using segmentor::templates::Options;

// A text of the user's or of the calculation as a message shows it (see escapedText).
QString shown(const QString& text) {
    return QString::fromStdString(escapedText(text.toStdString()));
}

void tell(const QString& message) {
    const QByteArray bytes = message.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

int run(const Options& options) {
    print::ElbowRequest request;
    request.separator = options.separator.value_or(normalizeSeparator(QLocale::system().decimalPoint().toStdString()));
    request.layout = options.layout;
    request.withAssembly = options.withAssembly;
    request.surface = options.surface;
    request.date = output::todayText();
    try {
        // The drawings and their title block show the segment count that "auto" chose.
        request.texts = withAutoSegments(options.texts, request.separator);
        const print::ElbowDrawing drawing = print::elbowDrawing(request);
        print::writeDocument(*print::writerNamed("pdf"), options.pdfFile, drawing.document, options.print,
                             drawing.title);
    } catch (const FileError& error) {
        tell(QStringLiteral("segmentor-template: cannot write \"%1\": %2\n")
                 .arg(shown(QDir::toNativeSeparators(options.pdfFile)), QString::fromUtf8(error.what())));
        return 1;
    } catch (const std::exception& error) {
        tell(QStringLiteral("segmentor-template: %1\n").arg(shown(QString::fromStdString(errorBoxText(error.what())))));
        return 1;
    }
    return 0;
}

// The help or the version on stdout; the exit status.
int answer(const QByteArray& text) {
    const bool written = version::writeAnswer(std::string_view(text.constData(), std::size_t(text.size())));
    if (!written)
        tell(QStringLiteral("segmentor-template: cannot write the output\n"));
    return written ? 0 : 1;
}

// Reads the arguments that follow the program name (UTF-8), then paints and writes the PDF. Qt is given the
// program's name alone: the command line is the program's own, and no text of it, after "--" least of all, may act
// as an option of Qt's (a "-platform" among the six texts would otherwise end the program).
int runProgram(const std::vector<std::string>& args, char* programName) {
    Options options;
    try {
        options = templates::parseCommandLine(args);
    } catch (const templates::UsageError& error) {
        tell(QStringLiteral("segmentor-template: %1\n%2")
                 .arg(QString::fromStdString(escapedText(error.what())), templates::usageText()));
        return 2;
    }
    if (options.help)
        return answer(templates::usageText().toUtf8());
    if (options.version)
        return answer(QByteArray::fromStdString(version::versionText("segmentor-template")));
#ifndef _WIN32
    // No display is needed: the pages are painted on Qt's offscreen platform unless the user chose another. On
    // Windows the system's own platform needs none either, and only it finds the system's fonts.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    return run(options);
}

} // namespace

#ifdef _WIN32
// The arguments as the system has them, in UTF-16, so that no character is lost to the ANSI code page.
int wmain(int argc, wchar_t** argv) {
    // The messages' bytes as written: in text mode every LF would become CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    char programName[] = "segmentor-template";
    return runProgram(cli::programArguments(argc, argv), programName);
}
#else
int main(int argc, char** argv) {
    return runProgram(cli::programArguments(argc, argv), argv[0]);
}
#endif
